#include "proof/grid.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The grid as text: columns separated by " | ", glyphs by spaces, each glyph
// as kind:p1,p2,p3 followed by its "caption" and 'label' when it has them.
std::string Describe(const TGrid& grid) {
  std::ostringstream out;
  for (int j = 0; j < grid.ColumnCount(); j++) {
    if (j > 0) out << " |";
    TVec* column = grid.Column(j);
    for (int i = 0; i < column->Count(); i++) {
      GlyphCode code = column->GetCode(i);
      out << (j > 0 || i > 0 ? " " : "") << GlyphKind(code) << ':' << GlyphP1(code) << ','
          << GlyphP2(code) << ',' << GlyphP3(code);
      if (!GlyphCaption(code).empty()) out << '"' << GlyphCaption(code) << '"';
      if (!GlyphLabel(code).empty()) out << '\'' << GlyphLabel(code) << '\'';
    }
  }
  return out.str();
}

class GridParse : public ::testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override { FreeGlyphTexts(); }
  TGrid FGrid{"test grid"};
};

TEST_F(GridParse, ReadsGlyphsDigitsTextsAndColumns) {
  struct Case {
    const char* text;
    const char* grid;
  };
  const Case cases[] = {
      {"", ""},
      {"-", "1:1,1,0"},
      {"-3x21<2>!2n)3", "1:3,1,0 2:2,1,0 3:2,1,0 4:1,1,0 5:2,0,0 6:1,0,0 7:3,0,0"},
      {"K23k5lL32_3w2", "8:2,3,0 9:0,0,0 10:0,0,0 11:3,2,0 13:3,0,0 15:2,0,0"},
      // A trailing '.' leaves no empty column; a leading one does.
      {"-.", "1:1,1,0"},
      {".-", " | 1:1,1,0"},
      {"..", " |"},
      {"-.7", "1:1,1,0"},  // digits after '.' are ignored
      // Crossings with an empty bundle are plain wires.
      {"x0", "1:1,1,0"},
      {"x00", "1:0,0,0"},
      {"x20", "1:2,0,0"},
      // A fourth digit starts the next glyph, which is not in the alphabet.
      {"-1234", "1:1,1,0 14:1,1,1\"?\""},
      {"[]", "12:1,1,1\"_\""},
      {"[a]411'wyxz'", "12:4,1,1\"a\"'wyxz'"},
      {"[5ab]2", "12:2,1,1\"ab\""},  // digits after '[' are not box text
      {"[ab", "12:1,1,1\"ab\""},     // the box text runs to the end of the line
      {"[a]'", "12:1,1,1\"a\""},
      {":01nu:.:10omega:", "14:0,1,0\"nu\" | 14:1,0,0\"omega\""},
      {":23abc", "14:2,3,0\"abc\""},
      {"-'one two", "1:1,1,0'one two'"},
      {"?'q'x", "14:1,1,1\"?\"'q' 2:1,1,0"},
      {"\xe9\x01", "14:1,1,1\"?\" 14:1,1,1\"?\""},
      // The line ends at NUL, CR or LF.
      {"-\r-", "1:1,1,0"},
      {"-\n.-", "1:1,1,0"},
      {"[a\rb]", "12:1,1,1\"a\""},
      {"-'a\nb'", "1:1,1,0'a'"},
  };
  for (const Case& c : cases) {
    FGrid.Parse(c.text);
    EXPECT_EQ(Describe(FGrid), c.grid) << '"' << c.text << '"';
  }
}

TEST_F(GridParse, BoxTextHoldsLabelThenCaption) {
  FGrid.Parse("[a]411'wyxz'");
  GlyphCode box = FGrid.Column(0)->GetCode(0);
  EXPECT_STREQ(GlyphText(box), "wyxz\na\n");
  EXPECT_EQ(GlyphInputs(box), 5);
  EXPECT_EQ(GlyphOutputs(box), 5);
}

TEST_F(GridParse, ColumnsCountTheirWires) {
  FGrid.Parse("!._<.)-.!-._>.)");
  ASSERT_EQ(FGrid.ColumnCount(), 6);
  const int inputs[] = {0, 2, 3, 1, 3, 2};
  const int outputs[] = {2, 3, 1, 3, 2, 0};
  for (int j = 0; j < 6; j++) {
    int in = 0, out = 0;
    TVec* column = FGrid.Column(j);
    for (int i = 0; i < column->Count(); i++) {
      in += GlyphInputs(column->GetCode(i));
      out += GlyphOutputs(column->GetCode(i));
    }
    EXPECT_EQ(in, inputs[j]) << "column " << j;
    EXPECT_EQ(out, outputs[j]) << "column " << j;
  }
}

TEST_F(GridParse, EqualTextsShareOneEntryAcrossGrids) {
  TGrid other("other grid");
  FGrid.Parse(":11f:'g'.-");
  other.Parse("-.:11f:'g'");
  GlyphCode first = FGrid.Column(0)->GetCode(0);
  GlyphCode second = other.Column(1)->GetCode(0);
  EXPECT_NE(GlyphTextIndex(first), 0);
  EXPECT_EQ(GlyphTextIndex(first), GlyphTextIndex(second));
}

TEST_F(GridParse, ParsingReplacesTheGridAndLeavesNoLayout) {
  FGrid.Parse("-.-.-");
  FGrid.Parse("x");
  EXPECT_EQ(Describe(FGrid), "2:1,1,0");
  EXPECT_EQ(FGrid.Column(1), nullptr);
  EXPECT_EQ(FGrid.Column(-1), nullptr);
  EXPECT_EQ(FGrid.Gaps(0), nullptr);

  FGrid.Parse(nullptr);
  EXPECT_EQ(FGrid.ColumnCount(), 0);

  FGrid.Parse("-");
  FGrid.Clear();
  EXPECT_EQ(FGrid.ColumnCount(), 0);
  EXPECT_EQ(FGrid.Column(0), nullptr);
  EXPECT_EQ(FGrid.Gaps(0), nullptr);
  FGrid.Parse("-.-");
  EXPECT_EQ(FGrid.ColumnCount(), 2);
}

}  // namespace

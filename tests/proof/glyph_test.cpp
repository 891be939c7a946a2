#include "proof/glyph.h"

#include <gtest/gtest.h>

#include "proof/vec.h"

namespace {

// Each test starts from an empty glyph text table.
class GlyphTextTable : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeGlyphTexts();
    InitGlyphTexts();
  }
  void TearDown() override { FreeGlyphTexts(); }
};

TEST(MakeGlyph, KeepsFourBitsPerFieldAndNormalisesEmptyCrossings) {
  struct Case {
    int kind, p1, p2, p3;
    int wantKind, wantP1, wantP2, wantP3;
  };
  const Case cases[] = {
      {gkCross, 2, 1, 0, gkCross, 2, 1, 0},
      {gkCross, 0, 3, 0, gkWires, 3, 3, 0},  // empty top bundle: the bottom's wires
      {gkCross, 2, 0, 0, gkWires, 2, 0, 0},  // empty bottom bundle: the top's wires
      {gkCross, 0, 0, 0, gkWires, 0, 0, 0},
      {gkCross, 16, 5, 0, gkWires, 5, 5, 0},  // p1 masks to 0 before normalising
      {gkBox, 0x13, 0x24, 0x3F, gkBox, 3, 4, 15},
      {0x1E, 1, 2, 3, gkNode, 1, 2, 3},
  };
  for (const Case& c : cases) {
    GlyphCode code = MakeGlyph(c.kind, c.p1, c.p2, c.p3);
    EXPECT_EQ(GlyphKind(code), c.wantKind) << c.kind << "," << c.p1 << "," << c.p2 << "," << c.p3;
    EXPECT_EQ(GlyphP1(code), c.wantP1);
    EXPECT_EQ(GlyphP2(code), c.wantP2);
    EXPECT_EQ(GlyphP3(code), c.wantP3);
    EXPECT_EQ(GlyphTextIndex(code), 0);
  }
}

TEST(GlyphWires, CountsInputsAndOutputsByKind) {
  struct Case {
    GlyphCode code;
    int in, out;
  };
  const Case cases[] = {
      {0x12345670u, 0, 0},  // a packed gap
      {MakeGlyph(gkWires, 3, 1), 3, 3},
      {MakeGlyph(gkCross, 2, 1), 3, 3},
      {MakeGlyph(gkSplit, 2, 1), 2, 4},
      {MakeGlyph(gkMerge, 2, 1), 4, 2},
      {MakeGlyph(gkCup, 1), 0, 2},
      {MakeGlyph(gkNew, 2), 0, 2},
      {MakeGlyph(gkCap, 2), 3, 0},
      {MakeGlyph(gkFrameOpen, 1, 3), 1, 5},
      {MakeGlyph(gkFrameTop), 1, 1},
      {MakeGlyph(gkFrameBottom), 1, 1},
      {MakeGlyph(gkFrameClose, 1, 3), 5, 1},
      {MakeGlyph(gkBox, 4, 1, 2), 5, 6},
      {MakeGlyph(gkThrough, 3, 0), 1, 1},
      {MakeGlyph(gkNode, 3, 1, 7), 3, 1},
      {MakeGlyph(gkDiscard, 2), 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphInputs(c.code), c.in) << "kind " << GlyphKind(c.code);
    EXPECT_EQ(GlyphOutputs(c.code), c.out) << "kind " << GlyphKind(c.code);
  }
}

TEST_F(GlyphTextTable, InterningSharesEqualTextsAndKeepsTheLowBits) {
  GlyphCode a = InternGlyphText(MakeGlyph(gkNode, 1, 2, 3), "alpha\n");
  GlyphCode b = InternGlyphText(MakeGlyph(gkBox, 1, 1, 1), "beta\n");
  GlyphCode a2 = InternGlyphText(MakeGlyph(gkWires, 1, 1), "alpha\n");
  GlyphCode upper = InternGlyphText(0, "Alpha\n");
  EXPECT_EQ(GlyphTextIndex(a), 1);
  EXPECT_EQ(GlyphTextIndex(b), 2);
  EXPECT_EQ(GlyphTextIndex(a2), 1);
  EXPECT_EQ(GlyphTextIndex(upper), 3);
  EXPECT_EQ(a & 0xFFFFu, MakeGlyph(gkNode, 1, 2, 3));
  EXPECT_EQ(GlyphTexts->Count(), 3);
  EXPECT_STREQ(GlyphText(b), "beta\n");

  // An empty text clears the index.
  EXPECT_EQ(InternGlyphText(a, ""), MakeGlyph(gkNode, 1, 2, 3));
  EXPECT_EQ(GlyphText(MakeGlyph(gkNode)), nullptr);
}

TEST_F(GlyphTextTable, ReadsLinesOfTheText) {
  GlyphCode code = InternGlyphText(0, "label\ncaption\nlast");
  struct Case {
    int n;
    const char* line;
  };
  const Case cases[] = {{0, "label"}, {1, "caption"}, {2, "last"}, {3, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(GlyphLine(code, c.n), c.line) << c.n;
  EXPECT_EQ(GlyphLineCount(code), 2);
  EXPECT_EQ(GlyphLineCount(0), 0);
  EXPECT_EQ(GlyphLabel(0), "");
  EXPECT_EQ(GlyphCaption(0), "");
}

TEST_F(GlyphTextTable, SettingALineRebuildsTheWholeText) {
  GlyphCode code = SetGlyphCaption(MakeGlyph(gkBox, 4, 1, 1), "a");
  EXPECT_STREQ(GlyphText(code), "\na\n");
  code = SetGlyphLabel(code, "wyxz");
  EXPECT_STREQ(GlyphText(code), "wyxz\na\n");
  EXPECT_EQ(GlyphLabel(code), "wyxz");
  EXPECT_EQ(GlyphCaption(code), "a");
  EXPECT_EQ(code & 0xFFFFu, MakeGlyph(gkBox, 4, 1, 1));

  // Replacing the caption keeps the label; a line beyond the end pads with
  // empty lines.
  EXPECT_STREQ(GlyphText(SetGlyphCaption(code, "b")), "wyxz\nb\n");
  EXPECT_STREQ(GlyphText(SetGlyphLine(code, 3, "d")), "wyxz\na\n\nd\n");
}

// Each user of the table (a saver form, a tool) takes it with InitGlyphTexts
// and gives it back with FreeGlyphTexts. One user's end must not take the
// table from the others: their codes would read nothing, and once new texts
// are interned, another glyph's text.
TEST_F(GlyphTextTable, OneUsersEndLeavesTheOthersTextsIntact) {
  InitGlyphTexts();  // a second user beside the fixture
  GlyphCode f = SetGlyphCaption(MakeGlyph(gkBox, 1, 1, 1), "f");
  FreeGlyphTexts();  // the second user ends
  EXPECT_EQ(GlyphCaption(f), "f");
  GlyphCode g = SetGlyphCaption(MakeGlyph(gkBox, 1, 1, 1), "g");
  EXPECT_EQ(GlyphCaption(f), "f");
  EXPECT_EQ(GlyphCaption(g), "g");
  EXPECT_NE(GlyphTextIndex(f), GlyphTextIndex(g));
}

// A give-back without a take is ignored: it cannot end a later user's table.
TEST_F(GlyphTextTable, AnUnmatchedFreeCannotEndALaterUsersTable) {
  FreeGlyphTexts();  // the fixture's own use ends: no user is left
  FreeGlyphTexts();  // one too many
  InitGlyphTexts();
  InitGlyphTexts();
  GlyphCode f = SetGlyphCaption(0, "f");
  FreeGlyphTexts();
  ASSERT_NE(GlyphTexts, nullptr);
  EXPECT_EQ(GlyphCaption(f), "f");
}

TEST_F(GlyphTextTable, CodesOutliveTheTableSafely) {
  GlyphCode code = SetGlyphLabel(MakeGlyph(gkNode, 1, 1), "gone");
  FreeGlyphTexts();
  EXPECT_EQ(GlyphText(code), nullptr);
  EXPECT_EQ(GlyphLabel(code), "");
  InitGlyphTexts();
  EXPECT_EQ(GlyphText(code), nullptr);
}

}  // namespace

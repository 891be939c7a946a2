/*
 * Tests TProof, which reads a count line and then that many step records, each a header line of
 * integers, a label line and a grid line that TGrid parses. The ProofLoad fixture writes each text
 * to a file of its own, loads it, and removes the file again. The glyph text table is taken in
 * SetUp and given back in TearDown because grid captions and labels are interned there. The cases
 * check field order, malformed and unusual texts, header integer syntax and the proof files in
 * ZANTHE_PROOF_DIR.
 */
#include "proof/proof.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "proof/grid.h"
#include "proof/vec.h"

namespace {

// Builds the path to a proof file in the directory given by ZANTHE_PROOF_DIR, so that 131 becomes
// that directory followed by "/131.txt".
std::string ProofPath(int number) {
  return std::string(ZANTHE_PROOF_DIR) + "/" + std::to_string(number) + ".txt";
}

// Loads proof texts written to a file of the test's own.
class ProofLoad : public ::testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override {
    // The error_code overload of remove does not throw, so a test that never wrote the file still
    // tears down.
    std::error_code ignored;
    std::filesystem::remove(FPath, ignored);
    FreeGlyphTexts();
  }

  bool LoadText(const std::string& text) {
    // Binary mode keeps each "\r\n" and lone '\r' exactly as written. The temporary stream is
    // destroyed at the end of this statement, which flushes and closes the file before Load opens
    // it.
    std::ofstream(FPath, std::ios::binary) << text;
    return FProof.Load(FPath.c_str());
  }

  // A fixed name in the temporary directory, so each LoadText call in a test overwrites the
  // previous text.
  std::string FPath = (std::filesystem::temp_directory_path() / "zanthe_proof_test.txt").string();
  TProof FProof;
};

// A freshly built proof holds one step that has no region (From -1), rule 0, an empty label and an
// empty grid.
TEST(TProof, StartsWithOnePlaceholderStep) {
  TProof proof;
  ASSERT_EQ(proof.StepCount(), 1);
  TStep* step = proof.Step(0);
  EXPECT_EQ(step->Name, "dummy step at start of proof");
  EXPECT_EQ(step->Region.From, -1);
  EXPECT_FALSE(step->Flag);
  EXPECT_EQ(step->Rule, 0);
  EXPECT_EQ(step->Label, "");
  EXPECT_EQ(step->Grid->ColumnCount(), 0);
  EXPECT_EQ(step->Grid->Name(), "Step dummy step at start of proof has a startgrid");

  // Clear drops even the placeholder, and Step then returns null for an index that no longer
  // exists.
  proof.Clear();
  EXPECT_EQ(proof.Steps, nullptr);
  EXPECT_EQ(proof.StepCount(), 0);
  EXPECT_EQ(proof.Step(0), nullptr);
}

TEST_F(ProofLoad, ReadsEveryFieldOfAStep) {
  ASSERT_TRUE(
      LoadText("2\r\n"
               "0,(3,5),1,4,300\r\n"
               "\r\n"
               "x12\r\n"
               "7,(4514566,4576332),-1,1243864,-1\r\n"
               "B4.  --.-- = x.x\r\n"
               "[a]411'wyxz'.-\r\n"));
  // The count line says 2 and exactly two steps remain, so loading replaces the placeholder
  // instead of appending to it. The blank line after the first header is that step's empty label.
  ASSERT_EQ(FProof.StepCount(), 2);

  TStep* first = FProof.Step(0);
  EXPECT_EQ(first->Name, "loaded step 0 from file");
  EXPECT_FALSE(first->Flag);
  // The header reads flag, then (top, bottom), then from, to and rule, so "0,(3,5),1,4,300" gives
  // From 1, To 4, Top 3 and Bottom 5.
  EXPECT_EQ(first->Region.From, 1);
  EXPECT_EQ(first->Region.To, 4);
  EXPECT_EQ(first->Region.Top, 3);
  EXPECT_EQ(first->Region.Bottom, 5);
  // Rule keeps only the low eight bits: 300 & 0xFF is 44.
  EXPECT_EQ(first->Rule, 300 & 0xFF);
  EXPECT_EQ(first->Label, "");
  EXPECT_EQ(first->Grid->Name(), "new step loaded grid");
  ASSERT_EQ(first->Grid->ColumnCount(), 1);
  EXPECT_EQ(GlyphKind(first->Grid->Column(0)->GetCode(0)), gkCross);

  TStep* second = FProof.Step(1);
  EXPECT_TRUE(second->Flag);
  EXPECT_EQ(second->Region.From, -1);
  EXPECT_EQ(second->Region.To, 1243864);
  EXPECT_EQ(second->Region.Top, 4514566);
  EXPECT_EQ(second->Region.Bottom, 4576332);
  // A rule of -1 keeps its low eight bits, which gives 255, while the region fields take -1
  // unchanged.
  EXPECT_EQ(second->Rule, 255);
  EXPECT_EQ(second->Label, "B4.  --.-- = x.x");
  ASSERT_EQ(second->Grid->ColumnCount(), 2);
  EXPECT_EQ(GlyphLabel(second->Grid->Column(0)->GetCode(0)), "wyxz");
}

// How a text loads: the result, the number of steps, and the label and grid
// width of the last step (the place where each case goes wrong if it does).
TEST_F(ProofLoad, HandlesMalformedAndUnusualTexts) {
  // Three lines per record. The grid "-.-" gives two columns with one glyph in the first, which is
  // what the cases with lastColumns 2 and lastGlyphs 1 expect.
  const std::string record = "0,(0,1),0,1,0\r\nlabel\r\n-.-\r\n";
  const std::string longLabel(1500, 'a');
  const std::string longGrid(2500, '-');
  std::string eightRecords;
  for (int i = 0; i < 8; i++) eightRecords += record;
  struct Case {
    const char* what;
    std::string text;
    bool result;
    int steps;
    std::string lastLabel;
    int lastColumns;
    int lastGlyphs;  // glyphs in the last step's first column
  };
  // A failed load can still keep the steps read before the failure. For example, "unreadable
  // header stops" returns false with one step, and "text ends after a header" still counts a step
  // that has no label or grid line.
  const Case cases[] = {
      {"empty text", "", false, 0, "", 0, 0},
      {"no count", "steps\r\n" + record, false, 0, "", 0, 0},
      {"count zero", "0\r\n" + record, true, 0, "", 0, 0},
      {"negative count", "-3\r\n" + record, true, 0, "", 0, 0},
      {"hexadecimal count", "0x2\r\n" + record + record, true, 2, "label", 2, 1},
      {"octal count", "010\r\n" + eightRecords, true, 8, "label", 2, 1},
      {"blank lines after the count", "1\r\n\r\n\r\n" + record, true, 1, "label", 2, 1},
      {"bare line feeds", "1\n0,(0,1),0,1,0\nlf\n-\n", true, 1, "lf", 1, 1},
      {"no line end at the end", "1\r\n0,(0,1),0,1,0\r\nx\r\n-.-", true, 1, "x", 2, 1},
      {"trailing carriage returns", "1\r\n0,(0,1),0,1,0\r\r\nx\r\r\n-\r\r\n", true, 1, "x", 1, 1},
      {"unreadable header stops", "3\r\n" + record + "header\r\nl\r\n-\r\n" + record, false, 1,
       "label", 2, 1},
      {"text ends before the count", "5\r\n" + record + record, false, 2, "label", 2, 1},
      {"text ends after a header", "2\r\n" + record + "0,(0,1),0,1,0\r\n", false, 2, "", 0, 0},
      {"NUL ends a label", "1\r\n0,(0,1),0,1,0\r\nab" + std::string(1, '\0') + "cd\r\n-\r\n", true,
       1, "ab", 1, 1},
      // Over-long lines keep as much as the line buffers hold; the lines
      // after them stay in step.
      {"over-long label", "1\r\n0,(0,1),0,1,0\r\n" + longLabel + "\r\n-\r\n", true, 1,
       longLabel.substr(0, 999), 1, 1},
      {"over-long grid", "2\r\n" + record + "0,(0,1),0,1,0\r\nl\r\n" + longGrid + "\r\n", true, 2,
       "l", 1, 1999},
      {"over-long header",
       "2\r\n0,(0,1),0,1,0" + std::string(2000, ' ') + "\r\nl\r\n-\r\n" + record, true, 2, "label",
       2, 1},
  };
  for (const Case& c : cases) {
    // Each case is loaded twice, from the file and from memory. Only the file-loaded proof's last
    // step is checked in detail.
    EXPECT_EQ(LoadText(c.text), c.result) << c.what;
    // A text given in memory loads as the same text read from a file.
    TProof inMemory;
    EXPECT_EQ(inMemory.LoadText(c.text), c.result) << c.what;
    EXPECT_EQ(inMemory.StepCount(), c.steps) << c.what;
    ASSERT_EQ(FProof.StepCount(), c.steps) << c.what;
    // With no steps there is no last step to inspect.
    if (c.steps == 0) continue;
    TStep* last = FProof.Step(c.steps - 1);
    EXPECT_EQ(last->Label, c.lastLabel) << c.what;
    ASSERT_EQ(last->Grid->ColumnCount(), c.lastColumns) << c.what;
    if (c.lastColumns > 0) {
      EXPECT_EQ(last->Grid->Column(0)->Count(), c.lastGlyphs) << c.what;
    }
  }
}

// Headers are read the way strtol reads with base 0: leading blanks and a sign are allowed, "0x1f"
// is 31 and "010" is 8.
TEST_F(ProofLoad, ReadsHeaderIntegersAsTheFormatDoes) {
  struct Case {
    const char* header;
    int flag, top, bottom, from, to, rule;
  };
  const Case cases[] = {
      {"1,(2,3),4,5,6", 1, 2, 3, 4, 5, 6},
      {" +1,( -2, 0x1f),010,-0,7  ", 1, -2, 31, 8, 0, 7},
      // Values too wide for 32 bits wrap around.
      {"0,(4294967297,0),0,1,0", 0, 1, 0, 0, 1, 0},
      // Fewer than six integers: the rest keep no region and rule 0.
      {"1,(2,3)", 1, 2, 3, -1, -1, 0},
      {"1 ,(2,3),4,5,6", 1, 0, 0, -1, -1, 0},
      {"1,(2,3),4,x,6", 1, 2, 3, 4, -1, 0},
      {"09,(2,3),4,5,6", 0, 0, 0, -1, -1, 0},  // octal: the 9 ends the number
  };
  for (const Case& c : cases) {
    // The count 1, an arbitrary label "l" and a one-glyph grid "-" surround each header under
    // test.
    ASSERT_TRUE(LoadText(std::string("1\n") + c.header + "\nl\n-\n")) << c.header;
    ASSERT_EQ(FProof.StepCount(), 1) << c.header;
    const TStep* step = FProof.Step(0);
    EXPECT_EQ(step->Flag, c.flag != 0) << c.header;
    EXPECT_EQ(step->Region.Top, c.top) << c.header;
    EXPECT_EQ(step->Region.Bottom, c.bottom) << c.header;
    EXPECT_EQ(step->Region.From, c.from) << c.header;
    EXPECT_EQ(step->Region.To, c.to) << c.header;
    EXPECT_EQ(step->Rule, c.rule) << c.header;
  }
}

// Both a missing file and a null path fail and also drop the placeholder step.
TEST_F(ProofLoad, AMissingFileLeavesNoSteps) {
  EXPECT_FALSE(FProof.Load((FPath + ".missing").c_str()));
  EXPECT_EQ(FProof.StepCount(), 0);
  EXPECT_FALSE(FProof.Load(nullptr));
  EXPECT_EQ(FProof.StepCount(), 0);
}

TEST_F(ProofLoad, LoadsAReadOnlyFile) {
  std::ofstream(FPath, std::ios::binary) << "1\r\n"
                                         << "0,(0,1),0,1,0\r\nl\r\n-\r\n";
  std::filesystem::permissions(FPath, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  EXPECT_TRUE(FProof.Load(FPath.c_str()));
  EXPECT_EQ(FProof.StepCount(), 1);
  // Gives the owner write permission back, so the file is not left read-only when TearDown removes
  // it.
  std::filesystem::permissions(FPath, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST_F(ProofLoad, LoadsTheShippedProofs) {
  // The expected values below are taken from the proof files as they are shipped.
  ASSERT_TRUE(FProof.Load(ProofPath(131).c_str()));
  ASSERT_EQ(FProof.StepCount(), 3);
  struct Expected {
    bool flag;
    int from, to, top, bottom, rule;
    const char* label;
    int columns;
  };
  const Expected steps131[] = {
      {true, 0, 1, 0, 1, 0, "", 1},
      {true, 0, 1, 0, 1, 1, "Definition of |id|", 1},
      {true, -1, 0, 4555974, 9588092, 1, "Definition of [id]", 1},
  };
  for (int i = 0; i < 3; i++) {
    const Expected& e = steps131[i];
    const TStep* step = FProof.Step(i);
    EXPECT_EQ(step->Flag, e.flag) << i;
    EXPECT_EQ(step->Region.From, e.from) << i;
    EXPECT_EQ(step->Region.To, e.to) << i;
    EXPECT_EQ(step->Region.Top, e.top) << i;
    EXPECT_EQ(step->Region.Bottom, e.bottom) << i;
    EXPECT_EQ(step->Rule, e.rule) << i;
    EXPECT_EQ(step->Label, e.label) << i;
    EXPECT_EQ(step->Grid->ColumnCount(), e.columns) << i;
  }
  // Step 0's grid starts with a glyph whose caption is "|id|".
  EXPECT_EQ(GlyphCaption(FProof.Step(0)->Grid->Column(0)->GetCode(0)), "|id|");
  EXPECT_EQ(GlyphCaption(FProof.Step(2)->Grid->Column(0)->GetCode(0)), "id");

  // Loading a second file into the same proof replaces its steps: 11 remain, not 14.
  ASSERT_TRUE(FProof.Load(ProofPath(2).c_str()));
  ASSERT_EQ(FProof.StepCount(), 11);
  EXPECT_EQ(FProof.Step(0)->Label, "");
  EXPECT_EQ(FProof.Step(7)->Label, "B5.  -x.x- = x");
  EXPECT_EQ(FProof.Step(7)->Rule, 13);
  EXPECT_EQ(FProof.Step(7)->Grid->ColumnCount(), 5);
  EXPECT_EQ(FProof.Step(10)->Region.From, -1);
  EXPECT_EQ(FProof.Step(10)->Grid->ColumnCount(), 2);
}

}  // namespace

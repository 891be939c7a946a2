#include "tools/proofcheck/compile.h"

#include <gtest/gtest.h>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "tools/proofcheck/library.h"
#include "tools/proofcheck/models.h"

namespace {

const char* const kRules =
    "rule 16 B4-\n"
    "    theory symmetric\n"
    "    label  B4.  x.x = --.--\n"
    "    lhs    x.x\n"
    "    rhs    --.--\n"
    "define [id]\n"
    "    theory symmetric\n"
    "    lhs    [id]100\n"
    "    rhs    -\n";

class Compile : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlyphTexts();
    std::string error;
    ASSERT_TRUE(FRules.Parse(kRules, &error)) << error;
  }
  void TearDown() override { FreeGlyphTexts(); }

  // The region as "From,To,(Top,Bottom)", or the error.
  std::string Region(const char* before, const char* after) {
    TGrid a("before"), b("after");
    a.Parse(before);
    b.Parse(after);
    TRewriteRegion region;
    std::string error;
    if (!FindRegion(a, b, nullptr, &region, &error)) return error;
    return std::to_string(region.From) + "," + std::to_string(region.To) + ",(" +
           std::to_string(region.Top) + "," + std::to_string(region.Bottom) + ")";
  }

  // The region of the rewrite by the rule with the key in the shipped rule
  // table, placed on the rule's instance.
  std::string RuleRegion(const char* key, const char* before, const char* after) {
    TRuleTable rules;
    std::string error;
    EXPECT_TRUE(rules.Load(std::string(ZANTHE_PROOF_DIR) + "/rules.table", &error)) << error;
    TTheories theories;
    TShapes shapes(rules, theories);
    TGrid a("before"), b("after");
    a.Parse(before);
    b.Parse(after);
    TInstance instance;
    if (!shapes.Find(a, b, *rules.FindKey(key), &instance)) return "no instance";
    TRewriteRegion region;
    if (!FindRegion(a, b, &instance, &region, &error)) return error;
    return std::to_string(region.From) + "," + std::to_string(region.To) + ",(" +
           std::to_string(region.Top) + "," + std::to_string(region.Bottom) + ")";
  }

  TRuleTable FRules;
  TTheories FTheories;
};

// The change alone would leave a choice of columns (n.w.n becoming n drops
// either n.w or w.n); the rule's instance settles it. A glyph that the rows
// kept would hide (a unit with no wire into the region) is shown too, and a
// rewrite that no region can show is refused.
TEST_F(Compile, RegionsLieOnTheRulesInstance) {
  struct Case {
    const char* key;
    const char* before;
    const char* after;
    const char* region;
  };
  const Case cases[] = {
      {"H4", "n.w.n", "n", "0,2,(0,1)"},
      {"H4", "w.n.w", "w", "1,3,(0,1)"},
      {"H5r", "<.x.[T]100w.-n.x.>", "<.x.[T]100<.-[S]100-.->.x.>", "2,4,(0,2)"},
      {"H5r", "<.w[T]100.n-.>", "<.<[T]100.[S]100--.>-.>",
       "no region the saver can highlight shows all that the rule replaces"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuleRegion(c.key, c.before, c.after), c.region) << c.before << " -> " << c.after;
}

TEST_F(Compile, RegionsCoverExactlyWhatChanges) {
  struct Case {
    const char* before;
    const char* after;
    const char* region;
  };
  const Case cases[] = {
      // A whole one-column diagram.
      {"x12", "---.x12", "0,1,(0,1)"},
      // Only the rows that change, in the columns that change.
      {"x-.x-.---", "--.--.---", "0,2,(0,1)"},
      {"---.-x.-x", "---.--.--", "1,3,(1,2)"},
      // A column inserted between two: its right neighbour, every row,
      // since nothing but plain wires changes.
      {"x-.-x", "x-.---.-x", "1,2,(0,2)"},
      // A column removed.
      {"x-.---.-x", "x-.-x", "1,2,(0,3)"},
      // A box above the change stays out of the region.
      {"[f]100--.-x", "[f]100--.---", "1,2,(1,2)"},
      // A box that only moves to another column: the layout changes, so
      // both columns are the region.
      {"[f]100-.--", "--.[f]100-", "0,2,(0,2)"},
      {"-x.x-", "x21", "0,2,(0,2)"},
      {"x.x", "x.x", "the diagram does not change"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Region(c.before, c.after), c.region) << c.before << " -> " << c.after;
}

TEST_F(Compile, SourcesCompileToProofTexts) {
  TProofSource source;
  std::string error;
  ASSERT_TRUE(
      ParseProofSource("# two crossings\n"
                       "title   Two crossings\n"
                       "theory  symmetric\n"
                       "proves  [id]100-.x.x = --.--.--\n"
                       "start   [id]100-.x.x\n"
                       "B4-     [id]100-.--.--\n"
                       "def [id]  --.--.--\n",
                       &source, &error))
      << error;
  std::string text;
  ASSERT_TRUE(CompileProof(source, FRules, TShapes(FRules, FTheories), &text, &error)) << error;
  EXPECT_EQ(text,
            "3\r\n"
            "1,(0,1),1,3,0\r\n\r\n[id]100-.x.x\r\n"
            "1,(0,1),0,1,16\r\nB4.  x.x = --.--\r\n[id]100-.--.--\r\n"
            "0,(0,0),-1,-1,1\r\nDefinition of [id]\r\n--.--.--\r\n");
  source.Steps[1].Key = "B9";
  EXPECT_FALSE(CompileProof(source, FRules, TShapes(FRules, FTheories), &text, &error));
  EXPECT_EQ(error, "line 6: no rule has the key \"B9\"");
}

// Region lines and loose steps are ways around the checks: the compiler
// keeps a written region in the two given texts only, and no loose step.
TEST_F(Compile, EscapeHatchesAreRefusedOutsideTheGivenTexts) {
  TProofSource source;
  std::string error;
  ASSERT_TRUE(ParseProofSource(
      "title The barred identity is the identity\ntheory symmetric\nproves x.x = --.--\nstart "
      "x.x\nregion 0,(7,8),-1,3\nB4- --.--\n",
      &source, &error))
      << error;
  std::string text;
  source.Number = 131;
  ASSERT_TRUE(CompileProof(source, FRules, TShapes(FRules, FTheories), &text, &error)) << error;
  EXPECT_EQ(text.substr(0, text.find("\r\n", 3)), "2\r\n0,(7,8),-1,3,0");
  // The same source under another number, or another title, is no given text.
  for (int number : {130, 2}) {
    source.Number = number;
    EXPECT_FALSE(CompileProof(source, FRules, TShapes(FRules, FTheories), &text, &error));
    EXPECT_EQ(error,
              "line 5: a region line is kept for the texts given word for word (resources 2 and "
              "131); the compiler computes every other region");
  }
  ASSERT_TRUE(ParseProofSource(
      "title t\ntheory symmetric\nproves x.x = --.--\nstart x.x\nloose B4- --.--\n", &source,
      &error))
      << error;
  source.Number = 131;
  EXPECT_FALSE(CompileProof(source, FRules, TShapes(FRules, FTheories), &text, &error));
  EXPECT_EQ(error,
            "line 5: a loose step is not checked against its rule; write the step as one "
            "application of it");
}

TEST_F(Compile, BadSourcesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"theory symmetric\nproves x = x\nstart x\nB4- x\n",
       "line 4: a proof needs a title, a theory and the equation it proves"},
      {"title t\ntheory symmetric\nstart x\nB4- x\n",
       "line 4: a proof needs a title, a theory and the equation it proves"},
      {"title t\ntheory symmetric\nproves x\nstart x\nB4- x\n",
       "line 3: expected \"proves LEFT = RIGHT\" once, two grid lines"},
      {"title t\ntheory symmetric\nB4- x\n", "line 3: the first diagram comes with \"start\""},
      {"title t\ntheory symmetric\nregion 1,(0,1),0,1\n",
       "line 3: a region belongs to the step before it"},
      {"title t\ntheory symmetric\nstart x\nregion 1,(0,1)\n",
       "line 4: expected \"region FLAG,(TOP,BOTTOM),FROM,TO\""},
      {"title t\ntheory symmetric\nstart x\nstart x\n",
       "line 4: \"start\" gives the first diagram only"},
      {"title t\ntheory symmetric\nstart x\nB4-\n", "line 4: a step without a diagram"},
      {"title t\ntheory symmetric\nproves x = x\nstart x\n",
       "line 4: a proof has at least two diagrams"},
      {"title t\ntheory symmetric\ngenerator f map\nstart x\nB4- x\n",
       "line 3: expected \"generator [NAME] KIND\""},
      // A dual says which image it is.
      {"title t\ntheory symmetric\ndual The snake equation\nstart x\nB4- x\n",
       "line 3: expected \"dual mirror TITLE\" or \"dual upside-down TITLE\" once, the title of "
       "another proof"},
      {"title t\ntheory hopf\nassuming h15\nstart x\nB4- x\n",
       "line 3: expected \"assuming NAME...\", names of hypotheses such as H15"},
      {"title t\ntheory hopf\nassuming H15r\nstart x\nB4- x\n",
       "line 3: expected \"assuming NAME...\", names of hypotheses such as H15"},
      {"title t\ntheory hopf\nassuming H15 H15\nstart x\nB4- x\n",
       "line 3: expected \"assuming NAME...\", names of hypotheses such as H15"},
  };
  for (const Case& c : cases) {
    TProofSource source;
    std::string error;
    EXPECT_FALSE(ParseProofSource(c.text, &source, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(Compile, BadRuleTablesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"rule 1 A\n theory symmetric\n",
       "line 1: expected \"rule NUMBER KEY\" with a number from 2 to 255"},
      {"rule 2 A1\n theory symmetric\n label A1. a\n lhs x\nrule 2 B1\n theory symmetric\n label "
       "B1. b\n lhs x\n",
       "line 5: the number 2 is already used on line 1"},
      {"rule 2 A1\n theory symmetric\n label A1. a\n lhs x\nrule 3 A1\n theory symmetric\n label "
       "A1. b\n lhs x\n",
       "line 5: the key A1 is already used on line 1"},
      {"rule 2 A1\n theory symmetric\n label A1. a\n lhs x\nrule 3 A1r\n theory symmetric\n label "
       "A1. a\n lhs x\n",
       "line 5: the label \"A1. a\" is already used on line 1"},
      // A label shows the name of its own rule, not of another.
      {"rule 104 F10\n theory frobenius\n label F6.  < = !-.->\n lhs <\n rhs !-.->\n",
       "line 1: the label \"F6.  < = !-.->\" does not begin with \"F10.\", the name of the rule "
       "F10"},
      {"rule 142 L12\n theory logic\n label B12.  x.A- = -A\n lhs x\n",
       "line 1: the label \"B12.  x.A- = -A\" does not begin with \"L12.\", the name of the rule "
       "L12"},
      {"define f\n theory symmetric\n lhs [f].[f]\n rhs x\n",
       "line 1: the left side of a definition is one box or named node"},
      {"rule 2 A\n theory symmetric\n lhs x\n",
       "line 1: A needs a theory, a label and a left side"},
      {" theory symmetric\n", "line 1: a field outside any rule"},
      {"rule 2 A\n colour red\n", "line 2: unknown field \"colour\""},
  };
  for (const Case& c : cases) {
    TRuleTable rules;
    std::string error;
    EXPECT_FALSE(rules.Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// The two texts given word for word come out of their sources byte for byte.
TEST_F(Compile, GivenTextsComeOutOfTheirSources) {
  TRuleTable rules;
  std::string error;
  ASSERT_TRUE(rules.Load(std::string(ZANTHE_PROOF_DIR) + "/rules.table", &error)) << error;
  for (int n : {2, 131}) {
    std::string stem = std::string(ZANTHE_PROOF_DIR) + "/" + std::to_string(n);
    std::string sourceText, given, compiled;
    ASSERT_TRUE(ReadFile(stem + ".proof", &sourceText));
    ASSERT_TRUE(ReadFile(stem + ".txt", &given));
    TProofSource source;
    ASSERT_TRUE(ParseProofSource(sourceText, &source, &error)) << error;
    source.Number = n;
    TTheories theories;
    ASSERT_TRUE(CompileProof(source, rules, TShapes(rules, theories), &compiled, &error)) << error;
    EXPECT_EQ(compiled, given) << n;
  }
}

}  // namespace

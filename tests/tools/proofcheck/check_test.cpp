#include "tools/proofcheck/check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "tools/proofcheck/cli.h"

namespace {

class Check : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlyphTexts();
    std::string error;
    ASSERT_TRUE(FRules.Load(std::string(ZANTHE_PROOF_DIR) + "/rules.table", &error)) << error;
  }
  void TearDown() override { FreeGlyphTexts(); }

  // Checks a proof text against its source; escapes lets the source use
  // loose steps and region lines, as only the given texts may.
  TCheckFault CheckFile(const std::string& folder, int number, bool escapes = false) {
    std::string stem = folder + "/" + std::to_string(number);
    std::string text;
    TProofSource source;
    std::string error;
    EXPECT_TRUE(ReadFile(stem + ".proof", &text));
    EXPECT_TRUE(ParseProofSource(text, &source, &error)) << error;
    TChecker checker(FRules, FTheories);
    if (escapes) checker.AllowEscapeHatches();
    return checker.CheckProof(stem + ".txt", number, source);
  }

  bool Equal(const char* theory, const char* lhs, const char* rhs,
             const TGeneratorKinds& kinds = {}) {
    TChecker checker(FRules, FTheories);
    TCheckFault fault = checker.CheckMeaning({lhs, rhs}, theory, kinds, 1);
    EXPECT_TRUE(!fault.Found || fault.Message.find("differs") != std::string::npos)
        << theory << ": " << lhs << " = " << rhs << ": " << fault.Message;
    return !fault.Found;
  }

  TRuleTable FRules;
  TTheories FTheories;
};

// Each fixture is a proof text with one fault, and the source it came from.
TEST_F(Check, EveryBadFixtureFailsForItsReason) {
  struct Case {
    int number;
    int step;
    const char* reason;
    bool escapes = false;  // the checks behind a loose step or a region line
  };
  const Case cases[] = {
      // Two crossings on different pairs of wires: the glyphs of B4, not its
      // wiring (nor its meaning).
      {1, 1, "the step is not one application of the rule \"B4.  x.x = --.--\""},
      {2, 0, "the region 1,(0,2),0,1 is not what the rewrite changes, 1,(0,1),1,3"},
      {3, 1, "the rule \"B4.  x.x = --.--\" has the number 16, the header says 17"},
      {4, 1, "the step is not one application of the rule \"A1.  col = id.col\""},
      {5, -1, "every line must end in CR LF"},
      {6, 1, "no rule has the label \"B9.  x.x = x\""},
      {7, 1, "the last step has a region"},
      {8, 0, "the region 1,(1,2),0,2 is not what the rewrite changes, 1,(0,2),0,2"},
      {9, 1, "the step is not one application of the rule \"B1.  f-.x = x.-f\""},
      {10, 1,
       "with the hypothesis's generators drawn freely, the diagram differs from the one before in "
       "the model "
       "Sweedler's Hopf algebra H4",
       true},
      // Shipped proofs with the faults that the checker once let through.
      {11, 2, "the step is not one application of the rule \"A3.  f-.-g = -g.f-\""},
      {12, 0, "the region's top row lies below its bottom row"},
      {13, 5, "the region 1,(0,1),1,3 is not what the rewrite changes, 1,(0,1),0,2"},
      {14, 4, "the step changes nothing"},
      {15, 1, "the step is not one application of the rule \"C1.  >-.> = ->.>\""},
      {16, 32, "the step is not one application of the rule \"B10.  9 single crossings = x\""},
      // One label over two rewrites: the unit law and the Frobenius law.
      {17, 1, "the step is not one application of the rule \"C2.  -n.> = -\""},
      {18, 3, "the step is not one application of the rule \"C2.  -n.> = -\""},
      // A proof that assumes its conclusion: a lemma cited without the
      // hypotheses it is proved from, a hypothesis the theorem does not
      // state, and a hypothesis step that holds only at the pinned value.
      {19, 1,
       "the step cites C24r, which the library proves assuming C21, and the theorem does not "
       "state it (\"assuming C21\")"},
      {20, 1,
       "the step cites the hypothesis H15, which the theorem does not state (\"assuming H15\")"},
      {21, -1,
       "the source, line 11: a loose step is not checked against its rule; write the step as one "
       "application of it"},
      {21, 1,
       "with other values that satisfy the stated hypotheses, the diagram differs from the "
       "one before in the model Sweedler's Hopf algebra H4",
       true},
      // H6' (a right inverse) is not the hypothesis H6 (a left inverse).
      {29, 20,
       "the step cites the hypothesis H6', which the theorem does not state "
       "(\"assuming H6'\")"},
      // A kind that narrows the theorem without saying so.
      {22, -1,
       "the generator [R] is drawn as a map only, which the title and theorem do not say (name it "
       "as in \"a map R\")"},
      // Region lines: refused outside the given texts, and checked where kept.
      {23, -1,
       "the source, line 8: a region line is kept for the texts given word for word (resources 2 "
       "and 131); the compiler computes every other region"},
      {24, 0, "the region's top row lies below its bottom row", true},
      {25, 0, "the region's rows 0 to 5 are not rows of column 0, which has 2", true},
      // A layout step that moves a product to other wires.
      {26, 2,
       "the step joins glyphs by other wires, which the rule \"A1.  id.col = col\" never does: "
       "it only redraws wires"},
      // Labels that the last round let pass: an interchange as a split column,
      // a plain column dropped at the end as one dropped at the start.
      {30, 3, "the step has 6 columns after 6, which \"A2.  fg = f-.-g\" does not make"},
      {31, 4, "the step does not drop one column of plain wires where \"A1.  id.col = col\" does"},
      // False laws that models counting inexactly let through: every map on 4
      // elements has f^4 = f^16, and 4^31 = 1 modulo 2^31 - 1.
      {27, 1, "the diagram differs from the one before in the model relations on a set of 7", true},
      {28, 1,
       "the diagram differs from the one before in the model copying basis vectors of dimension 4",
       true},
  };
  for (const Case& c : cases) {
    TCheckFault fault = CheckFile(ZANTHE_FIXTURE_DIR, c.number, c.escapes);
    EXPECT_TRUE(fault.Found) << c.number;
    EXPECT_EQ(fault.Step, c.step) << c.number;
    EXPECT_EQ(fault.Message, c.reason) << c.number;
  }
}

// Whether a step is one application of a rule: the rule's wires are followed
// through the instance, so a rewrite of other glyphs, or of glyphs that the
// rule does not wire this way, is no instance of it however its glyphs read.
TEST_F(Check, StepsAreInstancesOfTheirRuleWiresIncluded) {
  TShapes shapes(FRules, FTheories);
  struct Case {
    const char* key;
    const char* before;
    const char* after;
    bool instance;
  };
  const Case cases[] = {
      // Steps of the shipped proofs under another label, which the checker
      // once accepted
      // (braids and interchanges under a layout label, layout moves whose
      // boxes stood for a crossing or a plain wire, context passing from
      // one side of the instance to the other).
      {"A3r", "x-2.-x-.-2x.x-2.-x-.---2.---2.-x-.x-2.-2x.-x-.x-2",
       "x-2.-x-.-2x.x-2.-x-.---2.-x-.x-2.-2x.-x-.x-2", false},
      {"A3", "x-4.-2x-2.-4x.-x-3.-3x-.-2x-2.-x-3.x-4.-4x.-3x-.-2x-2.-x-3.-2x-2.-4x.-3x-",
       "x-4.-2x-2.-4x.-x-3.-3x-.-2x-2.-x-3.x-4.-4x.-3x-.-x-3.-2x-2.-x-3.-4x.-3x-", false},
      {"A2",
       "x-5.-x-4.-2x-3.-3x-2.-4x-.-5x.x-5.-x-4.-2x-3.-3x-2.-4x-.x-5.-x-4.-2x-3.-3x-2.-2x-3.x-5.-x-"
       "4.x-5.-2x-3.-x-4",
       "x-5.-x-4.-2x-3.-3x-2.-4x-.-5x.x-5.-x-4.-2x-3.-3x-2.-4x-.x-5.-x-4.-2x-3.-3x-2.-2x-3.-x-4.x-"
       "5.-x-4.-2x-3.-x-4",
       false},
      {"A2l", "[f]100--.x-.-x", "x-.-[f]100-.-x", false},
      {"A3r", "x-.-[f]100-.-x.x-", "x-.-x.--[f]100.x-", false},
      {"A1<", "<.:10P:K.k<l.k:10P:Kl.kk:10Q:ll.kL00l.L00", "<.:10P:K.kKl.kk:10Q:ll.kL00l.L00",
       false},
      {"A1+", "x-4.-x-3.-2x-2.-3x-.x-4.-4x.-3x-.-2x-2.-x-3.x-4.-3x-.-2x-2.-x-3.-3x-.-2x-2",
       "x-4.-x-3.-2x-2.x-4.-3x-.-4x.-3x-.-2x-2.-x-3.x-4.-3x-.-2x-2.-x-3.-3x-.-2x-2", false},
      {"A1+m",
       "x-6.-x-5.-2x-4.-3x-3.x-6.-6x.-5x-.-4x-2.-5x-.-3x-3.-2x-4.-x-5.x-6.-6x.-5x-.-4x-2.-3x-3.-2x-"
       "4.-x-5.-5x-.-4x-2.-3x-3.-2x-4.-5x-.-4x-2.-3x-3.-5x-.-4x-2",
       "x-6.-x-5.-2x-4.-3x-3.x-6.-6x.-5x-.-4x-2.-3x-3.-5x-.-2x-4.-x-5.x-6.-6x.-5x-.-4x-2.-3x-3.-2x-"
       "4.-x-5.-5x-.-4x-2.-3x-3.-2x-4.-5x-.-4x-2.-3x-3.-5x-.-4x-2",
       false},
      {"A3", "x-3.-x-2.-2x-.-3x.x-3.-x-2.-2x-.-x-2.x-3.-x-2",
       "x-3.-x-2.-2x-.-3x.x-3.-2x-.-x-2.-2x-.x-3.-x-2", false},
      {"B4-", "<.K-.k:10Q:l-.L00-.K.k<l.kK-l.kk:10Q:l-l.kL00-l.k:10P:l.L00",
       "<.K-.k:10Q:l-.L00-.K.k:10P:l.L00", false},
      {"B2", "[f]100-3.-[g]100-2.-2[h]100-.-3[k]100.x-2.-x-.-2x.x-2.-x-.x-2",
       "[f]100-3.-[g]100-2.-2[h]100-.x-2.-3[k]100.-x-.-2x.x-2.-x-.x-2", false},
      {"A1+>", "x-.-x.-2[f]100.[g]100[h]100-", "x-.-x.[g]100[h]100[f]100", false},
      {"F1", "K.kKl.kk<ll.kkK-ll.kkk:10P:l-ll.kkL00-ll.kkKll.kkk:10Q:lll.kkL00ll.kL00l.L00",
       "<.K-.k:10P:l-.L00-.K.k:10Q:l.L00", false},
      {"A3r", "<<.[f]100---.-x-.--[f]100-.-[g]100--.---[g]100",
       "<<.-x-.[f]100---.--[f]100-.-[g]100--.---[g]100", false},
      {"A3r", "x21.->.[S]100-.-[S]100.>", "x21.->.-[S]100.[S]100-.>", false},
      {"A1+>", "<<.<-<-.--x--.-xx-.<-----.--<----.-x-5.>>----.-->>",
       "<<.<-<-.--x--.<-----.--xx-.--<----.-x-5.>>----.-->>", false},
      {"C1r", "<.<<.[R]100[R]100[S]100[T]100.-x-.-->.>-.>",
       "<.<<.[R]100[R]100[S]100[T]100.-x-.->-.>-.>", false},
      {"A1+>", "<.<-.--<.>>", "<.<<.>>", false},
      // The same steps under their own labels.
      {"B3r", "-2x-2.-x-3.-2x-2", "-x-3.-2x-2.-x-3", true},
      {"A3", "x21.->.[S]100-.-[S]100.>", "x21.->.-[S]100.[S]100-.>", true},
      {"A3r", "<.<<.[R]100[R]100[S]100[T]100.-x-.-->.>-.>",
       "<.<<.[R]100[R]100[S]100[T]100.-x-.>--.->.>", true},
      // A crossing of one wire over the others, some of them beside it.
      {"B3", "x-3.-x-2.x-3", "-x-2.x-3.-x-2", true},
      // A box that stands for a block of two columns passes a crossing.
      {"B2r", "<<.-x12.--[S]100-.->-.--[S]100.>-.>", "<<.---[S]100.-->.-x.--[S]100.>-.>", true},
      {"B1r", "-<-.---[S]100.--x.---<.----[S]100", "-<-.---[S]100.--<-.---[S]100-.--x21", true},
      // A frame of three columns beside a discarded wire.
      {"A3", "K.k<l.kK-l.kk:10P:l-l.kL00-l.kwl.L00", "K.k<l.k-wl.kKl.kk:10P:ll.kL00l.L00", true},
      // A formula of three columns beside one of one column, in a frame.
      {"L2", "<.:10P:K.k<l.k:10P:Kl.kk:10Q:ll.kL00l.L00", "<.:10P:K.kKl.kk:10Q:ll.kL00l.L00", true},
      // A frame that opens after a formula of three columns beside it, and a
      // formula that begins after one of three columns has ended.
      {"L2'", "K.k<l.kK-l.kk:10P:l-l.kL00-l.kKl.kkKll.kkk:10P:lll.kkL00ll.kL00l.L00",
       "K.k<l.kK-l.kk:10P:l-l.kL00-l.kKl.kkwll.kL00l.L00", true},
      {"L2", "<.K-.k:10Q:l-.L00-.K.k<l.kK-l.kk:10Q:l-l.kL00-l.k:10P:l.L00",
       "<.K-.k:10Q:l-.L00-.K.k:10P:l.L00", true},
  };
  for (const Case& c : cases) {
    TGrid before("before"), after("after");
    before.Parse(c.before);
    after.Parse(c.after);
    TInstance instance;
    EXPECT_EQ(shapes.Find(before, after, *FRules.FindKey(c.key), &instance), c.instance)
        << c.key << ": " << c.before << " -> " << c.after;
  }
}

TEST_F(Check, TheGivenProofsPass) {
  for (int n : {2, 131}) {
    TCheckFault fault = CheckFile(ZANTHE_PROOF_DIR, n);
    EXPECT_FALSE(fault.Found) << n << ": " << fault.Message;
  }
}

// The models tell the laws of each theory from near misses.
// n boxes one after another.
std::string Power(const std::string& box, int n) {
  std::string line = box;
  for (int k = 1; k < n; k++) line += "." + box;
  return line;
}

// The n-th Hopf power: n copies of a wire multiplied together again.
std::string HopfPower(int n) {
  std::string line;
  for (int k = 0; k + 1 < n; k++)
    line += std::string(line.empty() ? "" : ".") + "<" + std::string(static_cast<size_t>(k), '-');
  for (int k = n - 2; k >= 0; k--)
    line += std::string(".") + ">" + std::string(static_cast<size_t>(k), '-');
  return line;
}

TEST_F(Check, ModelsHoldTheLawsOfTheirTheoryAndNoMore) {
  const std::string power12 = HopfPower(12), f2 = Power("[f]100", 2), f8 = Power("[f]100", 8);
  const std::string r4 = Power("[R]100", 4), r5 = Power("[R]100", 5), r10 = Power("[R]100", 10),
                    r11 = Power("[R]100", 11);
  struct Case {
    const char* theory;
    const char* lhs;
    const char* rhs;
    bool equal;
  };
  const Case cases[] = {
      {"symmetric", "x-.-x.x-", "-x.x-.-x", true},
      {"symmetric", "x-.-x", "-x.x-", false},
      {"symmetric", "[f]100-.x", "x.-[f]100", true},
      {"symmetric", "[f]100-.x", "x.[f]100-", false},
      {"monoid", ">-.>", "->.>", true},
      {"monoid", ">", "x.>", false},
      {"monoid", "<.<-", "<.-<", true},
      {"monoid", "n-.>", "-", true},
      {"monoid", "n.w", "", false},
      {"commutative", ">", "x.>", true},
      {"commutative", "<", "<.x", true},
      {"commutative", "<.>", "-", false},
      {"hopf", ">.<", "<<.-x-.>>", true},
      {"hopf", "<.-[S]100.>", "w.n", true},
      {"hopf", "<.[S]100-.>", "w.n", true},
      {"hopf", ">", "x.>", false},
      {"hopf", "<", "<.x", false},
      {"hopf", "[S]100.[S]100", "-", false},
      {"abelian", "[S]100.[S]100", "-", true},
      {"abelian", "<.>", "-", false},
      {"frobenius", "<.>", "-", true},
      {"frobenius", "-<.>-", "<-.->", true},
      {"frobenius", "!", "n.<", true},
      {"frobenius", ">.<", "--", false},
      {"relations", "K.kKl.kk[R]100ll.kLl.L", "[R]100", true},
      {"relations", "K.k[R]100l.L", "[R]100", false},
      {"relations", "-!.-[R]100-.)-", "[R]100", false},
      // False laws that smaller models satisfy: the antipode of Sweedler's
      // algebra and of group algebras has order 2 at most; groups of
      // exponent 3 and 4 satisfy every law about 12th powers; every map on
      // 3 elements has f^2 = f^8 and every relation on 3 elements
      // R^5 = R^11; a domain of two or more elements has two different things.
      {"hopf", "[S]100.[S]100.[S]100.[S]100", "-", false},
      {"abelian", power12.c_str(), "w.n", false},
      {"relations", r5.c_str(), r11.c_str(), false},
      {"relations", r4.c_str(), r10.c_str(), false},
      {"logic", "n.K.L.w", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Equal(c.theory, c.lhs, c.rhs), c.equal)
        << c.theory << ": " << c.lhs << " = " << c.rhs;
  EXPECT_FALSE(Equal("frobenius", f2.c_str(), f8.c_str(), {{"[f]", "map"}}));
  EXPECT_FALSE(Equal("relations", f2.c_str(), f8.c_str(), {{"[f]", "map"}}));
  // Every map on 4 elements has f^4 = f^16; a cycle of 5 or 7 does not.
  const std::string f4 = Power("[f]100", 4), f16 = Power("[f]100", 16);
  EXPECT_FALSE(Equal("frobenius", f4.c_str(), f16.c_str(), {{"[f]", "map"}}));
  EXPECT_FALSE(Equal("relations", f4.c_str(), f16.c_str(), {{"[f]", "map"}}));
  EXPECT_FALSE(Equal("logic", f4.c_str(), f16.c_str(), {{"[f]", "map"}}));
  // Every relation on 4 elements has R^10 = R^22.
  const std::string r22 = Power("[R]100", 22);
  EXPECT_FALSE(Equal("relations", r10.c_str(), r22.c_str()));
  // Loops are counted exactly: 31 loops of dimension 4 are not one (they
  // were modulo 2^31 - 1), and neither are 6 loops of dimension 4 and 12
  // of dimension 2 told apart from their count.
  const std::string loops31 = "-" + std::string(31, '!') + ".-" + std::string(31, ')');
  EXPECT_FALSE(Equal("frobenius", loops31.c_str(), "-"));
  EXPECT_TRUE(Equal("frobenius", "-!.-)", "-!.-)"));
}

// No count of loops or scalars in a proof reaches a power of a model's
// dimension, or of any small integer, that is 1: d^a = d^b only for a = b.
TEST_F(Check, LinearModelsCountExactly) {
  for (const TTheory& theory : FTheories.All()) {
    for (const TModel& model : theory.Models) {
      if (model.Ring.Boolean) continue;
      for (uint64_t d = 2; d <= 16; d++) {
        uint64_t power = d % model.Ring.Modulus;
        for (int k = 1; k <= (1 << 20); k++) {
          ASSERT_NE(power, 1u) << model.Name << ": " << d << "^" << k << " is 1";
          power = power * d % model.Ring.Modulus;
        }
      }
    }
  }
}

TEST_F(Check, GeneratorsAreDrawnAsDeclared) {
  // Maps copy and discard; relations in general do not.
  const char* copyLhs = "[f]100.<";
  const char* copyRhs = "<.[f]100[f]100";
  EXPECT_TRUE(Equal("relations", copyLhs, copyRhs, {{"[f]", "map"}}));
  EXPECT_FALSE(Equal("relations", copyLhs, copyRhs));
  // A box pinned to the model's antipode is one; a node pinned to the unit
  // is the unit; a pin must have the generator's wires and no generator.
  EXPECT_TRUE(Equal("hopf", "<.-[T]100.>", "w.n", {{"[T]", "=[S]100"}}));
  EXPECT_TRUE(Equal("monoid", ":01e:-.>", "-", {{":e:", "=n"}}));
  EXPECT_FALSE(Equal("monoid", ":01e:-.>", "-"));
  struct Pin {
    const char* kind;
    const char* message;
  };
  const Pin pins[] = {
      {"=<", "[T] has 1 -> 1 wires, \"<\" has 1 -> 2"},
      {"=[U]100", "[T] is pinned to \"[U]100\", in which [U] is no constant"},
      {"=x.-", "[T] is pinned to \"x.-\": column 1: takes 1 wires, the column before gives 2"},
  };
  for (const Pin& pin : pins) {
    TChecker checker(FRules, FTheories);
    TCheckFault fault = checker.CheckMeaning({"[T]100", "[T]100"}, "hopf", {{"[T]", pin.kind}}, 1);
    EXPECT_EQ(fault.Message, pin.message);
  }
  // The antipode is a constant, not a generator to declare.
  TChecker checker(FRules, FTheories);
  TCheckFault fault = checker.CheckMeaning({"[S]100", "[S]100"}, "hopf", {{"[S]", "linear"}}, 1);
  EXPECT_EQ(fault.Message,
            "[S] is a constant of the model Sweedler's Hopf algebra H4, not a generator");
  fault = checker.CheckMeaning({"[f]100", "[f]100"}, "symmetric", {{"[f]", "map"}}, 1);
  EXPECT_EQ(fault.Message, "the model linear maps of dimension 2 cannot draw [f] as a map");
}

TEST_F(Check, TheRuleTableHoldsInItsTheories) {
  TChecker checker(FRules, FTheories);
  std::vector<std::string> faults = checker.CheckRules();
  EXPECT_TRUE(faults.empty()) << faults.front();
  // A false rule is caught.
  TRuleTable bad;
  std::string error;
  ASSERT_TRUE(
      bad.Parse("rule 9 X9\n theory symmetric\n label X9.  x = --\n lhs x\n rhs --\n", &error))
      << error;
  TChecker badChecker(bad, FTheories);
  faults = badChecker.CheckRules();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("the right side differs from the left"), std::string::npos) << faults[0];
}

TEST_F(Check, FiguresCountStepsGlyphsAndRegions) {
  TLibraryStats figures;
  figures.Add(
      "2\r\n1,(0,1),0,1,0\r\n\r\n[f]'a'100<.>\r\n0,(0,0),-1,-1,3\r\nA1.  col = id.col\r\n-.x\r\n",
      "symmetric", 3);
  EXPECT_EQ(figures.Proofs, 1);
  EXPECT_EQ(figures.Steps, 2);
  EXPECT_EQ(figures.ShortProofs, 1);
  EXPECT_EQ(figures.Rightward, 1);
  EXPECT_EQ(figures.Leftward, 0);
  EXPECT_EQ(figures.Glyphs["["], 1);
  EXPECT_EQ(figures.Glyphs["'label'"], 1);
  EXPECT_EQ(figures.Glyphs["<"], 1);
  EXPECT_EQ(figures.Glyphs["-"], 1);
  EXPECT_EQ(figures.LongestLabel, 17u);
  std::string report = figures.Report();
  EXPECT_NE(report.find("numbered 1 to 3, 2 numbers missing"), std::string::npos) << report;
  EXPECT_NE(report.find("glyphs absent: ! n ) K k l L _ : w"), std::string::npos) << report;
}

// Steps by kind, and proofs that are the mirror or upside-down image of
// another step for step, under the image of each rule.
TEST_F(Check, FiguresFindImagesOfProofs) {
  auto text = [](const char* first, const char* label, const char* second) {
    return std::string("2\r\n1,(0,1),0,2,0\r\n\r\n") + first + "\r\n0,(0,0),-1,-1,0\r\n" + label +
           "\r\n" + second + "\r\n";
  };
  TLibraryStats figures;
  figures.Rules = &FRules;
  figures.Add(text(">-.>", "C1.  >-.> = ->.>", "->.>"), "monoid", 1);
  figures.Add(text("<.<-", "C3.  <.<- = <.-<", "<.-<"), "monoid", 2);
  figures.Add(text("[f]100-.x", "B1.  f-.x = x.-f", "x.-[f]100"), "symmetric", 3);
  figures.Add(text("-[f]100.x", "B2.  -f.x = x.f-", "x.[f]100-"), "symmetric", 4);
  // The mirror's diagrams under a label that is no image of the rule.
  figures.Add(text("<.<-", "C3.  <.-< = <.<-", "<.-<"), "monoid", 5);
  figures.Add(text("-x.x-", "A1.  col = id.col", "--.-x.x-"), "symmetric", 6);
  // Counted by its rule, L12, a law of logic, though it moves a formula
  // through a crossing.
  figures.Add(text("x.[A]100-.[B]100-.[C]010-", "L12.  x.A- = -A", "-[A]100.-[B]100.-[C]010"),
              "logic", 7);
  EXPECT_EQ(figures.ImagePairs(true), std::vector<std::string>({"1/2"}));
  EXPECT_EQ(figures.ImagePairs(false), std::vector<std::string>({"3/4"}));
  EXPECT_EQ(figures.LayoutSteps, 1);
  EXPECT_EQ(figures.CrossingSteps, 2);
  EXPECT_EQ(figures.AlgebraicSteps, 4);
  std::string report = figures.Report();
  EXPECT_NE(
      report.find("steps by kind: layout (A) 1, crossing (B) 2, definitions 0, algebraic 4 (57 %)"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find("mirror pairs: 1 (1/2)\nupside-down pairs: 1 (3/4)\n"), std::string::npos)
      << report;
  // Images of glyphs: copying and merging, units and counits, crossings,
  // boxes and nodes read from the other side; frame bars upside down.
  EXPECT_EQ(ImageGrid("[f]012.x21.:10P:K", true), ":01P:L11.x12.[f]021");
  EXPECT_EQ(ImageGrid("kx21-2.n<l", false), "-2x12l.k<1n1");
}

TEST_F(Check, TheCommandLineReportsFaultsAndUsage) {
  std::string rules = std::string(ZANTHE_PROOF_DIR) + "/rules.table";
  std::string bad = std::string(ZANTHE_FIXTURE_DIR) + "/2.txt";
  std::string good = std::string(ZANTHE_PROOF_DIR) + "/2.txt";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;
  };
  const Case cases[] = {
      {{"--rules", rules, bad},
       1,
       "proof 2: step 0: the region 1,(0,2),0,1 is not what the rewrite changes, 1,(0,1),1,3\n"
       "  step 0: --.x.x\n  step 1: --.--.--\n"},
      {{"--rules", rules, good}, 0, ""},
      {{"--all"}, 2, "usage: proofcheck"},
      {{"notaproof.md"}, 2, "usage: proofcheck"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"proofcheck"};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    FreeGlyphTexts();  // the tool keeps its own table
    EXPECT_EQ(RunProofCheck(static_cast<int>(argv.size()), argv.data(), out, err), c.code);
    InitGlyphTexts();
    EXPECT_EQ(err.str().substr(0, std::string(c.err).size()), c.err);
  }
}

}  // namespace

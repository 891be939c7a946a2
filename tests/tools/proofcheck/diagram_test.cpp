/*
 * Tests that grid lines build into diagrams of networks and symbols, and that those diagrams
 * evaluate to tensors under a theory's models. Each test parses a line with BuildDiagram against
 * the fixture's small table of definitions. It then either inspects the resulting networks or
 * calls EvaluateDiagram with a model chosen by theory name and index. It compares the flat tensor
 * data, or looks for an expected reason inside the error text. Glyph texts are set up before each
 * test and freed after it, so every build and evaluation runs between the two.
 */
#include "tools/proofcheck/diagram.h"

#include <gtest/gtest.h>

#include "proof/glyph.h"
#include "tools/proofcheck/models.h"

namespace {

class Diagram : public ::testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override { FreeGlyphTexts(); }

  // Finds the theory by name and takes its model at the index; at() throws std::out_of_range when
  // the theory has too few models, which fails the test instead of reading past the end.
  const TModel& Model(const char* theory, size_t index) {
    return FTheories.Find(theory)->Models.at(index);
  }

  // The value of a grid line without generators, or a failed test.
  std::vector<uint32_t> Value(const std::string& line, const TModel& model) {
    TDiagram diagram;
    std::string error;
    EXPECT_TRUE(BuildDiagram(line, FDefinitions, &diagram, &error)) << line << ": " << error;
    TTensor value;
    // The empty map gives no generator a value, so only lines whose boxes all unfold through
    // FDefinitions can evaluate here; the data is returned even after a failed expectation, so the
    // comparison that follows also reports.
    EXPECT_TRUE(EvaluateDiagram(diagram, model, {}, &value, &error)) << line << ": " << error;
    return value.Data;
  }

  TTheories FTheories;
  // [id] unfolds to one plain wire, [loop] is defined as itself so unfolding it never ends, and
  // [two] stands for two wires, so using it as a one-wire box is a mismatch the ill-formed cases
  // expect.
  TDefinitions FDefinitions{{"[id]", "-"}, {"[loop]", "[loop]"}, {"[two]", "--"}};
};

TEST_F(Diagram, IllFormedGridsAreRefusedWithAReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"x.---", "column 1: takes 3 or more wires, the column before gives 2"},
      {"---.x", "column 1: takes 2 wires, the column before gives 3"},
      {"-.a", "a character that is not a glyph"},
      {"[f]100-.[f]", "[f] is used with two different numbers of wires"},
      {"K12.kLl", "a frame must enclose as many wires as it takes"},
      {"K.k-", "'k' has no 'l' below it"},
      {"K.-k", "'-' takes the edge of a frame"},
      {"K", "a frame is not closed"},
      {"K.L.L", "takes 3 or more wires"},
      {"K.kKl.L", "'L' does not close a frame"},
      {"[loop]", "the definition of [loop] does not end"},
      {"[two]100", "[two] takes 1 wires, its definition 2"},
  };
  for (const Case& c : cases) {
    TDiagram diagram;
    std::string error;
    EXPECT_FALSE(BuildDiagram(c.line, FDefinitions, &diagram, &error)) << c.line;
    // The reason only has to occur somewhere in the error, so the error may wrap it in more
    // context, such as the column where the fault lies.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
  }
}

TEST_F(Diagram, NetworksFollowTheGlyphs) {
  TDiagram diagram;
  std::string error;
  // A bundle copy is one copy node per wire; the identity box unfolds away.
  ASSERT_TRUE(BuildDiagram("<2.[id]100---", FDefinitions, &diagram, &error)) << error;
  EXPECT_EQ(diagram.InputCount(), 2);
  EXPECT_EQ(diagram.OutputCount(), 4);
  ASSERT_EQ(diagram.Networks.size(), 1u);
  // One node per copied wire: two inputs, each copied, give four outputs, and [id] adds no node,
  // so the symbol list stays empty.
  EXPECT_EQ(diagram.Networks[0].Nodes.size(), 2u);
  EXPECT_TRUE(diagram.Symbols.empty());
  // Two nested frames: three networks, the inner one holding the box.
  ASSERT_TRUE(BuildDiagram("K.kKl.kk[f]100ll.kLl.L", FDefinitions, &diagram, &error)) << error;
  ASSERT_EQ(diagram.Networks.size(), 3u);
  EXPECT_EQ(diagram.Networks[0].Nodes.size(), 1u);
  EXPECT_EQ(diagram.Networks[1].Nodes.size(), 1u);
  EXPECT_EQ(diagram.Networks[2].Nodes.size(), 1u);
  // With the box in the last network, index 2 is the inner frame, and its only node is the box
  // kept as a symbol under its bracketed name.
  EXPECT_EQ(diagram.Networks[2].Nodes[0].Kind, nkSymbol);
  ASSERT_EQ(diagram.Symbols.size(), 1u);
  EXPECT_EQ(diagram.Symbols[0].Name, "[f]");
}

TEST_F(Diagram, FramesAreComplementsInRelations) {
  const TModel& relations = Model("relations", 0);
  // Legs: input, output; entries in the order (0,0), (0,1), (1,0), (1,1).
  EXPECT_EQ(Value("-", relations), (std::vector<uint32_t>{1, 0, 0, 1}));
  // A frame around one wire turns every entry of the identity relation around: the complement of
  // {1,0,0,1} is {0,1,1,0}.
  EXPECT_EQ(Value("K.L", relations), (std::vector<uint32_t>{0, 1, 1, 0}));
  // Two nested frames complement twice and give back the identity.
  EXPECT_EQ(Value("K.kKl.kk-ll.kLl.L", relations), (std::vector<uint32_t>{1, 0, 0, 1}));
  // The frame around nothing is false; around it again, true.
  EXPECT_EQ(Value("K00.L00", relations), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Value("K00.kK00l.kL00l.L00", relations), (std::vector<uint32_t>{1}));
  // Discard then everything: the full relation.
  EXPECT_EQ(Value("w.n", relations), (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(Diagram, LoopsCountTheDimension) {
  const TModel& copying = Model("frobenius", 0);
  // A closed loop has no legs, so its value is a single entry.
  EXPECT_EQ(Value("!.)", copying), (std::vector<uint32_t>{4}));
  // A longer closed path through copying and merging still gives the same single entry.
  EXPECT_EQ(Value("!._<.)-.!-._>.)", copying), (std::vector<uint32_t>{4}));
  // A wire bent down and back up, the snake equation, has the same value as the plain wire.
  EXPECT_EQ(Value("-!.)-", copying), Value("-", copying));
}

TEST_F(Diagram, ModelsRefuseWhatTheyGiveNoMeaning) {
  struct Case {
    const char* theory;
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"symmetric", "<", "gives '<' no meaning"},
      {"hopf", "!", "gives '!' and ')' no meaning"},
      {"frobenius", "K.L", "gives frames no meaning"},
      {"symmetric", "[g]", "has no value for [g]"},
  };
  for (const Case& c : cases) {
    TDiagram diagram;
    std::string error;
    // Building must succeed, so each refusal comes from evaluation alone, kept apart from whether
    // the grid is well formed.
    ASSERT_TRUE(BuildDiagram(c.line, FDefinitions, &diagram, &error)) << c.line << ": " << error;
    TTensor value;
    EXPECT_FALSE(EvaluateDiagram(diagram, Model(c.theory, 0), {}, &value, &error)) << c.line;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
  }
}

TEST_F(Diagram, GeneratorsTakeTheirDrawnValues) {
  const TModel& linear = Model("symmetric", 0);
  TDiagram diagram;
  std::string error;
  ASSERT_TRUE(BuildDiagram("[f]100.[f]100", FDefinitions, &diagram, &error)) << error;
  TTensor f = MakeTensor(2, {0, 1});
  // Entries run by input and then output, so f is the matrix [[1,2],[3,4]].
  f.Data = {1, 2, 3, 4};
  TTensor value;
  // Both boxes take f through the map by name, so the diagram is f after f: [[1·1+2·3, 1·2+2·4],
  // [3·1+4·3, 3·2+4·4]] = [[7,10],[15,22]].
  ASSERT_TRUE(EvaluateDiagram(diagram, linear, {{"[f]", f}}, &value, &error)) << error;
  // f then f: the matrix square, as rows (input) by columns (output).
  EXPECT_EQ(value.Data, (std::vector<uint32_t>{7, 10, 15, 22}));
}

}  // namespace

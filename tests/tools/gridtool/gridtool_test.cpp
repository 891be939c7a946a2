/*
 * Runs gridtool in this process through RunGridTool, with string streams in place of its standard
 * output and error, so each test reads the exit code and both texts directly. Parse cases compare
 * the JSON printed for a grid, select cases the selection or null, and bad-argument cases the code
 * 2 with exactly one error line.
 */
#include "tools/gridtool/gridtool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct TRun {
  int code;
  std::string out;
  std::string err;
};

// RunGridTool takes argc and argv as main does, so the program name goes first; args is a copy, so
// the insert leaves the caller's vector alone.
TRun RunTool(std::vector<const char*> args) {
  args.insert(args.begin(), "gridtool");
  std::ostringstream out, err;
  int code = RunGridTool(static_cast<int>(args.size()), args.data(), out, err);
  return {code, out.str(), err.str()};
}

TEST(Gridtool, ParsePrintsEveryGlyphOfEveryColumn) {
  struct Case {
    const char* grid;
    const char* json;
  };
  // The empty grid prints an empty columns array, and ".-" prints an empty first column before a
  // one-glyph second one.
  const Case cases[] = {
      {"", "{\"columns\": []}\n"},
      {".-",
       "{\"columns\": [[], "
       "[{\"kind\":1,\"p1\":1,\"p2\":1,\"p3\":0,\"in\":1,\"out\":1,\"label\":\"\",\"caption\":\"\"}"
       "]]}\n"},
      {"x21n.:01nu:",
       "{\"columns\": "
       "[[{\"kind\":2,\"p1\":2,\"p2\":1,\"p3\":0,\"in\":3,\"out\":3,\"label\":\"\",\"caption\":"
       "\"\"}, "
       "{\"kind\":6,\"p1\":1,\"p2\":0,\"p3\":0,\"in\":0,\"out\":1,\"label\":\"\",\"caption\":\"\"}]"
       ", "
       "[{\"kind\":14,\"p1\":0,\"p2\":1,\"p3\":0,\"in\":0,\"out\":1,\"label\":\"\",\"caption\":"
       "\"nu\"}]]}\n"},
      {"[a]411'wyxz'",
       "{\"columns\": "
       "[[{\"kind\":12,\"p1\":4,\"p2\":1,\"p3\":1,\"in\":5,\"out\":5,\"label\":\"wyxz\","
       "\"caption\":\"a\"}]]}\n"},
      // Texts are escaped: quotes, backslashes, control and non-ASCII bytes.
      {"['\"\\\t\xe9]'q\"'",
       "{\"columns\": "
       "[[{\"kind\":12,\"p1\":1,\"p2\":1,\"p3\":1,\"in\":2,\"out\":2,\"label\":\"q\\\"\","
       "\"caption\":\"'\\\"\\\\\\u0009\\u00e9\"}]]}\n"},
  };
  // Each check streams the grid, so a failure names its case, and all three checks run for every
  // case instead of stopping at the first.
  for (const Case& c : cases) {
    TRun run = RunTool({"parse", c.grid});
    EXPECT_EQ(run.code, 0) << c.grid;
    EXPECT_EQ(run.out, c.json) << c.grid;
    EXPECT_EQ(run.err, "") << c.grid;
  }
}

TEST(Gridtool, SelectPrintsTheSelectionOrNull) {
  struct Case {
    std::vector<const char*> args;
    const char* json;
  };
  // A selection that cannot be made, as with the -1 below, still exits with 0 and prints null
  // instead of an error.
  const Case cases[] = {
      {{"---.---.x12", "0", "2", "0", "2"},
       "{\"selection\": {\"first\": 0, \"items\": [[0, 2], [0, 2]]}}\n"},
      {{"-----.n-----.--x--.[t{z/x}]511'zabcd'.------.w-----.-x--", "7", "4", "1", "2"},
       "{\"selection\": {\"first\": 4, \"items\": [[2, 4], [2, 4], [1, 2]]}}\n"},
      {{"---", "1", "1", "0", "1"}, "{\"selection\": {\"first\": 1, \"items\": []}}\n"},
      {{"---", "-1", "1", "0", "1"}, "{\"selection\": null}\n"},
      {{"--.x", "0", "2", "1", "2"}, "{\"selection\": null}\n"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "select");
    TRun run = RunTool(args);
    // Only the exit code and output are compared here; the error stream is not checked for these
    // cases.
    EXPECT_EQ(run.code, 0) << c.args[0];
    EXPECT_EQ(run.out, c.json) << c.args[0];
  }
}

TEST(Gridtool, BadArgumentsGiveOneErrorLineAndCodeTwo) {
  // Each case is refused: no command, an unknown one, a wrong count of grids or numbers, an empty
  // or non-numeric number, and one too large to fit.
  const std::vector<const char*> cases[] = {
      {},
      {"draw", "-"},
      {"parse"},
      {"parse", "-", "-"},
      {"select", "-", "0", "1", "0"},
      {"select", "-", "0", "1", "0", "x"},
      {"select", "-", "0", "1", "", "1"},
      {"select", "-", "0", "1x", "0", "1"},
      {"select", "-", "0", "99999999999", "0", "1"},
  };
  for (const std::vector<const char*>& args : cases) {
    TRun run = RunTool(args);
    // The empty case has no args[0] to show.
    std::string shown = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(run.code, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    ASSERT_FALSE(run.err.empty()) << shown;
    // The first newline being the last character means the error is one line and ends in a
    // newline; with no newline, find gives npos and the check fails.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // rfind with position 0 matches only at the start: a prefix test.
    EXPECT_EQ(run.err.rfind("gridtool: ", 0), 0u) << run.err;
  }
}

}  // namespace

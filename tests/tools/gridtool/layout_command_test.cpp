/*
 * Runs gridtool's layout command in this process and compares the JSON it prints: per-list
 * boundaries as fraction strings, then the grid's width and height. In the first case each list
 * sums to the height, 3 (1/2 + 3/2 + 1), and an empty grid gives no lists and a size of 0 by 0.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tools/gridtool/gridtool.h"

namespace {

TEST(GridtoolLayout, PrintsBoundariesAndSize) {
  struct Case {
    const char* grid;
    const char* json;
  };
  const Case cases[] = {
      {"!._<.)-.!-._>.)",
       "{\"boundaries\": [[\"3\"], [\"1/2\", \"3/2\", \"1\"], [\"1/2\", \"1\", \"1\", \"1/2\"], "
       "[\"5/2\", \"1/2\"], [\"1/2\", \"1\", \"1\", \"1/2\"], [\"1/2\", \"3/2\", \"1\"], [\"3\"]], "
       "\"width\": 6, \"height\": 3}\n"},
      {"", "{\"boundaries\": [], \"width\": 0, \"height\": 0}\n"},
      // The stand-in measures the caption 12 x 15 / 2 = 90 pixels wide: 3
      // units, and the brackets add 2.
      {"[abcdefghijkl]",
       "{\"boundaries\": [[\"1/2\", \"1\", \"1/2\"], [\"1/2\", \"1\", \"1/2\"]], "
       "\"width\": 5, \"height\": 2}\n"},
  };
  for (const Case& c : cases) {
    const char* argv[] = {"gridtool", "layout", c.grid};
    std::ostringstream out, err;
    // argc is 3, the count of argv's entries.
    EXPECT_EQ(RunGridTool(3, argv, out, err), 0) << c.grid;
    EXPECT_EQ(out.str(), c.json) << c.grid;
    EXPECT_EQ(err.str(), "") << c.grid;
  }
}

TEST(GridtoolLayout, WantsExactlyOneGrid) {
  const char* argv[] = {"gridtool", "layout", "-", "-"};
  std::ostringstream out, err;
  // A second grid is refused with code 2, nothing on standard output and one usage line.
  EXPECT_EQ(RunGridTool(4, argv, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "gridtool: layout takes GRID\n");
}

}  // namespace

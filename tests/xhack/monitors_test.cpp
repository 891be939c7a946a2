/*
 * Tests WindowAreas, which turns monitor rectangles into the areas they cover inside a window,
 * given in window coordinates; Text writes each rectangle as "L,T-R,B " so a result compares as
 * one string.
 */
#include "xhack/monitors.h"

#include <gtest/gtest.h>

namespace {

std::string Text(const std::vector<TRect>& rects) {
  std::string text;
  for (const TRect& r : rects)
    text += std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
            "," + std::to_string(r.Bottom) + " ";
  return text;
}

// The expected areas are in Text's format, in monitor order.
struct AreaCase {
  const char* what;
  std::vector<TRect> monitors;
  TRect window;
  const char* areas;
};

TEST(MonitorsTest, WindowAreas) {
  // At negative x, the window's left edge of -1024 becomes zero: the primary's 0..1920 maps to
  // 1024..2944. Across the seam, the window's 1000..1600 clipped to the first monitor gives
  // 0..280, and to the second gives 280..600.
  const AreaCase cases[] = {
      {"no monitors known: the whole window", {}, {0, 0, 800, 600}, "0,0-800,600 "},
      {"the root over two monitors of different heights",
       {{0, 0, 1280, 720}, {1280, 0, 2304, 768}},
       {0, 0, 2304, 768},
       "0,0-1280,720 1280,0-2304,768 "},
      {"a monitor left of the primary, at negative x",
       {{0, 0, 1920, 1080}, {-1024, 0, 0, 768}},
       {-1024, 0, 1920, 1080},
       "1024,0-2944,1080 0,0-1024,768 "},
      {"the daemon's window on the second monitor alone",
       {{0, 0, 1280, 720}, {1280, 0, 2304, 768}},
       {1280, 0, 2304, 768},
       "0,0-1024,768 "},
      {"a window of its own across the seam",
       {{0, 0, 1280, 720}, {1280, 0, 2304, 768}},
       {1000, 100, 1600, 500},
       "0,0-280,400 280,0-600,400 "},
      {"a window on no monitor: the whole window",
       {{0, 0, 1280, 720}},
       {2000, 2000, 2100, 2050},
       "0,0-100,50 "},
      {"mirrored monitors: one area",
       {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
       {0, 0, 1920, 1080},
       "0,0-1920,1080 "},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(WindowAreas(c.monitors, c.window)), c.areas);
  }
}

}  // namespace

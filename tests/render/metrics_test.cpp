#include "render/metrics.h"

#include <gtest/gtest.h>

#include "render/recording_canvas.h"
#include "render/standin_canvas.h"
#include "tests/render/grid_fixture.h"

namespace {

class MetricsTest : public GridFixture {
 protected:
  // Shared by every case; the expected gaps and widths below are worked from its fixed text sizes.
  TStandInCanvas FCanvas;
};

struct PortsCase {
  const char* glyph;
  const char* left;
  const char* right;
};

TEST_F(MetricsTest, NaturalGapLists) {
  const PortsCase cases[] = {
      {"-3", "1/2, 1, 1, 1/2", "1/2, 1, 1, 1/2"},
      {"<", "1, 1", "1/2, 1, 1/2"},
      {">2", "1/2, 1, 1, 1, 1/2", "3/2, 1, 3/2"},
      {"!", "2", "1/2, 1, 1/2"},
      {")2", "1/2, 1, 1, 1/2", "3"},
      {"x21", "1/2, 1, 1, 1/2", "1/2, 1, 1, 1/2"},
      {"n", "1", "1/2, 1/2"},
      {"w", "1/2, 1/2", "1"},
      {"_3", "1/2, 1/2", "1/2, 1/2"},
      {"K12", "1, 1", "1/4, 3/4, 1, 3/4, 1/4"},
      {"K31", "1, 1, 1, 1", "1/4, 3/4, 3/4, 1/4"},
      {"k", "1/4, 1/4", "1/4, 1/4"},
      {"l", "1/4, 1/4", "1/4, 1/4"},
      {"L21", "1/4, 3/4, 3/4, 1/4", "1, 1, 1"},
      {":31abc:", "1/2, 1, 1, 1/2", "3/2, 3/2"},
      // An 11-pixel caption asks for one unit, so a node without wires is
      // still one unit tall.
      {":00abc:", "1", "1"},
      {"[t]", "1/2, 1, 1/2", "1/2, 1, 1/2"},
      {"[v]201", "1, 1, 1", "1/2, 1, 1, 1/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyph);
    TVec left, right;
    // Each list holds a lead gap, the spacings between wires and a trailing gap, so "-3" with
    // three wires gives four entries on each side.
    GlyphPorts(&FCanvas, Glyph(c.glyph), &left, &right);
    EXPECT_EQ(GapText(&left), c.left);
    EXPECT_EQ(GapText(&right), c.right);
  }
}

TEST_F(MetricsTest, CaptionsAreMeasuredInTheSerifFace) {
  TRecordingCanvas canvas;
  TVec left, right;
  GlyphPorts(&canvas, Glyph(":11nu:"), &left, &right);
  EXPECT_EQ(canvas.Text(), "font \"Times New Roman\" size 7\nextent \"nu\" 11x11\n");
  canvas.Clear();
  // The third argument is pixels per unit: the brackets take two units, 2048, and the 15-pixel
  // caption adds 1024 * 15 / 30 = 512, for 2560.
  EXPECT_EQ(GlyphWidth(&canvas, Glyph("[ab]"), 1024), 2 * 1024 + 1024 * 15 / 30);
  EXPECT_EQ(canvas.Text(),
            "font \"Times New Roman\" size 8\nextent \"ab\" 11x11\n"
            "font \"Times New Roman\" height 15\nextent \"ab\" 15x15\n");
}

struct WidthCase {
  const char* line;
  int width;
};

TEST_F(MetricsTest, GridWidths) {
  const WidthCase cases[] = {
      {"-.-.-", 3},
      // Two inputs, two outputs: the caption is measured 15 pixels tall;
      // 12 letters are 90 pixels, 3 units, and the brackets add 2.
      {"[abcdefghijkl]", 5},
      {"[a]", 2},                          // the brackets alone and a narrow caption
      {":11abcdefgh:", 1},                 // 8 x 7 / 2 = 28 pixels: less than a unit
      {".-", 2},                           // an empty column is one unit wide
      {"-:11abcdefghijklmnopqrst:.-", 3},  // 70 pixels: 2389/1024 + 1
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Parse(c.line)->Width(&FCanvas), c.width);
  }
}

TEST_F(MetricsTest, ColumnWidths) {
  TGrid* grid = Parse("-:11abcdefghijklmnopqrst:.[a]2.");
  // The 70-pixel caption scaled to a 1024 unit gives 2389; at a unit of 30, as below, the pixels
  // come back unchanged.
  EXPECT_EQ(grid->ColumnWidth(&FCanvas, 0, 1024), 1024 * 70 / 30);
  EXPECT_EQ(grid->ColumnWidth(&FCanvas, 1, 1024), 2 * 1024 + 1024 * (1 * 22 / 2) / 30);
  EXPECT_EQ(grid->ColumnWidth(&FCanvas, 2, 1024), 1024) << "no such column";
  EXPECT_EQ(grid->ColumnWidth(&FCanvas, 0, 30), 70);
}

TEST_F(MetricsTest, GapTotals) {
  TVec list;
  EXPECT_EQ(TGrid::GapTotal(&list, 1024), 0);
  EXPECT_EQ(TGrid::GapTotal(nullptr, 1024), 0);
  list.PushCode(PackFraction(1, 2));
  list.PushCode(PackFraction(3, 2));
  list.PushCode(PackFraction(-1, 3));
  // Each entry is scaled and truncated on its own: -1/3 gives -341, so the sum is 1707, not the
  // 1706 of truncating 5/3 whole.
  EXPECT_EQ(TGrid::GapTotal(&list, 1024), 512 + 1536 - 341);
}

}  // namespace

#include "render/glyph_painter.h"

#include <gtest/gtest.h>

#include "render/recording_canvas.h"
#include "tests/render/grid_fixture.h"

namespace {

// Paints one glyph with the recording canvas and keeps the drawing calls.
class GlyphPainterTest : public GridFixture {
 protected:
  std::string Paint(const std::string& glyph, const GlyphBand& band, std::vector<int> left,
                    std::vector<int> right) {
    TRecordingCanvas canvas;
    PaintGlyph(&canvas, Glyph(glyph), band, TWireEnds(left, 0, band.LT),
               TWireEnds(right, 0, band.RT));
    return canvas.Text();
  }
};

TEST_F(GlyphPainterTest, Wires) {
  EXPECT_EQ(Paint("-", GlyphBand{100, 200, 0, 100, 0, 100}, {50, 100}, {50, 100}),
            "move 110,50\nline 190,50\n");
  EXPECT_EQ(
      Paint("x21", GlyphBand{0, 100, 0, 300, 0, 300}, {50, 150, 250, 300}, {60, 160, 260, 300}),
      "move 10,50\nline 90,160\n"
      "move 10,150\nline 90,260\n"
      "move 10,250\nline 90,60\n");
  EXPECT_EQ(Paint("_2", GlyphBand{0, 100, 0, 90, 30, 120}, {45, 90}, {75, 120}),
            "move 0,30\nline 100,60\nmove 0,60\nline 100,90\n");
}

TEST_F(GlyphPainterTest, SplitsAndMerges) {
  EXPECT_EQ(Paint("<", GlyphBand{0, 100, 0, 200, 0, 200}, {100, 200}, {50, 150, 200}),
            "polygon 10,100 90,50 90,150\n");
  EXPECT_EQ(Paint(">", GlyphBand{0, 100, 0, 200, 0, 200}, {50, 150, 200}, {100, 200}),
            "polygon 90,100 10,50 10,150\n");
  // Two bundles of two: the wires 0-1 and 2-3 leave the bundle on the left.
  EXPECT_EQ(
      Paint("<2", GlyphBand{0, 100, 0, 400, 0, 400}, {150, 250, 400}, {50, 150, 250, 350, 400}),
      "polygon 10,150 90,50 90,150 10,200 90,250 90,350 10,250\n");
  EXPECT_EQ(Paint("<0", GlyphBand{0, 100, 0, 10, 0, 10}, {10}, {10}), "")
      << "a split without a bundle draws nothing";
}

TEST_F(GlyphPainterTest, DotsAndFans) {
  // New: from the right wire end to the middle, then a dot of radius
  // max(80 / 9, (75 - 25) / 9) = 8.
  EXPECT_EQ(Paint("n", GlyphBand{0, 100, 50, 50, 0, 100}, {50}, {50, 100}),
            "move 90,50\nline 50,50\nellipse 42,42,58,58\n");
  EXPECT_EQ(Paint("w", GlyphBand{0, 100, 0, 100, 50, 50}, {50, 100}, {50}),
            "move 10,50\nline 50,50\nellipse 42,42,58,58\n");
  // A tall band makes a larger dot: max(80 / 9, (150 - 50) / 9) = 11.
  EXPECT_EQ(Paint("n", GlyphBand{0, 100, 100, 100, 0, 200}, {100}, {100, 200}),
            "move 90,100\nline 50,100\nellipse 39,89,61,111\n");
  // A cup whose wires leave at 50 and 150: the apex is in the middle of the
  // column, halfway down the band; one stroke to the column edge halfway
  // between the band top and the middle of the two wires, one to the second
  // wire.
  EXPECT_EQ(Paint("!", GlyphBand{0, 100, 100, 100, 0, 200}, {100}, {50, 150, 200}),
            "move 50,100\nline 100,50\nmove 50,100\nline 90,150\n");
  EXPECT_EQ(Paint(")", GlyphBand{0, 100, 0, 200, 100, 100}, {50, 150, 200}, {100}),
            "move 50,100\nline 0,50\nmove 50,100\nline 10,150\n");
  EXPECT_EQ(Paint("!2", GlyphBand{0, 90, 150, 150, 0, 300}, {150}, {50, 150, 250, 300}),
            "move 45,150\nline 90,33\nmove 45,150\nline 90,66\n"
            "move 45,150\nline 81,150\nmove 45,150\nline 81,250\n");
  EXPECT_EQ(Paint("!", GlyphBand{40, 40, 0, 0, 0, 0}, {0}, {0, 0, 0}), "")
      << "a fan in a column without width is skipped";
}

TEST_F(GlyphPainterTest, BoxesAndNodes) {
  // A two-wire box in a 200 x 200 band: the caption is a quarter of the band
  // tall (stand-in: 50 pixels, 2 x 50 / 2 = 50 wide), centred and clipped to
  // the band; the brackets run from the first to the last wire.
  EXPECT_EQ(Paint("[ab]", GlyphBand{100, 300, 0, 200, 0, 200}, {50, 150, 200}, {50, 150, 200}),
            "font \"Times New Roman\" height -50\n"
            "extent \"ab\" 50x50\n"
            "filltext 100,0,300,200 at 175,75 \"ab\"\n"
            "move 160,50\nline 120,50\nline 120,149\nline 160,149\n"
            "move 140,149\nline 140,50\n"
            "move 240,149\nline 280,149\nline 280,50\nline 240,50\n"
            "move 260,149\nline 260,50\n");
  // Text wider than the column is cut at the column edges by the clip.
  EXPECT_EQ(Paint(":11abcdefgh:", GlyphBand{0, 40, 0, 40, 0, 40}, {20, 40}, {20, 40}),
            "font \"Times New Roman\" height -10\n"
            "extent \"abcdefgh\" 40x10\n"
            "filltext 0,0,40,40 at 0,15 \"abcdefgh\"\n");
  EXPECT_EQ(Paint(":11:", GlyphBand{0, 40, 0, 40, 0, 40}, {20, 40}, {20, 40}), "")
      << "a node without a name draws nothing";
}

TEST_F(GlyphPainterTest, BoxWithoutOutputsClosesOnTheBandsMiddle) {
  std::string drawing = Paint("[v]020", GlyphBand{0, 100, 0, 100, 50, 50}, {25, 75, 100}, {50});
  // The right brackets narrow toward the middle (50) of the band's right
  // side instead of reaching for wires that belong to other glyphs.
  EXPECT_NE(drawing.find("move 70,57\nline 90,52\nline 90,48\nline 70,43\n"
                         "move 80,54\nline 80,45\n"),
            std::string::npos)
      << drawing;
}

TEST_F(GlyphPainterTest, Frames) {
  // A bar across the column: a quarter of the band tall, at most as tall as
  // "o" is wide (stand-in: 11 / 2 = 5 pixels), centred.
  EXPECT_EQ(Paint("k", GlyphBand{0, 100, 0, 12, 0, 100}, {6, 12}, {50, 100}),
            "font \"Times New Roman\" size 7\nextent \"o\" 5x11\n"
            "polygon 0,4 100,47 100,52 0,7\n");
  // An opening frame around one inner wire: a bar centred between the band
  // top and the middle of the first two wires (0 and 62), one between the
  // middle of the last two and the band bottom (137 and 200), joined by an
  // upright in the middle of the column.
  EXPECT_EQ(Paint("K11", GlyphBand{0, 100, 0, 200, 0, 200}, {100, 200}, {25, 100, 175, 200}),
            "font \"Times New Roman\" size 7\nextent \"o\" 5x11\n"
            "polygon 47,28 100,28 100,33 47,33\n"
            "polygon 47,166 100,166 100,171 47,171\n"
            "polygon 47,28 52,28 52,171 47,171\n");
  EXPECT_EQ(Paint("L11", GlyphBand{0, 100, 0, 200, 0, 200}, {25, 100, 175, 200}, {100, 200}),
            "font \"Times New Roman\" size 7\nextent \"o\" 5x11\n"
            "polygon 48,28 0,28 0,33 48,33\n"
            "polygon 48,166 0,166 0,171 48,171\n"
            "polygon 48,28 53,28 53,171 48,171\n");
}

struct LabelCase {
  const char* glyph;
  GlyphBand band;
  const char* expected;
};

TEST_F(GlyphPainterTest, Labels) {
  const LabelCase cases[] = {
      // The lower right part of the band; a 64-pixel area caps the label at
      // 8 pixels however tall size 7 is.
      {"-'ab'",
       {0, 100, 0, 64, 0, 64},
       "font \"Times New Roman\" size 7\nextent \"ab\" 11x11\n"
       "font \"Times New Roman\" height -8\nextent \"ab\" 8x8\n"
       "filltext 50,0,100,64 at 71,28 \"ab\"\n"},
      {"-'ab'",
       {0, 100, 0, 200, 0, 200},
       "font \"Times New Roman\" size 7\nextent \"ab\" 11x11\n"
       "font \"Times New Roman\" height -11\nextent \"ab\" 11x11\n"
       "filltext 50,0,100,200 at 69,94 \"ab\"\n"},
      // A cup labels the upper left part of its band (here from the middle
      // row 50 down to 100), a cap the upper right part.
      {"!'c'",
       {0, 100, 100, 100, 0, 200},
       "font \"Times New Roman\" size 7\nextent \"c\" 5x11\n"
       "font \"Times New Roman\" height -6\nextent \"c\" 3x6\n"
       "filltext 0,50,50,100 at 23,72 \"c\"\n"},
      {")'c'",
       {0, 100, 0, 200, 100, 100},
       "font \"Times New Roman\" size 7\nextent \"c\" 5x11\n"
       "font \"Times New Roman\" height -6\nextent \"c\" 3x6\n"
       "filltext 50,50,100,100 at 73,72 \"c\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyph);
    std::string drawing = Paint(c.glyph, c.band, {c.band.LB / 2, c.band.LB, c.band.LB},
                                {c.band.RB / 2, c.band.RB, c.band.RB});
    size_t label = drawing.find("font \"Times New Roman\" size 7");
    ASSERT_NE(label, std::string::npos) << drawing;
    EXPECT_EQ(drawing.substr(label), c.expected);
  }
}

// A caption is a quarter of its band tall and a label at most an eighth of
// its area: in a tiny card either works out below one pixel. A font height of
// 0 would ask for the platform's default font, far too big, so no text is
// written at all; the glyph's lines are still drawn.
TEST_F(GlyphPainterTest, TextBelowOnePixelIsNotWritten) {
  const struct {
    const char* glyph;
    GlyphBand band;
  } cases[] = {
      {"[ab]", {0, 40, 0, 3, 0, 3}},
      {":11abc:", {0, 40, 0, 3, 0, 3}},
      {"-'ab'", {0, 40, 0, 7, 0, 7}},
      {"!'c'", {0, 40, 14, 14, 0, 28}},
      // A band turned upside down has a negative height.
      {"[ab]", {0, 40, 3, 0, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyph);
    std::string drawing = Paint(c.glyph, c.band, {c.band.LB / 2, c.band.LB, c.band.LB},
                                {c.band.RB / 2, c.band.RB, c.band.RB});
    EXPECT_EQ(drawing.find("filltext"), std::string::npos) << drawing;
    EXPECT_EQ(drawing.find("height 0"), std::string::npos) << drawing;
  }
  // One pixel is still written.
  std::string drawing = Paint("[ab]", GlyphBand{0, 40, 0, 4, 0, 4}, {2, 4, 4}, {2, 4, 4});
  EXPECT_NE(drawing.find("height -1\n"), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("filltext"), std::string::npos) << drawing;
}

TEST_F(GlyphPainterTest, GapCodesDrawNothing) {
  TRecordingCanvas canvas;
  std::vector<int> rows{10, 20};
  PaintGlyph(&canvas, 0, GlyphBand{0, 100, 0, 20, 0, 20}, TWireEnds(rows, 0, 0),
             TWireEnds(rows, 0, 0));
  EXPECT_EQ(canvas.Text(), "");
}

TEST(InterpolateTest, RoundsHalfUp) {
  struct {
    int x, x0, x1, y0, y1, want;
  } const cases[] = {
      {5, 0, 10, 0, 10, 5}, {1, 0, 2, 0, 1, 1},  {1, 0, 2, 0, -1, 0},      {3, 0, 4, 0, -2, -1},
      {7, 7, 7, 3, 9, 3},   {0, 10, 0, 4, 8, 8}, {150, 100, 200, 0, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Interpolate(c.x, c.x0, c.x1, c.y0, c.y1), c.want)
        << c.x << " between " << c.x0 << " and " << c.x1;
  }
}

TEST(BandTest, MoveAndLineToBandAndFill) {
  TRecordingCanvas canvas;
  GlyphBand r{100, 200, 0, 100, 20, 120};
  MoveToBand(&canvas, r, 0.3, 0, 1, -1);  // x 130; top 6, bottom 106
  LineToBand(&canvas, r, 1, 2, 0.5, 0);   // x 200 + 2; halfway between 20 and 120
  FillBand(&canvas, r);
  EXPECT_EQ(canvas.Text(), "move 130,105\nline 202,70\npolygon 100,0 200,20 200,120 100,100\n");
}

TEST(WireEndsTest, ReadsOutsideTheRowsStayOnTheEdge) {
  std::vector<int> rows{10, 20, 30};
  TWireEnds ends(rows, 1, 5);
  EXPECT_EQ(ends[0], 20);
  EXPECT_EQ(ends[1], 30);
  EXPECT_EQ(ends[2], 30) << "a missing row repeats the last one";
  EXPECT_EQ(ends[-1], 10);
  EXPECT_EQ(ends[-2], 5) << "before the first row is the top";
  std::vector<int> none;
  EXPECT_EQ(TWireEnds(none, 0, 7)[0], 7);
}

}  // namespace

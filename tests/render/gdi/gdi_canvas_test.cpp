// The GDI canvas on real bitmaps under Wine: the pixels show what the
// recording canvas says was drawn.
#include "render/gdi/gdi_canvas.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "render/glyph_painter.h"
#include "render/recording_canvas.h"
#include "render/standin_canvas.h"
#include "tests/render/grid_fixture.h"

namespace {

constexpr TColor kWhite{255, 255, 255};
constexpr TColor kBlack{0, 0, 0};

std::ostream& Print(std::ostream& os, TColor c) {
  return os << "(" << int(c.R) << "," << int(c.G) << "," << int(c.B) << ")";
}

testing::AssertionResult PixelIs(const TGdiBitmap& bitmap, int x, int y, TColor want) {
  TColor got = bitmap.Pixel(x, y);
  if (got == want) return testing::AssertionSuccess();
  testing::AssertionResult result = testing::AssertionFailure();
  std::ostringstream text;
  text << "pixel " << x << "," << y << " is ";
  Print(text, got) << ", not ";
  Print(text, want);
  return result << text.str();
}

// Whether any pixel of the rectangle differs from white.
bool AnyInk(const TGdiBitmap& bitmap, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (bitmap.Pixel(x, y) != kWhite) return true;
  return false;
}

// How many pixels of the bitmap differ from white.
int InkCount(const TGdiBitmap& bitmap) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Pixel(x, y) != kWhite) ++count;
  return count;
}

class GdiCanvasTest : public GridFixture {};

TEST_F(GdiCanvasTest, OneWireGlyphRunsFrom110To190) {
  GlyphBand band{100, 200, 0, 100, 0, 100};
  std::vector<int> rows{50, 100};
  TRecordingCanvas recording;
  PaintGlyph(&recording, Glyph("-"), band, TWireEnds(rows, 0, 0), TWireEnds(rows, 0, 0));
  ASSERT_EQ(recording.Text(), "move 110,50\nline 190,50\n");

  TGdiBitmap bitmap(300, 100);
  ASSERT_TRUE(bitmap.Ok());
  {
    TGdiCanvas canvas(bitmap.Handle());
    PaintGlyph(&canvas, Glyph("-"), band, TWireEnds(rows, 0, 0), TWireEnds(rows, 0, 0));
  }
  // A line covers its start and stops just before its end point.
  EXPECT_TRUE(PixelIs(bitmap, 110, 50, kBlack));
  EXPECT_TRUE(PixelIs(bitmap, 150, 50, kBlack));
  EXPECT_TRUE(PixelIs(bitmap, 189, 50, kBlack));
  EXPECT_TRUE(PixelIs(bitmap, 109, 50, kWhite));
  EXPECT_TRUE(PixelIs(bitmap, 190, 50, kWhite));
  EXPECT_TRUE(PixelIs(bitmap, 150, 49, kWhite));
  EXPECT_TRUE(PixelIs(bitmap, 150, 51, kWhite));
}

TEST_F(GdiCanvasTest, HighlightFillAndGlyphColours) {
  // Three one-wire glyphs in 300 pixels: rows 51, 153, 256; glyph 1 is
  // selected, so its band from 102 to 204 is filled and outlined in white.
  TGrid* grid = Parse("---");
  TSelection selection;
  selection.First = 0;
  selection.PushCode(TSelection::PackRange(1, 2));
  TRecordingCanvas recording;
  grid->Layout(&recording);
  grid->Paint(&recording, TRect{0, 0, 100, 300}, &selection);
  ASSERT_NE(recording.Text().find("brush 200,230,230\npen 255,255,255\n"
                                  "polygon 0,102 100,102 100,204 0,204\n"
                                  "pen 120,80,80\nbrush 120,80,80\nmove 10,153\nline 90,153\n"),
            std::string::npos)
      << recording.Text();

  TGdiBitmap bitmap(100, 300);
  ASSERT_TRUE(bitmap.Ok());
  {
    TGdiCanvas canvas(bitmap.Handle());
    grid->Layout(&canvas);
    grid->Paint(&canvas, TRect{0, 0, 100, 300}, &selection);
  }
  const TColor cyan{200, 230, 230}, brown{120, 80, 80};
  EXPECT_TRUE(PixelIs(bitmap, 50, 120, cyan));
  EXPECT_TRUE(PixelIs(bitmap, 5, 153, cyan)) << "the band reaches the column edge";
  EXPECT_TRUE(PixelIs(bitmap, 50, 153, brown));
  EXPECT_TRUE(PixelIs(bitmap, 50, 102, kWhite)) << "the outline";
  EXPECT_TRUE(PixelIs(bitmap, 50, 103, cyan));
  EXPECT_TRUE(PixelIs(bitmap, 50, 51, kBlack));
  EXPECT_TRUE(PixelIs(bitmap, 50, 256, kBlack));
  EXPECT_TRUE(PixelIs(bitmap, 50, 80, kWhite));
  EXPECT_TRUE(PixelIs(bitmap, 50, 230, kWhite));
}

TEST_F(GdiCanvasTest, CaptionIsClippedAtTheColumnEdges) {
  // A caption far wider than its 60-pixel column: centred, so it runs past
  // both edges, and cut there.
  GlyphBand band{100, 160, 0, 80, 0, 80};
  std::vector<int> rows{40, 80};
  GlyphCode node = Glyph(":11WWWWWWWWWWWW:");
  TGdiBitmap bitmap(260, 80);
  ASSERT_TRUE(bitmap.Ok());
  TGdiCanvas canvas(bitmap.Handle());
  canvas.SetBrushColor(kBlack);
  PaintGlyph(&canvas, node, band, TWireEnds(rows, 0, 0), TWireEnds(rows, 0, 0));
  EXPECT_TRUE(AnyInk(bitmap, 100, 0, 103, 80)) << "text at the left edge";
  EXPECT_TRUE(AnyInk(bitmap, 157, 0, 160, 80)) << "text at the right edge";
  EXPECT_FALSE(AnyInk(bitmap, 0, 0, 100, 80)) << "nothing left of the column";
  int ink = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 100; x < 160; ++x) ink += bitmap.Pixel(x, y) != kWhite;
  EXPECT_LT(ink, 60 * 80 / 4) << "letters, not a filled block";
  EXPECT_FALSE(AnyInk(bitmap, 160, 0, 260, 80)) << "nothing right of the column";

  // The clip ends with the text: a rectangle outside the column is painted.
  canvas.SetBrushColor(kBlack);
  canvas.FillRect(TRect{0, 0, 10, 10});
  EXPECT_TRUE(PixelIs(bitmap, 5, 5, kBlack));
}

TEST_F(GdiCanvasTest, TextKeepsTheClipInForce) {
  TGdiBitmap bitmap(200, 100);
  ASSERT_TRUE(bitmap.Ok());
  TGdiCanvas canvas(bitmap.Handle());
  HRGN region = CreateRectRgn(0, 0, 150, 100);
  SelectClipRgn(canvas.Handle(), region);
  DeleteObject(region);
  canvas.SetBrushColor(kBlack);
  canvas.SetFontHeight("Times New Roman", -40);
  canvas.FillTextPath(TRect{0, 0, 200, 100}, TPoint{10, 10}, "MMMMMMMMMMMM");
  EXPECT_TRUE(AnyInk(bitmap, 0, 0, 150, 100));
  EXPECT_FALSE(AnyInk(bitmap, 150, 0, 200, 100)) << "the outer clip also held for the text";
  canvas.FillRect(TRect{0, 0, 200, 100});
  EXPECT_TRUE(PixelIs(bitmap, 149, 50, kBlack));
  EXPECT_TRUE(PixelIs(bitmap, 150, 50, kWhite)) << "the outer clip is back in force";
}

TEST_F(GdiCanvasTest, TextWithoutOutlinesPaintsNothing) {
  // Spaces have no outline, so the text makes an empty path; filling the
  // clip through it must not flood the whole rectangle.
  for (const char* text : {"", " ", "      "}) {
    SCOPED_TRACE(testing::Message() << '"' << text << '"');
    TGdiBitmap bitmap(200, 100);
    ASSERT_TRUE(bitmap.Ok());
    TGdiCanvas canvas(bitmap.Handle());
    canvas.SetBrushColor(kBlack);
    canvas.SetFontHeight("Times New Roman", -40);
    canvas.FillTextPath(TRect{0, 0, 200, 100}, TPoint{10, 10}, text);
    EXPECT_EQ(InkCount(bitmap), 0);
    // Nothing of the failed clip stays behind.
    canvas.FillRect(TRect{0, 0, 200, 100});
    EXPECT_EQ(InkCount(bitmap), 200 * 100);
  }
}

TEST_F(GdiCanvasTest, BoxWithABlankCaptionDrawsOnlyItsBrackets) {
  // The box "[ ]" of a card: its caption has no shape to fill.
  TGdiBitmap bitmap(200, 200);
  ASSERT_TRUE(bitmap.Ok());
  TGdiCanvas canvas(bitmap.Handle());
  TGrid* grid = Parse("[ ]");
  grid->Layout(&canvas);
  canvas.SetBrushColor(kBlack);
  canvas.SetPenColor(kBlack);
  grid->Paint(&canvas, TRect{0, 0, 200, 200}, nullptr);
  int ink = InkCount(bitmap);
  std::printf("pixels painted by the box \"[ ]\" in a 200 x 200 card: %d\n", ink);
  EXPECT_GT(ink, 0) << "the wires and brackets are drawn";
  EXPECT_LT(ink, 200 * 200 / 10) << "no block of black";
}

TEST_F(GdiCanvasTest, PolygonsAndEllipsesFillWithTheBrushAndOutlineWithThePen) {
  TGdiBitmap bitmap(100, 100);
  ASSERT_TRUE(bitmap.Ok());
  TGdiCanvas canvas(bitmap.Handle());
  canvas.SetPenColor(TColor{255, 0, 0});
  canvas.SetBrushColor(TColor{0, 0, 255});
  const TPoint square[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
  canvas.Polygon(square, 4);
  canvas.Ellipse(TRect{50, 50, 90, 90});
  EXPECT_TRUE(PixelIs(bitmap, 25, 25, TColor{0, 0, 255}));
  EXPECT_TRUE(PixelIs(bitmap, 25, 10, TColor{255, 0, 0}));
  EXPECT_TRUE(PixelIs(bitmap, 70, 70, TColor{0, 0, 255}));
  EXPECT_TRUE(PixelIs(bitmap, 70, 50, TColor{255, 0, 0}));
  EXPECT_TRUE(PixelIs(bitmap, 52, 52, kWhite)) << "outside the ellipse";
}

TEST_F(GdiCanvasTest, SerifCaptionsNeedTheUnitsTheStandInGives) {
  // Native layouts measure with the stand-in canvas; at the two point sizes
  // the platform's serif captions ask for the same whole height units.
  TGdiBitmap bitmap(10, 10);
  ASSERT_TRUE(bitmap.Ok());
  TGdiCanvas canvas(bitmap.Handle());
  TStandInCanvas standIn;
  for (int points : {7, 8}) {
    canvas.SetFont("Times New Roman", points);
    standIn.SetFont("Times New Roman", points);
    int height = canvas.TextExtent("nu").Height;
    EXPECT_EQ((height + 8) / 16, (standIn.TextExtent("nu").Height + 8) / 16) << points;
    EXPECT_GT(height, 8) << points;
  }
  canvas.SetFontHeight("Times New Roman", 15);
  EXPECT_EQ(canvas.TextExtent("nu").Height, 15) << "a positive height is the cell";
  char face[64] = {};
  GetTextFaceA(canvas.Handle(), sizeof face, face);
  EXPECT_STREQ(face, "Times New Roman");
}

// Measurements are kept per font: the same text measures what the system
// says in whichever font is selected, going back and forth between fonts and
// past the fonts the canvas keeps.
TEST_F(GdiCanvasTest, KeptMeasurementsBelongToTheirFont) {
  TGdiBitmap bitmap(10, 10);
  ASSERT_TRUE(bitmap.Ok());
  TGdiCanvas canvas(bitmap.Handle());
  auto system = [&](const std::string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(canvas.Handle(), text.data(), static_cast<int>(text.size()), &size);
    return size;
  };
  int heights[] = {9, 30, 9, 14, 30, 11, 12, 13, 15, 16, 17, 18, 19, 9, 30};
  for (int pass = 0; pass < 2; ++pass)
    for (int h : heights) {
      canvas.SetFontHeight("Times New Roman", h);
      for (const char* text : {"x", "Wide caption", "x"}) {
        TExtent got = canvas.TextExtent(text);
        SIZE want = system(text);
        EXPECT_EQ(got.Width, want.cx) << h << " " << text;
        EXPECT_EQ(got.Height, want.cy) << h << " " << text;
      }
    }
  EXPECT_GT(canvas.TextExtent("Wide caption").Width, canvas.TextExtent("x").Width);
}

TEST_F(GdiCanvasTest, GivesTheDeviceContextBackAsItWas) {
  TGdiBitmap bitmap(10, 10);
  ASSERT_TRUE(bitmap.Ok());
  HDC dc = bitmap.Handle();
  HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
  HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  {
    TGdiCanvas canvas(dc);
    canvas.SetPenColor(TColor{1, 2, 3});
    canvas.SetBrushColor(TColor{4, 5, 6});
    for (int h = 1; h < 20; ++h) canvas.SetFontHeight("Times New Roman", h);
    EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), pen);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
}

}  // namespace

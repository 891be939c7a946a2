#include "render/svg_canvas.h"

#include <gtest/gtest.h>

#include "proof/proof.h"
#include "render/card.h"
#include "tests/render/grid_fixture.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Text is measured by the Times New Roman design: the point sizes the painters
// use come out as tall as the serif face is on a 96-DPI screen (10 and 12
// pixels, the heights the stand-in canvas assumes), and a positive height is
// the character cell, a negative one the em square.
TEST(SvgCanvasTest, MeasuresTextByTheSerifDesign) {
  struct Case {
    int points;  // 0: by pixel height
    int pixels;
    const char* text;
    int width, height;
  };
  const Case cases[] = {
      {7, 0, "o", 5, 10},
      {8, 0, "o", 6, 12},
      {0, -20, "Sf", 18, 22},
      {0, 22, "Sf", 18, 22},
      {0, -20, "", 0, 22},
      // A byte outside printable ASCII advances like "n".
      {0, -20, "\xe9", 10, 22},
  };
  for (const Case& c : cases) {
    TSvgCanvas canvas(10, 10);
    if (c.points != 0)
      canvas.SetFont("Times New Roman", c.points);
    else
      canvas.SetFontHeight("Times New Roman", c.pixels);
    TExtent e = canvas.TextExtent(c.text);
    EXPECT_EQ(e.Width, c.width) << c.text << " " << c.points << " " << c.pixels;
    EXPECT_EQ(e.Height, c.height) << c.text << " " << c.points << " " << c.pixels;
  }
}

// Lines drawn end to end with one pen are one path; a moved pen starts a new
// stroke within it, a new pen a new path.
TEST(SvgCanvasTest, JoinsLinesIntoPaths) {
  TSvgCanvas canvas(20, 20);
  canvas.MoveTo({0, 0});
  canvas.LineTo({5, 0});
  canvas.LineTo({5, 5});
  canvas.MoveTo({9, 9});
  canvas.LineTo({10, 10});
  canvas.SetPenColor({200, 0, 0});
  canvas.LineTo({12, 10});
  EXPECT_EQ(
      canvas.Elements(),
      "<path d=\"M0.5 0.5L5.5 0.5L5.5 5.5M9.5 9.5L10.5 10.5\" fill=\"none\" stroke=\"#000000\"/>\n"
      "<path d=\"M10.5 10.5L12.5 10.5\" fill=\"none\" stroke=\"#c80000\"/>\n");
}

// Text is character data whatever its bytes, and is clipped only where it
// would spill out of its rectangle; text of spaces paints nothing.
TEST(SvgCanvasTest, WritesTextEscapedAndClippedWhereItSpills) {
  TSvgCanvas canvas(100, 100, "k");
  canvas.SetFontHeight("Times New Roman", -20);
  canvas.SetBrushColor({0, 0, 0});
  canvas.FillTextPath(TRect{0, 0, 200, 100}, TPoint{10, 10}, "<a&\"b\">\x01\xe9");
  canvas.FillTextPath(TRect{0, 0, 100, 100}, TPoint{10, 10}, "   ");
  std::string inside = canvas.Elements();
  EXPECT_NE(inside.find(">&lt;a&amp;&quot;b&quot;&gt; &#233;</text>"), std::string::npos) << inside;
  EXPECT_NE(inside.find("<text x=\"10\" y=\"28\" font-size=\"20\""), std::string::npos) << inside;
  EXPECT_EQ(Count(inside, "<text"), 1);
  EXPECT_EQ(Count(inside, "clipPath"), 0);

  canvas.FillTextPath(TRect{0, 0, 20, 100}, TPoint{10, 10}, "wide");
  std::string spilled = canvas.Elements();
  EXPECT_NE(
      spilled.find(
          "<clipPath id=\"k1\"><rect x=\"0\" y=\"0\" width=\"20\" height=\"100\"/></clipPath>"),
      std::string::npos)
      << spilled;
  EXPECT_NE(spilled.find("clip-path=\"url(#k1)\">wide</text>"), std::string::npos) << spilled;
}

class SvgCardTest : public GridFixture {};

// A card on the SVG canvas is the panel's card: white, framed, the diagram
// in the middle with the region's cells on the highlight colour.
TEST_F(SvgCardTest, PaintsTheCardWithItsHighlight) {
  TRewriteRegion region;
  region.From = 0;
  region.To = 1;
  region.Top = 0;
  region.Bottom = 1;
  TRewriteRegion none;
  for (const TRewriteRegion* r : {&region, &none}) {
    TSvgCanvas canvas(240, 135);
    PaintCard(&canvas, 240, 135, Parse("x.-2"), *r);
    std::string svg = canvas.Document();
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"135\"", 0), 0u);
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"240\" height=\"135\" fill=\"#ffffff\"/>"),
              std::string::npos);
    EXPECT_EQ(Count(svg, "fill=\"#000000\""), 4) << "the frame";
    EXPECT_EQ(Count(svg, "fill=\"#c8e6e6\""), r == &region ? 1 : 0) << svg;
    EXPECT_GE(Count(svg, "<path"), 1);
  }
}

}  // namespace

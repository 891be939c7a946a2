#include "render/cairo/cairo_canvas.h"

#include <cairo-script.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/proof.h"
#include "render/card.h"
#include "render/recording_canvas.h"

namespace {

// ---------------------------------------------------------------------------
// Text: the canvas measures Times New Roman as the font file that fontconfig
// gives for it, Liberation Serif, advance by advance.

// The font file that fontconfig chooses for a face, as a user's system has it.
std::string FontFile(const char* face) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

class FontFile_ {
 public:
  explicit FontFile_(const std::string& path) {
    FT_Init_FreeType(&FLibrary);
    if (FT_New_Face(FLibrary, path.c_str(), 0, &FFace) != 0) FFace = nullptr;
  }
  ~FontFile_() {
    if (FFace != nullptr) FT_Done_Face(FFace);
    FT_Done_FreeType(FLibrary);
  }
  FT_Face Face() const { return FFace; }
  // The design advance of a character, in font units.
  long Advance(char c) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(FFace, FT_Get_Char_Index(FFace, static_cast<unsigned char>(c)), FT_LOAD_NO_SCALE,
                   &advance);
    return advance;
  }

 private:
  FT_Library FLibrary = nullptr;
  FT_Face FFace = nullptr;
};

class CairoCanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    FSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
    FCr = cairo_create(FSurface);
    FCanvas = std::make_unique<TCairoCanvas>(FCr);
  }
  void TearDown() override {
    FCanvas.reset();
    cairo_destroy(FCr);
    cairo_surface_destroy(FSurface);
  }
  TColor Pixel(int x, int y) {
    cairo_surface_flush(FSurface);
    const unsigned char* row =
        cairo_image_surface_get_data(FSurface) + y * cairo_image_surface_get_stride(FSurface);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return TColor{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                  static_cast<uint8_t>(p)};
  }

  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCr = nullptr;
  std::unique_ptr<TCairoCanvas> FCanvas;
};

TEST_F(CairoCanvasTest, TimesNewRomanIsLiberationSerif) {
  std::string file = FontFile("Times New Roman");
  FontFile_ font(file);
  ASSERT_NE(font.Face(), nullptr) << file;
  EXPECT_STREQ(font.Face()->family_name, "Liberation Serif") << file;
}

struct SizeCase {
  const char* what;
  int points;  // 0: by pixel height
  int pixels;
  int em;  // the em square the size makes, in pixels
};

TEST_F(CairoCanvasTest, TextMeasuresLiberationSerifAdvances) {
  FontFile_ font(FontFile("Times New Roman"));
  ASSERT_NE(font.Face(), nullptr);
  const int upem = font.Face()->units_per_EM;
  const SizeCase sizes[] = {
      {"7 points", 7, 0, 9},          {"8 points", 8, 0, 11},
      {"character 12", 0, -12, 12},   {"character 40", 0, -40, 40},
      {"cell 15 (em 14)", 0, 15, 14}, {"cell 100 (em 90)", 0, 100, 90},
  };
  const std::string texts[] = {"o", "W", "i", "f(x)", "Hopf", "Zanthe proves", "mm,;!"};
  for (const SizeCase& size : sizes) {
    SCOPED_TRACE(size.what);
    if (size.points != 0)
      FCanvas->SetFont("Times New Roman", size.points);
    else
      FCanvas->SetFontHeight("Times New Roman", size.pixels);
    EXPECT_EQ(FCanvas->FontEm(), size.em);
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      // Every glyph advances a whole number of pixels, within one of its
      // design advance at this size; a text is the sum of its glyphs (no
      // kerning), as GDI measures it.
      int sum = 0;
      for (char c : text) {
        int width = FCanvas->TextExtent(std::string(1, c)).Width;
        double design = static_cast<double>(font.Advance(c)) * size.em / upem;
        EXPECT_LE(std::fabs(width - design), 1.0) << "'" << c << "'";
        sum += width;
      }
      EXPECT_EQ(FCanvas->TextExtent(text).Width, sum);
    }
    // The cell: the font's Windows ascent and descent at this size.
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(font.Face(), FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    double cell = static_cast<double>(os2->usWinAscent + os2->usWinDescent) * size.em / upem;
    EXPECT_LE(std::fabs(FCanvas->TextExtent("Hopf").Height - cell), 1.0);
  }
}

TEST_F(CairoCanvasTest, EmptyTextHasHeightButNoWidth) {
  FCanvas->SetFontHeight("Times New Roman", -20);
  TExtent e = FCanvas->TextExtent("");
  EXPECT_EQ(e.Width, 0);
  EXPECT_GT(e.Height, 19);
}

TEST_F(CairoCanvasTest, ShapesCoverTheirPixels) {
  FCanvas->SetBrushColor(TColor{255, 255, 255});
  FCanvas->FillRect(TRect{0, 0, 400, 300});
  // A level line covers its first pixel up to, not including, its last.
  FCanvas->SetPenColor(TColor{0, 0, 0});
  FCanvas->MoveTo(TPoint{110, 20});
  FCanvas->LineTo(TPoint{190, 20});
  EXPECT_EQ(Pixel(110, 20), (TColor{0, 0, 0}));
  EXPECT_EQ(Pixel(189, 20), (TColor{0, 0, 0}));
  EXPECT_EQ(Pixel(190, 20), (TColor{255, 255, 255}));
  EXPECT_EQ(Pixel(109, 20), (TColor{255, 255, 255}));
  EXPECT_EQ(Pixel(150, 19), (TColor{255, 255, 255}));
  EXPECT_EQ(Pixel(150, 21), (TColor{255, 255, 255}));
  // A rectangle fills exactly its pixels, Right and Bottom outside.
  FCanvas->SetBrushColor(TColor{200, 230, 230});
  FCanvas->FillRect(TRect{10, 40, 30, 50});
  EXPECT_EQ(Pixel(10, 40), (TColor{200, 230, 230}));
  EXPECT_EQ(Pixel(29, 49), (TColor{200, 230, 230}));
  EXPECT_EQ(Pixel(30, 45), (TColor{255, 255, 255}));
  EXPECT_EQ(Pixel(20, 50), (TColor{255, 255, 255}));
  // A polygon: filled with the brush inside, outlined with the pen.
  const TPoint square[] = {{50, 60}, {90, 60}, {90, 100}, {50, 100}};
  FCanvas->SetPenColor(TColor{255, 255, 255});
  FCanvas->SetBrushColor(TColor{120, 80, 80});
  FCanvas->Polygon(square, 4);
  EXPECT_EQ(Pixel(70, 80), (TColor{120, 80, 80}));
  EXPECT_EQ(Pixel(50, 80), (TColor{255, 255, 255}));
  // Text is clipped to its rectangle and drawn in the brush colour.
  FCanvas->SetBrushColor(TColor{0, 0, 0});
  FCanvas->SetFontHeight("Times New Roman", -60);
  FCanvas->FillTextPath(TRect{200, 100, 230, 200}, TPoint{200, 100}, "MMMM");
  int inside = 0, outside = 0;
  for (int y = 100; y < 200; ++y) {
    for (int x = 200; x < 230; ++x) inside += Pixel(x, y) == (TColor{0, 0, 0});
    for (int x = 230; x < 400; ++x) outside += Pixel(x, y) != (TColor{255, 255, 255});
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  // The clipping in force before the text is in force after it: none.
  FCanvas->FillRect(TRect{300, 250, 310, 260});
  EXPECT_EQ(Pixel(305, 255), (TColor{0, 0, 0}));
  // Only spaces: nothing, not a filled rectangle.
  FCanvas->FillTextPath(TRect{0, 200, 100, 300}, TPoint{0, 200}, "   ");
  EXPECT_EQ(Pixel(50, 250), (TColor{255, 255, 255}));
}

// ---------------------------------------------------------------------------
// Cards: what the painters ask of the canvas (the recording) and what cairo
// was asked to draw (a cairo script of the same painting) agree shape by
// shape: place, colour and kind.

// Forwards every call to the recording and to the cairo canvas; text is
// measured by cairo, so that both see the layout that cairo's fonts make.
class TTeeCanvas : public TCanvas {
 public:
  TTeeCanvas(TRecordingCanvas* record, TCairoCanvas* cairo) : FRecord(record), FCairo(cairo) {}
  void SetPenColor(TColor c) override { FRecord->SetPenColor(c), FCairo->SetPenColor(c); }
  void SetBrushColor(TColor c) override { FRecord->SetBrushColor(c), FCairo->SetBrushColor(c); }
  void SetFont(const char* f, int p) override { FRecord->SetFont(f, p), FCairo->SetFont(f, p); }
  void SetFontHeight(const char* f, int p) override {
    FRecord->SetFontHeight(f, p), FCairo->SetFontHeight(f, p);
  }
  TExtent TextExtent(const std::string& t) override { return FCairo->TextExtent(t); }
  void MoveTo(TPoint p) override { FRecord->MoveTo(p), FCairo->MoveTo(p); }
  void LineTo(TPoint p) override { FRecord->LineTo(p), FCairo->LineTo(p); }
  void Polygon(const TPoint* p, int n) override { FRecord->Polygon(p, n), FCairo->Polygon(p, n); }
  void Ellipse(const TRect& r) override { FRecord->Ellipse(r), FCairo->Ellipse(r); }
  void FillRect(const TRect& r) override { FRecord->FillRect(r), FCairo->FillRect(r); }
  void FillTextPath(const TRect& c, TPoint a, const std::string& t) override {
    FRecord->FillTextPath(c, a, t), FCairo->FillTextPath(c, a, t);
  }

 private:
  TRecordingCanvas* FRecord;
  TCairoCanvas* FCairo;
};

struct TPt {
  double X, Y;
};

// One drawing operation of a cairo script: a fill or stroke of a path, or
// text shown within a clip.
struct TDrawn {
  std::string Kind;         // "fill", "stroke", "text"
  std::vector<TPt> Points;  // the path's points on it (curve ends, not controls)
  bool Curved = false;
  TColor Color;
  std::string Text;
  TPt At{0, 0};
  std::vector<double> Clip;  // x, y, width, height of the clip rectangle
};

int Channel(double v) { return static_cast<int>(std::lround(v * 255)); }

// Reads the operations of a cairo script (the subset a canvas emits) of a
// surface of the given size.
std::vector<TDrawn> ReadScript(const std::string& script, int width, int height) {
  std::vector<TDrawn> drawn;
  std::vector<std::string> stack;
  std::vector<TPt> path;
  bool curved = false;
  std::vector<double> clip;
  TColor color{0, 0, 0};
  auto num = [&](size_t back) { return std::stod(stack[stack.size() - back]); };
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    std::string token;
    if (c == '(') {  // a string, with backslash escapes and nested parentheses
      int depth = 0;
      for (++i; i < script.size(); ++i) {
        if (script[i] == '\\' && i + 1 < script.size()) {
          token += script[++i];
        } else if (script[i] == '(') {
          ++depth, token += '(';
        } else if (script[i] == ')') {
          if (depth-- == 0) break;
          token += ')';
        } else {
          token += script[i];
        }
      }
      ++i;
      stack.push_back("(" + token);
      continue;
    }
    if (script.compare(i, 2, "<~") == 0 || script.compare(i, 2, "<|") == 0) {
      size_t end = script.find("~>", i + 2);
      i = end == std::string::npos ? script.size() : end + 2;
      stack.push_back("<data>");
      continue;
    }
    if (c == '[' || c == ']') {
      token = c, ++i;
    } else {
      while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])) &&
             script[i] != '[' && script[i] != ']' && script[i] != '(')
        token += script[i++];
    }
    if (token == "n") {
      path.clear(), curved = false;
    } else if (token == "m" || token == "l") {
      path.push_back(TPt{num(2), num(1)});
    } else if (token == "c") {
      // Points along the curve; its control points lie off it.
      TPt p0 = path.empty() ? TPt{0, 0} : path.back();
      TPt p1{num(6), num(5)}, p2{num(4), num(3)}, p3{num(2), num(1)};
      for (int k = 1; k <= 32; ++k) {
        double t = k / 32.0, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c2 = 3 * u * t * t, d = t * t * t;
        path.push_back(TPt{a * p0.X + b * p1.X + c2 * p2.X + d * p3.X,
                           a * p0.Y + b * p1.Y + c2 * p2.Y + d * p3.Y});
      }
      curved = true;
    } else if (token == "rectangle") {
      double x = num(4), y = num(3), w = num(2), h = num(1);
      path.insert(path.end(), {TPt{x, y}, TPt{x + w, y}, TPt{x + w, y + h}, TPt{x, y + h}});
    } else if (token == "h") {
    } else if (token == "set-source") {
      if (stack.size() >= 2 && stack.back() == "rgb")
        color = TColor{static_cast<uint8_t>(Channel(std::stod(stack[stack.size() - 4]))),
                       static_cast<uint8_t>(Channel(std::stod(stack[stack.size() - 3]))),
                       static_cast<uint8_t>(Channel(std::stod(stack[stack.size() - 2])))};
      else if (stack.size() >= 2 && stack.back() == "g")
        color = TColor{static_cast<uint8_t>(Channel(std::stod(stack[stack.size() - 2]))),
                       static_cast<uint8_t>(Channel(std::stod(stack[stack.size() - 2]))),
                       static_cast<uint8_t>(Channel(std::stod(stack[stack.size() - 2])))};
    } else if (token == "fill" || token == "fill+" || token == "stroke" || token == "stroke+") {
      TDrawn d;
      d.Kind = token[0] == 'f' ? "fill" : "stroke";
      d.Points = path, d.Curved = curved, d.Color = color;
      drawn.push_back(d);
    } else if (token == "paint") {
      // A fill of the whole surface is written as a paint.
      TDrawn d;
      d.Kind = "fill", d.Color = color;
      d.Points = {TPt{0, 0}, TPt{double(width), 0}, TPt{double(width), double(height)},
                  TPt{0, double(height)}};
      drawn.push_back(d);
    } else if (token == "clip" || token == "clip+") {
      clip.clear();
      if (path.size() == 4)
        clip = {path[0].X, path[0].Y, path[2].X - path[0].X, path[2].Y - path[0].Y};
    } else if (token == "reset-clip") {
      clip.clear();
    } else if (token == "show-text-glyphs" || token == "show-glyphs") {
      TDrawn d;
      d.Kind = "text", d.Color = color, d.Clip = clip;
      // "(text) [x y <glyphs>] <clusters> //FORWARD show-text-glyphs"
      bool placed = false;
      for (size_t k = stack.size(); k-- > 0 && d.Text.empty();) {
        if (stack[k][0] == '(') d.Text = stack[k].substr(1);
        if (stack[k] == "[" && k + 2 < stack.size() && !placed) {
          d.At = TPt{std::stod(stack[k + 1]), std::stod(stack[k + 2])};
          placed = true;
        }
      }
      drawn.push_back(d);
    }
    stack.push_back(token);
    if (stack.size() > 64) stack.erase(stack.begin(), stack.begin() + 32);
  }
  return drawn;
}

// The calls of a recording, one per line, split into words.
std::vector<std::vector<std::string>> Calls(const std::string& text) {
  std::vector<std::vector<std::string>> calls;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    // A quoted text is one word, spaces and all.
    size_t quote = line.find('"');
    if (quote != std::string::npos) {
      while (!words.empty() && words.back().find('"') == std::string::npos) words.pop_back();
      if (!words.empty()) words.back() = line.substr(quote + 1, line.rfind('"') - quote - 1);
    }
    calls.push_back(words);
  }
  return calls;
}

std::vector<int> Ints(const std::string& word) {
  std::vector<int> v;
  std::stringstream in(word);
  std::string part;
  while (std::getline(in, part, ',')) v.push_back(std::stoi(part));
  return v;
}

double Distance(TPt a, double x, double y) { return std::hypot(a.X - x, a.Y - y); }

class CairoCardTest : public testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override { FreeGlyphTexts(); }

  // Paints the card and compares the recording with cairo's script; returns
  // how many shapes agreed.
  int Compare(TGrid* grid, const TRewriteRegion& region, int width, int height) {
    std::string path = testing::TempDir() + "zanthe-card.cs";
    cairo_device_t* device = cairo_script_create(path.c_str());
    cairo_surface_t* surface =
        cairo_script_surface_create(device, CAIRO_CONTENT_COLOR, width, height);
    cairo_t* cr = cairo_create(surface);
    TRecordingCanvas record;
    {
      TCairoCanvas cairo(cr);
      TTeeCanvas tee(&record, &cairo);
      PaintCard(&tee, width, height, grid, region);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_device_finish(device);
    cairo_device_destroy(device);
    std::ifstream in(path);
    std::stringstream script;
    script << in.rdbuf();
    std::remove(path.c_str());
    return Agree(Calls(record.Text()), ReadScript(script.str(), width, height));
  }

  int Agree(const std::vector<std::vector<std::string>>& calls, const std::vector<TDrawn>& drawn) {
    TColor pen{0, 0, 0}, brush{255, 255, 255};
    TPoint position;
    size_t next = 0;
    int agreed = 0;
    auto take = [&](const char* kind) -> const TDrawn* {
      if (next >= drawn.size()) {
        ADD_FAILURE() << "cairo drew no " << kind << " for call " << agreed;
        return nullptr;
      }
      const TDrawn* d = &drawn[next++];
      EXPECT_EQ(d->Kind, kind) << "shape " << next - 1;
      return d->Kind == kind ? d : nullptr;
    };
    for (const auto& call : calls) {
      const std::string& op = call[0];
      if (op == "pen") {
        auto v = Ints(call[1]);
        pen = TColor{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
      } else if (op == "brush") {
        auto v = Ints(call[1]);
        brush = TColor{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
      } else if (op == "move") {
        auto v = Ints(call[1]);
        position = TPoint{v[0], v[1]};
      } else if (op == "line") {
        auto v = Ints(call[1]);
        TPoint to{v[0], v[1]};
        if (to.X != position.X || to.Y != position.Y) {
          // A stroke between the pixel centres of its two ends, within half
          // a pixel, in the pen's colour.
          const TDrawn* d = take("stroke");
          if (d != nullptr && d->Points.size() == 2) {
            EXPECT_LE(Distance(d->Points[0], position.X + 0.5, position.Y + 0.5), 0.51);
            EXPECT_LE(Distance(d->Points[1], to.X + 0.5, to.Y + 0.5), 0.51);
            EXPECT_EQ(d->Color, pen);
            ++agreed;
          } else if (d != nullptr) {
            ADD_FAILURE() << "a line became " << d->Points.size() << " points";
          }
        }
        position = to;
      } else if (op == "polygon") {
        std::vector<TPoint> points;
        for (size_t k = 1; k < call.size(); ++k) {
          auto v = Ints(call[k]);
          // A corner that repeats the one before adds nothing to the path.
          if (points.empty() || points.back().X != v[0] || points.back().Y != v[1])
            points.push_back(TPoint{v[0], v[1]});
        }
        if (points.size() < 2) continue;
        // Filled with the brush and outlined with the pen, through the
        // centres of the corner pixels. The script writes a four-cornered
        // box as a rectangle from another corner, so corners are compared
        // as sets; it writes a polygon without area (which cairo strokes
        // all the same) as an empty path.
        long area = 0;
        for (size_t k = 0; k < points.size(); ++k) {
          const TPoint& a = points[k];
          const TPoint& b = points[(k + 1) % points.size()];
          area += static_cast<long>(a.X) * b.Y - static_cast<long>(b.X) * a.Y;
        }
        std::vector<std::pair<double, double>> want;
        for (const TPoint& p : points) want.emplace_back(p.X + 0.5, p.Y + 0.5);
        std::sort(want.begin(), want.end());
        want.erase(std::unique(want.begin(), want.end()), want.end());
        for (const char* kind : {"fill", "stroke"}) {
          const TDrawn* d = take(kind);
          if (d == nullptr) continue;
          EXPECT_EQ(d->Color, kind[0] == 'f' ? brush : pen);
          if (area == 0 && d->Points.empty()) continue;
          std::vector<std::pair<double, double>> got;
          for (const TPt& p : d->Points) got.emplace_back(p.X, p.Y);
          std::sort(got.begin(), got.end());
          got.erase(std::unique(got.begin(), got.end()), got.end());
          EXPECT_EQ(got, want) << call.size() - 1 << "-cornered polygon";
        }
        ++agreed;
      } else if (op == "ellipse") {
        auto v = Ints(call[1]);
        if (v[2] - v[0] < 2 || v[3] - v[1] < 2) continue;
        for (const char* kind : {"fill", "stroke"}) {
          const TDrawn* d = take(kind);
          if (d == nullptr) continue;
          EXPECT_TRUE(d->Curved);
          EXPECT_EQ(d->Color, kind[0] == 'f' ? brush : pen);
          // The outline runs through the centres of the pixels just inside
          // the bounds.
          double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
          for (const TPt& p : d->Points) {
            left = std::min(left, p.X), right = std::max(right, p.X);
            top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
          }
          EXPECT_NEAR(left, v[0] + 0.5, 0.05);
          EXPECT_NEAR(top, v[1] + 0.5, 0.05);
          EXPECT_NEAR(right, v[2] - 0.5, 0.05);
          EXPECT_NEAR(bottom, v[3] - 0.5, 0.05);
        }
        ++agreed;
      } else if (op == "fillrect") {
        auto v = Ints(call[1]);
        if (v[2] <= v[0] || v[3] <= v[1]) continue;
        const TDrawn* d = take("fill");
        if (d != nullptr && d->Points.size() == 4) {
          EXPECT_DOUBLE_EQ(d->Points[0].X, v[0]);
          EXPECT_DOUBLE_EQ(d->Points[0].Y, v[1]);
          EXPECT_DOUBLE_EQ(d->Points[2].X, v[2]);
          EXPECT_DOUBLE_EQ(d->Points[2].Y, v[3]);
          EXPECT_EQ(d->Color, brush);
          ++agreed;
        }
      } else if (op == "filltext") {
        auto clip = Ints(call[1]);
        auto at = Ints(call[3]);
        const std::string& text = call.back();
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        if (clip[2] <= clip[0] || clip[3] <= clip[1]) continue;
        const TDrawn* d = take("text");
        if (d == nullptr) continue;
        // The text itself, from the top of its cell (the baseline below it),
        // in the brush colour, clipped to exactly the rectangle.
        EXPECT_EQ(d->Text, text);
        EXPECT_DOUBLE_EQ(d->At.X, at[0]);
        EXPECT_GT(d->At.Y, at[1]);
        EXPECT_EQ(d->Color, brush);
        if (d->Clip.size() != 4) {
          ADD_FAILURE() << "text without its clipping rectangle";
          continue;
        }
        EXPECT_EQ(d->Clip[0], clip[0]);
        EXPECT_EQ(d->Clip[1], clip[1]);
        EXPECT_EQ(d->Clip[2], clip[2] - clip[0]);
        EXPECT_EQ(d->Clip[3], clip[3] - clip[1]);
        ++agreed;
      }
    }
    EXPECT_EQ(next, drawn.size()) << "cairo drew shapes that the painters did not ask for";
    return agreed;
  }
};

// The first and a middle step of every shipped proof, with its region
// highlighted: every kind of glyph, captions and labels among them.
TEST_F(CairoCardTest, ShapesOfEveryProofAgreeWithTheRecording) {
  int cards = 0, shapes = 0;
  for (int n = 1;; ++n) {
    TProof proof;
    std::string path = std::string(ZANTHE_PROOFS_DIR) + "/" + std::to_string(n) + ".txt";
    if (!std::ifstream(path).good()) break;
    ASSERT_TRUE(proof.Load(path.c_str())) << path;
    SCOPED_TRACE(path);
    for (int s : {0, proof.StepCount() / 2}) {
      TStep* step = proof.Step(s);
      int agreed = Compare(step->Grid, step->Region, 384, 216);
      EXPECT_GT(agreed, 5);
      shapes += agreed;
      ++cards;
      if (HasFailure()) return;
    }
  }
  EXPECT_GE(cards, 200);
  std::printf("%d cards, %d shapes agreed\n", cards, shapes);
}

TEST_F(CairoCardTest, CardPixels) {
  TProof proof;
  std::string path = std::string(ZANTHE_PROOFS_DIR) + "/1.txt";
  ASSERT_TRUE(proof.Load(path.c_str()));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 384, 216);
  cairo_t* cr = cairo_create(surface);
  {
    TCairoCanvas canvas(cr);
    PaintCard(&canvas, 384, 216, proof.Step(0)->Grid, proof.Step(0)->Region);
  }
  cairo_surface_flush(surface);
  auto pixel = [&](int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  };
  // White edge, then the one-pixel black frame, then the white card.
  EXPECT_EQ(pixel(0, 0), 0xffffffu);
  EXPECT_EQ(pixel(1, 1), 0x000000u);
  EXPECT_EQ(pixel(382, 214), 0x000000u);
  EXPECT_EQ(pixel(383, 215), 0xffffffu);
  EXPECT_EQ(pixel(5, 5), 0xffffffu);
  int highlight = 0, selected = 0;
  for (int y = 0; y < 216; ++y)
    for (int x = 0; x < 384; ++x) {
      highlight += pixel(x, y) == 0xc8e6e6u;  // 200, 230, 230
      selected += pixel(x, y) == 0x785050u;   // 120, 80, 80
    }
  EXPECT_GT(highlight, 100);
  EXPECT_GT(selected, 0);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

// The grid painter: divides a pixel rectangle among the columns in proportion
// to their widths, places every boundary's wires from its gap list, and paints
// each glyph on its band, with the highlight behind the selected ones.
#include <algorithm>
#include <cstdint>

#include "proof/grid.h"
#include "proof/vec.h"
#include "render/canvas.h"
#include "render/fraction.h"
#include "render/glyph_painter.h"

namespace {

constexpr TColor kGlyphColor{0, 0, 0};
constexpr TColor kSelectedGlyphColor{120, 80, 80};
constexpr TColor kSelectedBandColor{200, 230, 230};
constexpr TColor kSelectedOutlineColor{255, 255, 255};

// The top of a band on one edge: halfway between the glyph's first wire and
// the wire above it (or the top of the rectangle).
int BandEdge(const TWireEnds& rows, int index, int top) {
  int above = index == 0 ? top : rows[index - 1];
  return (above + rows[index]) / 2;
}

}  // namespace

void TGrid::Paint(TCanvas* canvas, const TRect& rect, TSelection* selection) {
  int columns = ColumnCount();
  if (columns == 0) return;
  int W = rect.Right - rect.Left;
  int H = rect.Bottom - rect.Top;
  // Each column is measured once; the widths do not change while painting.
  std::vector<int> widths(columns);
  int64_t T = 0;
  for (int j = 0; j < columns; ++j) {
    widths[j] = ColumnWidth(canvas, j, 1024);
    T += widths[j];
  }
  int x = 0;
  int64_t a = 0;
  for (int j = 0; j < columns; ++j) {
    int lo = -1, hi = -1;
    if (selection != nullptr) selection->Range(j, &lo, &hi);
    int c = widths[j];
    int next = T == 0 ? static_cast<int>(a) : static_cast<int>((a + c) * W / T);
    PaintColumn(canvas, j, rect.Left + x, rect.Top, next - x, H, lo, hi);
    x = next;
    a += c;
  }
}

std::vector<int> TGrid::WirePositions(int j, int x, int y, int w, int h) {
  (void)x;
  (void)w;
  TVec* gaps = Gaps(j);
  std::vector<int> rows;
  if (gaps == nullptr) return rows;
  int total = GapTotal(gaps, 1024);
  int q = h == 0 ? 0 : total / h;  // 1/1024 height units per pixel
  int sum = 0;
  rows.reserve(gaps->Count());
  for (int i = 0; i < gaps->Count(); ++i) {
    sum += GapExtent(gaps->GetCode(i), 1024);
    rows.push_back(q == 0 ? y : y + sum / q);
  }
  return rows;
}

void TGrid::PaintColumn(TCanvas* canvas, int j, int x, int y, int w, int h, int lo, int hi) {
  TVec* glyphs = Column(j);
  if (glyphs == nullptr) return;
  std::vector<int> leftRows = WirePositions(j, x, y, w, h);
  std::vector<int> rightRows = WirePositions(j + 1, x, y, w, h);
  TWireEnds left(leftRows, 0, y), right(rightRows, 0, y);
  int li = 0, ri = 0;
  for (int p = 0; p < glyphs->Count(); ++p) {
    GlyphCode code = glyphs->GetCode(p);
    int in = GlyphInputs(code);
    int out = GlyphOutputs(code);
    int lt = BandEdge(left, li, y);
    int lb = BandEdge(left, li + in, y);
    int rt = BandEdge(right, ri, y);
    int rb = BandEdge(right, ri + out, y);

    TColor color = kGlyphColor;
    if (lo <= p && p < hi) {
      canvas->SetBrushColor(kSelectedBandColor);
      canvas->SetPenColor(kSelectedOutlineColor);
      const TPoint band[] = {{x, lt}, {x + w, rt}, {x + w, rb}, {x, lb}};
      canvas->Polygon(band, 4);
      color = kSelectedGlyphColor;
    }
    canvas->SetPenColor(color);
    canvas->SetBrushColor(color);
    PaintGlyph(canvas, code, GlyphBand{x, x + w, lt, lb, rt, rb}, TWireEnds(leftRows, li, y),
               TWireEnds(rightRows, ri, y));
    li += in;
    ri += out;
  }
}

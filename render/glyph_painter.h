// The glyph painter: draws one glyph of a column in pixels, with the pen and
// brush the caller has set, and writes its label; it sets only the font. The
// grid painter (grid_painter.cpp) works out the band and the wire ends.
#pragma once

#include <string>
#include <vector>

#include "proof/glyph.h"
#include "render/canvas.h"

// Six pixel values: the left and right x of a column and, on each edge, the
// top and bottom of a band. The same record drives FillBand and MoveToBand.
struct GlyphBand {
  int X0, X1;
  int LT, LB;  // top and bottom on the left edge (x = X0)
  int RT, RB;  // top and bottom on the right edge (x = X1)
};

// The wire rows of one column edge as a glyph sees them: index 0 is the
// glyph's first wire. Rows past the edge's last row (grids whose neighbouring
// columns disagree on their wire count) repeat that last row, as if the
// missing gaps were 0; rows before the first lie at the top, Top.
class TWireEnds {
 public:
  TWireEnds(const std::vector<int>& rows, int first, int top)
      : FRows(rows), FFirst(first), FTop(top) {}
  int operator[](int i) const;

 private:
  const std::vector<int>& FRows;
  int FFirst;
  int FTop;
};

void PaintGlyph(TCanvas* canvas, GlyphCode code, const GlyphBand& band, const TWireEnds& L,
                const TWireEnds& R);

// The straight-line value at x between (x0, y0) and (x1, y1), rounded half up;
// y0 when x0 = x1.
int Interpolate(int x, int x0, int x1, int y0, int y1);

// The point at t across the band (0 at X0, 1 at X1) and s down it (0 on the
// top line, 1 on the bottom line), offset by (dx, dy).
void MoveToBand(TCanvas* canvas, const GlyphBand& r, double t, int dx, double s, int dy);
void LineToBand(TCanvas* canvas, const GlyphBand& r, double t, int dx, double s, int dy);

// The band's quadrilateral, filled with the brush and outlined with the pen.
void FillBand(TCanvas* canvas, const GlyphBand& r);

// Text as solid shapes in the brush colour, clipped to rect.
void FillTextPath(TCanvas* canvas, const TRect& rect, int x, int y, const std::string& text);

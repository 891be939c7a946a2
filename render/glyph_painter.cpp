#include "render/glyph_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/metrics.h"

int TWireEnds::operator[](int i) const {
  int index = FFirst + i;
  if (index < 0 || FRows.empty()) return FTop;
  if (index >= static_cast<int>(FRows.size())) return FRows.back();
  return FRows[index];
}

int Interpolate(int x, int x0, int x1, int y0, int y1) {
  if (x1 == x0) return y0;
  double y = (static_cast<double>(x - x0) * y1 + static_cast<double>(x1 - x) * y0) / (x1 - x0);
  return static_cast<int>(std::floor(y + 0.5));
}

namespace {

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

TPoint BandPoint(const GlyphBand& r, double t, int dx, double s, int dy) {
  double u = 1 - t;
  int x = static_cast<int>(r.X0 * u + r.X1 * t);
  int yT = RoundHalfUp(r.LT * u + r.RT * t);
  int yB = RoundHalfUp(r.LB * u + r.RB * t);
  int y = RoundHalfUp(yT * (1 - s) + yB * s);
  return TPoint{x + dx, y + dy};
}

}  // namespace

void MoveToBand(TCanvas* canvas, const GlyphBand& r, double t, int dx, double s, int dy) {
  canvas->MoveTo(BandPoint(r, t, dx, s, dy));
}

void LineToBand(TCanvas* canvas, const GlyphBand& r, double t, int dx, double s, int dy) {
  canvas->LineTo(BandPoint(r, t, dx, s, dy));
}

void FillBand(TCanvas* canvas, const GlyphBand& r) {
  const TPoint points[] = {{r.X0, r.LT}, {r.X1, r.RT}, {r.X1, r.RB}, {r.X0, r.LB}};
  canvas->Polygon(points, 4);
}

void FillTextPath(TCanvas* canvas, const TRect& rect, int x, int y, const std::string& text) {
  canvas->FillTextPath(rect, TPoint{x, y}, text);
}

namespace {

// The values every drawing of one glyph starts from.
struct TGlyphFrame {
  TGlyphFrame(const GlyphBand& b)
      : Band(b),
        W(b.X1 - b.X0),
        Xa(b.X0 + W / 10),
        Xb(b.X0 + 9 * W / 10),
        Mid((b.X0 + b.X1) / 2),
        MidTop(Interpolate(Mid, b.X0, b.X1, b.LT, b.RT)),
        MidBottom(Interpolate(Mid, b.X0, b.X1, b.LB, b.RB)),
        BandH(std::max(b.LB, b.RB) - std::min(b.LT, b.RT)) {}

  const GlyphBand& Band;
  int W, Xa, Xb, Mid, MidTop, MidBottom, BandH;
};

// Where the label goes: from x Left to Right, between the top A and bottom B
// on the left and the top C and bottom D on the right.
struct TLabelArea {
  int Left, Right, A, B, C, D;
};

void Line(TCanvas* canvas, int x0, int y0, int x1, int y1) {
  canvas->MoveTo(TPoint{x0, y0});
  canvas->LineTo(TPoint{x1, y1});
}

void Dot(TCanvas* canvas, const TGlyphFrame& f, int cx, int cy) {
  int r = std::max((f.Xb - f.Xa) / 9, (f.MidBottom - f.MidTop) / 9);
  canvas->Ellipse(TRect{cx - r, cy - r, cx + r, cy + r});
}

// The pixel width of "o" in the small label font: the most a frame's thick
// strokes may measure.
int StrokeLimit(TCanvas* canvas) {
  canvas->SetFont(kGlyphFace, 7);
  return canvas->TextExtent("o").Width;
}

// A caption centred in the bounding rectangle of the band, a quarter of the
// band tall, clipped to it.
void WriteCaption(TCanvas* canvas, const TGlyphFrame& f, const std::string& caption) {
  const GlyphBand& b = f.Band;
  // Below one pixel there is no text to write: a font height of 0 would ask
  // for the default font, far taller than the band.
  int height = f.BandH / 4;
  if (height < 1) return;
  canvas->SetFontHeight(kGlyphFace, -height);
  TExtent e = canvas->TextExtent(caption);
  int top = std::min(b.LT, b.RT);
  int h = std::max(b.LB, b.RB) - top;
  FillTextPath(canvas, TRect{b.X0, top, b.X1, top + h}, b.X0 + (f.W - e.Width) / 2,
               top + (h - e.Height) / 2, caption);
}

void WriteLabel(TCanvas* canvas, const TLabelArea& area, const std::string& label) {
  int top = std::min(area.A, area.C);
  int bottom = std::max(area.B, area.D);
  canvas->SetFont(kGlyphFace, 7);
  int th = std::min(canvas->TextExtent(label).Height, (bottom - top) / 8);
  // As for captions: no label below one pixel.
  if (th < 1) return;
  canvas->SetFontHeight(kGlyphFace, -th);
  TExtent e = canvas->TextExtent(label);
  FillTextPath(canvas, TRect{area.Left, top, area.Right, bottom},
               area.Left + (area.Right - area.Left - e.Width) / 2,
               top + (bottom - top - e.Height) / 2, label);
}

// A split (the bundle on the left, its two copies on the right) or, mirrored,
// a merge: a triangle for one wire, a seven-point polygon for a bundle.
void PaintFork(TCanvas* canvas, int p1, int xBundle, const TWireEnds& bundle, int xCopies,
               const TWireEnds& copies) {
  // Without a bundle there is no wire to split or merge.
  if (p1 == 0) return;
  if (p1 == 1) {
    const TPoint points[] = {{xBundle, bundle[0]}, {xCopies, copies[0]}, {xCopies, copies[1]}};
    canvas->Polygon(points, 3);
    return;
  }
  int m = (bundle[p1 - 1] + bundle[0]) / 2;
  const TPoint points[] = {
      {xBundle, bundle[0]},  {xCopies, copies[0]},          {xCopies, copies[p1 - 1]}, {xBundle, m},
      {xCopies, copies[p1]}, {xCopies, copies[2 * p1 - 1]}, {xBundle, bundle[p1 - 1]}};
  canvas->Polygon(points, 7);
}

// Cup (isCup) or cap: p1 + 1 wires meet at an apex in the middle of the band.
void PaintFan(TCanvas* canvas, const TGlyphFrame& f, bool isCup, int p1, const TWireEnds& L,
              const TWireEnds& R) {
  const GlyphBand& b = f.Band;
  const TWireEnds& Y = isCup ? R : L;
  int xo = isCup ? f.Xb : f.Xa;
  int ys = isCup ? b.RT : b.LT;
  int bx0 = isCup ? b.X0 : b.X1, bx1 = isCup ? b.X1 : b.X0;
  int bT0 = isCup ? b.LT : b.RT, bB0 = isCup ? b.LB : b.RB;
  int bT1 = Y[0], bB1 = Y[p1];

  int cx = (bx0 + bx1) / 2;
  int a = bx1 - cx;
  int bw = cx - bx0;
  int d = bx1 - bx0;
  // A column without width has no apex.
  if (d == 0) return;
  int yT = (a * bT0 + bw * bT1) / d;
  int yB = (a * bB0 + bw * bB1) / d;
  TPoint apex{cx, (yT + yB) / 2};
  int ye = (Y[0] + Y[1]) / 2;
  for (int i = 0; i < p1; ++i) {
    canvas->MoveTo(apex);
    canvas->LineTo(TPoint{bx1, ((p1 - i) * ys + (i + 1) * ye) / (p1 + 1)});
  }
  for (int i = 0; i < p1; ++i) {
    canvas->MoveTo(apex);
    canvas->LineTo(TPoint{xo, Y[i + 1]});
  }
}

// A frame's side: bars along the top and bottom frame wires from an upright
// in the middle of the column to the outer edge, where the wires are.
void PaintBracket(TCanvas* canvas, const TGlyphFrame& f, bool isOpen, int p2, const TWireEnds& L,
                  const TWireEnds& R) {
  const GlyphBand& band = f.Band;
  const TWireEnds& Y = isOpen ? R : L;
  int f0 = isOpen ? band.X0 : band.X1, f1 = isOpen ? band.X1 : band.X0;
  int fT0 = isOpen ? band.LT : band.RT, fB0 = isOpen ? band.LB : band.RB;
  int fT1 = isOpen ? band.RT : band.LT, fB1 = isOpen ? band.RB : band.LB;
  int a = fT1;
  int b = (Y[0] + Y[1]) / 2;
  int c = (Y[p2] + Y[p2 + 1]) / 2;
  int d = fB1;

  int o = StrokeLimit(canvas);
  int h1 = std::min(std::abs((b - a) / 4), o);
  int h2 = std::min(std::abs((d - c) / 4), o);
  int h3 = std::min(std::abs((f1 - f0) / 4), o);
  int tb1 = a + (b - a - h1) / 2, tb2 = tb1 + h1;
  int bb1 = c + (d - c - h2) / 2, bb2 = bb1 + h2;
  int ux1 = f0 + (f1 - f0 - h3) / 2, ux2 = ux1 + h3;

  int e1 = Interpolate(ux1, f0, f1, fT0, fT1);
  int e2 = Interpolate(ux1, f0, f1, fB0, fB1);
  int e3 = Interpolate(ux2, f0, f1, fT0, fT1);
  int e4 = Interpolate(ux2, f0, f1, fB0, fB1);
  int g1 = Interpolate(tb1, fT1, fB1, e1, e2);
  int g2 = Interpolate(tb2, fT1, fB1, e1, e2);
  int g3 = Interpolate(bb1, fT1, fB1, e1, e2);
  int g4 = Interpolate(bb2, fT1, fB1, e1, e2);
  int g5 = Interpolate(tb1, fT1, fB1, e3, e4);
  int g6 = Interpolate(bb2, fT1, fB1, e3, e4);

  FillBand(canvas, GlyphBand{ux1, f1, g1, g2, tb1, tb2});
  FillBand(canvas, GlyphBand{ux1, f1, g3, g4, bb1, bb2});
  FillBand(canvas, GlyphBand{ux1, ux2, g1, g4, g5, g6});
}

void PaintBar(TCanvas* canvas, const GlyphBand& b) {
  int o = StrokeLimit(canvas);
  int hl = std::min(std::abs((b.LB - b.LT) / 4), o);
  int hr = std::min(std::abs((b.RB - b.RT) / 4), o);
  int t = b.LT + (b.LB - b.LT - hl) / 2;
  int t2 = b.RT + (b.RB - b.RT - hr) / 2;
  FillBand(canvas, GlyphBand{b.X0, b.X1, t, t + hl, t2, t2 + hr});
}

// The first and last wire of one side of a box. A side without wires has
// none; its brackets then close on the middle of the band's side.
void BoxSide(const TWireEnds& ends, int wires, int top, int bottom, int* first, int* last) {
  if (wires > 0) {
    *first = ends[0];
    *last = ends[wires - 1];
  } else {
    *first = *last = (top + bottom) / 2;
  }
}

void PaintBox(TCanvas* canvas, const TGlyphFrame& f, GlyphCode code, const TWireEnds& L,
              const TWireEnds& R) {
  const GlyphBand& b = f.Band;
  GlyphBand r{b.X0, b.X1, 0, 0, 0, 0};
  BoxSide(L, GlyphInputs(code), b.LT, b.LB, &r.LT, &r.LB);
  BoxSide(R, GlyphOutputs(code), b.RT, b.RB, &r.RT, &r.RB);

  WriteCaption(canvas, f, GlyphCaption(code));

  // The outer left bracket and its second upright.
  MoveToBand(canvas, r, 0.3, 0, 0, 0);
  LineToBand(canvas, r, 0.1, 0, 0, 0);
  LineToBand(canvas, r, 0.1, 0, 1, -1);
  LineToBand(canvas, r, 0.3, 0, 1, -1);
  MoveToBand(canvas, r, 0.2, 0, 1, -1);
  LineToBand(canvas, r, 0.2, 0, 0, 0);
  // The outer right bracket and its second upright.
  MoveToBand(canvas, r, 0.7, 0, 1, -1);
  LineToBand(canvas, r, 0.9, 0, 1, -1);
  LineToBand(canvas, r, 0.9, 0, 0, 0);
  LineToBand(canvas, r, 0.7, 0, 0, 0);
  MoveToBand(canvas, r, 0.8, 0, 1, -1);
  LineToBand(canvas, r, 0.8, 0, 0, 0);
}

}  // namespace

void PaintGlyph(TCanvas* canvas, GlyphCode code, const GlyphBand& band, const TWireEnds& L,
                const TWireEnds& R) {
  const TGlyphFrame f(band);
  int p1 = GlyphP1(code), p2 = GlyphP2(code);
  // By default the label sits in the lower right part of the band.
  TLabelArea label{f.Mid, band.X1, (f.MidTop + f.MidBottom) / 2, f.MidBottom, band.RT, band.RB};

  switch (GlyphKind(code)) {
    case gkGap:
      return;
    case gkWires:
      for (int i = 0; i < p1; ++i) Line(canvas, f.Xa, L[i], f.Xb, R[i]);
      break;
    case gkCross:
      for (int i = 0; i < p1; ++i) Line(canvas, f.Xa, L[i], f.Xb, R[p2 + i]);
      for (int i = 0; i < p2; ++i) Line(canvas, f.Xa, L[p1 + i], f.Xb, R[i]);
      break;
    case gkSplit:
      PaintFork(canvas, p1, f.Xa, L, f.Xb, R);
      break;
    case gkMerge:
      PaintFork(canvas, p1, f.Xb, R, f.Xa, L);
      break;
    case gkCup:
      PaintFan(canvas, f, true, p1, L, R);
      label = TLabelArea{
          band.X0, f.Mid, band.LT, (band.LT + band.LB) / 2, f.MidTop, (f.MidTop + f.MidBottom) / 2};
      break;
    case gkCap:
      PaintFan(canvas, f, false, p1, L, R);
      label = TLabelArea{
          f.Mid, band.X1, f.MidTop, (f.MidTop + f.MidBottom) / 2, band.RT, (band.RT + band.RB) / 2};
      break;
    case gkNew: {
      int c = (f.Xa + f.Xb) / 2;
      Line(canvas, f.Xb, R[0], c, R[0]);
      Dot(canvas, f, c, R[0]);
      break;
    }
    case gkDiscard: {
      int c = (f.Xa + f.Xb) / 2;
      Line(canvas, f.Xa, L[0], c, L[0]);
      Dot(canvas, f, c, L[0]);
      break;
    }
    case gkFrameOpen:
    case gkFrameClose:
      PaintBracket(canvas, f, GlyphKind(code) == gkFrameOpen, p2, L, R);
      break;
    case gkFrameTop:
    case gkFrameBottom:
      PaintBar(canvas, band);
      break;
    case gkBox:
      PaintBox(canvas, f, code, L, R);
      break;
    case gkThrough:
      for (int i = 0; i < p1; ++i) {
        int t = i + 1, s = p1 - i;
        Line(canvas, band.X0, (s * band.LT + t * band.LB) / (p1 + 1), band.X1,
             (s * band.RT + t * band.RB) / (p1 + 1));
      }
      break;
    case gkNode: {
      std::string caption = GlyphCaption(code);
      if (!caption.empty()) WriteCaption(canvas, f, caption);
      break;
    }
  }

  std::string text = GlyphLabel(code);
  if (!text.empty()) WriteLabel(canvas, label, text);
}

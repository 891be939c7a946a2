// TCanvas: the small drawing surface that the layout and the painters use.
// A canvas belongs to whoever created it; painters borrow it for one call and
// leave pen, brush and font as they set them. Single-threaded, like all drawing.
#pragma once

#include <cstdint>
#include <string>

struct TPoint {
  int X = 0;
  int Y = 0;
};

// A rectangle in pixels; Right and Bottom lie just outside it, as in GDI.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

struct TExtent {
  int Width = 0;
  int Height = 0;
};

struct TColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
};

inline bool operator==(TColor a, TColor b) { return a.R == b.R && a.G == b.G && a.B == b.B; }
inline bool operator!=(TColor a, TColor b) { return !(a == b); }

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // The pen draws lines and outlines, one pixel wide and solid; the brush
  // fills polygons, ellipses and rectangles.
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetBrushColor(TColor color) = 0;

  // Selects a regular font by face and size in points.
  virtual void SetFont(const char* face, int points) = 0;
  // Selects a regular font by face and height in pixels: a positive height is
  // the character cell, a negative one the character itself (without leading).
  virtual void SetFontHeight(const char* face, int pixels) = 0;
  // The size of text in the current font; a pixel-accurate measurement.
  virtual TExtent TextExtent(const std::string& text) = 0;

  // A line runs from the pen position up to, not including, its end point.
  virtual void MoveTo(TPoint point) = 0;
  virtual void LineTo(TPoint point) = 0;
  virtual void Polygon(const TPoint* points, int count) = 0;
  // The ellipse inscribed in the rectangle, filled and outlined.
  virtual void Ellipse(const TRect& bounds) = 0;
  // Fills the rectangle with the brush; no outline.
  virtual void FillRect(const TRect& rect) = 0;
  // Writes text at `at` as solid shapes in the brush colour, clipped to
  // `clip`; the clipping in force before the call is in force after it. Text
  // without outlines (spaces) paints nothing.
  virtual void FillTextPath(const TRect& clip, TPoint at, const std::string& text) = 0;
};

// TCairoCanvas: the canvas over a borrowed cairo context (on an X pixmap, an
// image or any other surface, which outlive it). Text goes through fontconfig,
// so "Times New Roman" is its metric twin Liberation Serif on Debian, and is
// measured and drawn with the same per-glyph pixel advances, as GDI does.
// Single-threaded, like the context it draws on.
#pragma once

#include <cairo.h>

#include <string>

#include "render/canvas.h"

class TCairoCanvas : public TCanvas {
 public:
  // Starts with a black pen, a white brush and the design's text face at 8
  // points. The context's own state (clip, matrix) is left as the caller set
  // it: a caller may translate it so that a card paints at its place.
  explicit TCairoCanvas(cairo_t* cr);
  ~TCairoCanvas() override;
  TCairoCanvas(const TCairoCanvas&) = delete;
  TCairoCanvas& operator=(const TCairoCanvas&) = delete;

  cairo_t* Context() const { return FCr; }

  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void SetFont(const char* face, int points) override;
  void SetFontHeight(const char* face, int pixels) override;
  TExtent TextExtent(const std::string& text) override;
  void MoveTo(TPoint point) override;
  void LineTo(TPoint point) override;
  void Polygon(const TPoint* points, int count) override;
  void Ellipse(const TRect& bounds) override;
  void FillRect(const TRect& rect) override;
  void FillTextPath(const TRect& clip, TPoint at, const std::string& text) override;

  // The size of the em square of the current font, in pixels.
  int FontEm() const { return FEm; }

 private:
  // The vertical metrics of a face that turn a cell height into an em size
  // and give a cell its ascent and descent, in design units (the Windows
  // metrics of the font file, as GDI reads them).
  struct TFaceMetrics {
    int UnitsPerEm = 2048;
    int Ascent = 1825;
    int Descent = 443;
  };

  void SelectFace(const char* face);
  // Makes the current face at FEm pixels the context's font.
  void ApplyFont();
  int Scaled(int units) const;
  void SetSource(TColor color);

  cairo_t* FCr;
  cairo_font_options_t* FOptions;
  cairo_font_face_t* FFace = nullptr;  // owned reference
  std::string FFaceName;
  TFaceMetrics FMetrics;
  int FEm = 11;
  bool FFontApplied = false;
  TColor FPenColor{};
  TColor FBrushColor{255, 255, 255};
  TPoint FPosition;
};

// TStandInCanvas: a canvas without pixels or fonts, for laying out grids where
// no device exists (gridtool, native tests). Text is measured by a fixed rule so
// that layouts are the same on every machine; every drawing call does nothing.
#pragma once

#include "render/canvas.h"

// The measuring rule. A font chosen by point size is 11 pixels tall, whatever
// the size: the painters use sizes 7 and 8, which the serif face measures 10
// and 12 pixels tall, so captions ask for the same whole height units. A font
// chosen by a pixel height h is |h| pixels tall. Text of n bytes is
// n x height / 2 pixels wide (integer division) and height tall.
class TStandInCanvas : public TCanvas {
 public:
  static constexpr int kPointFontHeight = 11;

  void SetPenColor(TColor) override {}
  void SetBrushColor(TColor) override {}
  void SetFont(const char* face, int points) override;
  void SetFontHeight(const char* face, int pixels) override;
  TExtent TextExtent(const std::string& text) override;
  void MoveTo(TPoint) override {}
  void LineTo(TPoint) override {}
  void Polygon(const TPoint*, int) override {}
  void Ellipse(const TRect&) override {}
  void FillRect(const TRect&) override {}
  void FillTextPath(const TRect&, TPoint, const std::string&) override {}

 private:
  int FFontHeight = kPointFontHeight;
};

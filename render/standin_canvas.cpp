/*
 * Keeps the one font height that measuring needs and turns a text's byte count into its extent.
 */
#include "render/standin_canvas.h"

#include <cstdlib>

void TStandInCanvas::SetFont(const char*, int) { FFontHeight = kPointFontHeight; }

void TStandInCanvas::SetFontHeight(const char*, int pixels) { FFontHeight = std::abs(pixels); }

TExtent TStandInCanvas::TextExtent(const std::string& text) {
  return TExtent{static_cast<int>(text.size()) * FFontHeight / 2, FFontHeight};
}

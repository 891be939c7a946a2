// TRecordingCanvas: writes every canvas call as one line of text, so a test can
// compare a painting with a golden file. Text is measured like TStandInCanvas.
// The recording belongs to the canvas; Text() returns it joined by line feeds.
#pragma once

#include <string>

#include "render/standin_canvas.h"

class TRecordingCanvas : public TStandInCanvas {
 public:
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

  const std::string& Text() const { return FText; }
  void Clear() { FText.clear(); }

 private:
  void Line(const std::string& line);

  std::string FText;
};

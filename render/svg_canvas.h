// TSvgCanvas: a canvas that writes an SVG picture of a fixed pixel size, for
// pictures made without a device (the proof index and the gallery). The
// document belongs to the canvas; Document() returns it. Single-threaded.
#pragma once

#include <sstream>
#include <string>

#include "render/canvas.h"

// Text is measured with the advance widths and line metrics of the Times New
// Roman design (which Liberation Serif shares), whatever face is asked for,
// and written in that face with its measured width, so that a picture is the
// same on every machine and every font lands where the layout put it.
class TSvgCanvas : public TCanvas {
 public:
  // idPrefix begins the ids of the clipping paths, so that the elements of
  // several canvases can share one document.
  TSvgCanvas(int width, int height, const std::string& idPrefix = "c");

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

  // The picture so far as a standalone SVG document.
  std::string Document();
  // The picture so far as the elements of a document.
  std::string Elements();

  // A document of the given size around the elements of one or more canvases.
  static std::string Wrap(int width, int height, const std::string& elements);

 private:
  // Lines drawn one after another with one pen become one path element.
  void FlushPath();

  int FWidth;
  int FHeight;
  std::string FIdPrefix;
  std::ostringstream FBody;
  std::string FPath;
  TPoint FPosition;
  TPoint FPathEnd;  // where FPath ends
  TColor FPenColor{};
  TColor FBrushColor{255, 255, 255};
  int FEm = 16;  // the font size in pixels: the height of the em square
  int FClips = 0;
};

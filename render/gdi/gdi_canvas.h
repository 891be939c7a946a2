// TGdiCanvas: the canvas over a borrowed Win32 device context (window or memory
// DC, which outlives it); it owns every pen, brush, font and region it makes and
// gives the DC back with its own objects selected. TGdiBitmap: off-screen bitmap.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/canvas.h"

// Owns one GDI object (pen, brush, font, region, bitmap) and deletes it.
class TGdiObject {
 public:
  TGdiObject() = default;
  explicit TGdiObject(HGDIOBJ handle) : FHandle(handle) {}
  ~TGdiObject() { Reset(); }
  TGdiObject(TGdiObject&& other) noexcept : FHandle(other.FHandle) { other.FHandle = nullptr; }
  TGdiObject& operator=(TGdiObject&& other) noexcept;
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;

  HGDIOBJ Get() const { return FHandle; }
  void Reset(HGDIOBJ handle = nullptr);

 private:
  HGDIOBJ FHandle = nullptr;
};

class TGdiCanvas : public TCanvas {
 public:
  // Starts with a black pen, a white brush and the DC's own font.
  explicit TGdiCanvas(HDC dc);
  ~TGdiCanvas() override;
  TGdiCanvas(const TGdiCanvas&) = delete;
  TGdiCanvas& operator=(const TGdiCanvas&) = delete;

  HDC Handle() const { return FDC; }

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

  // Draws a one-pixel frame along the inside of rect with the brush.
  void FrameRect(const TRect& rect);

 private:
  struct TFontEntry {
    std::string Face;
    int Height;
    TGdiObject Font;
    // Texts already measured in this font: a canvas kept for a run measures
    // each caption once.
    std::map<std::string, TExtent> Extents;
  };

  void SelectFont(const std::string& face, int height);

  HDC FDC;
  HGDIOBJ FOriginalPen;
  HGDIOBJ FOriginalBrush;
  HGDIOBJ FOriginalFont;
  TColor FPenColor{};
  TColor FBrushColor{255, 255, 255};
  TGdiObject FPen;
  TGdiObject FBrush;
  // Fonts already made for this DC, so that measuring the same caption size
  // again does not create a new font each time. The newest is at the back.
  std::vector<TFontEntry> FFonts;
  std::string FFontFace;
  int FFontHeight = 0;
};

// An off-screen 32-bit top-down bitmap selected into its own memory DC; owns
// both. Pixels() reads the bitmap directly (blue, green, red, unused per pixel).
class TGdiBitmap {
 public:
  // reference: the DC to be compatible with; null means the screen.
  TGdiBitmap(int width, int height, HDC reference = nullptr);
  ~TGdiBitmap();
  TGdiBitmap(const TGdiBitmap&) = delete;
  TGdiBitmap& operator=(const TGdiBitmap&) = delete;

  bool Ok() const { return FDC != nullptr && FPixels != nullptr; }
  HDC Handle() const { return FDC; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  const uint32_t* Pixels() const { return FPixels; }
  // The colour of a pixel; black outside the bitmap.
  TColor Pixel(int x, int y) const;
  // Fills the whole bitmap with white.
  void Clear();

 private:
  int FWidth;
  int FHeight;
  HDC FDC = nullptr;
  TGdiObject FBitmap;
  HGDIOBJ FOriginalBitmap = nullptr;
  uint32_t* FPixels = nullptr;
};

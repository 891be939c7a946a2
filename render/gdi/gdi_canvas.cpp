/*
 * Wraps a borrowed Win32 device context as a canvas and provides an off-screen 32-bit bitmap.
 * TGdiObject holds each created GDI handle and deletes it on reset or destruction. The canvas
 * makes its pen and brush up front and replaces one only when its colour changes. It keeps a short
 * oldest-to-newest list of fonts, each with its own cache of measured texts, and selects the DC's
 * original objects again when destroyed. TGdiBitmap selects a DIB section into its own memory DC
 * and reads pixels straight from its memory.
 */
#include "render/gdi/gdi_canvas.h"

#include <algorithm>

namespace {

// Enough for the two point sizes and the few caption heights of one diagram.
constexpr size_t kFontCacheSize = 8;

COLORREF ToColorRef(TColor c) { return RGB(c.R, c.G, c.B); }

RECT ToRect(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

// Without the self check, Reset would delete the very handle it is meant to keep.
TGdiObject& TGdiObject::operator=(TGdiObject&& other) noexcept {
  if (this != &other) {
    Reset(other.FHandle);
    other.FHandle = nullptr;
  }
  return *this;
}

void TGdiObject::Reset(HGDIOBJ handle) {
  if (FHandle != nullptr) DeleteObject(FHandle);
  FHandle = handle;
}

// The originals are read before any of the canvas's own objects are selected, so the destructor
// can put them back.
TGdiCanvas::TGdiCanvas(HDC dc)
    : FDC(dc),
      FOriginalPen(GetCurrentObject(dc, OBJ_PEN)),
      FOriginalBrush(GetCurrentObject(dc, OBJ_BRUSH)),
      FOriginalFont(GetCurrentObject(dc, OBJ_FONT)) {
  FPen.Reset(CreatePen(PS_SOLID, 1, ToColorRef(FPenColor)));
  SelectObject(FDC, FPen.Get());
  FBrush.Reset(CreateSolidBrush(ToColorRef(FBrushColor)));
  SelectObject(FDC, FBrush.Get());
}

TGdiCanvas::~TGdiCanvas() {
  // The DC lives on; it must not keep our objects selected once they are gone.
  SelectObject(FDC, FOriginalPen);
  SelectObject(FDC, FOriginalBrush);
  SelectObject(FDC, FOriginalFont);
}

void TGdiCanvas::SetPenColor(TColor color) {
  if (color == FPenColor) return;
  // The new pen is selected before the move deletes the old one, so the DC never holds a deleted
  // pen; the brush setter follows the same order.
  TGdiObject pen(CreatePen(PS_SOLID, 1, ToColorRef(color)));
  SelectObject(FDC, pen.Get());
  FPen = std::move(pen);
  FPenColor = color;
}

void TGdiCanvas::SetBrushColor(TColor color) {
  if (color == FBrushColor) return;
  TGdiObject brush(CreateSolidBrush(ToColorRef(color)));
  SelectObject(FDC, brush.Get());
  FBrush = std::move(brush);
  FBrushColor = color;
}

void TGdiCanvas::SetFont(const char* face, int points) {
  // A negative height asks for character height rather than cell height: 7 points at 96 dpi gives
  // MulDiv(7, 96, 72) = 9, so -9.
  SelectFont(face, -MulDiv(points, GetDeviceCaps(FDC, LOGPIXELSY), 72));
}

void TGdiCanvas::SetFontHeight(const char* face, int pixels) { SelectFont(face, pixels); }

void TGdiCanvas::SelectFont(const std::string& face, int height) {
  // The emptiness check makes the first call always create and select a font.
  if (!FFonts.empty() && face == FFontFace && height == FFontHeight) return;
  auto found = std::find_if(FFonts.begin(), FFonts.end(), [&](const TFontEntry& e) {
    return e.Height == height && e.Face == face;
  });
  if (found != FFonts.end()) {
    // Moving the hit to the back keeps the list ordered oldest to newest, so the back is always
    // the selected font.
    std::rotate(found, found + 1, FFonts.end());
  } else {
    TGdiObject font(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
    FFonts.push_back(TFontEntry{face, height, std::move(font)});
  }
  SelectObject(FDC, FFonts.back().Font.Get());
  FFontFace = face;
  FFontHeight = height;
  // The front entry is never the selected one, so it can go.
  if (FFonts.size() > kFontCacheSize) FFonts.erase(FFonts.begin());
}

TExtent TGdiCanvas::TextExtent(const std::string& text) {
  // The newest font entry is the one selected, once one has been.
  std::map<std::string, TExtent>* known = FFonts.empty() ? nullptr : &FFonts.back().Extents;
  if (known) {
    auto found = known->find(text);
    if (found != known->end()) return found->second;
  }
  // Before any font is selected, the DC's own font is measured and nothing is cached.
  SIZE size{0, 0};
  GetTextExtentPoint32A(FDC, text.data(), static_cast<int>(text.size()), &size);
  TExtent extent{size.cx, size.cy};
  if (known) known->emplace(text, extent);
  return extent;
}

void TGdiCanvas::MoveTo(TPoint point) { MoveToEx(FDC, point.X, point.Y, nullptr); }

void TGdiCanvas::LineTo(TPoint point) { ::LineTo(FDC, point.X, point.Y); }

void TGdiCanvas::Polygon(const TPoint* points, int count) {
  std::vector<POINT> pts(count);
  for (int i = 0; i < count; ++i) pts[i] = POINT{points[i].X, points[i].Y};
  ::Polygon(FDC, pts.data(), count);
}

void TGdiCanvas::Ellipse(const TRect& bounds) {
  ::Ellipse(FDC, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
}

void TGdiCanvas::FillRect(const TRect& rect) {
  RECT r = ToRect(rect);
  ::FillRect(FDC, &r, static_cast<HBRUSH>(FBrush.Get()));
}

void TGdiCanvas::FrameRect(const TRect& rect) {
  RECT r = ToRect(rect);
  ::FrameRect(FDC, &r, static_cast<HBRUSH>(FBrush.Get()));
}

void TGdiCanvas::FillTextPath(const TRect& clip, TPoint at, const std::string& text) {
  // Text drawn inside a path records outlines rather than pixels; transparent mode keeps the text
  // background out of the path.
  BeginPath(FDC);
  int oldMode = SetBkMode(FDC, TRANSPARENT);
  TextOutA(FDC, at.X, at.Y, text.data(), static_cast<int>(text.size()));
  SetBkMode(FDC, oldMode);
  EndPath(FDC);

  TGdiObject saved(CreateRectRgn(0, 0, 0, 0));
  // GetClipRgn gives 1 only when a clip region exists; otherwise the clip is removed again
  // afterwards by selecting null.
  bool hadClip = GetClipRgn(FDC, static_cast<HRGN>(saved.Get())) == 1;
  // Text without outlines (only spaces) leaves an empty path, which cannot
  // become the clip; filling anyway would flood the whole rectangle.
  if (!SelectClipPath(FDC, RGN_AND)) {
    AbortPath(FDC);
    return;
  }
  // With the clip set to the outlines, filling the rectangle paints the letters in the brush
  // colour.
  FillRect(clip);
  SelectClipRgn(FDC, hadClip ? static_cast<HRGN>(saved.Get()) : nullptr);
}

TGdiBitmap::TGdiBitmap(int width, int height, HDC reference)
    : FWidth(std::max(width, 1)), FHeight(std::max(height, 1)) {
  FDC = CreateCompatibleDC(reference);
  if (FDC == nullptr) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = FWidth;
  info.bmiHeader.biHeight = -FHeight;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  FBitmap.Reset(CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (FBitmap.Get() == nullptr) return;
  FPixels = static_cast<uint32_t*>(bits);
  FOriginalBitmap = SelectObject(FDC, FBitmap.Get());
  Clear();
}

TGdiBitmap::~TGdiBitmap() {
  if (FDC == nullptr) return;
  // The DIB is reselected out before FBitmap deletes it.
  if (FOriginalBitmap != nullptr) SelectObject(FDC, FOriginalBitmap);
  FBitmap.Reset();
  DeleteDC(FDC);
}

TColor TGdiBitmap::Pixel(int x, int y) const {
  if (!Ok() || x < 0 || y < 0 || x >= FWidth || y >= FHeight) return TColor{};
  // Pending GDI drawing is flushed so the direct read sees it; a 32-bit BI_RGB pixel keeps red in
  // bits 16-23 and blue in the low byte.
  GdiFlush();
  uint32_t p = FPixels[static_cast<size_t>(y) * FWidth + x];
  return TColor{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                static_cast<uint8_t>(p)};
}

void TGdiBitmap::Clear() {
  // WHITENESS paints white without using any brush.
  if (FDC != nullptr) PatBlt(FDC, 0, 0, FWidth, FHeight, WHITENESS);
}

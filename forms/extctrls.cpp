/*
 * TCustomControl turns WM_PAINT into a call to the virtual Paint between BeginPaint and EndPaint,
 * and subclasses draw through the class device context that CS_OWNDC keeps for each window. The
 * panel draws its bevels that way, and the image draws its icon, keeping one resized copy of the
 * icon at a time. TTimer owns a hidden utility window and sets up its one system timer again
 * whenever the interval or Enabled changes; WM_TIMER finds the object through the window's extra
 * bytes and calls OnTimer.
 */
#include "forms/extctrls.h"

#include "forms/forms.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // CS_OWNDC gives each window of the class its own device context, so DC() hands back the same
  // context every time and Paint may draw through it without releasing it.
  params.WindowClassStyle |= CS_OWNDC;
}

HDC TCustomControl::DC() { return GetDC(Handle()); }

void TCustomControl::Paint() {}

void TCustomControl::WndProc(TMessage& message) {
  if (message.Msg == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(FHandle, &paint);
    try {
      Paint();
    } catch (...) {
      // EndPaint is paired with BeginPaint on both paths: an exception from Paint first ends the
      // paint and is then rethrown.
      EndPaint(FHandle, &paint);
      throw;
    }
    EndPaint(FHandle, &paint);
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

void TCustomPanel::SetBevelOuter(TBevelCut bevel) {
  FBevelOuter = bevel;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel) {
  FBevelInner = bevel;
  Invalidate();
}

void TCustomPanel::Paint() {
  RECT rect = ClientRect();
  HDC dc = DC();
  for (TBevelCut bevel : {FBevelOuter, FBevelInner}) {
    if (bevel == bvNone) continue;
    // BF_ADJUST shrinks rect by the edge just drawn, so the inner bevel lands inside the outer
    // one.
    DrawEdge(dc, &rect, bevel == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
}

TImage::~TImage() { DropSizedIcon(); }

void TImage::SetIcon(HICON icon) {
  DropSizedIcon();
  FIcon = icon;
  Invalidate();
}

void TImage::DropSizedIcon() {
  if (FSizedIcon) DestroyIcon(FSizedIcon);
  FSizedIcon = nullptr;
  FSizedIconSize = SIZE{0, 0};
}

HICON TImage::IconAt(int width, int height) {
  ICONINFO info{};
  // If the icon's information cannot be read, the icon is drawn as it is, at whatever size was
  // asked for.
  if (!GetIconInfo(FIcon, &info)) return FIcon;
  BITMAP colour{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
  // GetIconInfo hands back bitmaps that the caller must delete; they are deleted here once the
  // size has been read.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  // A monochrome icon has no colour bitmap, and its mask holds two images stacked, so its height
  // is half the mask's: a 32x64 mask is a 32x32 icon.
  if (colour.bmWidth == width && (info.hbmColor ? colour.bmHeight : colour.bmHeight / 2) == height)
    return FIcon;
  // Only one resized copy is cached; a request for another size replaces it. If CopyImage fails,
  // the original icon is drawn.
  if (!FSizedIcon || FSizedIconSize.cx != width || FSizedIconSize.cy != height) {
    DropSizedIcon();
    FSizedIcon =
        static_cast<HICON>(CopyImage(FIcon, IMAGE_ICON, width, height, LR_COPYFROMRESOURCE));
    FSizedIconSize = SIZE{width, height};
  }
  return FSizedIcon ? FSizedIcon : FIcon;
}

void TImage::Paint() {
  if (!FIcon) return;
  RECT rect = ClientRect();
  int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
  int x = 0, y = 0;
  if (Stretch) {
    width = rect.right;
    height = rect.bottom;
  } else if (Center) {
    // Centring uses the system icon size: a 100x60 client area with a 32x32 icon puts the icon at
    // (34, 14).
    x = (rect.right - width) / 2;
    y = (rect.bottom - height) / 2;
  }
  DrawIconEx(DC(), x, y, IconAt(width, height), width, height, 0, nullptr, DI_NORMAL);
}

namespace {

constexpr const char* kTimerWindowClass = "TTimerWindow";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  FWindow = AllocateUtilityWindow(kTimerWindowClass, TimerWndProc, this);
  // Arms the timer at once with the defaults (1000 ms, enabled), so a new timer fires unless it is
  // changed.
  UpdateTimer();
}

TTimer::~TTimer() {
  if (FWindow) {
    KillTimer(FWindow, kTimerId);
    DestroyWindow(FWindow);
  }
}

void TTimer::SetInterval(UINT interval) {
  FInterval = interval;
  UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
  FEnabled = enabled;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Killing the timer first makes every change start the one timer id again, and it stops the
  // timer when it is disabled or the interval is zero.
  KillTimer(FWindow, kTimerId);
  if (FEnabled && FInterval > 0) SetTimer(FWindow, kTimerId, FInterval, nullptr);
}

LRESULT CALLBACK TTimer::TimerWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_TIMER) {
    // The object comes from the window's extra bytes. Exceptions that do not derive from
    // std::exception are not caught here.
    auto* timer = static_cast<TTimer*>(UtilityWindowObject(window));
    if (timer && timer->OnTimer) {
      try {
        timer->OnTimer(timer);
      } catch (const std::exception& error) {
        if (Application) Application->HandleException(error);
      }
    }
    return 0;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

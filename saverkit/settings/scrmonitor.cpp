#include "saverkit/settings/scrmonitor.h"

#include "forms/graphics.h"
#include "saverkit/control/scrform.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/valuekey.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kScreenWindowClass = "MonitorWindow";

// The pictured screen at 96 DPI: left, top, right, bottom.
constexpr RECT kDesignScreen{16, 17, 169, 130};

// The bitmaps drawn for each DPI: their names are the 96-DPI names followed
// by the suffix.
struct BitmapSet {
  int Dpi;
  const char* Suffix;
};
constexpr BitmapSet kBitmapSets[] = {{96, ""}, {144, "150"}, {192, "200"}};

// Sizes (at 96 DPI) used when a bitmap is missing from the program's resources.
constexpr SIZE kFallbackCornerImage{32, 32};
constexpr SIZE kFallbackPicture{184, 170};

// Whether the user has been told, once in this process, that hot corners
// need the System Agent.
bool SageWarningShown = false;

// The pictured screen paints itself in the desktop's colour until a preview
// covers it.
LRESULT CALLBACK ScreenWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wparam), &client, GetSysColorBrush(COLOR_BACKGROUND));
    return 1;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

void RegisterScreenWindowClass() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA known{};
  if (GetClassInfoA(instance, kScreenWindowClass, &known)) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = ScreenWindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  wc.lpszClassName = kScreenWindowClass;
  RegisterClassA(&wc);
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

TScrMonitor::TScrMonitor(TComponent* owner) : TCustomControl(owner) {
  RegisterScreenWindowClass();
  LoadBitmaps();
  FCornerStates.fill(scmNormal);
  FClickedCorner = kNoCorner;
  PlaceCorners();

  FUse = smuCorners;
  // Only the corners are for the user to work on.
  SetTabStop(true);
  SIZE picture = PictureSize();
  SetBounds(Left(), Top(), picture.cx, picture.cy);

  // Each item's position and command are the mode it stands for.
  FMenu = CreatePopupMenu();
  AppendMenuA(FMenu, MF_STRING, scmNormal, "Default");
  AppendMenuA(FMenu, MF_STRING, scmNow, "Now");
  AppendMenuA(FMenu, MF_STRING, scmNever, "Never");

  ReadRegistry();
}

TScrMonitor::~TScrMonitor() {
  DeleteBitmaps();
  if (FMenu) DestroyMenu(FMenu);
}

void TScrMonitor::DeleteBitmaps() {
  if (FMonitorBitmap) DeleteObject(FMonitorBitmap);
  FMonitorBitmap = nullptr;
  for (HBITMAP& bitmap : FCornerBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
}

void TScrMonitor::LoadBitmaps() {
  DeleteBitmaps();
  // The pictures are drawn for 96, 144 and 192 DPI; the nearest is taken, the
  // larger one when two are as near (shrinking loses less than growing).
  const BitmapSet* nearest = &kBitmapSets[0];
  for (const BitmapSet& set : kBitmapSets)
    if (std::abs(set.Dpi - Dpi()) <= std::abs(nearest->Dpi - Dpi())) nearest = &set;
  auto load = [&](const char* name) {
    return LoadBitmapA(GetModuleHandleA(nullptr), (std::string(name) + nearest->Suffix).c_str());
  };
  FBitmapDpi = nearest->Dpi;
  FMonitorBitmap = load("SCRMONITOR");
  FCornerBitmaps[scmNormal] = load("SCRCORNERDEFAULT");
  FCornerBitmaps[scmNow] = load("SCRCORNERNOW");
  FCornerBitmaps[scmNever] = load("SCRCORNERNEVER");
}

void TScrMonitor::PlaceCorners() {
  SIZE corner = CornerImageSize();
  FScreenRect = ScaleRectForDpi(kDesignScreen, Dpi());
  const RECT& s = FScreenRect;
  FCornerRects[scTopLeft] = RECT{s.left, s.top, s.left + corner.cx, s.top + corner.cy};
  FCornerRects[scTopRight] = RECT{s.right - corner.cx, s.top, s.right, s.top + corner.cy};
  FCornerRects[scBottomRight] = RECT{s.right - corner.cx, s.bottom - corner.cy, s.right, s.bottom};
  FCornerRects[scBottomLeft] = RECT{s.left, s.bottom - corner.cy, s.left + corner.cx, s.bottom};
}

void TScrMonitor::DpiChanged() {
  LoadBitmaps();
  PlaceCorners();
  SIZE picture = PictureSize();
  SetBounds(Left(), Top(), picture.cx, picture.cy);
  if (HandleAllocated())
    if (HWND screen = GetWindow(FHandle, GW_CHILD))
      MoveWindow(screen, FScreenRect.left, FScreenRect.top, FScreenRect.right - FScreenRect.left,
                 FScreenRect.bottom - FScreenRect.top, TRUE);
  Invalidate();
}

SIZE TScrMonitor::AtDpi(SIZE size) const {
  return SIZE{ScaleForDpi(UnscaleForDpi(size.cx, FBitmapDpi), Dpi()),
              ScaleForDpi(UnscaleForDpi(size.cy, FBitmapDpi), Dpi())};
}

SIZE TScrMonitor::CornerImageSize() const {
  HBITMAP now = FCornerBitmaps[scmNow];
  if (!now) return SIZE{Scaled(kFallbackCornerImage.cx), Scaled(kFallbackCornerImage.cy)};
  return AtDpi(BitmapSize(now));
}

SIZE TScrMonitor::PictureSize() const {
  if (!FMonitorBitmap) return SIZE{Scaled(kFallbackPicture.cx), Scaled(kFallbackPicture.cy)};
  // The bitmap holds the picture and, to its right, the picture's mask.
  SIZE both = BitmapSize(FMonitorBitmap);
  return AtDpi(SIZE{both.cx / 2, both.cy});
}

TScrCornerMode TScrMonitor::GetCornerState(TScrCorner corner) const {
  return FCornerStates[corner];
}

void TScrMonitor::SetCornerState(TScrCorner corner, TScrCornerMode mode) {
  if (corner >= kCornerCount) return;
  FCornerStates[corner] = mode;
  if (Parent() && Parent()->HandleAllocated() && HandleAllocated())
    InvalidateRect(FHandle, &FCornerRects[corner], FALSE);
}

void TScrMonitor::SetUse(TScrMonitorUse use) {
  if (use != FUse) {
    FUse = use;
    SetTabStop(use == smuCorners);
    if (HandleAllocated()) {
      // The screen window goes with whatever preview plays inside it.
      if (HWND screen = GetWindow(FHandle, GW_CHILD)) DestroyWindow(screen);
      if (FUse == smuPreview) CreateScreenWindow();
      Repaint();
    }
  } else if (FUse == smuPreview && HandleAllocated() && !GetWindow(FHandle, GW_CHILD)) {
    CreateScreenWindow();
  }
}

void TScrMonitor::CreateWindowHandle(const TCreateParams& params) {
  TCustomControl::CreateWindowHandle(params);
  if (HandleAllocated() && FUse == smuPreview && !GetWindow(FHandle, GW_CHILD))
    CreateScreenWindow();
}

void TScrMonitor::CreateScreenWindow() {
  const RECT& s = FScreenRect;
  auto id = reinterpret_cast<HMENU>(GetWindowLongPtrA(FHandle, GWLP_ID));
  CreateWindowExA(0, kScreenWindowClass, kScreenWindowClass, WS_CHILD | WS_VISIBLE, s.left, s.top,
                  s.right - s.left, s.bottom - s.top, FHandle, id, GetModuleHandleA(nullptr),
                  nullptr);
}

TScrForm* TScrMonitor::GetPreview() {
  if (FUse != smuPreview || !HandleAllocated()) return nullptr;
  // The screen window holds the preview host, and the host the saver form.
  HWND window = FHandle;
  for (int level = 0; level < 3 && window; ++level) window = GetWindow(window, GW_CHILD);
  if (!window) return nullptr;
  return reinterpret_cast<TScrForm*>(SendMessageA(window, SCR_MESSAGE, SCR_GETOBJECT, 0));
}

void TScrMonitor::NotifyChange(TScrSettings* settings, std::uint32_t changeCode, void* data) {
  if (TScrForm* preview = GetPreview()) preview->NotifyChange(settings, changeCode, data);
}

void TScrMonitor::Paint() {
  SIZE corner = CornerImageSize();
  SIZE picture = PictureSize();
  int x = (Width() - picture.cx) / 2;
  int y = (Height() - picture.cy) / 2;

  HDC target = DC();
  // The bitmap is declared first so that the contexts let go of it before it goes.
  TOwnedBitmap bitmap(CreateCompatibleBitmap(target, picture.cx, picture.cy));
  TMemoryDC source(target);
  TMemoryDC work(target);
  if (!bitmap || !source || !work) return;
  SelectObject(work.DC(), bitmap.Bitmap());

  // What is already under the picture shows where the mask is white.
  BitBlt(work.DC(), 0, 0, picture.cx, picture.cy, target, x, y, SRCCOPY);
  // A bitmap drawn for another DPI is stretched pixel by pixel (no blending),
  // so that picture and mask still meet exactly.
  SetStretchBltMode(work.DC(), COLORONCOLOR);
  // Copies one of the source's pictures side by side (halves: how many;
  // half: which) to the work bitmap at the size given.
  auto copy = [&](HBITMAP image, int halves, int half, POINT at, SIZE size, DWORD rop) {
    SelectObject(source.DC(), image);
    SIZE all = BitmapSize(image);
    int width = all.cx / halves;
    if (width == size.cx && all.cy == size.cy)
      BitBlt(work.DC(), at.x, at.y, size.cx, size.cy, source.DC(), half * width, 0, rop);
    else
      StretchBlt(work.DC(), at.x, at.y, size.cx, size.cy, source.DC(), half * width, 0, width,
                 all.cy, rop);
  };
  if (FMonitorBitmap) {
    copy(FMonitorBitmap, 2, 1, POINT{0, 0}, picture, SRCAND);
    copy(FMonitorBitmap, 2, 0, POINT{0, 0}, picture, SRCINVERT);
  } else {
    SelectObject(work.DC(), GetStockObject(BLACK_PEN));
    SelectObject(work.DC(), GetStockObject(DKGRAY_BRUSH));
    Rectangle(work.DC(), 0, 0, picture.cx, picture.cy);
  }

  if (FUse == smuCorners) {
    for (int index = 0; index < kCornerCount; ++index) {
      const RECT& rect = FCornerRects[static_cast<size_t>(index)];
      TScrCornerMode mode = FCornerStates[static_cast<size_t>(index)];
      HBITMAP image =
          static_cast<size_t>(mode) < FCornerBitmaps.size() ? FCornerBitmaps[mode] : nullptr;
      if (image) {
        copy(image, 1, 0, POINT{rect.left, rect.top}, corner, SRCCOPY);
      } else {
        SelectObject(work.DC(), GetStockObject(WHITE_PEN));
        SelectObject(work.DC(), GetStockObject(BLACK_BRUSH));
        Rectangle(work.DC(), rect.left, rect.top, rect.right, rect.bottom);
      }
    }
    // The keyboard's corner, inside its image, which every paint draws anew.
    if (Focused()) {
      RECT focus = FCornerRects[static_cast<size_t>(FFocusCorner)];
      InflateRect(&focus, -Scaled(2), -Scaled(2));
      DrawFocusRect(work.DC(), &focus);
    }
  }

  BitBlt(target, x, y, picture.cx, picture.cy, work.DC(), 0, 0, SRCCOPY);
}

void TScrMonitor::OpenCornerMenu(int corner, POINT at) {
  FClickedCorner = corner;
  UINT current = FCornerStates[static_cast<size_t>(corner)];
  CheckMenuItem(FMenu, current, MF_BYPOSITION | MF_CHECKED);
  TrackPopupMenu(FMenu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, FHandle, nullptr);
  CheckMenuItem(FMenu, current, MF_BYPOSITION | MF_UNCHECKED);
}

void TScrMonitor::MoveFocusCorner(WPARAM key) {
  // Corners go clockwise from the top left: 0 and 3 are on the left, 2 and
  // 3 at the bottom.
  bool right = FFocusCorner == scTopRight || FFocusCorner == scBottomRight;
  bool bottom = FFocusCorner == scBottomRight || FFocusCorner == scBottomLeft;
  if (key == VK_LEFT || key == VK_RIGHT)
    right = key == VK_RIGHT;
  else
    bottom = key == VK_DOWN;
  int corner = bottom ? (right ? scBottomRight : scBottomLeft) : (right ? scTopRight : scTopLeft);
  if (corner == FFocusCorner) return;
  InvalidateRect(FHandle, &FCornerRects[static_cast<size_t>(FFocusCorner)], FALSE);
  FFocusCorner = corner;
  InvalidateRect(FHandle, &FCornerRects[static_cast<size_t>(FFocusCorner)], FALSE);
}

void TScrMonitor::WndProc(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE && FUse == smuCorners) {
    message.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::WndProc(message);
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(FHandle, &FCornerRects[static_cast<size_t>(FFocusCorner)], FALSE);
      return;
    case WM_KEYDOWN:
      if (FUse == smuCorners && (message.WParam == VK_LEFT || message.WParam == VK_RIGHT ||
                                 message.WParam == VK_UP || message.WParam == VK_DOWN))
        MoveFocusCorner(message.WParam);
      return;
    case WM_CHAR:
      // On the character rather than the key: opened on the key, the menu
      // would get the space's character in its own loop and close again.
      if (FUse == smuCorners && message.WParam == ' ') {
        const RECT& rect = FCornerRects[static_cast<size_t>(FFocusCorner)];
        POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(FHandle, &at);
        OpenCornerMenu(FFocusCorner, at);
      }
      return;
    case WM_LBUTTONDOWN: {
      if (FUse != smuCorners) return;
      POINT point{LOWORD(message.LParam), HIWORD(message.LParam)};
      FClickedCorner = kNoCorner;
      // A point on a corner image's edge, right and bottom included, hits it.
      for (int index = 0; index < kCornerCount; ++index) {
        const RECT& rect = FCornerRects[static_cast<size_t>(index)];
        if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
            point.y <= rect.bottom)
          FClickedCorner = index;
      }
      if (FClickedCorner == kNoCorner) return;
      ClientToScreen(FHandle, &point);
      OpenCornerMenu(FClickedCorner, point);
      return;
    }
    case WM_COMMAND:
      if (HIWORD(message.WParam) != 0) return;
      if (FClickedCorner != kNoCorner)
        ClickCorner(static_cast<TScrCorner>(FClickedCorner),
                    static_cast<TScrCornerMode>(LOWORD(message.WParam)));
      FClickedCorner = kNoCorner;
      return;
  }
}

void TScrMonitor::ClickCorner(TScrCorner corner, TScrCornerMode mode) {
  // The agent may have been started since it was last looked for.
  if (!SageOk()) SetSageOk(DetectSystemAgent());
  if (!SageOk() && !SageWarningShown) {
    MessageBoxA(
        Handle(),
        "You must have the System Agent loaded in order for the mouse hot corners to be active.",
        "Screen saver", MB_OK);
    SageWarningShown = true;
    SetSageOk(DetectSystemAgent());
  }
  // The choice is kept either way: it counts once the agent runs.
  SetCornerState(corner, mode);
  if (OnClickCorner) OnClickCorner(this, corner, mode);
}

void TScrMonitor::ReadRegistry() {
  TValueKey key(TValueKey::OpenExisting);
  if (!key) return;
  TCornerModes corners;
  if (!key.ReadCorners(corners)) return;
  for (int index = 0; index < kCornerCount; ++index)
    SetCornerState(static_cast<TScrCorner>(index), corners[static_cast<size_t>(index)]);
}

void TScrMonitor::WriteRegistry() {
  if (Designing() || FUse != smuCorners) return;
  {
    TValueKey key(TValueKey::CreateIfMissing);
    if (!key) return;
    key.WriteCorners(FCornerStates);
  }
  NotifyScreenSaverChanged();
}

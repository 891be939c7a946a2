// floorsaver [/s]: what the saver's pictures cost without its windows. It
// plays the saver's proofs on the saver's cards as the saver schedules them,
// at the speed stored in "SaverSpeed" (cards per monitor, launch and restart
// intervals, card size, drift, tick and pauses), but every card is painted
// into one off-screen picture of the whole screen, a card only when its step
// changes, and only what changed is copied into one full-screen window: the
// rectangle a card left and the one it entered. Like a saver, a key, a click,
// a pointer movement or WM_CLOSE ends it. A benchmark floor, not a product:
// scripts/saverbench runs it side by side with the saver.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/proofresource.h"
#include "proof/glyph.h"
#include "proof/proof.h"
#include "render/card.h"
#include "render/gdi/gdi_canvas.h"

namespace {

const char kWindowClass[] = "FloorSaver";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kLaunchTimer = 2;
constexpr UINT kLaunchCheck = 100;  // ms, as the saver looks for a free place
// The pointer may wander this far (in pixels) before the run ends.
constexpr int kMouseThreshold = 10;

// The saver's speeds: cards per monitor at most, the wait after a launch
// and after a monitor's last card ended, then as the saver has them.
struct TSpeed {
  int Cards, LaunchInterval, RestartDelay;
  double Scale;
  int DriftStep, TickInterval, StartPause, EndPause;
};
constexpr TSpeed kSpeeds[] = {
    {10, 200, 50, 0.2, 10, 60, 100, 100},
    {5, 1600, 100, 0.33, 5, 130, 300, 400},
    {2, 4000, 500, 0.4, 3, 250, 600, 800},
    {1, 5000, 2000, 1.0, 0, 350, 800, 1000},
};

int StoredSpeed() {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Orvo\\Zanthe", "SaverSpeed", RRF_RT_REG_DWORD,
                   nullptr, &value, &size) != ERROR_SUCCESS ||
      value < 1 || value > 4)
    return 2;
  return static_cast<int>(value);
}

int ProofCount() {
  int n = 1;
  while (FindResourceA(nullptr, MAKEINTRESOURCEA(n + 1), RT_RCDATA)) ++n;
  return n;
}

// A monitor's part of the window and the wait before its next launch.
struct TArea {
  RECT Bounds{};
  int Live = 0;
  uint32_t WaitBegan = 0;
  uint32_t Wait = 0;
};

// One card: its proof, its step, its place in its monitor's area and the
// picture of its current step, painted only when the step changes.
struct TCard {
  bool Live = false;
  size_t AreaIndex = 0;
  RECT Area{};
  RECT Place{};
  int DX = 1, DY = 1;
  std::unique_ptr<TProof> Proof;
  int Step = 0;
  uint32_t Began = 0;  // the tick count at which the proof started
  uint32_t Ended = 0;  // the tick count of the last step, 0 before it
  bool Dirty = true;
  std::unique_ptr<TGdiBitmap> Picture;
  std::unique_ptr<TGdiCanvas> Canvas;
};

class TFloor {
 public:
  explicit TFloor(const TSpeed& speed) : FSpeed(speed), FProofCount(ProofCount()) {}

  bool Open() {
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    FOrigin = POINT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    FScreen = std::make_unique<TGdiBitmap>(width, height);
    if (!FScreen->Ok()) return false;
    PatBlt(FScreen->Handle(), 0, 0, width, height, BLACKNESS);
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    for (RECT monitor : monitors) {
      OffsetRect(&monitor, -FOrigin.x, -FOrigin.y);
      FAreas.emplace_back();
      FAreas.back().Bounds = monitor;
    }
    FCards.resize(FAreas.size() * static_cast<size_t>(FSpeed.Cards));
    FWindow =
        CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "floorsaver", WS_POPUP | WS_VISIBLE, FOrigin.x,
                        FOrigin.y, width, height, nullptr, nullptr, wc.hInstance, this);
    if (!FWindow) return false;
    FDC = GetDC(FWindow);
    Launch();
    SetTimer(FWindow, kLaunchTimer, kLaunchCheck, nullptr);
    SetTimer(FWindow, kTickTimer, static_cast<UINT>(FSpeed.TickInterval), nullptr);
    return true;
  }

 private:
  static BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
    return TRUE;
  }

  // A card for each area whose wait is over and that has room for one.
  void Launch() {
    uint32_t now = GetTickCount();
    for (size_t a = 0; a < FAreas.size(); ++a) {
      TArea& area = FAreas[a];
      if (area.Live >= FSpeed.Cards || now - area.WaitBegan < area.Wait) continue;
      for (TCard& card : FCards)
        if (!card.Live) {
          card.Live = true;
          card.AreaIndex = a;
          card.Area = area.Bounds;
          Start(card);
          ++area.Live;
          break;
        }
      area.WaitBegan = now;
      area.Wait = static_cast<uint32_t>(FSpeed.LaunchInterval);
    }
  }

  // The card's proof is over: its place goes black.
  void End(TCard& card) {
    card.Live = false;
    TArea& area = FAreas[card.AreaIndex];
    if (--area.Live == 0) {
      area.WaitBegan = GetTickCount();
      area.Wait = static_cast<uint32_t>(FSpeed.RestartDelay);
    }
    const RECT& r = card.Place;
    PatBlt(FScreen->Handle(), r.left, r.top, r.right - r.left, r.bottom - r.top, BLACKNESS);
    BitBlt(FDC, r.left, r.top, r.right - r.left, r.bottom - r.top, FScreen->Handle(), r.left, r.top,
           SRCCOPY);
  }

  // The next proof on a new card at a random place of the card's area.
  void Start(TCard& card) {
    card.Proof.reset(LoadProofResource(FNextProof));
    if (++FNextProof > FProofCount) FNextProof = 1;
    int areaWidth = card.Area.right - card.Area.left;
    int areaHeight = card.Area.bottom - card.Area.top;
    int width = std::max(1, static_cast<int>(areaWidth * FSpeed.Scale));
    int height = std::max(1, static_cast<int>(areaHeight * FSpeed.Scale));
    int left = card.Area.left + (areaWidth > width ? std::rand() % (areaWidth - width) : 0);
    int top = card.Area.top + (areaHeight > height ? std::rand() % (areaHeight - height) : 0);
    card.Place = RECT{left, top, left + width, top + height};
    card.DX = std::rand() % 2 ? 1 : -1;
    card.DY = std::rand() % 2 ? 1 : -1;
    card.Step = 0;
    card.Began = GetTickCount();
    card.Ended = 0;
    card.Dirty = true;
    if (!card.Picture || card.Picture->Width() != width || card.Picture->Height() != height) {
      card.Canvas.reset();
      card.Picture = std::make_unique<TGdiBitmap>(width, height, FDC);
      card.Canvas = std::make_unique<TGdiCanvas>(card.Picture->Handle());
    }
  }

  // One step and one drift of the card, bouncing off its area's edges;
  // false when its proof is over.
  bool Advance(TCard& card, uint32_t now) {
    int steps = card.Proof ? card.Proof->StepCount() : 0;
    if (card.Step < steps - 1) {
      if (now - card.Began >= static_cast<uint32_t>(FSpeed.StartPause)) {
        ++card.Step;
        card.Dirty = true;
      }
    } else if (card.Ended == 0) {
      card.Ended = now;
    } else if (now - card.Ended >= static_cast<uint32_t>(FSpeed.EndPause)) {
      return false;
    }
    int drift = FSpeed.DriftStep;
    if (drift == 0) return true;
    RECT& r = card.Place;
    if (r.right + drift * card.DX > card.Area.right || r.left + drift * card.DX < card.Area.left)
      card.DX = -card.DX;
    if (r.bottom + drift * card.DY > card.Area.bottom || r.top + drift * card.DY < card.Area.top)
      card.DY = -card.DY;
    OffsetRect(&r, drift * card.DX, drift * card.DY);
    return true;
  }

  void Tick() {
    uint32_t now = GetTickCount();
    std::vector<RECT> left(FCards.size());
    for (size_t i = 0; i < FCards.size(); ++i) {
      left[i] = FCards[i].Place;
      if (FCards[i].Live && !Advance(FCards[i], now)) End(FCards[i]);
    }
    // What the cards left goes black; then every card goes in, in order, so
    // the later ones lie on top where they overlap.
    HDC screen = FScreen->Handle();
    for (size_t i = 0; i < FCards.size(); ++i) {
      const RECT& r = left[i];
      if (FCards[i].Live)
        PatBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, BLACKNESS);
    }
    for (TCard& card : FCards) {
      if (!card.Live) continue;
      if (card.Dirty && card.Proof && card.Canvas) {
        TStep* step = card.Proof->Step(card.Step);
        PaintCard(card.Canvas.get(), card.Picture->Width(), card.Picture->Height(), step->Grid,
                  step->Region);
        card.Dirty = false;
      }
      const RECT& r = card.Place;
      BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, card.Picture->Handle(), 0,
             0, SRCCOPY);
    }
    for (size_t i = 0; i < FCards.size(); ++i) {
      if (!FCards[i].Live) continue;
      RECT changed;
      UnionRect(&changed, &left[i], &FCards[i].Place);
      BitBlt(FDC, changed.left, changed.top, changed.right - changed.left,
             changed.bottom - changed.top, screen, changed.left, changed.top, SRCCOPY);
    }
  }

  void Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(FWindow, &paint);
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, FScreen->Handle(), r.left, r.top,
           SRCCOPY);
    EndPaint(FWindow, &paint);
  }

  bool MovedTooFar(LPARAM lparam) {
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    if (!FHasPointer) {
      FPointer = at;
      FHasPointer = true;
      return false;
    }
    return std::abs(at.x - FPointer.x) > kMouseThreshold ||
           std::abs(at.y - FPointer.y) > kMouseThreshold;
  }

  static LRESULT CALLBACK WndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrA(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
    auto* floor = reinterpret_cast<TFloor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!floor) return DefWindowProcA(window, msg, wparam, lparam);
    switch (msg) {
      case WM_TIMER:
        if (wparam == kLaunchTimer)
          floor->Launch();
        else
          floor->Tick();
        return 0;
      case WM_PAINT:
        floor->Paint();
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
      case WM_MOUSEMOVE:
        if (floor->MovedTooFar(lparam)) PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      case WM_DESTROY:
        KillTimer(window, kTickTimer);
        KillTimer(window, kLaunchTimer);
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcA(window, msg, wparam, lparam);
    }
  }

  const TSpeed& FSpeed;
  int FProofCount;
  int FNextProof = 1;
  POINT FOrigin{};
  HWND FWindow = nullptr;
  HDC FDC = nullptr;
  std::unique_ptr<TGdiBitmap> FScreen;
  std::vector<TArea> FAreas;
  std::vector<TCard> FCards;
  bool FHasPointer = false;
  POINT FPointer{};
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  InitGlyphTexts();
  int status = 1;
  {
    TFloor floor(kSpeeds[StoredSpeed() - 1]);
    if (floor.Open()) {
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      status = 0;
    }
  }
  FreeGlyphTexts();
  return status;
}

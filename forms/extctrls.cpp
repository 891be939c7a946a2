#include "forms/extctrls.h"

#include "forms/forms.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WindowClassStyle |= CS_OWNDC;
}

HDC TCustomControl::DC() {
  return GetDC(Handle());
}

void TCustomControl::Paint() {}

void TCustomControl::WndProc(TMessage& message) {
  if (message.Msg == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(FHandle, &paint);
    try {
      Paint();
    } catch (...) {
      EndPaint(FHandle, &paint);
      throw;
    }
    EndPaint(FHandle, &paint);
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

namespace {

constexpr const char* kTimerWindowClass = "TTimerWindow";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  FWindow = AllocateUtilityWindow(kTimerWindowClass, TimerWndProc, this);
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
  KillTimer(FWindow, kTimerId);
  if (FEnabled && FInterval > 0)
    SetTimer(FWindow, kTimerId, FInterval, nullptr);
}

LRESULT CALLBACK TTimer::TimerWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_TIMER) {
    auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (timer && timer->OnTimer) {
      try {
        timer->OnTimer(timer);
      } catch (const std::exception& error) {
        if (Application)
          Application->HandleException(error);
      }
    }
    return 0;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

// Custom-drawn controls and timers. TCustomControl is a window that paints
// itself in its virtual Paint through its own device context; TTimer raises
// OnTimer at its interval from the message loop, through a hidden window of
// its own. User-interface thread only.
#pragma once

#include "forms/controls.h"

class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* owner);

  // The window's own device context: the same for the window's whole life,
  // so whatever is bound to it (fonts, a canvas) stays valid between paints.
  HDC DC();

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  // Paints the control; called while the window is being painted.
  virtual void Paint();
};

class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  UINT Interval() const { return FInterval; }
  void SetInterval(UINT interval);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

private:
  static LRESULT CALLBACK TimerWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  void UpdateTimer();

  HWND FWindow = nullptr;
  UINT FInterval = 1000;
  bool FEnabled = true;
};

// Custom-drawn controls and timers. TCustomControl is a window that paints
// itself in its virtual Paint through its own device context; a panel is one
// with bevels; an image shows an icon; TTimer raises OnTimer at its interval
// from the message loop, through a hidden window of its own. User-interface
// thread only.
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

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A plain surface for other controls, framed by an outer and an inner bevel.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut bevel);

 protected:
  void Paint() override;

 private:
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
};

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};

// An icon, at its own size (centred when Center is on) or stretched to the
// control. The icon is borrowed, not owned; where the size it is drawn at
// differs from the icon's, the image of that size is taken from the icon's
// resource (owned by the control), so that nothing is blurred by stretching.
class TImage : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  ~TImage() override;

  void SetIcon(HICON icon);
  bool Center = false;
  bool Stretch = false;
  bool CanFocus() override { return false; }

 protected:
  void Paint() override;

 private:
  // The icon at that size: the copy from its resource, or the icon itself.
  HICON IconAt(int width, int height);
  void DropSizedIcon();

  HICON FIcon = nullptr;
  HICON FSizedIcon = nullptr;
  SIZE FSizedIconSize{0, 0};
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

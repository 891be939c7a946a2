// TProxy puts a "ProxyChild" window into a foreign host and reports the host's
// destruction; BlurbWndProc draws the "SCRBLURB" placeholder. The run
// controller owns the proxies and registers the blurb class; UI thread only.
#pragma once

#include "forms/component.h"

#include <windows.h>

#include <functional>

class TProxy;

// Called when someone else destroys the proxy window: the proxy, the proxy
// window's handle, and the destroy message with its parameters.
using TPxDestroyEvent =
    std::function<void(TProxy* Owner, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)>;

// Idle (no proxy window) or placed (a proxy window inside a host). Placing it
// again replaces the earlier placement; ChangeParentHwnd with none and the
// destruction of the TProxy make it idle without OnPxDestroy; the host's
// destruction makes it idle and calls OnPxDestroy once.
class TProxy : public TComponent {
 public:
  // Registers "ProxyChild" when the module does not have it yet.
  explicit TProxy(TComponent* owner);
  ~TProxy() override;

  // Destroys the current proxy window (quietly) and, when host is a window,
  // creates a visible child of it that covers its client area. The proxy
  // window follows every size the host takes afterwards, and makes its own
  // children (the preview form) cover it.
  void ChangeParentHwnd(HWND host);
  // The host of the current proxy window, or null.
  HWND GetParentHwnd() const;
  // Sees every message of the proxy window; only its destruction counts
  // (WM_DESTROY, or WM_NCDESTROY when that is all that comes).
  virtual void PxMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // The current proxy window, or null: a preview form is parented to it.
  // Read it; only the proxy changes it.
  HWND FProxyWindow = nullptr;
  TPxDestroyEvent OnPxDestroy;

 private:
  static LRESULT CALLBACK ProxyWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
};

// The class of proxy windows, and their identifier inside the host.
constexpr const char* kProxyClass = "ProxyChild";
constexpr int kProxyChildId = 100;
// The class of blurb windows; the controller registers it with BlurbWndProc
// and a black background.
constexpr const char* kBlurbClass = "VantixBlurb";

// The blurb window's procedure: loads "SCRBLURB" from the program when the
// window is created (kept in the window's user data), paints it unscaled at
// the top left, and deletes it with the window.
LRESULT CALLBACK BlurbWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

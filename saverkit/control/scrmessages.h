// The framework's messages: WM_APP with these wParam codes and lParam 0. The
// form, the run controller and the thread timer share them; which window a
// code is sent to says who handles it.
#pragma once

#include <windows.h>

constexpr UINT SCR_MESSAGE = WM_APP;
constexpr WPARAM SCR_GETOBJECT = 1;    // answered with the object behind the window
constexpr WPARAM SCR_EXECUTE = 3;      // the controller's deferred start
constexpr WPARAM SCR_HADENOUGH = 4;    // posted by a timer's worker that stopped ticking
constexpr WPARAM SCR_TICK = 5;         // sent by a timer's worker: run one tick
constexpr WPARAM SCR_ALERT = 6;        // sent by a timer to its own window: wake the worker
constexpr WPARAM SCR_THREADENDED = 7;  // posted by an ending worker to its miser
constexpr WPARAM SCR_DEACTIVATED = 8;  // posted by a saver form to itself after losing activation

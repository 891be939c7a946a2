// Scaling for the screen's resolution. Forms are described in pixels of a
// 96-DPI screen and laid out at the DPI of the monitor they open on; these are
// the one rounding rule for that and the way to learn a window's DPI. Pure
// functions, any thread.
#pragma once

#include <windows.h>

// The resolution that descriptions are written for.
constexpr int kDesignDpi = 96;

// value × dpi / 96, rounded to the nearest integer, halves away from zero:
// every length, place and font height is scaled by this, so that at 96 DPI
// nothing changes.
int ScaleForDpi(int value, int dpi);
// The design value that ScaleForDpi turns into value; exact for values that
// ScaleForDpi made at 96 DPI or more.
int UnscaleForDpi(int value, int dpi);

// A rectangle given by its edges, scaled edge by edge: two rectangles that
// touch, overlap or lie apart at 96 DPI still do at any other.
RECT ScaleRectForDpi(const RECT& rect, int dpi);

// The DPI of the monitor the window is on, as this process sees it (96 for a
// process that the system scales itself); the system's DPI where the system
// cannot tell per monitor.
int WindowDpi(HWND window);

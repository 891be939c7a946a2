// The monitors a window shows on, as X reports them (RandR 1.5 monitors, or
// Xinerama heads when RandR has none), and the areas they make of the window.
#pragma once

#include <vector>

#include "render/canvas.h"

// Xlib's display, named without its header, whose macros (None, Status, ...)
// would leak into every file that includes this one.
struct _XDisplay;

// The monitor rectangles of the window's screen, in root coordinates; empty
// when neither extension answers.
std::vector<TRect> ScreenMonitors(_XDisplay* display, unsigned long window);

// Each monitor's part of a window placed at `window` (root coordinates), in
// the window's own coordinates, in the order of the monitors; parts that are
// empty are left out. A window that covers no monitor is one area.
std::vector<TRect> WindowAreas(const std::vector<TRect>& monitors, const TRect& window);

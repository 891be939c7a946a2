/*
 * Gathers the monitor rectangles X reports for a screen, from RandR 1.5 when it lists any and
 * otherwise from active Xinerama heads, and cuts them into per-monitor areas of one window in that
 * window's own coordinates; every rectangle here has Right and Bottom one past its last pixel.
 */
#include "xhack/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

std::vector<TRect> ScreenMonitors(Display* display, unsigned long window) {
  std::vector<TRect> monitors;
  int event = 0, error = 0, major = 0, minor = 0;
  // XRRGetMonitors exists only from RandR 1.5 on, so an older server goes straight to Xinerama.
  if (XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
      (major > 1 || (major == 1 && minor >= 5))) {
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, window, True, &count);
    for (int i = 0; info != nullptr && i < count; ++i)
      monitors.push_back(
          TRect{info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height});
    if (info != nullptr) XRRFreeMonitors(info);
  }
  if (!monitors.empty()) return monitors;
  if (XineramaQueryExtension(display, &event, &error) && XineramaIsActive(display)) {
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
    for (int i = 0; heads != nullptr && i < count; ++i)
      monitors.push_back(TRect{heads[i].x_org, heads[i].y_org, heads[i].x_org + heads[i].width,
                               heads[i].y_org + heads[i].height});
    if (heads != nullptr) XFree(heads);
  }
  return monitors;
}

std::vector<TRect> WindowAreas(const std::vector<TRect>& monitors, const TRect& window) {
  std::vector<TRect> areas;
  for (const TRect& m : monitors) {
    // Clips the monitor to the window and shifts the result by the window's corner: monitor
    // {1920,0,3840,1080} and window {1000,100,3000,900} give {920,0,2000,800}.
    TRect part{std::max(m.Left, window.Left) - window.Left,
               std::max(m.Top, window.Top) - window.Top,
               std::min(m.Right, window.Right) - window.Left,
               std::min(m.Bottom, window.Bottom) - window.Top};
    if (part.Right <= part.Left || part.Bottom <= part.Top) continue;
    // Mirrored monitors report the same rectangle: one area is enough.
    bool seen = std::any_of(areas.begin(), areas.end(), [&](const TRect& a) {
      return a.Left == part.Left && a.Top == part.Top && a.Right == part.Right &&
             a.Bottom == part.Bottom;
    });
    if (!seen) areas.push_back(part);
  }
  // With no monitors, or none touching the window, the whole window becomes one area, so the
  // caller always has somewhere to draw.
  if (areas.empty())
    areas.push_back(TRect{0, 0, window.Right - window.Left, window.Bottom - window.Top});
  return areas;
}

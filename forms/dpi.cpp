/*
 * Integer scaling between design pixels at 96 DPI and a target DPI, plus a window's DPI lookup.
 * ScaleForDpi and UnscaleForDpi share one rounding helper, so scaling one way and then back uses
 * the same rounding.
 */
#include "forms/dpi.h"

#include <cstdint>

namespace {

// Rounds numerator / denominator (denominator > 0) to the nearest integer,
// halves away from zero.
int RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
  // Adding or subtracting half the denominator before C++'s truncating division rounds halves away
  // from zero: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2 gives (-7 - 1) / 2 = -4.
  std::int64_t half = denominator / 2;
  std::int64_t quotient =
      numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator;
  return static_cast<int>(quotient);
}

}  // namespace

int ScaleForDpi(int value, int dpi) {
  if (dpi == kDesignDpi || dpi <= 0) return value;
  // The product is taken in 64 bits so large values cannot overflow int. For example, a font
  // height of -11 at 144 DPI gives -1584 / 96 = -16.5, which rounds to -17.
  return RoundedQuotient(static_cast<std::int64_t>(value) * dpi, kDesignDpi);
}

int UnscaleForDpi(int value, int dpi) {
  // A DPI of zero or less returns the value as it is, which keeps RoundedQuotient from dividing by
  // zero or by a negative denominator.
  if (dpi == kDesignDpi || dpi <= 0) return value;
  return RoundedQuotient(static_cast<std::int64_t>(value) * kDesignDpi, dpi);
}

RECT ScaleRectForDpi(const RECT& rect, int dpi) {
  return RECT{ScaleForDpi(rect.left, dpi), ScaleForDpi(rect.top, dpi), ScaleForDpi(rect.right, dpi),
              ScaleForDpi(rect.bottom, dpi)};
}

int WindowDpi(HWND window) {
  // Windows 10 answers per monitor; older systems have one DPI for all.
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  HMODULE user = GetModuleHandleA("user32.dll");
  // GetDpiForWindow is looked up at run time, so the code still loads where user32 lacks it. A
  // null window or a zero answer falls through to the screen's DPI.
  auto getDpiForWindow =
      user ? reinterpret_cast<TGetDpiForWindow>(GetProcAddress(user, "GetDpiForWindow")) : nullptr;
  if (getDpiForWindow && window) {
    UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

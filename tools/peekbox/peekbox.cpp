// Peekbox: a small preview host. Its top-level window, of class "Peekbox",
// draws a monitor; its first child window is the monitor's screen, inside
// which a screen saver started with "/p peekbox" (or "/p <screen handle>")
// plays its preview. Closing the window destroys the screen, which ends the
// preview. The window can be resized; the screen follows, keeping its bezel,
// as a host whose preview area changes size would. The screen's handle is
// shown in the caption for use with "/p".
#include <windows.h>

#include <cstdio>

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kBezel = 24;

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT rect;
      GetClientRect(window, &rect);
      HBRUSH bezel = CreateSolidBrush(RGB(192, 192, 192));
      FillRect(reinterpret_cast<HDC>(wparam), &rect, bezel);
      DeleteObject(bezel);
      return 1;
    }
    case WM_SIZE:
      // The screen fills the window inside the bezel (none when too small).
      if (HWND screen = GetWindow(window, GW_CHILD)) {
        int width = LOWORD(lparam) > 2 * kBezel ? LOWORD(lparam) - 2 * kBezel : 0;
        int height = HIWORD(lparam) > 2 * kBezel ? HIWORD(lparam) - 2 * kBezel : 0;
        SetWindowPos(screen, nullptr, kBezel, kBezel, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA host{};
  host.lpfnWndProc = HostProc;
  host.hInstance = instance;
  host.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  host.lpszClassName = "Peekbox";
  WNDCLASSA screen{};
  screen.lpfnWndProc = DefWindowProcA;
  screen.hInstance = instance;
  screen.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  screen.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  screen.lpszClassName = "PeekboxScreen";
  if (!RegisterClassA(&host) || !RegisterClassA(&screen)) return 1;

  RECT frame{0, 0, kScreenWidth + 2 * kBezel, kScreenHeight + 2 * kBezel};
  DWORD style = WS_OVERLAPPEDWINDOW;
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowA("Peekbox", "Peekbox", style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              instance, nullptr);
  if (!window) return 1;
  HWND child =
      CreateWindowA("PeekboxScreen", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, kBezel, kBezel,
                    kScreenWidth, kScreenHeight, window, nullptr, instance, nullptr);
  if (!child) return 1;
  char caption[64];
  std::snprintf(caption, sizeof caption, "Peekbox - screen %lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(child)));
  SetWindowTextA(window, caption);
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

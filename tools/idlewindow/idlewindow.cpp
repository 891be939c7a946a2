// IdleWindow.exe: the least a resident Windows program does, as the floor
// against which scripts/cornerbench measures the corner watcher. It keeps one
// window and a message loop and nothing else. With /cover the window covers
// the whole virtual screen (shown, never activated), so that it receives the
// pointer's motion as a window under the pointer does; without, it stays
// hidden. It ends on WM_CLOSE.
#include <windows.h>

#include <cstring>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, msg, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  bool cover = commandLine && std::strstr(commandLine, "/cover") != nullptr;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "IdleWindow";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(
      WS_EX_NOACTIVATE, "IdleWindow", "IdleWindow", WS_POPUP, GetSystemMetrics(SM_XVIRTUALSCREEN),
      GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
      GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (cover) ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

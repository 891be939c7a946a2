#include "tests/support/xkeys.h"

#include "tests/support/winsupport.h"

#include <cstdio>

namespace {

// The X window that Wine made for one of its top-level windows.
unsigned long XWindowOf(HWND window) {
  return static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetPropA(window, "__wine_x11_whole_window")));
}

}  // namespace

bool PressKeys(HWND window, const std::string& keys, DWORD timeoutMs) {
  unsigned long xWindow = XWindowOf(window);
  if (!xWindow)
    return false;
  // Wine starts a Linux program but gives no handle to wait on: the program
  // leaves its exit status in a file of its own, under the root folder that
  // Wine shows as drive Z:.
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  char name[96];
  std::snprintf(name, sizeof name, "tmp/zanthe-keys-%lu-%llx", GetCurrentProcessId(),
                static_cast<unsigned long long>(now.QuadPart));
  std::string unixMarker = std::string("/") + name;
  std::string windowsMarker = std::string("Z:\\") + name;
  for (char& c : windowsMarker)
    if (c == '/')
      c = '\\';
  char command[1024];
  std::snprintf(command, sizeof command,
                "Z:\\bin\\sh -c \"xdotool windowfocus --sync %lu key %s; echo $? > %s.part && mv %s.part %s\"",
                xWindow, keys.c_str(), unixMarker.c_str(), unixMarker.c_str(), unixMarker.c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  if (info.hProcess)
    CloseHandle(info.hProcess);
  if (info.hThread)
    CloseHandle(info.hThread);
  bool done = PumpUntil([&] { return FileExists(windowsMarker); }, timeoutMs);
  std::string status = done ? ReadWholeFile(windowsMarker) : std::string();
  DeleteFileA(windowsMarker.c_str());
  return done && status.rfind("0", 0) == 0;
}

HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
    return nullptr;
  return info.hwndFocus;
}

std::string DescribeWindow(HWND window) {
  if (!window)
    return "(none)";
  char className[64] = {}, text[128] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, text, sizeof text);
  return std::string(className) + " \"" + text + "\"";
}

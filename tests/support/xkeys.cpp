#include "tests/support/xkeys.h"

#include "tests/support/winsupport.h"

#include <cstdio>
#include <vector>

namespace {

// The X window that Wine made for one of its top-level windows.
unsigned long XWindowOf(HWND window) {
  return static_cast<unsigned long>(
      reinterpret_cast<ULONG_PTR>(GetPropA(window, "__wine_x11_whole_window")));
}

}  // namespace

bool RunXdotool(const std::string& arguments, DWORD timeoutMs) {
  // Wine starts a Linux program but gives no handle to wait on: the program
  // leaves its exit status in a file of its own, under the root folder that
  // Wine shows as drive Z:.
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  char name[96];
  std::snprintf(name, sizeof name, "tmp/zanthe-xdotool-%lu-%llx", GetCurrentProcessId(),
                static_cast<unsigned long long>(now.QuadPart));
  std::string unixMarker = std::string("/") + name;
  std::string windowsMarker = std::string("Z:\\") + name;
  for (char& c : windowsMarker)
    if (c == '/') c = '\\';
  std::string line = "Z:\\bin\\sh -c \"xdotool " + arguments + "; echo $? > " + unixMarker +
                     ".part && mv " + unixMarker + ".part " + unixMarker + "\"";
  std::vector<char> command(line.begin(), line.end());
  command.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info))
    return false;
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
  bool done = PumpUntil([&] { return FileExists(windowsMarker); }, timeoutMs);
  std::string status = done ? ReadWholeFile(windowsMarker) : std::string();
  DeleteFileA(windowsMarker.c_str());
  return done && status.rfind("0", 0) == 0;
}

bool PressKeys(HWND window, const std::string& keys, DWORD timeoutMs) {
  unsigned long xWindow = XWindowOf(window);
  if (!xWindow) return false;
  return RunXdotool("windowfocus --sync " + std::to_string(xWindow) + " key " + keys, timeoutMs);
}

HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::string DescribeWindow(HWND window) {
  if (!window) return "(none)";
  return ClassOf(window) + " \"" + TextOf(window) + "\"";
}

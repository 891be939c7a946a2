// firstpaint SAVER [RUNS]: starts "SAVER /s" RUNS times (default 5) and
// prints, for each run, the milliseconds from process creation until the
// screen first shows a white card pixel anywhere, and until every monitor
// shows one, then the medians of both. Each run is ended by a key press
// posted to the saver's window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
  return TRUE;
}

// Takes the virtual screen into the bitmap whose pixels are given, and
// marks each monitor that holds a white pixel (a card) on a sparse grid of
// samples.
void FindCards(HDC screen, HDC memory, HBITMAP bitmap, const uint32_t* pixels, const RECT& all,
               const std::vector<RECT>& monitors, std::vector<bool>& seen) {
  int width = all.right - all.left;
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, all.bottom - all.top, screen, all.left, all.top, SRCCOPY);
  SelectObject(memory, old);
  for (size_t m = 0; m < monitors.size(); ++m) {
    const RECT& r = monitors[m];
    for (int y = r.top; !seen[m] && y < r.bottom; y += 3)
      for (int x = r.left + y % 7; x < r.right; x += 7)
        if ((pixels[(y - all.top) * width + (x - all.left)] & 0xFFFFFF) == 0xFFFFFF) {
          seen[m] = true;
          break;
        }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: firstpaint SAVER [RUNS]\n");
    return 2;
  }
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  RECT all{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  all.right = all.left + width;
  all.bottom = all.top + height;
  std::vector<RECT> monitors;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  std::printf("%d monitor(s), virtual screen %dx%d\n", static_cast<int>(monitors.size()), width,
              height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<double> times, everyTimes;
  for (int run = 0; run < runs; ++run) {
    std::string line = "\"" + std::string(argv[1]) + "\" /s";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, begin, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
      return 1;
    double elapsed = -1, every = -1;
    std::vector<bool> seen(monitors.size(), false);
    for (int tries = 0; tries < 2000; ++tries) {
      FindCards(screen, memory, bitmap, static_cast<const uint32_t*>(bits), all, monitors, seen);
      QueryPerformanceCounter(&now);
      double ms = 1000.0 * (now.QuadPart - begin.QuadPart) / frequency.QuadPart;
      if (elapsed < 0 && std::find(seen.begin(), seen.end(), true) != seen.end()) elapsed = ms;
      if (std::find(seen.begin(), seen.end(), false) == seen.end()) {
        every = ms;
        break;
      }
      Sleep(5);
    }
    std::printf("run %d: first card %.0f ms, a card on every monitor %.0f ms\n", run + 1, elapsed,
                every);
    times.push_back(elapsed);
    everyTimes.push_back(every);
    if (HWND form = FindWindowA("TSaverForm", nullptr)) PostMessageA(form, WM_KEYDOWN, VK_SPACE, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
      TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(300);
  }
  std::sort(times.begin(), times.end());
  std::sort(everyTimes.begin(), everyTimes.end());
  std::printf("median: first card %.0f ms, a card on every monitor %.0f ms\n",
              times[times.size() / 2], everyTimes[everyTimes.size() / 2]);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return 0;
}

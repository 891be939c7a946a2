// firstpaint SAVER [RUNS]: starts "SAVER /s" RUNS times (default 5) and
// prints, for each run, the milliseconds from process creation until the
// screen first shows a white card pixel, then the median. Each run is ended
// by a key press posted to the saver's window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// True when the screen holds a white pixel (a card) anywhere on a sparse
// grid of samples.
bool ScreenHasCard(HDC screen, HDC memory, HBITMAP bitmap, const uint32_t* pixels, int width,
                   int height) {
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  for (int i = 0; i < width * height; i += 7)
    if ((pixels[i] & 0xFFFFFF) == 0xFFFFFF)
      return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: firstpaint SAVER [RUNS]\n");
    return 2;
  }
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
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
  std::vector<double> times;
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
    double elapsed = -1;
    for (int tries = 0; tries < 2000; ++tries) {
      if (ScreenHasCard(screen, memory, bitmap, static_cast<const uint32_t*>(bits), width, height)) {
        QueryPerformanceCounter(&now);
        elapsed = 1000.0 * (now.QuadPart - begin.QuadPart) / frequency.QuadPart;
        break;
      }
      Sleep(5);
    }
    std::printf("run %d: %.0f ms\n", run + 1, elapsed);
    times.push_back(elapsed);
    if (HWND form = FindWindowA("TSaverForm", nullptr))
      PostMessageA(form, WM_KEYDOWN, VK_SPACE, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
      TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(300);
  }
  std::sort(times.begin(), times.end());
  std::printf("median: %.0f ms\n", times[times.size() / 2]);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return 0;
}

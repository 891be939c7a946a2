// The saver's pictures frame by frame: a saver form plays the shipped proofs
// with a clock the test moves and a fixed random seed, its launch and playback
// ticks run in a fixed order, and after each tick (once every window has
// painted what it must) the form's pixels are hashed. The hashes are compared
// with the recording in tests/app/frames, made once from a known good build:
// any change to what the user sees (placement, drift, bounce, overlap order,
// the pictures, the end pause, previews, monitors) shows as the first frame
// that differs.
//
//   ZANTHE_RECORD_FRAMES=FILE   writes the recording to FILE instead
//   ZANTHE_FRAME_DUMP=FOLDER    writes each differing frame and every 40th
//                               there as a BMP (every frame with
//                               ZANTHE_FRAME_DUMP_ALL set)
//   ZANTHE_FRAME_CONFIG=NAME    plays that configuration alone
#include "app/saverform.h"

#include "tests/support/controlledapp.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TFrameConfig {
  const char* Name;
  int Speed;
  int Width, Height;
  // Monitor rectangles the form is divided by; none: one area (a window).
  std::vector<RECT> Monitors;
  // Inside a host window, as a preview is.
  bool Preview;
  uint32_t Duration;  // ms of play
};

// The pixels of a window's client area, children included, as 32-bit
// top-down rows.
class TFrameGrabber {
 public:
  TFrameGrabber(int width, int height) : FWidth(width), FHeight(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    FDC = CreateCompatibleDC(nullptr);
    FBitmap = CreateDIBSection(FDC, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FPixels),
                               nullptr, 0);
    FOld = SelectObject(FDC, FBitmap);
  }
  ~TFrameGrabber() {
    SelectObject(FDC, FOld);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }

  // Reads the window's client area; the hash of its colours.
  uint64_t Grab(HWND window) {
    // Not clipped to the window's own part: the children's pixels too.
    HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
    BitBlt(FDC, 0, 0, FWidth, FHeight, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < static_cast<size_t>(FWidth) * FHeight; ++i) {
      uint32_t p = FPixels[i] & 0xFFFFFF;
      for (int b = 0; b < 3; ++b) {
        hash ^= (p >> (8 * b)) & 0xFF;
        hash *= 1099511628211ull;
      }
    }
    return hash;
  }

  void WriteBmp(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = FWidth;
    info.biHeight = -FHeight;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    DWORD bytes = static_cast<DWORD>(FWidth) * FHeight * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + bytes;
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    out.write(reinterpret_cast<const char*>(FPixels), bytes);
  }

 private:
  int FWidth, FHeight;
  HDC FDC;
  HBITMAP FBitmap;
  HGDIOBJ FOld;
  uint32_t* FPixels = nullptr;
};

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, msg, wparam, lparam);
}

HWND NewHost(int width, int height) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = "FramesHost";
  RegisterClassA(&wc);
  HWND host = CreateWindowExA(0, "FramesHost", "Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                              20, width + 40, height + 40, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(host);
  return host;
}

class SaverFramesTest : public ControlledAppTest {
 protected:
  // Plays one configuration; one line per frame: the config, the frame's
  // number, the time, what ran and the hash.
  void Play(const TFrameConfig& config, std::vector<std::string>& lines) {
    FKey.Set(TSaverForm::kSpeedValue, REG_DWORD, DwordBytes(static_cast<DWORD>(config.Speed)));

    HWND host = config.Preview ? NewHost(config.Width, config.Height) : nullptr;
    auto* form = new TSaverForm(FApplication.get());
    form->Timer->SetEnabled(false);
    form->PanelTimer->SetEnabled(false);
    form->SetBorderStyle(bsNone);
    if (host) form->SetParentWindow(host);
    form->SetBounds(host ? 20 : 0, host ? 20 : 0, config.Width, config.Height);
    uint32_t clock = 1000000;
    form->TickSource = [&clock] { return clock; };
    std::vector<RECT> monitors = config.Monitors;
    if (!monitors.empty()) form->MonitorSource = [&monitors] { return monitors; };
    form->Show();
    std::srand(20261217);
    TFrameGrabber grabber(config.Width, config.Height);
    const char* dump = std::getenv("ZANTHE_FRAME_DUMP");

    auto settle = [&] {
      PumpMessages();
      RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      if (host) RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    settle();
    int frame = 0;
    auto record = [&](uint32_t at, const char* what) {
      settle();
      uint64_t hash = grabber.Grab(form->Handle());
      char line[160];
      std::snprintf(line, sizeof line, "%s %d %u %s %016llx", config.Name, frame, at, what,
                    static_cast<unsigned long long>(hash));
      size_t index = lines.size();
      lines.push_back(line);
      bool differs = index >= FWant.size() || FWant[index] != line;
      if (dump && (differs || frame % 40 == 0 || std::getenv("ZANTHE_FRAME_DUMP_ALL"))) {
        char path[400];
        std::snprintf(path, sizeof path, "%s/%s-%04d.bmp", dump, config.Name, frame);
        grabber.WriteBmp(path);
      }
      ++frame;
    };
    record(0, "start");
    const uint32_t tick = static_cast<uint32_t>(form->TickInterval);
    uint32_t nextLaunch = 100, nextPlay = tick;
    while (true) {
      uint32_t at = std::min(nextLaunch, nextPlay);
      if (at > config.Duration) break;
      clock = 1000000 + at;
      if (nextLaunch <= nextPlay) {
        form->TimerTimer(nullptr);
        nextLaunch += 100;
        record(at, "launch");
      } else {
        form->PanelTimerTimer(nullptr);
        nextPlay += tick;
        record(at, "play");
      }
    }
    delete form;
    if (host) DestroyWindow(host);
    PumpMessages();
  }

  TBorrowedKey FKey{TSaverForm::kSettingsKey};
  // The recording compared with.
  std::vector<std::string> FWant;
};

TEST_F(SaverFramesTest, EveryFrameAsRecorded) {
  const std::vector<RECT> two{RECT{0, 0, 500, 600}, RECT{500, 100, 800, 400}};
  const uint32_t durations[] = {8000, 12000, 16000, 20000};
  std::vector<TFrameConfig> configs;
  static const char* const names[4][3] = {{"speed1", "speed1-two", "speed1-preview"},
                                          {"speed2", "speed2-two", "speed2-preview"},
                                          {"speed3", "speed3-two", "speed3-preview"},
                                          {"speed4", "speed4-two", "speed4-preview"}};
  for (int speed = 1; speed <= 4; ++speed) {
    uint32_t duration = durations[speed - 1];
    configs.push_back({names[speed - 1][0], speed, 800, 600, {}, false, duration});
    configs.push_back({names[speed - 1][1], speed, 800, 600, two, false, duration});
    configs.push_back({names[speed - 1][2], speed, 152, 112, {}, true, duration});
  }
  const char* record = std::getenv("ZANTHE_RECORD_FRAMES");
  std::ifstream in(ZANTHE_FRAMES_FILE);
  ASSERT_TRUE(record || in) << "no recording at " << ZANTHE_FRAMES_FILE;
  // ZANTHE_FRAME_CONFIG=NAME plays that configuration alone.
  const char* only = std::getenv("ZANTHE_FRAME_CONFIG");
  if (only) {
    configs.erase(
        std::remove_if(configs.begin(), configs.end(),
                       [&](const TFrameConfig& c) { return c.Name != std::string(only); }),
        configs.end());
  }
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && (!only || line.rfind(std::string(only) + " ", 0) == 0))
      FWant.push_back(line);
  std::vector<std::string> lines;
  for (const TFrameConfig& config : configs) Play(config, lines);

  if (record) {
    std::ofstream out(record);
    for (const std::string& line : lines) out << line << "\n";
    std::printf("recorded %zu frames into %s\n", lines.size(), record);
    return;
  }
  const std::vector<std::string>& want = FWant;
  ASSERT_EQ(lines.size(), want.size());
  int differing = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != want[i] && ++differing <= 10)
      ADD_FAILURE() << "frame differs: recorded " << want[i] << ", now " << lines[i];
  EXPECT_EQ(differing, 0) << "of " << lines.size() << " frames";
  std::printf("%zu frames compared, %d differ\n", lines.size(), differing);
}

}  // namespace

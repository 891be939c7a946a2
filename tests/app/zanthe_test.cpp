// Zanthe.scr as the system runs it: a separate process per mode, watched from
// outside through its windows and the screen.
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Saver() { return "\"" + BesideSelf("Zanthe.scr") + "\""; }

// Sets the speed for the runs of one test and puts the user's value back.
class TSpeedSetting {
 public:
  explicit TSpeedSetting(DWORD speed) { FKey.Set("SaverSpeed", REG_DWORD, DwordBytes(speed)); }

 private:
  TBorrowedKey FKey{"Software\\Orvo\\Zanthe"};
};

// What the screen shows inside a rectangle, as counts of white and black
// pixels.
struct TScreenCounts {
  int White = 0;
  int Black = 0;
  int Other = 0;
};

TScreenCounts CountScreen(const RECT& area) {
  TScreenCounts counts;
  for (std::uint32_t colour :
       DcPixels(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top)) {
    if (colour == 0xFFFFFF)
      ++counts.White;
    else if (colour == 0)
      ++counts.Black;
    else
      ++counts.Other;
  }
  return counts;
}

HWND WaitForSaverWindow(const TChildProcess& saver) {
  HWND window = nullptr;
  PumpUntil(
      [&] { return (window = FindProcessWindow(saver.ProcessId(), "TSaverForm")) != nullptr; },
      60000);
  return window;
}

TEST(FullScreen, CoversTheScreenWithCardsAndEndsOnAKey) {
  TSpeedSetting speed(1);
  TChildProcess saver(Saver() + " /s");
  ASSERT_TRUE(saver.Started());
  HWND window = WaitForSaverWindow(saver);
  ASSERT_NE(window, nullptr);
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT bounds;
  GetWindowRect(window, &bounds);
  EXPECT_TRUE(EqualRect(&bounds, &screen));
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION);

  // Cards appear: white inside the screen, black around them.
  TScreenCounts counts;
  EXPECT_TRUE(PumpUntil(
      [&] {
        counts = CountScreen(screen);
        return counts.White > 2000;
      },
      60000));
  EXPECT_GT(counts.Black, counts.White);
  EXPECT_TRUE(saver.Running());

  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(saver.WaitForExit(60000));
  EXPECT_EQ(saver.ExitCode(), 0u);
}

// A host window of the test, like the display settings' monitor picture.
class THostWindow {
 public:
  THostWindow() {
    FFrame = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
    FScreen = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 40, 30, 320, 240, FFrame, nullptr,
                            nullptr, nullptr);
  }
  ~THostWindow() {
    if (IsWindow(FFrame)) DestroyWindow(FFrame);
  }
  HWND Screen() const { return FScreen; }
  void Destroy() { DestroyWindow(FFrame); }

 private:
  HWND FFrame;
  HWND FScreen;
};

HWND FindDescendant(HWND root, const char* className) {
  struct TSearch {
    const char* ClassName;
    HWND Found;
  } search{className, nullptr};
  EnumChildWindows(
      root,
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<TSearch*>(data);
        char name[128] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == search->ClassName) {
          search->Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

TEST(Preview, PlaysInsideTheHostAndEndsWithIt) {
  TSpeedSetting speed(1);
  THostWindow host;
  char handle[32];
  std::snprintf(handle, sizeof handle, "%lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(host.Screen())));
  TChildProcess saver(Saver() + " /p " + handle);
  ASSERT_TRUE(saver.Started());
  HWND form = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        form = FindDescendant(host.Screen(), "TSaverForm");
        return form && IsWindowVisible(form);
      },
      60000));
  RECT formRect, hostRect;
  GetClientRect(form, &formRect);
  GetClientRect(host.Screen(), &hostRect);
  EXPECT_TRUE(EqualRect(&formRect, &hostRect));
  // It plays inside. Its cards are no windows, and the pixels of another
  // process's child window do not reach the screen under Wine: that cards
  // show in a preview, saverframes_test sees in process.
  EXPECT_FALSE(saver.WaitForExit(3000));
  EXPECT_TRUE(IsWindowVisible(form));
  host.Destroy();
  EXPECT_TRUE(saver.WaitForExit(60000));
}

TEST(Preview, PlaysInsideThePreviewHostProgram) {
  TSpeedSetting speed(1);
  TChildProcess saver(Saver() + " /p peekbox");
  ASSERT_TRUE(saver.Started());
  HWND peekbox = nullptr;
  HWND form = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        peekbox = FindWindowA("Peekbox", nullptr);
        form = peekbox ? FindDescendant(peekbox, "TSaverForm") : nullptr;
        return form && IsWindowVisible(form);
      },
      15000));
  EXPECT_FALSE(saver.WaitForExit(3000));
  EXPECT_TRUE(IsWindowVisible(form));
  PostMessageA(peekbox, WM_CLOSE, 0, 0);
  EXPECT_TRUE(saver.WaitForExit(60000));
  PumpUntil([&] { return !IsWindow(peekbox); });
}

// The client rectangle of a window in the coordinates of the screen.
RECT ScreenClient(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(Preview, FollowsEverySizeOfThePreviewHost) {
  TSpeedSetting speed(1);
  TChildProcess saver(Saver() + " /p peekbox");
  ASSERT_TRUE(saver.Started());
  HWND peekbox = nullptr;
  HWND form = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        peekbox = FindWindowA("Peekbox", nullptr);
        form = peekbox ? FindDescendant(peekbox, "TSaverForm") : nullptr;
        return form && IsWindowVisible(form);
      },
      60000));
  HWND screen = GetWindow(peekbox, GW_CHILD);
  HWND proxy = GetParent(form);
  ASSERT_EQ(GetParent(proxy), screen);

  RECT frame{};
  GetWindowRect(peekbox, &frame);
  RECT client{};
  GetClientRect(peekbox, &client);
  int extraWidth = (frame.right - frame.left) - client.right;
  int extraHeight = (frame.bottom - frame.top) - client.bottom;
  RECT screenRect{};
  GetWindowRect(screen, &screenRect);
  int bezel = screenRect.left - ScreenClient(peekbox).left;
  for (SIZE size : {SIZE{600, 400}, SIZE{100, 60}}) {
    SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
    // The user makes the host larger or smaller.
    SetWindowPos(peekbox, nullptr, 0, 0, size.cx + 2 * bezel + extraWidth,
                 size.cy + 2 * bezel + extraHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT hostClient{};
    GetClientRect(screen, &hostClient);
    ASSERT_EQ(hostClient.right, size.cx);
    ASSERT_EQ(hostClient.bottom, size.cy);
    // The proxy and the form take the host's size.
    EXPECT_TRUE(PumpUntil(
        [&] {
          RECT p{}, f{};
          GetClientRect(proxy, &p);
          GetClientRect(form, &f);
          return EqualRect(&p, &hostClient) && EqualRect(&f, &hostClient);
        },
        60000));
    // The cards are painted into the form, not windows of their own, and a
    // child window of another process shows no pixels under Wine: where new
    // cards land after a resize is tested in process (saverform_test).
  }
  PostMessageA(peekbox, WM_CLOSE, 0, 0);
  EXPECT_TRUE(saver.WaitForExit(60000));
  PumpUntil([&] { return !IsWindow(peekbox); });
}

}  // namespace

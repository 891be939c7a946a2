// Zanthe.scr /c on the screen of the session: the dialog and its About box open
// inside the work area of their monitor, with every control on the screen.
// scripts/test runs these tests with the others, at each DPI of the tests
// labelled "dpi", and once more on a 1280 x 720 screen at 192 DPI, where the
// dialog laid out at the monitor's DPI would be taller than the screen
// (ZANTHE_TEST_SCREEN names the screen the test should see).
#include "tests/app/configprocess.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::vector<HWND> VisibleChildren(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

TEST(ConfigScreen, TheScreenIsTheOneTheSessionAsksFor) {
  const char* screen = std::getenv("ZANTHE_TEST_SCREEN");
  if (!screen) GTEST_SKIP() << "the session names no screen size";
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(screen, "%dx%d", &width, &height), 2) << screen;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
}

TEST_F(ConfigDialog, TheDialogAndItsAboutBoxLieInsideTheWorkArea) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  RECT work = WorkAreaOf(dialog);
  RECT frame{};
  GetWindowRect(dialog, &frame);
  EXPECT_TRUE(Inside(frame, work)) << Describe(frame) << " in " << Describe(work);
  // Every control that shows, on both tabs, is on the screen.
  HWND tabs = FindControl(dialog, "SysTabControl32");
  ASSERT_NE(tabs, nullptr);
  for (int tab : {0, 1}) {
    SendMessageA(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(tab), 0);
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == tab; }, 60000));
    for (HWND control : VisibleChildren(dialog)) {
      RECT bounds{};
      GetWindowRect(control, &bounds);
      char name[64] = {}, text[128] = {};
      GetClassNameA(control, name, sizeof name);
      GetWindowTextA(control, text, sizeof text);
      EXPECT_TRUE(Inside(bounds, work))
          << name << " \"" << text << "\" " << Describe(bounds) << " in " << Describe(work);
    }
  }
  HWND ok = FindControl(dialog, "Button", "OK");
  ASSERT_NE(ok, nullptr);

  PostMessageA(dialog, WM_SYSCOMMAND, 3500, 0);
  HWND about = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] { return (about = FindProcessWindow(FSaver->ProcessId(), "#32770")) != nullptr; },
      60000));
  RECT box{};
  GetWindowRect(about, &box);
  EXPECT_TRUE(Inside(box, WorkAreaOf(about))) << Describe(box) << " in " << Describe(work);
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(about); }, 60000));

  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
}

}  // namespace

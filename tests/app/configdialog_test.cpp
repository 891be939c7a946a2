// Zanthe.scr /c as the display settings run it: the configuration dialog in
// a process of its own, driven through its real controls from outside.
#include "tests/app/configprocess.h"
#include "tests/support/xkeys.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

namespace {

TEST_F(ConfigDialog, OpensOnTheOptionsTabWithTheStoredSpeedAndCancelStoresNothing) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(1));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  char caption[64] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "ConfigForm");
  RECT client;
  GetClientRect(dialog, &client);
  // The 96-DPI design size of the client area.
  EXPECT_EQ(client.right, 373);
  EXPECT_EQ(client.bottom, 425);

  HWND tabs = FindControl(dialog, "SysTabControl32");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);  // "Options"
  HWND zintar = FindControl(dialog, "Button", "I am Zintar");
  HWND pellquist = FindControl(dialog, "Button", "I am Pellquist");
  ASSERT_NE(zintar, nullptr);
  ASSERT_NE(pellquist, nullptr);
  EXPECT_TRUE(Checked(zintar));
  EXPECT_FALSE(Checked(pellquist));

  // Changes on both tabs, then Cancel: the registry stays as it was.
  auto zantheBefore = FZanthe.All();
  auto generalBefore = FGeneral.All();
  // One change on the Options tab and, through the sensitivity list, one on the general page, so
  // that both snapshots are put to the test.
  Click(FindControl(dialog, "Button", "I am Tobble Pim"));
  HWND sensitivity = FindControl(dialog, "ComboBox", {}, 4);
  ASSERT_NE(sensitivity, nullptr);
  // Item 0 differs from the default that Normal would give, so storing it would change FGeneral.
  Choose(sensitivity, 0);
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FZanthe.All(), zantheBefore);
  EXPECT_EQ(FGeneral.All(), generalBefore);
}

TEST_F(ConfigDialog, OkStoresTheChosenSpeedAndTheGeneralValues) {
  FZanthe.Remove("SaverSpeed");
  // Five bytes with the NUL, the exact form WriteCorners produces, so the final comparison shows
  // OK rewrote the corners unchanged: now, default, never, default.
  FGeneral.Set("Mouse Corners", REG_SZ, std::string("Y-N-", 5));
  FGeneral.Set("Mouse Threshold Index", REG_DWORD, DwordBytes(1));
  // Index 1 with threshold 200; after choosing "Low" the test expects index 2 and threshold 400 to
  // be stored together.
  FGeneral.Set("Mouse Threshold", REG_DWORD, DwordBytes(200));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // A missing speed shows as the second.
  EXPECT_TRUE(Checked(FindControl(dialog, "Button", "I am Pellquist")));

  Click(FindControl(dialog, "Button", "I am Human"));
  HWND sensitivity = FindControl(dialog, "ComboBox", {}, 4);
  ASSERT_NE(sensitivity, nullptr);
  EXPECT_EQ(SendMessageA(sensitivity, CB_GETCURSEL, 0, 0), 1);  // "Normal", as stored
  Choose(sensitivity, 2);                                       // "Low"
  Click(FindControl(dialog, "Button", "OK"));
  EXPECT_TRUE(Ended());

  EXPECT_EQ(FZanthe.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(3)}));
  EXPECT_EQ(FGeneral.Get("Mouse Threshold Index"), (TRawValue{REG_DWORD, DwordBytes(2)}));
  EXPECT_EQ(FGeneral.Get("Mouse Threshold"), (TRawValue{REG_DWORD, DwordBytes(400)}));
  EXPECT_EQ(FGeneral.Get("Mouse Corners"), (TRawValue{REG_SZ, std::string("Y-N-", 5)}));
}

TEST_F(ConfigDialog, TheEnterKeyPressesOkWhichStoresTheChosenSpeed) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(4));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(FindControl(dialog, "Button", "I am Tobble Pim")));
  HWND human = FindControl(dialog, "Button", "I am Human");
  Click(human);
  // Enter as a key press on the focused control, through the dialog keys.
  PostMessageA(human, WM_KEYDOWN, VK_RETURN, 0);
  // lParam 0xC0000001 has a repeat count of 1 and the previous-state and transition bits set, as a
  // real key release carries.
  PostMessageA(human, WM_KEYUP, VK_RETURN, 0xC0000001);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FZanthe.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(3)}));
}

TEST_F(ConfigDialog, HasAFixedDialogFrameThatNeitherSizesNorMaximises) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  DWORD style = GetWindowLongA(dialog, GWL_STYLE);
  // On failure the style is printed in hex.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), DWORD(WS_CAPTION | WS_SYSMENU)) << std::hex << style;
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u) << std::hex << style;
  EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  // The pointer finds no sizing border at the frame's edges and corner.
  RECT frame;
  GetWindowRect(dialog, &frame);
  // One pixel inside the right edge, the bottom edge and the bottom-right corner. Any result from
  // HTSIZEFIRST to HTSIZELAST would mean a sizing border.
  for (POINT edge : {POINT{frame.right - 1, (frame.top + frame.bottom) / 2},
                     POINT{(frame.left + frame.right) / 2, frame.bottom - 1},
                     POINT{frame.right - 1, frame.bottom - 1}}) {
    LRESULT hit = SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y));
    EXPECT_TRUE(hit < HTSIZEFIRST || hit > HTSIZELAST) << hit;
  }
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
}

TEST_F(ConfigDialog, UnderTheSettingsWindowTheDialogIsItsOwnAndTheWindowWaits) {
  HWND settings = CreateWindowA("STATIC", "Display settings", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  // The owner's handle goes after "/c:" as a decimal number.
  HWND dialog = Open("/c:" + std::to_string(reinterpret_cast<std::uintptr_t>(settings)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), settings);
  EXPECT_FALSE(GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD);
  // The owner is disabled while the dialog is open and must be enabled again once the saver ends.
  EXPECT_FALSE(IsWindowEnabled(settings));
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(IsWindowEnabled(settings));
  DestroyWindow(settings);
}

TEST_F(ConfigDialog, TheAboutItemOfTheSystemMenuOpensTheAboutBox) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The system command the test sends as the About item of the system menu.
  PostMessageA(dialog, WM_SYSCOMMAND, 3500, 0);
  HWND about = nullptr;
  EXPECT_TRUE(PumpUntil(
      [&] {
        // "#32770" is the standard dialog class; the About box is found as such a window of the
        // saver's process.
        about = FindProcessWindow(FSaver->ProcessId(), "#32770");
        return about != nullptr;
      },
      60000));
  ASSERT_NE(about, nullptr);
  char caption[64] = {};
  GetWindowTextA(about, caption, sizeof caption);
  EXPECT_STREQ(caption, "About Vantix");
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(about); }, 60000));
  // Closing the About box must not end the saver; the dialog is then closed through WM_CLOSE.
  EXPECT_TRUE(FSaver->Running());
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Ended());
}

TEST_F(ConfigDialog, ASecondStartBringsTheOpenDialogToTheFront) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Another window has come to the front since.
  HWND other = CreateWindowA("STATIC", "Another program", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                             nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }, 60000));

  // A second /c start is expected to exit without a dialog of its own and bring the first one to
  // the front.
  TChildProcess second("\"" + BesideSelf("Zanthe.scr") + "\" /c");
  ASSERT_TRUE(second.Started());
  EXPECT_TRUE(second.WaitForExit(60000));
  EXPECT_EQ(FindProcessWindow(second.ProcessId(), "TConfigForm"), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == dialog; }, 60000))
      << DescribeWindow(GetForegroundWindow());
  EXPECT_TRUE(FSaver->Running());
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
  DestroyWindow(other);

  // With the first one closed, the next start opens a dialog again.
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
}

}  // namespace

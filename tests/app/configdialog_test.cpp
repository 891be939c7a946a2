// Zanthe.scr /c as the display settings run it: the configuration dialog in
// a process of its own, driven through its real controls from outside.
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr const char* kZantheKey = "Software\\Orvo\\Zanthe";
constexpr const char* kGeneralKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

// The first window below parent (at any depth) of the class whose text, when
// given, matches.
HWND FindControl(HWND parent, const std::string& className, const std::string& text = {},
                 int itemCount = -1) {
  struct TSearch {
    std::string ClassName, Text;
    int ItemCount;
    HWND Found = nullptr;
  } search{className, text, itemCount};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(data);
        char name[64] = {}, caption[256] = {};
        GetClassNameA(window, name, sizeof name);
        GetWindowTextA(window, caption, sizeof caption);
        if (lstrcmpiA(name, s.ClassName.c_str()) != 0 || (!s.Text.empty() && s.Text != caption))
          return TRUE;
        if (s.ItemCount >= 0 && SendMessageA(window, CB_GETCOUNT, 0, 0) != s.ItemCount)
          return TRUE;
        s.Found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

bool Checked(HWND button) {
  return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Presses a button as a click would.
void Click(HWND button) {
  SendMessageA(button, BM_CLICK, 0, 0);
}

// Selects a combo box item as the user does: the selection, then the
// notification its parent gets.
void Choose(HWND combo, int index) {
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(GetParent(combo), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

class ConfigDialog : public ::testing::Test {
protected:
  // Starts Zanthe.scr /c and waits for its dialog.
  HWND Open(const std::string& switches = "/c") {
    FSaver = std::make_unique<TChildProcess>("\"" + BesideSelf("Zanthe.scr") + "\" " + switches);
    EXPECT_TRUE(FSaver->Started());
    HWND dialog = nullptr;
    PumpUntil([&] { return (dialog = FindProcessWindow(FSaver->ProcessId(), "TConfigForm")) != nullptr; },
              60000);
    return dialog;
  }

  bool Ended() { return FSaver->WaitForExit(60000); }

  TBorrowedKey FZanthe{kZantheKey};
  TBorrowedKey FGeneral{kGeneralKey};
  std::unique_ptr<TChildProcess> FSaver;
};

TEST_F(ConfigDialog, OpensOnTheOptionsTabWithTheStoredSpeedAndCancelStoresNothing) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(1));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  char caption[64] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "ConfigForm");
  RECT client;
  GetClientRect(dialog, &client);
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
  Click(FindControl(dialog, "Button", "I am Tobble Pim"));
  HWND sensitivity = FindControl(dialog, "ComboBox", {}, 4);
  ASSERT_NE(sensitivity, nullptr);
  Choose(sensitivity, 0);
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FZanthe.All(), zantheBefore);
  EXPECT_EQ(FGeneral.All(), generalBefore);
}

TEST_F(ConfigDialog, OkStoresTheChosenSpeedAndTheGeneralValues) {
  FZanthe.Remove("SaverSpeed");
  FGeneral.Set("Mouse Corners", REG_SZ, std::string("Y-N-", 5));
  FGeneral.Set("Mouse Threshold Index", REG_DWORD, DwordBytes(1));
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

TEST_F(ConfigDialog, TheEnterKeyPressesOkAndKeepsTheShownSpeed) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(4));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(FindControl(dialog, "Button", "I am Tobble Pim")));
  FZanthe.Remove("SaverSpeed");
  // Enter as a key press on the focused control, through the dialog keys.
  HWND focused = FindControl(dialog, "Button", "I am Tobble Pim");
  PostMessageA(focused, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(focused, WM_KEYUP, VK_RETURN, 0xC0000001);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FZanthe.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(4)}));
}

TEST_F(ConfigDialog, UnderTheSettingsWindowTheDialogIsItsOwnAndTheWindowWaits) {
  HWND settings = CreateWindowA("STATIC", "Display settings", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  HWND dialog = Open("/c:" + std::to_string(reinterpret_cast<std::uintptr_t>(settings)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), settings);
  EXPECT_FALSE(GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(IsWindowEnabled(settings));
  Click(FindControl(dialog, "Button", "Cancel"));
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(IsWindowEnabled(settings));
  DestroyWindow(settings);
}

TEST_F(ConfigDialog, TheAboutItemOfTheSystemMenuOpensTheAboutBox) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_SYSCOMMAND, 3500, 0);
  HWND about = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    about = FindProcessWindow(FSaver->ProcessId(), "#32770");
    return about != nullptr;
  }, 60000));
  ASSERT_NE(about, nullptr);
  char caption[64] = {};
  GetWindowTextA(about, caption, sizeof caption);
  EXPECT_STREQ(caption, "About Vantix");
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(about); }, 60000));
  EXPECT_TRUE(FSaver->Running());
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Ended());
}

}  // namespace

// Zanthe.scr /c from the keyboard: real key presses through the test's X
// display, and after each the control that has the focus, read back from the
// dialog's own process.
#include "tests/app/configprocess.h"
#include "tests/standins/standins.h"
#include "tests/support/xkeys.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

TEST_F(ConfigDialog, EveryControlOfTheActiveTabIsReachedFromTheKeyboard) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(2));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  HWND tabs = FindControl(dialog, "SysTabControl32");
  HWND zintar = FindControl(dialog, "Button", "I am Zintar");
  HWND pellquist = FindControl(dialog, "Button", "I am Pellquist");
  HWND human = FindControl(dialog, "Button", "I am Human");
  HWND tobble = FindControl(dialog, "Button", "I am Tobble Pim");
  HWND ok = FindControl(dialog, "Button", "OK");
  HWND cancel = FindControl(dialog, "Button", "Cancel");
  HWND sensitivity = FindControl(dialog, "ComboBox", {}, 4);
  HWND corners = FindControl(dialog, "TScrMonitor");
  for (HWND control : {tabs, zintar, pellquist, human, tobble, ok, cancel, sensitivity, corners})
    ASSERT_NE(control, nullptr);
  // The dialog shows with the focus on the first control of its tab order.
  EXPECT_TRUE(PumpUntil([&] { return FocusIn(dialog) == tabs; }, 60000))
      << DescribeWindow(FocusIn(dialog));

  // "Options" is the active tab. The wait row of "General" is disabled here:
  // Wine reports an NT system, where the password is asked for at once.
  struct TStep {
    const char* Keys;
    HWND Focus;
    int Tab;  // 0 "General", 1 "Options"
  } steps[] = {
      {"Tab", pellquist, 1},  // the checked radio button stands for its group
      {"Tab", ok, 1},
      {"Tab", cancel, 1},
      {"Tab", tabs, 1},  // round again
      {"shift+Tab", cancel, 1},
      {"shift+Tab", ok, 1},
      {"shift+Tab", pellquist, 1},
      {"Down", human, 1},  // the arrows move and check within the group
      {"Right", tobble, 1},
      {"Down", zintar, 1},  // round again
      {"Up", tobble, 1},
      {"Left", human, 1},
      {"ctrl+Tab", corners, 0},  // the focus follows to the new page
      {"Tab", sensitivity, 0},
      {"Tab", ok, 0},
      {"alt+m", sensitivity, 0},  // "&Mouse sensitivity" names the list
      {"shift+Tab", corners, 0},
      {"shift+Tab", tabs, 0},
      {"ctrl+shift+Tab", tabs, 1},  // the tabs keep the focus they had
      {"ctrl+Tab", tabs, 0},
      {"ctrl+Tab", tabs, 1},  // round again
      {"Tab", human, 1},
      // The label of a hidden page has no mnemonic: "m" does nothing here, and
      // Tab then goes on from where the focus was.
      {"alt+m Tab", ok, 1},
  };
  for (const TStep& step : steps) {
    ASSERT_TRUE(PressKeys(dialog, step.Keys)) << step.Keys;
    EXPECT_TRUE(PumpUntil(
        [&] {
          return FocusIn(dialog) == step.Focus &&
                 SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == step.Tab;
        },
        60000))
        << step.Keys << ": the focus is on " << DescribeWindow(FocusIn(dialog)) << ", not on "
        << DescribeWindow(step.Focus);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), step.Tab) << step.Keys;
  }
  EXPECT_TRUE(Checked(human));
  EXPECT_FALSE(Checked(pellquist));

  // Enter presses the focused button.
  ASSERT_TRUE(PressKeys(dialog, "Return"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FZanthe.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(3)}));
}

TEST_F(ConfigDialog, EscapeCancelsFromAnyControl) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(2));
  FGeneral.Set("Mouse Threshold Index", REG_DWORD, DwordBytes(1));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  HWND sensitivity = FindControl(dialog, "ComboBox", {}, 4);
  ASSERT_NE(sensitivity, nullptr);
  // The dialog opens with the focus on the tabs, which keep it as the page
  // changes; Tab then enters the page.
  ASSERT_TRUE(PressKeys(dialog, "ctrl+Tab Tab Tab"));
  EXPECT_TRUE(PumpUntil([&] { return FocusIn(dialog) == sensitivity; }, 60000))
      << DescribeWindow(FocusIn(dialog));
  auto generalBefore = FGeneral.All();
  // A new sensitivity typed into the list, then Escape: nothing is stored.
  ASSERT_TRUE(PressKeys(dialog, "Down"));
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(sensitivity, CB_GETCURSEL, 0, 0) != 1; }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Escape"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FGeneral.All(), generalBefore);
  EXPECT_EQ(FZanthe.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(2)}));
}

TEST_F(ConfigDialog, AHotCornerIsChosenFromTheKeyboard) {
  FGeneral.Set("Mouse Corners", REG_SZ, std::string("----", 5));
  // With the System Agent running no warning interrupts the choice.
  TStandinScope standins;
  TStandinState(kSageDll).SetActive(1);
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  HWND corners = FindControl(dialog, "TScrMonitor");
  ASSERT_NE(corners, nullptr);
  ASSERT_TRUE(PressKeys(dialog, "ctrl+Tab Tab"));
  EXPECT_TRUE(PumpUntil([&] { return FocusIn(dialog) == corners; }, 60000))
      << DescribeWindow(FocusIn(dialog));
  // The arrows choose the top right corner, Space opens its menu, and the
  // menu's own keys pick "Now" (below "Default").
  ASSERT_TRUE(PressKeys(dialog, "Right space"));
  ASSERT_TRUE(PumpUntil([&] { return FindProcessWindow(FSaver->ProcessId(), "#32768") != nullptr; },
                        60000));
  ASSERT_TRUE(PressKeys(dialog, "Down Down Return"));
  EXPECT_TRUE(PumpUntil([&] { return FindProcessWindow(FSaver->ProcessId(), "#32768") == nullptr; },
                        60000));
  EXPECT_TRUE(PumpUntil([&] { return FocusIn(dialog) == corners; }, 60000))
      << DescribeWindow(FocusIn(dialog));
  ASSERT_TRUE(PressKeys(dialog, "Return"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FGeneral.Get("Mouse Corners"), (TRawValue{REG_SZ, std::string("-Y--", 5)}));
}

TEST_F(ConfigDialog, AfterTheSystemAgentWarningTheFocusIsWhereItWas) {
  FGeneral.Set("Mouse Corners", REG_SZ, std::string("----", 5));
  TStandinScope standins;
  TStandinState(kSageDll).SetActive(0);
  TStandinState(kCornerdDll).SetActive(0);
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  HWND corners = FindControl(dialog, "TScrMonitor");
  ASSERT_NE(corners, nullptr);
  auto menuOpen = [&] { return FindProcessWindow(FSaver->ProcessId(), "#32768") != nullptr; };
  auto boxOpen = [&] { return FindProcessWindow(FSaver->ProcessId(), "#32770") != nullptr; };
  // Tab, then Ctrl+Tab: the focus follows to the monitor picture of "General".
  ASSERT_TRUE(PressKeys(dialog, "Tab ctrl+Tab"));
  ASSERT_TRUE(PumpUntil([&] { return FocusIn(dialog) == corners; }, 60000))
      << DescribeWindow(FocusIn(dialog));
  // "Now" for the top left corner: without the System Agent the choice is
  // stored with a warning, which Enter closes.
  ASSERT_TRUE(PressKeys(dialog, "space"));
  ASSERT_TRUE(PumpUntil(menuOpen, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Down Down Return"));
  ASSERT_TRUE(PumpUntil(boxOpen, 60000));
  HWND box = FindProcessWindow(FSaver->ProcessId(), "#32770");
  ASSERT_TRUE(PressKeys(box, "Return"));
  ASSERT_TRUE(PumpUntil([&] { return !boxOpen(); }, 60000));
  // The monitor picture has the focus again, and its keys work: the top right
  // corner gets "Never" (no second warning), then OK stores both.
  EXPECT_TRUE(PumpUntil([&] { return FocusIn(dialog) == corners; }, 60000))
      << DescribeWindow(FocusIn(dialog));
  ASSERT_TRUE(PressKeys(dialog, "Right space"));
  ASSERT_TRUE(PumpUntil(menuOpen, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Down Down Down Return"));
  ASSERT_TRUE(PumpUntil([&] { return !menuOpen(); }, 60000));
  EXPECT_FALSE(boxOpen());
  ASSERT_TRUE(PressKeys(dialog, "Return"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FGeneral.Get("Mouse Corners"), (TRawValue{REG_SZ, std::string("YN--", 5)}));
}

TEST_F(ConfigDialog, AChoicePutBackIsNotStored) {
  // Values the dialog would write otherwise: a threshold that shows as
  // "Normal" (stored as 200) and corners stored short (stored as five bytes).
  FGeneral.Set("Mouse Threshold", REG_DWORD, DwordBytes(7));
  FGeneral.Set("Mouse Threshold Index", REG_DWORD, DwordBytes(1));
  FGeneral.Set("Mouse Corners", REG_SZ, std::string("--", 3));
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(2));
  TStandinScope standins;
  TStandinState(kSageDll).SetActive(1);
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  HWND corners = FindControl(dialog, "TScrMonitor");
  HWND sensitivity = FindControl(dialog, "ComboBox", {}, 4);
  HWND pellquist = FindControl(dialog, "Button", "I am Pellquist");
  for (HWND control : {corners, sensitivity, pellquist}) ASSERT_NE(control, nullptr);
  auto generalBefore = FGeneral.All();
  auto menuOpen = [&] { return FindProcessWindow(FSaver->ProcessId(), "#32768") != nullptr; };
  auto focusOn = [&](HWND control) {
    return PumpUntil([&] { return FocusIn(dialog) == control; }, 60000);
  };

  // "Options": the speed one down and back.
  ASSERT_TRUE(PressKeys(dialog, "Tab"));
  ASSERT_TRUE(focusOn(pellquist)) << DescribeWindow(FocusIn(dialog));
  ASSERT_TRUE(PressKeys(dialog, "Down Up"));
  ASSERT_TRUE(focusOn(pellquist)) << DescribeWindow(FocusIn(dialog));
  // "General": the top left corner to "Now" and back to "Default".
  ASSERT_TRUE(PressKeys(dialog, "ctrl+Tab"));
  ASSERT_TRUE(focusOn(corners)) << DescribeWindow(FocusIn(dialog));
  ASSERT_TRUE(PressKeys(dialog, "space"));
  ASSERT_TRUE(PumpUntil(menuOpen, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Down Down Return"));
  ASSERT_TRUE(PumpUntil([&] { return !menuOpen(); }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "space"));
  ASSERT_TRUE(PumpUntil(menuOpen, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Down Return"));
  ASSERT_TRUE(PumpUntil([&] { return !menuOpen(); }, 60000));
  // The sensitivity one down and back, then Enter: OK.
  ASSERT_TRUE(PressKeys(dialog, "alt+m"));
  ASSERT_TRUE(focusOn(sensitivity)) << DescribeWindow(FocusIn(dialog));
  ASSERT_TRUE(PressKeys(dialog, "Down"));
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(sensitivity, CB_GETCURSEL, 0, 0) == 2; }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Up"));
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(sensitivity, CB_GETCURSEL, 0, 0) == 1; }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Return"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(FGeneral.All(), generalBefore);
  EXPECT_EQ(FZanthe.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(2)}));
}

}  // namespace

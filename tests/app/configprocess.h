// What the tests of Zanthe.scr /c share: the dialog started as the display
// settings start it, in a process of its own, found and driven through its
// real windows from outside, with both registry keys it uses put back after
// each test.
#pragma once

#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

constexpr const char* kZantheKey = "Software\\Orvo\\Zanthe";
constexpr const char* kGeneralKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

// The first window below parent (at any depth) of the class whose text, when
// given, matches, and (for combo boxes) that holds that many items.
inline HWND FindControl(HWND parent, const std::string& className, const std::string& text = {},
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
        if (s.ItemCount >= 0 && SendMessageA(window, CB_GETCOUNT, 0, 0) != s.ItemCount) return TRUE;
        s.Found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

inline bool Checked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Presses a button as a click would.
inline void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

// Selects a combo box item as the user does: the selection, then the
// notification its parent gets.
inline void Choose(HWND combo, int index) {
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

class ConfigDialog : public ::testing::Test {
 protected:
  // Starts Zanthe.scr /c and waits for its dialog.
  HWND Open(const std::string& switches = "/c") {
    FSaver = std::make_unique<TChildProcess>("\"" + BesideSelf("Zanthe.scr") + "\" " + switches);
    EXPECT_TRUE(FSaver->Started());
    HWND dialog = nullptr;
    PumpUntil(
        [&] { return (dialog = FindProcessWindow(FSaver->ProcessId(), "TConfigForm")) != nullptr; },
        60000);
    return dialog;
  }

  bool Ended() { return FSaver->WaitForExit(60000); }

  TBorrowedKey FZanthe{kZantheKey};
  TBorrowedKey FGeneral{kGeneralKey};
  std::unique_ptr<TChildProcess> FSaver;
};

/*
 * Tests the configuration form built inside the test process. Each test first writes or removes
 * the speed value in the settings key, then constructs the form so that it reads that state. The
 * checks cover which speed button is checked, how the settings, general page and pages are linked,
 * whether each label is wide enough for its text, and what the two link labels hand to the shell,
 * whose ShellExecuteExA import is patched to record calls instead of opening anything.
 */
#include "app/configform.h"

#include "app/saverform.h"

#include "saverkit/control/scrcontrol.h"
#include "tests/support/controlledapp.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Zanthe's configuration dialog in this process: its description, the speed
// it shows for what the registry holds, and how its parts are linked.

namespace {

class ConfigFormTest : public ControlledAppTest {
 protected:
  // The value is written or removed before Construct because the form reads it while being built:
  // the first test checks the buttons without ever calling Show.
  TConfigForm* NewForm(const std::optional<TRawValue>& speed) {
    if (speed)
      FKey.Set(TSaverForm::kSpeedValue, speed->Type, speed->Data);
    else
      FKey.Remove(TSaverForm::kSpeedValue);
    return Construct<TConfigForm>(FApplication.get());
  }

  TBorrowedKey FKey{TSaverForm::kSettingsKey};
};

TEST_F(ConfigFormTest, ShowsTheStoredSpeedOrTheSecondForAnythingElse) {
  // Only DWORDs from 1 to 4 show as stored. 0 and 5 fall outside that range, and a REG_SZ "3" (two
  // bytes with its terminator) has the wrong type, so each of these, like a missing value, shows
  // speed 2.
  struct TCase {
    std::optional<TRawValue> Stored;
    int Shown;
  } cases[] = {
      {TRawValue{REG_DWORD, DwordBytes(1)}, 1},    {TRawValue{REG_DWORD, DwordBytes(4)}, 4},
      {TRawValue{REG_DWORD, DwordBytes(0)}, 2},    {TRawValue{REG_DWORD, DwordBytes(5)}, 2},
      {TRawValue{REG_SZ, std::string("3", 2)}, 2}, {std::nullopt, 2}};
  for (const TCase& c : cases) {
    TConfigForm* form = NewForm(c.Stored);
    // Index speed - 1 maps speed 3 to btn3, so exactly one button must match Shown.
    TRadioButton* buttons[] = {form->btn1, form->btn2, form->btn3, form->btn4};
    for (int speed = 1; speed <= 4; ++speed)
      EXPECT_EQ(buttons[speed - 1]->Checked(), speed == c.Shown) << "speed " << speed;
    // Each case builds its own form, which reads that case's stored value.
    delete form;
  }
}

TEST_F(ConfigFormTest, LinksItsSettingsToTheGeneralPageAndOpensOnOptions) {
  TConfigForm* form = NewForm(std::nullopt);
  EXPECT_EQ(form->Settings(), form->ScrSettings);
  EXPECT_EQ(form->ScrSettings->General(), form->ScrGeneral);
  EXPECT_EQ(form->Monitor(), nullptr);
  EXPECT_EQ(form->PageControl->ActivePage(), form->TabSheet1);
  EXPECT_EQ(form->PageControl->PageCount(), 2);
  EXPECT_EQ(form->GeneralTab->Caption(), "General");
  EXPECT_EQ(form->TabSheet1->Caption(), "Options");
  // TabSheet1 is page index 1 and General index 0, so the native selection must read 1, with only
  // that page's controls visible.
  form->Show();
  EXPECT_EQ(SendMessageA(form->PageControl->Handle(), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(form->btn1->Handle()));
  EXPECT_FALSE(IsWindowVisible(form->ScrGeneral->Handle()));
}

TEST_F(ConfigFormTest, EveryLabelHasRoomForItsText) {
  TConfigForm* form = NewForm(std::nullopt);
  form->Show();
  for (TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5,
                        form->Label6, form->Label7, form->Label8, form->Label9}) {
    HDC dc = GetDC(label->Handle());
    // Measured in the label's own font. The old font is selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, label->FontHandle());
    std::string text = label->Caption();
    SIZE extent;
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(label->Handle(), dc);
    RECT client;
    GetClientRect(label->Handle(), &client);
    EXPECT_GE(client.right, extent.cx) << text;
  }
}

// What the shell was asked to open, instead of opening it.
std::vector<std::string> ShellFiles;

struct TShellCall {
  static std::vector<std::string>& Files() { return ShellFiles; }
  static BOOL WINAPI Record(SHELLEXECUTEINFOA* info) {
    ShellFiles.push_back(info->lpFile ? info->lpFile : "");
    // A value above 32 in hInstApp reports success to the caller. With no process handle returned,
    // the form has nothing to wait on or close.
    info->hInstApp = reinterpret_cast<HINSTANCE>(33);
    info->hProcess = nullptr;
    return TRUE;
  }
};

// A click on a label as the user makes it: the button goes down and up on it.
void ClickOn(TLabel* label) {
  // (2, 2) lies inside the label's client area, so the message pair reaches its click handling.
  SendMessageA(label->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(label->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

TEST_F(ConfigFormTest, TheLinksOpenTheInstalledGalleryAndAnIntroductionOnTheWeb) {
  std::string folder = SelfDirectory() + "\\" + TConfigForm::kGalleryFolder;
  std::string page = folder + "\\index.html";
  TShellCall::Files().clear();
  TImportPatch shell("shell32.dll", "ShellExecuteExA",
                     reinterpret_cast<void*>(&TShellCall::Record));
  ASSERT_TRUE(shell.Patched());

  // Without the gallery beside the program its link is greyed and does nothing.
  DeleteFileA(page.c_str());
  RemoveDirectoryA(folder.c_str());
  TConfigForm* form = NewForm(std::nullopt);
  form->Show();
  EXPECT_FALSE(IsWindowEnabled(form->Label7->Handle()));
  EXPECT_EQ(form->LinkTarget(form->Label7), "");
  // Calling the handler directly shows that the disabled state is not the only guard.
  form->Label7Click(form->Label7);
  EXPECT_TRUE(TShellCall::Files().empty());
  delete form;

  // Installed beside it, the gallery opens from there; the other link is a
  // real page on the web, not a made-up address.
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteWholeFile(page, "<!doctype html><title>gallery</title>");
  form = NewForm(std::nullopt);
  form->Show();
  EXPECT_TRUE(IsWindowEnabled(form->Label7->Handle()));
  ClickOn(form->Label7);
  ClickOn(form->Label8);
  ASSERT_EQ(TShellCall::Files().size(), 2u);
  // The comparison ignores case because the form may build the path with different letter case.
  EXPECT_EQ(lstrcmpiA(TShellCall::Files()[0].c_str(), page.c_str()), 0) << TShellCall::Files()[0];
  EXPECT_EQ(TShellCall::Files()[1], "https://en.wikipedia.org/wiki/String_diagram");
  delete form;
  // The gallery is removed again so the next run starts without it.
  DeleteFileA(page.c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

/*
 * Each test builds a TTestDialog through the fixture's Construct and then checks the result
 * through Settings(), Monitor() and each settings component's General(). The policy in FControl
 * and the registry values written with SetDword must be in place before the step that reads them:
 * construction for the policy, Show for the registry. System menu entries are counted by command
 * ID, and the run's end is checked in the log and in Terminated().
 */
#include "saverkit/settings/scrdialog.h"

#include "forms/stdctrls.h"
#include "saverkit/settings/scrgeneral.h"
#include "saverkit/settings/scrmonitor.h"
#include "saverkit/settings/scrsettings.h"
#include "tests/saverkit/settings/settingsfixture.h"
#include "tests/support/winsupport.h"

#include <string>
#include <vector>

// The configuration dialog base: what it finds and links after construction,
// its window, its system menu, and the registry read each time it shows.

namespace {

// Created after Last; since Settings() still yields Last, the search for the dialog's settings
// passes over subclasses.
class TDerivedSettings : public TScrSettings {
 public:
  using TScrSettings::TScrSettings;
};

// Owned by holder and found before the nested page, so FindGeneralPage returning the nested page
// shows subclasses are skipped.
class TDerivedGeneral : public TScrGeneral {
 public:
  using TScrGeneral::TScrGeneral;
};

// A dialog as a designer puts it together: two settings components, a page
// on a panel, a monitor for the corners and one for the preview.
class TTestDialog : public TScrDialog {
 public:
  // Only Purpose decides whether anything is linked, so it is assigned before any children exist.
  explicit TTestDialog(TComponent* owner, TScrMode purpose = smConfig) : TScrDialog(owner, 0) {
    Purpose = purpose;
    SetBounds(0, 0, 600, 420);
    First = new TScrSettings(this);
    Last = new TScrSettings(this);
    new TDerivedSettings(this);
    auto* panel = new TPanel(this);
    panel->SetParent(this);
    // The page belongs to the panel, not to the dialog, so the search for it has to descend
    // through owned components.
    Page = new TScrGeneral(panel);
    Page->SetParent(panel);
    // Counts calls to the page's own handler, which must still fire after the dialog links the
    // page to its settings.
    Page->OnChange = [this](TObject*) { ++OwnChanges; };
    Corners = new TScrMonitor(this);
    Corners->SetParent(this);
    Preview = new TScrMonitor(this);
    Preview->SetParent(this);
    Preview->SetLeft(200);
    // Corners keeps the default corner use, so Monitor() has to choose by use rather than by order
    // of creation.
    Preview->SetUse(smuPreview);
  }
  TScrSettings* First = nullptr;
  TScrSettings* Last = nullptr;
  TScrGeneral* Page = nullptr;
  TScrMonitor* Corners = nullptr;
  TScrMonitor* Preview = nullptr;
  int OwnChanges = 0;
};

class ScrDialogTest : public SettingsTest {
 protected:
  TTestDialog* NewDialog(TScrMode purpose = smConfig) {
    return Construct<TTestDialog>(FApplication.get(), purpose);
  }
  // FALSE returns the window's current system menu instead of resetting it to the default.
  static std::vector<UINT> MenuIds(HWND window) {
    std::vector<UINT> ids;
    HMENU menu = GetSystemMenu(window, FALSE);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
  }
  static int Count(const std::vector<UINT>& ids, UINT id) {
    int count = 0;
    // A bool adds as 0 or 1, counting matches.
    for (UINT each : ids) count += each == id;
    return count;
  }
};

// Policy set on the controller before construction must reach the page, checked for all three
// values.
TEST_F(ScrDialogTest, LinksTheLastSettingsThePageAndThePreviewMonitor) {
  FControl->AllowMute = true;
  FControl->AllowActiveConfig = true;
  FControl->RequirePassword = rpAlways;
  TTestDialog* dialog = NewDialog();
  EXPECT_EQ(dialog->Settings(), dialog->Last);
  EXPECT_EQ(dialog->Last->General(), dialog->Page);
  EXPECT_EQ(dialog->First->General(), nullptr);
  EXPECT_EQ(dialog->Monitor(), dialog->Preview);
  EXPECT_TRUE(dialog->Page->AllowMute());
  EXPECT_TRUE(dialog->Page->AllowActiveConfig());
  EXPECT_EQ(dialog->Page->RequirePassword(), rpAlways);

  // A change by the user reaches the settings, then the page's own handler.
  dialog->Show();
  // The starting threshold must differ from 400, or the later check would not prove the selection
  // changed it.
  EXPECT_NE(dialog->Last->MouseThreshold(), 400u);
  auto* combo = dialog->Page->GenCmbSensitivity;
  ASSERT_NE(combo, nullptr);
  // "Low" chosen in the list, as the user chooses it.
  SendMessageA(combo->Handle(), CB_SETCURSEL, mtLow, 0);
  // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE the user's choice would produce is
  // sent to the combo's parent by hand.
  SendMessageA(GetParent(combo->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
  EXPECT_EQ(dialog->Last->MouseThreshold(), 400u);
  EXPECT_EQ(dialog->OwnChanges, 1);
}

// The nested page and the monitor inside another monitor show that both searches descend through
// owned components.
TEST_F(ScrDialogTest, TheSearchesTakeExactlyTheirClass) {
  TComponent root(nullptr);
  auto* holder = new TComponent(&root);
  new TDerivedGeneral(holder);
  auto* nested = new TComponent(holder);
  auto* page = new TScrGeneral(nested);
  EXPECT_EQ(FindGeneralPage(&root), page);
  auto* corners = new TScrMonitor(&root);
  auto* inside = new TScrMonitor(corners);
  EXPECT_EQ(FindPreviewMonitor(&root), nullptr);
  inside->SetUse(smuPreview);
  EXPECT_EQ(FindPreviewMonitor(&root), inside);
}

// With smAbout nothing is linked and no big icon is set, yet the About item is added anyway.
TEST_F(ScrDialogTest, ANonConfigurationDialogLinksNothingButStillHasTheAboutItem) {
  TTestDialog* dialog = NewDialog(smAbout);
  EXPECT_EQ(dialog->Settings(), nullptr);
  EXPECT_EQ(dialog->Monitor(), nullptr);
  EXPECT_EQ(dialog->Last->General(), nullptr);
  HWND window = dialog->Handle();
  EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(Count(MenuIds(window), kAboutItemId), 1);
}

TEST_F(ScrDialogTest, TheWindowHasAFixedDialogFrameAndTheProgramsIcon) {
  TTestDialog* dialog = NewDialog();
  EXPECT_EQ(dialog->BorderStyle(), bsDialog);
  HWND window = dialog->Handle();
  DWORD style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), DWORD(WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CHILD | WS_POPUP), 0u);
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)),
            FApplication->Icon());
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)),
            FApplication->Icon());
}

// A new dialog per policy value, deleted at the end of each pass so the next pass reads only its
// own menu.
TEST_F(ScrDialogTest, TheAboutItemIsAddedOnceOrNotAtAll) {
  for (bool disabled : {false, true}) {
    FControl->DisableAboutMenuItem = disabled;
    TTestDialog* dialog = NewDialog();
    HWND window = dialog->Handle();
    // Three SCR_EXECUTE messages must leave one About item and one separator, not three of each.
    for (int refresh = 0; refresh < 3; ++refresh) SendMessageA(window, SCR_MESSAGE, SCR_EXECUTE, 0);
    std::vector<UINT> ids = MenuIds(window);
    EXPECT_EQ(Count(ids, kAboutItemId), disabled ? 0 : 1) << disabled;
    EXPECT_EQ(Count(ids, kAboutSeparatorId), disabled ? 0 : 1) << disabled;
    delete dialog;
  }
}

// Values written after construction but before Show, so only Show can have read them; index 2
// becomes mtLow.
TEST_F(ScrDialogTest, ShowingReadsTheRegistryIntoThePageAndTheSettings) {
  TTestDialog* dialog = NewDialog();
  SetDword("Mouse Threshold Index", 2);
  SetDword("Mouse Threshold", 400);
  dialog->Show();
  EXPECT_EQ(dialog->Page->GetMouseThreshold(), mtLow);
  EXPECT_EQ(dialog->Last->MouseThresholdIndex(), 2u);

  // Hiding reads nothing; showing again discards what was not stored.
  dialog->Page->SetMouseThreshold(mtHigh);
  dialog->Hide();
  EXPECT_EQ(dialog->Page->GetMouseThreshold(), mtHigh);
  dialog->Show();
  EXPECT_EQ(dialog->Page->GetMouseThreshold(), mtLow);
  // Neither the registry read on Show nor the page's own setter counts as a user change.
  EXPECT_EQ(dialog->OwnChanges, 0);
}

// The page can show only whole minutes and fixed thresholds: 90 seconds appears as 60, and 100
// pixels with index 1 as Normal. The settings keep the exact values read.
TEST_F(ScrDialogTest, TheSettingsKeepWhatTheyReadThoughThePageShowsItRoughly) {
  SetDword("Mouse Threshold", 100);
  SetDword("Mouse Threshold Index", 1);
  SetDword("Password Delay", 90);
  TTestDialog* dialog = NewDialog();
  dialog->Show();
  EXPECT_EQ(dialog->Page->GetMouseThreshold(), mtNormal);
  EXPECT_EQ(dialog->Page->GetPasswordDelay(), 60u);
  EXPECT_EQ(dialog->Last->MouseThreshold(), 100u);
  EXPECT_EQ(dialog->Last->PasswordDelay(), 90u);
  // A change of the user's takes only its own values from the page.
  auto* combo = dynamic_cast<TComboBox*>(dialog->Page->Owner()->FindComponent("GenCmbSensitivity"));
  ASSERT_NE(combo, nullptr);
  SendMessageA(combo->Handle(), CB_SETCURSEL, 2, 0);
  SendMessageA(GetParent(combo->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
  EXPECT_EQ(dialog->Last->MouseThreshold(), 400u);
  // Stays 90, not the 60 the page shows, because only the changed sensitivity is copied from the
  // page.
  EXPECT_EQ(dialog->Last->PasswordDelay(), 90u);
}

TEST_F(ScrDialogTest, ExecutingWithoutAControllerEndsTheRun) {
  TTempDir folder;
  std::string log = folder.File("dialog.log");
  ScrSetupDebug(log, tlAll, true, false);
  TTestDialog* dialog = NewDialog();
  dialog->SetName("Lost");
  HWND window = dialog->Handle();
  TScrControl* controller = CurrentScrControl;
  // The controller is cleared only around the one message and put back so the fixture still finds
  // it.
  CurrentScrControl = nullptr;
  SendMessageA(window, SCR_MESSAGE, SCR_EXECUTE, 0);
  CurrentScrControl = controller;
  ScrSetupDebug(kDebuggerOutput, tlErr, false, false);
  EXPECT_NE(ReadWholeFile(log).find(
                "We've got to creating the dialog Lost, and there's still no ScrControl "
                "object. What's up?"),
            std::string::npos);
  // Termination shows only once queued messages have been processed.
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

}  // namespace

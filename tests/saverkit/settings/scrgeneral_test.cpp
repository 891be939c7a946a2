#include "saverkit/settings/scrgeneral.h"

#include "forms/comctrls.h"
#include "forms/stdctrls.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/scrmonitor.h"
#include "tests/saverkit/settings/settingsfixture.h"
#include "tests/support/winsupport.h"

#include <cstdlib>
#include <string>

// The general settings page on a real dialog form: every value lives in a
// named control, loaded from and stored to the general screen-saver values.

namespace {

class ScrGeneralTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FPage = new TScrGeneral(FDialog);
    FPage->SetName("ScrGeneral");
    FPage->SetParent(FDialog);
    FPage->OnChange = [this](TObject*) { ++FChanges; };
    FDialog->Show();
  }

  template <class T>
  T* Child(const char* name) {
    return dynamic_cast<T*>(FDialog->FindComponent(name));
  }
  TEdit* Edit() { return Child<TEdit>("GenEdtWait"); }
  TComboBox* Unit() { return Child<TComboBox>("GenCmbWait"); }
  TComboBox* Sensitivity() { return Child<TComboBox>("GenCmbSensitivity"); }
  // A selection made as the user makes it: the notification from the control.
  static void Choose(TComboBox* combo, int index) {
    SendMessageA(combo->Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(GetParent(combo->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo->Handle()));
  }

  TScrGeneral* FPage = nullptr;
  int FChanges = 0;
};

TEST_F(ScrGeneralTest, BuildsItsThirteenControlsOwnedByTheDialog) {
  const char* names[] = {"GenTxtCornersOk", "GenTxtCornersBad",  "GenCornersMonitor",
                         "GenGrpOptions",   "GenTxtSensitivity", "GenCmbSensitivity",
                         "GenTxtWait",      "GenEdtWait",        "GenUpdWait",
                         "GenCmbWait",      "GenTxtWaitTwo",     "GenChkMute",
                         "GenChkActive"};
  for (const char* name : names) {
    TComponent* child = FDialog->FindComponent(name);
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->Owner(), FDialog) << name;
  }
  EXPECT_EQ(FPage->Width(), 357);
  EXPECT_EQ(Child<TScrMonitor>("GenCornersMonitor")->Use(), smuCorners);
  EXPECT_EQ(Child<TUpDown>("GenUpdWait")->Associate(), Edit());
  ASSERT_EQ(Sensitivity()->ItemCount(), 4);
  EXPECT_EQ(Sensitivity()->Items(3), "Ignore mouse movement");
  ASSERT_EQ(Unit()->ItemCount(), 2);
  EXPECT_EQ(Unit()->Items(1), "minutes");
  EXPECT_EQ(Edit()->Parent(), Child<TGroupBox>("GenGrpOptions"));
}

TEST_F(ScrGeneralTest, ShowsADelayInSecondsUpToAMinuteAndInWholeMinutesAbove) {
  struct TCase {
    DWORD Seconds;
    const char* Shown;
    int Unit;
    DWORD ReadBack;
  } cases[] = {
      {90, "1", 1, 60}, {60, "60", 0, 60}, {600, "10", 1, 600}, {0, "0", 0, 0}, {61, "1", 1, 60}};
  for (const TCase& c : cases) {
    FPage->SetPasswordDelay(c.Seconds);
    EXPECT_EQ(Edit()->Text(), c.Shown) << c.Seconds;
    EXPECT_EQ(Unit()->ItemIndex(), c.Unit) << c.Seconds;
    EXPECT_EQ(FPage->GetPasswordDelay(), c.ReadBack) << c.Seconds;
  }
  EXPECT_EQ(FChanges, 0);
}

TEST_F(ScrGeneralTest, ReadsTheWaitTextAsALeadingIntegerInCNotation) {
  struct TCase {
    const char* Text;
    int Unit;
    DWORD Seconds;
  } cases[] = {{"010", 0, 8}, {"0x1E", 0, 30},          {"none", 1, 50}, {"none", 0, 10},
               {"", 0, 10},   {"5 more words", 1, 300}, {"  12", 0, 12}, {"7", 1, 420}};
  for (const TCase& c : cases) {
    Edit()->SetText(c.Text);
    Unit()->SetItemIndex(c.Unit);
    EXPECT_EQ(FPage->GetPasswordDelay(), c.Seconds) << '"' << c.Text << "\" unit " << c.Unit;
  }
}

TEST_F(ScrGeneralTest, SensitivityMapsToItemsAndPixels) {
  struct TCase {
    TMouseThreshold Threshold;
    int Item;
    DWORD Pixels;
  } cases[] = {{mtHigh, 0, 0}, {mtNormal, 1, 200}, {mtLow, 2, 400}, {mtKeyboard_only, 3, 999999}};
  for (const TCase& c : cases) {
    FPage->SetMouseThreshold(c.Threshold);
    EXPECT_EQ(Sensitivity()->ItemIndex(), c.Item);
    EXPECT_EQ(FPage->GetMouseThreshold(), c.Threshold);
    EXPECT_EQ(FPage->GetMousePixThreshold(), c.Pixels);
  }
  Sensitivity()->SetItemIndex(-1);
  EXPECT_EQ(FPage->GetMouseThreshold(), mtNormal);
}

TEST_F(ScrGeneralTest, WritesTheGeneralValuesAndReadsThemBack) {
  FPage->SetMouseThreshold(mtNormal);
  FPage->SetPasswordDelay(60);
  FPage->SetCornerState(scTopLeft, scmNow);
  FPage->SetCornerState(scBottomLeft, scmNever);
  FPage->SetMute(true);
  FPage->SetDisableActiveConfig(true);
  FPage->WriteRegistry();
  EXPECT_EQ(Value("Mouse Threshold Index"), Dword(1));
  EXPECT_EQ(Value("Mouse Threshold"), Dword(200));
  EXPECT_EQ(Value("Password Delay"), Dword(60));
  EXPECT_EQ(Value("Password Delay Index"), Dword(0));
  EXPECT_EQ(Value("Mouse Corners"), (TRawValue{REG_SZ, std::string("Y--N", 5)}));
  EXPECT_EQ(Value("Mute Sound"), Dword(1));
  EXPECT_EQ(Value("Active Config"), Dword(0));

  FPage->SetMouseThreshold(mtLow);
  FPage->SetCornerState(scTopLeft, scmNormal);
  FPage->SetMute(false);
  FPage->ReadRegistry();
  EXPECT_EQ(FPage->GetMouseThreshold(), mtNormal);
  EXPECT_EQ(FPage->GetCornerState(scTopLeft), scmNow);
  EXPECT_EQ(FPage->GetCornerState(scBottomLeft), scmNever);
  EXPECT_TRUE(FPage->GetMute());
  EXPECT_TRUE(FPage->GetDisableActiveConfig());

  // Minutes are stored as seconds; the index marks more than a minute.
  FPage->SetPasswordDelay(90);
  FPage->WriteRegistry();
  EXPECT_EQ(Value("Password Delay"), Dword(60));
  EXPECT_EQ(Value("Password Delay Index"), Dword(0));
  FPage->SetPasswordDelay(600);
  FPage->WriteRegistry();
  EXPECT_EQ(Value("Password Delay"), Dword(600));
  EXPECT_EQ(Value("Password Delay Index"), Dword(1));
}

TEST_F(ScrGeneralTest, ReadingTakesDefaultsForWhatIsMissingOrUnknown) {
  SetDword("Mouse Threshold Index", 7);
  SetDword("Active Config", 1);
  FPage->SetMute(true);
  FPage->SetCornerState(scTopRight, scmNever);
  FPage->ReadRegistry();
  EXPECT_EQ(FPage->GetMouseThreshold(), mtNormal);
  EXPECT_EQ(FPage->GetPasswordDelay(), 60u);  // 100 seconds, shown as 1 minute
  EXPECT_EQ(FPage->GetCornerState(scTopRight), scmNormal);
  EXPECT_FALSE(FPage->GetMute());
  EXPECT_FALSE(FPage->GetDisableActiveConfig());
}

TEST_F(ScrGeneralTest, ReportsWhatTheUserChangesAndNothingElse) {
  // The page's own setters, its policy and a linked settings component's
  // pushes are not reported.
  FPage->SetMouseThreshold(mtLow);
  FPage->SetPasswordDelay(30);
  FPage->SetAllowMute(true);
  FPage->FSettingsUpdating = true;
  FPage->SetCornerState(scTopLeft, scmNow);
  Choose(Sensitivity(), 0);
  FPage->FSettingsUpdating = false;
  EXPECT_EQ(FChanges, 0);

  // Each user action is one change.
  Choose(Sensitivity(), 2);
  EXPECT_EQ(FChanges, 1);
  SendMessageA(Child<TCheckBox>("GenChkMute")->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(FChanges, 2);
  EXPECT_TRUE(FPage->GetMute());
  SetSageOk(true);  // no warning about the system agent
  Child<TScrMonitor>("GenCornersMonitor")->ClickCorner(scBottomRight, scmNever);
  EXPECT_EQ(FChanges, 3);
  EXPECT_EQ(FPage->GetCornerState(scBottomRight), scmNever);
}

TEST_F(ScrGeneralTest, PolicyShowsOrHidesTheOptionalBoxes) {
  auto* mute = Child<TCheckBox>("GenChkMute");
  auto* active = Child<TCheckBox>("GenChkActive");
  EXPECT_FALSE(mute->Visible());
  EXPECT_FALSE(active->Visible());
  // A hidden box is still read and written.
  FPage->SetMute(true);
  EXPECT_TRUE(FPage->GetMute());
  FPage->SetAllowMute(true);
  FPage->SetAllowActiveConfig(true);
  EXPECT_TRUE(mute->Visible());
  EXPECT_TRUE(active->Visible());
}

TEST_F(ScrGeneralTest, OnThisSystemTheWaitRowShowsZeroSecondsDisabledWhateverThePolicy) {
  ASSERT_TRUE(IsNtPlatform());
  for (TRequirePassword policy : {rpNormal, rpNever, rpAlways}) {
    FPage->SetPasswordDelay(600);
    FPage->SetRequirePassword(policy);
    EXPECT_TRUE(Edit()->Visible()) << policy;
    EXPECT_EQ(Edit()->Text(), "0") << policy;
    EXPECT_FALSE(Edit()->Enabled()) << policy;
    EXPECT_FALSE(Child<TUpDown>("GenUpdWait")->Enabled()) << policy;
    EXPECT_EQ(Unit()->ItemIndex(), 0) << policy;
    EXPECT_FALSE(Unit()->Enabled()) << policy;
  }
  EXPECT_EQ(FChanges, 0);
}

TEST_F(ScrGeneralTest, WithoutTheSystemAgentTheOtherInstructionShows) {
  SetSageOk(false);
  FPage->AdjustDismissOptions();
  EXPECT_FALSE(Child<TLabel>("GenTxtCornersOk")->Visible());
  EXPECT_TRUE(Child<TLabel>("GenTxtCornersBad")->Visible());
  SetSageOk(true);
  FPage->AdjustDismissOptions();
  EXPECT_TRUE(Child<TLabel>("GenTxtCornersOk")->Visible());
  EXPECT_FALSE(Child<TLabel>("GenTxtCornersBad")->Visible());
}

// A page from a stored description that left some controls out: the page
// finds what is there by name and falls back for the rest.
TEST_F(SettingsTest, APageFromADescriptionConnectsWhatItFindsAndFallsBackForTheRest) {
  SetDword("Password Delay", 45);
  auto* dialog = new TForm(FApplication.get());
  TScrGeneral* page = nullptr;
  TComboBox* unit = nullptr;
  LoadDescription(dialog, [&] {
    page = new TScrGeneral(dialog);
    page->SetParent(dialog);
    unit = new TComboBox(dialog);
    unit->SetName("GenCmbWait");
    unit->SetParent(page);
    // A control of the wrong class under a known name counts as absent.
    auto* notAnEdit = new TLabel(dialog);
    notAnEdit->SetName("GenEdtWait");
  });
  EXPECT_EQ(dialog->ComponentCount(), 3);
  int changes = 0;
  page->OnChange = [&](TObject*) { ++changes; };
  dialog->HandleNeeded();
  EXPECT_EQ(unit->ItemCount(), 2);
  // No edit: the unit alone gives the delay.
  unit->SetItemIndex(1);
  EXPECT_EQ(page->GetPasswordDelay(), 120u);
  EXPECT_EQ(page->GetMouseThreshold(), mtNormal);
  EXPECT_EQ(page->GetCornerState(scTopLeft), scmNormal);
  EXPECT_FALSE(page->GetMute());
  // The handler was installed over whatever the description gave.
  SendMessageA(unit->Handle(), CB_SETCURSEL, 0, 0);
  SendMessageA(page->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(unit->Handle()));
  EXPECT_EQ(changes, 1);
}

// The wait row under a system that is not NT: Wine reports an older system to
// a program named in its application defaults, so a copy of this test under
// a name of its own runs the scenario below there.
TEST(ScrGeneralOldSystem, TheWaitRowFollowsThePolicy) {
  std::string copy = SelfDirectory() + "\\scrgeneral_oldsystem.exe";
  ASSERT_TRUE(CopyFileA(SelfPath().c_str(), copy.c_str(), FALSE));
  TChildResult result;
  {
    TOwnedKey defaults("Software\\Wine\\AppDefaults\\scrgeneral_oldsystem.exe");
    defaults.Set("Version", REG_SZ, std::string("win98", 6));
    TChildOptions options;
    options.Environment["ZANTHE_SCENARIO"] = "OldSystemWaitRow";
    result = RunChild("\"" + copy + "\"", options);
  }
  DeleteFileA(copy.c_str());
  ASSERT_TRUE(result.Started);
  EXPECT_EQ(result.ExitCode, 0u) << "1: not an old system; 2: rpNever; 3: rpNormal; 4: rpAlways";
}

// Returns 0 when the row follows the policy, else the number of the first
// policy that went wrong.
int OldSystemWaitRow() {
  if (IsNtPlatform()) return 1;
  TApplication application;
  application.Initialize();
  TForm* main = nullptr;
  application.CreateForm(main);
  LoadDescription(main, [&] { (new TScrControl(main))->AutoExecute = false; });
  auto* dialog = new TForm(&application);
  auto* page = new TScrGeneral(dialog);
  page->SetParent(dialog);
  dialog->HandleNeeded();
  const char* row[] = {"GenTxtWait", "GenEdtWait", "GenUpdWait", "GenCmbWait", "GenTxtWaitTwo"};
  auto shown = [&](bool visible) {
    for (const char* name : row)
      if (static_cast<TWinControl*>(dialog->FindComponent(name))->Visible() != visible)
        return false;
    return true;
  };
  auto* edit = static_cast<TEdit*>(dialog->FindComponent("GenEdtWait"));
  auto* unit = static_cast<TComboBox*>(dialog->FindComponent("GenCmbWait"));
  page->SetPasswordDelay(600);
  page->SetRequirePassword(rpNever);
  if (!shown(false)) return 2;
  page->SetRequirePassword(rpNormal);
  if (!shown(true) || !edit->Enabled() || !unit->Enabled() || edit->Text() != "10") return 3;
  page->SetRequirePassword(rpAlways);
  if (!shown(true) || edit->Enabled() || unit->Enabled() || edit->Text() != "0" ||
      unit->ItemIndex() != 0)
    return 4;
  return 0;
}

}  // namespace

int RunScenarioInProcess(const std::string& scenario) {
  return scenario == "OldSystemWaitRow" ? OldSystemWaitRow() : 99;
}

namespace {

TEST_F(ScrGeneralTest, NotesWhichValuesTheUserChangedUntilThePageSetsThemItself) {
  FPage->ReadRegistry();
  EXPECT_EQ(FPage->UserChanges(), 0);
  Choose(Sensitivity(), 2);
  Edit()->SetText("7");  // the edit reports a change of its text as the user's
  SendMessageA(Child<TCheckBox>("GenChkMute")->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(FPage->UserChanges(), gvMouseThreshold | gvPasswordDelay | gvMute);
  // What the page sets itself (for a linked settings component, or from the
  // registry) is no longer the user's.
  FPage->SetMouseThreshold(mtHigh);
  EXPECT_EQ(FPage->UserChanges(), gvPasswordDelay | gvMute);
  FPage->ReadRegistry();
  EXPECT_EQ(FPage->UserChanges(), 0);
  EXPECT_EQ(FChanges, 3);
}

}  // namespace

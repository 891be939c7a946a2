/*
 * Tests for the settings component, which holds the general screen-saver values. It reads them
 * from the general key and writes them back, bends them to the run controller's policy, and shows
 * them on a linked general page. The fixture builds one component and one page on the shared
 * dialog. The tests link the page before reading when they check what it shows. Some cases run in
 * order and carry state from one to the next, so the corner and notification tables depend on the
 * order of their entries.
 */
#include "saverkit/settings/scrsettings.h"

#include "forms/stdctrls.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/settings/scrgeneral.h"
#include "tests/saverkit/settings/settingsfixture.h"
#include "tests/support/winsupport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The settings component: the general values between the registry, the
// controller's policy and a linked general page.

namespace {

class ScrSettingsTest : public SettingsTest {
 protected:
  // The dialog's handle is made after the page is parented, so the page's controls exist before
  // any test reads the sensitivity combo box.
  void SetUp() override {
    SettingsTest::SetUp();
    FSettings = new TScrSettings(FDialog);
    FPage = new TScrGeneral(FDialog);
    FPage->SetParent(FDialog);
    FDialog->HandleNeeded();
  }
  void Link() { FSettings->SetGeneral(FPage); }
  // Reads what the user would see: the item index of the page's sensitivity combo box, compared
  // directly with a TMouseThreshold.
  int ShownSensitivity() {
    return dynamic_cast<TComboBox*>(FDialog->FindComponent("GenCmbSensitivity"))->ItemIndex();
  }

  TScrSettings* FSettings = nullptr;
  TScrGeneral* FPage = nullptr;
};

// The bounds are inclusive: 200 is still high and 400 is still normal, while 201 and 401 step
// down. Zero counts as high.
TEST_F(ScrSettingsTest, APixelThresholdShowsItsSensitivityOnTheLinkedPage) {
  Link();
  struct TCase {
    DWORD Pixels;
    TMouseThreshold Shown;
  } cases[] = {{200, mtHigh}, {201, mtNormal},           {400, mtNormal}, {401, mtLow},
               {5000, mtLow}, {999999, mtKeyboard_only}, {0, mtHigh}};
  for (const TCase& c : cases) {
    FSettings->SetMouseThreshold(c.Pixels);
    EXPECT_EQ(SensitivityFromPixels(c.Pixels), c.Shown) << c.Pixels;
    EXPECT_EQ(ShownSensitivity(), c.Shown) << c.Pixels;
  }
}

// The first call sets 999999 before the page is linked. Repeating that value after the page is
// changed to mtHigh must not overwrite the page, but a new value of 300 does.
TEST_F(ScrSettingsTest, AnUnchangedValueLeavesTheLinkedPageAlone) {
  FSettings->SetMouseThreshold(999999);
  Link();
  FPage->SetMouseThreshold(mtHigh);
  FSettings->SetMouseThreshold(999999);
  EXPECT_EQ(ShownSensitivity(), mtHigh);
  FSettings->SetMouseThreshold(300);
  EXPECT_EQ(ShownSensitivity(), mtNormal);
}

// Stored index 7 is clamped to 1 and 9 to 3, and the clamped mouse index reaches the linked page
// as keyboard-only.
TEST_F(ScrSettingsTest, StoredIndexesOutOfRangeAreClamped) {
  SetDword("Password Delay Index", 7);
  SetDword("Mouse Threshold Index", 9);
  Link();
  FSettings->ReadRegistry();
  EXPECT_EQ(FSettings->PasswordDelayIndex(), 1u);
  EXPECT_EQ(FSettings->MouseThresholdIndex(), 3u);
  EXPECT_EQ(ShownSensitivity(), mtKeyboard_only);
}

// The lengths count the terminating zero. Upper-case Y and N mean now and never, while lower-case
// letters and '-' read as normal. Missing letters also read as normal.
TEST_F(ScrSettingsTest, CornerLettersAreReadAsStored) {
  struct TCase {
    std::string Data;
    std::vector<TScrCornerMode> Corners;
  } cases[] = {
      {std::string("YN--", 5), {scmNow, scmNever, scmNormal, scmNormal}},
      {std::string("ynNY", 5), {scmNormal, scmNormal, scmNever, scmNow}},
      {std::string("NY", 3), {scmNever, scmNow, scmNormal, scmNormal}},
      // Longer than five bytes: not read at all, the corners stay.
      {std::string("NNNNNN", 7), {scmNever, scmNow, scmNormal, scmNormal}},
  };
  // The cases are not reset between runs, so the over-long case checks that the corners from "NY"
  // survive.
  for (const TCase& c : cases) {
    FGeneralKey.Set("Mouse Corners", REG_SZ, c.Data);
    FSettings->ReadRegistry();
    for (int corner = 0; corner < kCornerCount; ++corner)
      EXPECT_EQ(FSettings->Corner(corner), c.Corners[static_cast<size_t>(corner)])
          << c.Data.c_str() << " corner " << corner;
  }
}

// A disallowed option is forced on when read: muted, active configuration disabled. Writing then
// leaves the stored 0 and 1 alone. Once allowed, both are written from the component, and the
// still-disabled active configuration stores 0.
TEST_F(ScrSettingsTest, TheControllersPolicyWinsOverTheRegistry) {
  SetDword("Mute Sound", 0);
  SetDword("Active Config", 1);
  FControl->AllowMute = false;
  FControl->AllowActiveConfig = false;
  FSettings->ReadRegistry();
  EXPECT_TRUE(FSettings->Mute());
  EXPECT_TRUE(FSettings->DisableActiveConfig());
  FSettings->WriteRegistry();
  EXPECT_EQ(Value("Mute Sound"), Dword(0));
  EXPECT_EQ(Value("Active Config"), Dword(1));

  FControl->AllowMute = true;
  FControl->AllowActiveConfig = true;
  FSettings->SetMute(true);
  FSettings->WriteRegistry();
  EXPECT_EQ(Value("Mute Sound"), Dword(1));
  EXPECT_EQ(Value("Active Config"), Dword(0));
}

// Without a controller, Mute is neither read nor forced, so it keeps false despite the stored 1.
// The removed value is still written back.
TEST_F(ScrSettingsTest, WithoutAControllerMuteIsLeftAndBothAreWritten) {
  SetDword("Mute Sound", 1);
  SetDword("Active Config", 0);
  TScrControl* controller = CurrentScrControl;
  CurrentScrControl = nullptr;
  FSettings->ReadRegistry();
  EXPECT_FALSE(FSettings->Mute());
  EXPECT_TRUE(FSettings->DisableActiveConfig());
  FGeneralKey.Remove("Mute Sound");
  FSettings->WriteRegistry();
  CurrentScrControl = controller;
  EXPECT_EQ(Value("Mute Sound"), Dword(0));
  EXPECT_EQ(Value("Active Config"), Dword(0));
}

// The component stores the page's 60 with index 1 (minutes), while the page itself stores index 0
// (seconds). A low sensitivity becomes 400 pixels with index 2.
TEST_F(ScrSettingsTest, CopyingFromAPageCountsAMinuteAsTheMinutesUnit) {
  FPage->SetPasswordDelay(60);
  FPage->SetMouseThreshold(mtLow);
  FPage->SetCornerState(scBottomLeft, scmNow);
  FSettings->CopyFromGeneral(FPage);
  EXPECT_EQ(FSettings->PasswordDelay(), 60u);
  EXPECT_EQ(FSettings->PasswordDelayIndex(), 1u);
  EXPECT_EQ(FSettings->MouseThreshold(), 400u);
  EXPECT_EQ(FSettings->MouseThresholdIndex(), 2u);
  EXPECT_EQ(FSettings->csBottomLeft(), scmNow);
  // The page itself stores the same delay with the seconds unit.
  FPage->WriteRegistry();
  EXPECT_EQ(Value("Password Delay Index"), Dword(0));
}

// Each code reaches OnChange in order. Code 2 changes nothing, kChangeNewValues copies the other
// component's values but not its indexes, and kChangeRegistryValues rereads the key.
TEST_F(ScrSettingsTest, NotificationsCopyReadOrPassOn) {
  std::vector<std::uint32_t> codes;
  FSettings->OnChange = [&](TScrSettings*, std::uint32_t code, void*) { codes.push_back(code); };
  auto* other = new TScrSettings(FDialog);
  other->SetMouseThreshold(401);
  other->SetPasswordDelay(240);
  other->SetPasswordDelayIndex(0);
  FSettings->SetPasswordDelayIndex(1);

  FSettings->NotifyChange(other, 2, nullptr);
  EXPECT_NE(FSettings->MouseThreshold(), 401u);
  FSettings->NotifyChange(other, kChangeNewValues, nullptr);
  EXPECT_EQ(FSettings->MouseThreshold(), 401u);
  EXPECT_EQ(FSettings->PasswordDelay(), 240u);
  EXPECT_EQ(FSettings->PasswordDelayIndex(), 1u);  // indexes are not copied
  SetDword("Password Delay", 15);
  FSettings->NotifyChange(nullptr, kChangeRegistryValues, nullptr);
  EXPECT_EQ(FSettings->PasswordDelay(), 15u);
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{2, kChangeNewValues, kChangeRegistryValues}));
}

// The developer's errors end the run, with a line in the log.
TEST_F(SettingsTest, SettingsWithoutAControllerOrExtrasEndTheRun) {
  // The log takes every level, so both error lines can be found in it. Constructing the settings
  // component while CurrentScrControl is null is the first error.
  TTempDir folder;
  std::string log = folder.File("settings.log");
  ScrSetupDebug(log, tlAll, true, false);
  TScrControl* controller = CurrentScrControl;
  CurrentScrControl = nullptr;
  auto* orphan = new TScrSettings(FDialog);
  orphan->SetName("Orphan");
  CurrentScrControl = controller;
  // This controller makes no extras.
  auto* settings = new TScrSettings(FDialog);
  settings->SetName("Lonely");
  EXPECT_THROW(settings->GetExtras(), EAbort);
  // Logging is sent back to the debugger output before the file is read.
  ScrSetupDebug(kDebuggerOutput, tlErr, false, false);
  std::string text = ReadWholeFile(log);
  EXPECT_NE(text.find("has been constructed, but no ScrContol exists yet!"), std::string::npos)
      << text;
  EXPECT_NE(
      text.find("You have tried to access the extra-settings component of Lonely on form Dialog"),
      std::string::npos)
      << text;
  // The run ends only once messages are processed, so Terminated is checked after ProcessMessages.
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

}  // namespace

namespace {

// Values as other programs leave them, which this component reads only
// roughly or not at all.
const std::pair<const char*, TRawValue> kOddValues[] = {
    {"Password Delay", TRawValue{REG_SZ, std::string("30", 3)}},
    {"Password Delay Index", TRawValue{REG_DWORD, DwordBytes(7)}},
    {"Mouse Threshold", TRawValue{REG_BINARY, DwordBytes(300)}},
    {"Mouse Threshold Index", TRawValue{REG_DWORD, ""}},
    {"Mouse Corners", TRawValue{REG_SZ, std::string("yN", 3)}},
    {"Mute Sound", TRawValue{REG_DWORD, DwordBytes(5)}},
    {"Active Config", TRawValue{REG_DWORD, DwordBytes(9)}},
};

// Reading these odd values and writing at once must leave every byte as it was. Values the
// component read only roughly or not at all stay untouched.
TEST_F(ScrSettingsTest, WritingStoresOnlyWhatChangedSinceTheRegistryWasRead) {
  FControl->AllowMute = true;
  FControl->AllowActiveConfig = true;
  // Both options are allowed, so the policy forces nothing and only real changes are written.
  for (const auto& [name, value] : kOddValues) FGeneralKey.Set(name, value.Type, value.Data);
  Link();
  FSettings->ReadRegistry();
  auto before = FGeneralKey.All();
  FSettings->WriteRegistry();
  EXPECT_EQ(FGeneralKey.All(), before);

  struct TCase {
    const char* Name;
    std::function<void()> Change;
    std::vector<std::pair<const char*, TRawValue>> Stored;
  } cases[] = {
      {"a threshold",
       [&] { FSettings->SetMouseThreshold(400); },
       {{"Mouse Threshold", Dword(400)}}},
      {"a corner",
       [&] { FSettings->SetcsBottomLeft(scmNow); },
       {{"Mouse Corners", TRawValue{REG_SZ, std::string("-N-Y", 5)}}}},
      // The user's sensitivity on the page: both of its values.
      {"the page's sensitivity",
       [&] {
         // A sensitivity taken from the page stores two values, 200 pixels and index 1, where a
         // threshold set on the component directly stores only the pixels.
         FPage->SetMouseThreshold(mtNormal);
         FSettings->CopyFromGeneral(FPage, gvMouseThreshold);
       },
       {{"Mouse Threshold", Dword(200)}, {"Mouse Threshold Index", Dword(1)}}},
      {"the page's mute",
       [&] { FSettings->CopyFromGeneral(FPage, gvMute); },
       {{"Mute Sound", Dword(1)}}},
  };
  for (const TCase& c : cases) {
    // The odd values are restored before each case, so a write from an earlier case cannot leak
    // into the next.
    for (const auto& [name, value] : kOddValues) FGeneralKey.Set(name, value.Type, value.Data);
    FSettings->ReadRegistry();
    c.Change();
    FSettings->WriteRegistry();
    // The expected key is the untouched one, with only the named values replaced. "yN" plus
    // bottom-left set to now gives "-N-Y", since lower-case y reads as normal and is written back
    // as '-'.
    auto expected = before;
    for (auto& [name, value] : expected)
      for (const auto& [storedName, stored] : c.Stored)
        if (name == storedName) value = stored;
    EXPECT_EQ(FGeneralKey.All(), expected) << c.Name;
  }
}

}  // namespace

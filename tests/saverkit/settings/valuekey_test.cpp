// The general values and "SaverSpeed" as every reader takes them, for each
// registry type a value may have been given: a number stored as REG_DWORD or
// as 4 raw bytes of REG_BINARY reads; a text of any kind (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) holds no number and reads as a missing value
// does: the start of a run writes the default in its place, the saver form and
// the general page take their defaults, the settings component keeps what it
// had.
#include "saverkit/settings/valuekey.h"

#include "saverkit/control/scrform.h"
#include "saverkit/settings/scrgeneral.h"
#include "saverkit/settings/scrregistry.h"
#include "saverkit/settings/scrsettings.h"
#include "tests/saverkit/settings/settingsfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct TTyped {
  const char* Label;
  DWORD Type;
  std::string Data;
  bool Readable;  // as the number 7
};

// Four bytes each: as many as a number takes, so only the type can tell.
const TTyped kTypes[] = {
    {"Dword", REG_DWORD, DwordBytes(7), true},
    {"Binary", REG_BINARY, DwordBytes(7), true},
    {"Text", REG_SZ, std::string("abc\0", 4), false},
    {"ExpandableText", REG_EXPAND_SZ, std::string("ab%\0", 4), false},
    {"MultiText", REG_MULTI_SZ, std::string("a\0b\0", 4), false},
};

// One general value: the default the start of a run writes, and what the
// saver form, the settings component and the general page make of the
// stored number or of an unreadable value.
struct TGeneral {
  const char* Name;
  DWORD Created;
  std::function<DWORD(TScrForm&)> Form;
  DWORD FormDefault;
  std::function<DWORD(TScrSettings&)> Settings;
  DWORD SettingsKept;                       // what the component holds before it reads
  std::function<DWORD(TScrGeneral&)> Page;  // empty: the page does not read it
  DWORD PageOf7, PageDefault;
  DWORD Maximum;  // the start of a run rewrites a greater number; 0: any number stays
};

const TGeneral kGenerals[] = {
    {"Password Delay", 30, [](TScrForm& f) { return f.PasswordDelay(); }, 100,
     [](TScrSettings& s) { return s.PasswordDelay(); }, 100, nullptr, 0, 0, 0},
    {"Password Delay Index", 0, nullptr, 0, [](TScrSettings& s) { return s.PasswordDelayIndex(); },
     0, nullptr, 0, 0, 1},
    {"Mouse Threshold", 100, [](TScrForm& f) { return f.MouseThreshold(); }, 100,
     [](TScrSettings& s) { return s.MouseThreshold(); }, 100, nullptr, 0, 0, 0},
    {"Mouse Threshold Index", 1, nullptr, 0,
     [](TScrSettings& s) { return s.MouseThresholdIndex(); }, 0,
     [](TScrGeneral& p) { return static_cast<DWORD>(p.GetMouseThreshold()); }, mtNormal, mtNormal,
     3},
    {"Mute Sound", 0, [](TScrForm& f) { return static_cast<DWORD>(f.Mute()); }, 1,
     [](TScrSettings& s) { return static_cast<DWORD>(s.Mute()); }, 0,
     [](TScrGeneral& p) { return static_cast<DWORD>(p.GetMute()); }, 1, 0, 0},
    {"Active Config", 0, [](TScrForm& f) { return static_cast<DWORD>(f.ActiveConfigEnabled()); }, 0,
     [](TScrSettings& s) { return static_cast<DWORD>(!s.DisableActiveConfig()); }, 1,
     [](TScrGeneral& p) { return static_cast<DWORD>(!p.GetDisableActiveConfig()); }, 1, 1, 0},
};

// What a reader should give for 7 as stored: the number itself, clamped to
// the range the settings keep for an index, or as a truth value.
DWORD Read7(const char* name) {
  std::string value = name;
  if (value == "Password Delay Index") return 1;
  if (value == "Mouse Threshold Index") return 3;
  if (value == "Mute Sound" || value == "Active Config") return 1;
  return 7;
}

class WrongTypeTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FControl->AllowMute = true;
    FControl->AllowActiveConfig = true;
  }
};

TEST_F(WrongTypeTest, EveryGeneralValueOfEveryTypeReadsAsItsNumberOrAsUnreadable) {
  for (const TGeneral& value : kGenerals) {
    for (const TTyped& typed : kTypes) {
      SCOPED_TRACE(std::string(value.Name) + " as " + typed.Label);
      for (const auto& [name, stored] : FGeneralKey.All()) FGeneralKey.Remove(name);
      FGeneralKey.Set(value.Name, typed.Type, typed.Data);

      DWORD number = 0;
      EXPECT_EQ(TValueKey(TValueKey::OpenExisting).ReadNumber(value.Name, number), typed.Readable);
      if (typed.Readable) EXPECT_EQ(number, 7u);

      if (value.Form) {
        TScrForm form(FApplication.get());
        EXPECT_EQ(value.Form(form), typed.Readable ? Read7(value.Name) : value.FormDefault);
      }
      TScrSettings settings(FDialog);
      EXPECT_EQ(value.Settings(settings), typed.Readable ? Read7(value.Name) : value.SettingsKept);
      if (value.Page) {
        // A dialog of its own: the page's controls belong to it.
        auto* dialog = new TForm(FApplication.get());
        auto* page = new TScrGeneral(dialog);
        page->SetParent(dialog);
        dialog->Show();
        EXPECT_EQ(value.Page(*page), typed.Readable ? value.PageOf7 : value.PageDefault);
        delete dialog;
      }

      // The start of a run keeps a number (an index only in its range) and
      // repairs the rest.
      EXPECT_EQ(InitialiseRegistry(), ERROR_SUCCESS);
      bool kept = typed.Readable && (value.Maximum == 0 || 7 <= value.Maximum);
      const TRawValue expected = kept ? TRawValue{typed.Type, typed.Data}
                                      : TRawValue{REG_DWORD, DwordBytes(value.Created)};
      EXPECT_EQ(FGeneralKey.Get(value.Name), expected);
    }
  }
}

// "SaverSpeed" is the saver's own integer: REG_DWORD only, as every integer
// of the typed reader; anything else reads as the default 2 and is replaced.
TEST(SaverSpeedType, OnlyADwordReadsAndAnythingElseBecomesTheDefault) {
  TBorrowedKey key("Software\\Orvo\\Zanthe");
  for (const TTyped& typed : kTypes) {
    SCOPED_TRACE(typed.Label);
    key.Set("SaverSpeed", typed.Type, typed.Data);
    bool dword = typed.Type == REG_DWORD;
    EXPECT_EQ(TScrRegistry("Software\\Orvo\\Zanthe").ScrReadInteger("SaverSpeed", 2),
              dword ? 7 : 2);
    EXPECT_EQ(key.Get("SaverSpeed"), (TRawValue{REG_DWORD, DwordBytes(dword ? 7 : 2)}));
  }
}

}  // namespace

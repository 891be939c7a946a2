// What OK stores: Zanthe.scr /c in a process of its own, both registry keys
// compared before and after. A value the user did not change keeps its type
// and data, however the dialog can show it; a changed one is stored.
#include "tests/app/configprocess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using TValues = std::vector<std::pair<std::string, TRawValue>>;

TRawValue Dword(DWORD value) { return TRawValue{REG_DWORD, DwordBytes(value)}; }

// What differs between two pictures of a key: the value's name with what it
// holds afterwards (type REG_NONE when it went away).
std::map<std::string, TRawValue> Moved(const TValues& before, const TValues& after) {
  std::map<std::string, TRawValue> was(before.begin(), before.end());
  std::map<std::string, TRawValue> moved;
  for (const auto& [name, value] : after) {
    auto at = was.find(name);
    if (at == was.end() || !(at->second == value)) moved[name] = value;
    if (at != was.end()) was.erase(at);
  }
  for (const auto& [name, value] : was) moved[name] = TRawValue{};
  return moved;
}

std::string Show(const std::map<std::string, TRawValue>& moved) {
  std::string text;
  for (const auto& [name, value] : moved) {
    text += "\n  \"" + name + "\" type " + std::to_string(value.Type) + ", " +
            std::to_string(value.Data.size()) + " bytes:";
    for (unsigned char byte : value.Data) text += " " + std::to_string(byte);
  }
  return text.empty() ? " nothing" : text;
}

// The stored values of one case, in both keys: as designed and as other
// programs (or older versions) leave them. The start-up repair of the general
// values keeps each but a number stored as text, which it rewrites before the
// dialog opens.
struct TStored {
  const char* Name;
  TValues General;
  TValues Zanthe;
};

const TStored kCases[] = {
    {"thresholds and delays the page shows only roughly",
     {{"Mouse Threshold", Dword(100)},
      {"Mouse Threshold Index", Dword(1)},
      {"Password Delay", Dword(90)},
      {"Password Delay Index", Dword(0)},
      {"Mouse Corners", TRawValue{REG_SZ, std::string("Y-N-", 5)}},
      {"Mute Sound", Dword(0)},
      {"Active Config", Dword(0)}},
     {{"SaverSpeed", Dword(3)}}},
    {"a low threshold, a delay stored as text, an empty index",
     {{"Mouse Threshold", Dword(50)},
      {"Mouse Threshold Index", TRawValue{REG_DWORD, ""}},
      {"Password Delay", TRawValue{REG_SZ, std::string("30", 3)}},
      {"Password Delay Index", Dword(1)},
      {"Mouse Corners", TRawValue{REG_SZ, std::string("yN", 3)}},
      {"Mute Sound", Dword(5)},
      {"Active Config", Dword(7)}},
     {{"SaverSpeed", Dword(7)}}},
    {"a threshold between the page's steps, binary and expandable data",
     {{"Mouse Threshold", Dword(300)},
      {"Mouse Threshold Index", TRawValue{REG_BINARY, DwordBytes(2)}},
      {"Password Delay", TRawValue{REG_BINARY, DwordBytes(600)}},
      {"Password Delay Index", Dword(1)},
      {"Mouse Corners", TRawValue{REG_EXPAND_SZ, std::string("NNYY", 5)}},
      {"Mute Sound", Dword(1)},
      {"Active Config", Dword(1)}},
     {{"SaverSpeed", Dword(0)}}},
};

class ConfigStore : public ConfigDialog {
 protected:
  // Puts the case's values in place of whatever both keys hold.
  void Store(const TStored& stored) {
    for (TBorrowedKey* key : {&FGeneral, &FZanthe})
      for (const auto& [name, value] : key->All()) key->Remove(name);
    for (const auto& [name, value] : stored.General) FGeneral.Set(name, value.Type, value.Data);
    for (const auto& [name, value] : stored.Zanthe) FZanthe.Set(name, value.Type, value.Data);
  }
  // Opens the dialog, lets the test act on it, presses OK and returns what
  // moved in both keys.
  template <class Act>
  std::map<std::string, TRawValue> OkAfter(Act act) {
    // Taken once the dialog is open: the start of a run has repaired what it
    // cannot read (a number stored as text) by then, before OK.
    HWND dialog = Open();
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return {};
    TValues general = FGeneral.All();
    TValues zanthe = FZanthe.All();
    act(dialog);
    Click(FindControl(dialog, "Button", "OK"));
    EXPECT_TRUE(Ended());
    std::map<std::string, TRawValue> moved = Moved(general, FGeneral.All());
    for (const auto& [name, value] : Moved(zanthe, FZanthe.All())) moved["Zanthe\\" + name] = value;
    return moved;
  }
};

TEST_F(ConfigStore, OkWithoutAChangeStoresNothing) {
  for (const TStored& stored : kCases) {
    Store(stored);
    auto moved = OkAfter([](HWND) {});
    EXPECT_TRUE(moved.empty()) << stored.Name << ": OK changed" << Show(moved);
  }
}

TEST_F(ConfigStore, OkStoresOnlyTheValuesOfTheControlTheUserChanged) {
  struct TChange {
    const char* Name;
    void (*Act)(HWND dialog);
    std::map<std::string, TRawValue> Moved;
  } changes[] = {
      {"sensitivity \"Low\"",
       [](HWND dialog) { Choose(FindControl(dialog, "ComboBox", {}, 4), 2); },
       {{"Mouse Threshold", Dword(400)}, {"Mouse Threshold Index", Dword(2)}}},
      // Not "High": an empty index shows as "High", and choosing what the
      // list showed is no change.
      {"sensitivity \"Ignore mouse movement\"",
       [](HWND dialog) { Choose(FindControl(dialog, "ComboBox", {}, 4), 3); },
       {{"Mouse Threshold", Dword(999999)}, {"Mouse Threshold Index", Dword(3)}}},
      {"speed \"I am Zintar\"",
       [](HWND dialog) { Click(FindControl(dialog, "Button", "I am Zintar")); },
       {{"Zanthe\\SaverSpeed", Dword(1)}}},
  };
  for (const TStored& stored : {kCases[0], kCases[1]})
    for (const TChange& change : changes) {
      Store(stored);
      auto moved = OkAfter(change.Act);
      EXPECT_EQ(moved, change.Moved)
          << stored.Name << ", " << change.Name << ": OK changed" << Show(moved);
    }
}

}  // namespace

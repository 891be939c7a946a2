#include "saverkit/settings/scrgeneral.h"

#include "forms/comctrls.h"
#include "forms/stdctrls.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/scrmonitor.h"
#include "saverkit/settings/valuekey.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The pixels a sensitivity stands for, as the saver measures mouse movement.
DWORD PixelsOf(TMouseThreshold threshold) {
  switch (threshold) {
    case mtHigh:
      return 0;
    case mtLow:
      return 400;
    case mtKeyboard_only:
      return 999999;
    case mtNormal:
      break;
  }
  return 200;
}

// A delay of more than a minute is shown in whole minutes.
bool ShownInMinutes(DWORD seconds) { return static_cast<int>(seconds) > 60; }

// Sets the page's updating flag while the page changes its own controls, and
// puts back what was there before.
class TUpdating {
 public:
  explicit TUpdating(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TUpdating() { FFlag = FWas; }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};

constexpr const char* kWaitRow[] = {"GenTxtWait", "GenEdtWait", "GenUpdWait", "GenCmbWait",
                                    "GenTxtWaitTwo"};

}  // namespace

template <class T>
T* TScrGeneral::Child(const char* name) const {
  return Owner() ? dynamic_cast<T*>(Owner()->FindComponent(name)) : nullptr;
}

TScrGeneral::TScrGeneral(TComponent* owner) : TCustomPanel(owner) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetBounds(Left(), Top(), 357, 357);
  if (owner->Loading()) return;
  BuildGeneralControls(this);
  ConnectChildren();
}

void BuildGeneralControls(TScrGeneral* page) {
  TComponent* owner = page->Owner();
  auto label = [&](TWinControl* parent, const char* name, const TBounds& bounds, const char* text,
                   bool wrapped) {
    auto* control = CreateControl<TLabel>(owner, name, parent, bounds);
    if (wrapped) {
      control->SetAutoSize(false);
      control->SetWordWrap(true);
    }
    control->SetCaption(text);
  };
  auto combo = [&](TWinControl* parent, const char* name, const TBounds& bounds) {
    CreateControl<TComboBox>(owner, name, parent, bounds)->SetStyle(csDropDownList);
  };
  auto check = [&](const char* name, const TBounds& bounds, const char* text) {
    CreateControl<TCheckBox>(owner, name, page, bounds)->SetCaption(text);
  };

  label(page, "GenTxtCornersOk", {21, 8, 282, 43},
        "You can display the screen saver immediately, or prevent it from appearing at all, by "
        "moving the mouse pointer to a corner on the screen. Click the corners you want to use.",
        true);
  label(page, "GenTxtCornersBad", {21, 21, 282, 43},
        "The system agent must be active in order for you to display the screen saver "
        "immediately by moving the mouse pointer to a corner on the screen.",
        true);
  CreateControl<TScrMonitor>(owner, "GenCornersMonitor", page, {80, 64, 184, 170})
      ->SetUse(smuCorners);
  auto* group = CreateControl<TGroupBox>(owner, "GenGrpOptions", page, {16, 248, 321, 78});
  group->SetText("Options for dismissing the screen saver");
  label(group, "GenTxtSensitivity", {8, 24, 80, 13}, "&Mouse sensitivity", false);
  combo(group, "GenCmbSensitivity", {100, 20, 205, 21});
  label(group, "GenTxtWait", {8, 52, 22, 13}, "&Wait", false);
  auto* edit = CreateControl<TEdit>(owner, "GenEdtWait", group, {40, 48, 41, 21});
  auto* upDown = new TUpDown(owner);
  upDown->SetName("GenUpdWait");
  upDown->SetParent(group);
  upDown->SetAssociate(edit);
  combo(group, "GenCmbWait", {100, 48, 65, 21});
  label(group, "GenTxtWaitTwo", {172, 52, 130, 13}, "before requiring a password", false);
  check("GenChkMute", {20, 335, 125, 17}, "M&ute");
  check("GenChkActive", {172, 335, 157, 17}, "&Disable active-configuration");
}

void TScrGeneral::ConnectChildren() {
  if (auto* monitor = Child<TScrMonitor>("GenCornersMonitor"))
    monitor->OnClickCorner = [this](TScrMonitor* sender, TScrCorner corner, TScrCornerMode mode) {
      MonitorClickCorner(sender, corner, mode);
    };
  auto itemChange = [this](TObject* sender) { ItemChange(sender); };
  for (const char* name : {"GenCmbSensitivity", "GenCmbWait"})
    if (auto* combo = Child<TComboBox>(name)) combo->OnChange = itemChange;
  if (auto* edit = Child<TEdit>("GenEdtWait"))
    edit->OnChange = [this](TObject* sender) { EdtItemChange(sender); };
  for (const char* name : {"GenChkMute", "GenChkActive"})
    if (auto* check = Child<TCheckBox>(name)) check->OnClick = itemChange;
}

void TScrGeneral::Loaded() {
  TCustomPanel::Loaded();
  ConnectChildren();
  ReadRegistry();
  AdjustDismissOptions();
}

void TScrGeneral::CreateWindowHandle(const TCreateParams& params) {
  TCustomPanel::CreateWindowHandle(params);
  {
    TUpdating updating(FUpdating);
    if (auto* combo = Child<TComboBox>("GenCmbSensitivity")) {
      combo->Clear();
      for (const char* item : {"High", "Normal", "Low", "Ignore mouse movement"})
        combo->AddItem(item);
    }
    if (auto* combo = Child<TComboBox>("GenCmbWait")) {
      combo->Clear();
      combo->AddItem("seconds");
      combo->AddItem("minutes");
    }
  }
  ReadRegistry();
  AdjustDismissOptions();
}

void TScrGeneral::AdjustDismissOptions() {
  TUpdating updating(FUpdating);
  auto* cornersOk = Child<TLabel>("GenTxtCornersOk");
  auto* cornersBad = Child<TLabel>("GenTxtCornersBad");
  if (cornersOk && cornersBad) {
    bool agent = SageOk();
    cornersOk->SetVisible(agent);
    cornersBad->SetVisible(!agent);
  }
  if (auto* mute = Child<TCheckBox>("GenChkMute")) mute->SetVisible(FAllowMute);
  if (auto* active = Child<TCheckBox>("GenChkActive")) active->SetVisible(FAllowActiveConfig);
  if (auto* sensitivity = Child<TComboBox>("GenCmbSensitivity")) sensitivity->SetEnabled(true);

  auto* edit = Child<TEdit>("GenEdtWait");
  auto* upDown = Child<TUpDown>("GenUpdWait");
  auto* unit = Child<TComboBox>("GenCmbWait");
  auto showRow = [&](bool visible) {
    for (const char* name : kWaitRow)
      if (auto* control = Child<TWinControl>(name)) control->SetVisible(visible);
  };
  auto enableRow = [&](bool enabled) {
    for (TWinControl* control : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(upDown),
                                 static_cast<TWinControl*>(unit)})
      if (control) control->SetEnabled(enabled);
  };
  if (IsNtPlatform() || FRequirePassword == rpAlways) {
    // The password is asked for at once.
    Settled(gvPasswordDelay);
    showRow(true);
    if (edit) edit->SetText("0");
    if (unit) unit->SetItemIndex(0);
    enableRow(false);
  } else if (FRequirePassword == rpNormal) {
    showRow(true);
    enableRow(true);
  } else if (FRequirePassword == rpNever) {
    showRow(false);
  }
}

void TScrGeneral::SetAllowActiveConfig(bool allow) {
  FAllowActiveConfig = allow;
  AdjustDismissOptions();
}

void TScrGeneral::SetAllowMute(bool allow) {
  FAllowMute = allow;
  AdjustDismissOptions();
}

void TScrGeneral::SetRequirePassword(TRequirePassword policy) {
  FRequirePassword = policy;
  AdjustDismissOptions();
}

void TScrGeneral::Change() {
  if (!FUpdating && !FSettingsUpdating && OnChange) OnChange(this);
}

void TScrGeneral::UserChange(TScrGeneralValue value) {
  if (!FUpdating && !FSettingsUpdating) FUserChanges |= value;
  Change();
}

void TScrGeneral::MonitorClickCorner(TScrMonitor*, TScrCorner, TScrCornerMode) {
  UserChange(gvCorners);
}

void TScrGeneral::ItemChange(TObject* Sender) {
  if (Sender && Sender == Child<TComboBox>("GenCmbSensitivity"))
    UserChange(gvMouseThreshold);
  else if (Sender && Sender == Child<TComboBox>("GenCmbWait"))
    UserChange(gvPasswordDelay);
  else if (Sender && Sender == Child<TCheckBox>("GenChkMute"))
    UserChange(gvMute);
  else if (Sender && Sender == Child<TCheckBox>("GenChkActive"))
    UserChange(gvDisableActiveConfig);
  else
    Change();
}

void TScrGeneral::EdtItemChange(TObject*) { UserChange(gvPasswordDelay); }

TScrCornerMode TScrGeneral::GetCornerState(int index) {
  auto* monitor = Child<TScrMonitor>("GenCornersMonitor");
  if (!monitor) return scmNormal;
  bool known = index >= scTopRight && index <= scBottomLeft;
  return monitor->GetCornerState(known ? static_cast<TScrCorner>(index) : scTopLeft);
}

void TScrGeneral::SetCornerState(int index, TScrCornerMode mode) {
  auto* monitor = Child<TScrMonitor>("GenCornersMonitor");
  if (!monitor || index < 0 || index >= kCornerCount) return;
  Settled(gvCorners);
  TUpdating updating(FUpdating);
  monitor->SetCornerState(static_cast<TScrCorner>(index), mode);
}

bool TScrGeneral::Checked(const char* name) const {
  auto* check = Child<TCheckBox>(name);
  return check && check->Checked();
}

void TScrGeneral::SetChecked(const char* name, bool checked) {
  if (auto* check = Child<TCheckBox>(name)) {
    TUpdating updating(FUpdating);
    check->SetChecked(checked);
  }
}

bool TScrGeneral::GetMute() { return Checked("GenChkMute"); }

void TScrGeneral::SetMute(bool mute) {
  Settled(gvMute);
  SetChecked("GenChkMute", mute);
}

bool TScrGeneral::GetDisableActiveConfig() { return Checked("GenChkActive"); }

void TScrGeneral::SetDisableActiveConfig(bool disable) {
  Settled(gvDisableActiveConfig);
  SetChecked("GenChkActive", disable);
}

TMouseThreshold TScrGeneral::GetMouseThreshold() {
  auto* combo = Child<TComboBox>("GenCmbSensitivity");
  return combo ? SensitivityFromIndex(combo->ItemIndex()) : mtNormal;
}

void TScrGeneral::SetMouseThreshold(TMouseThreshold threshold) {
  auto* combo = Child<TComboBox>("GenCmbSensitivity");
  if (!combo || threshold > mtKeyboard_only) return;
  Settled(gvMouseThreshold);
  TUpdating updating(FUpdating);
  combo->SetItemIndex(threshold);
}

DWORD TScrGeneral::GetMousePixThreshold() { return PixelsOf(GetMouseThreshold()); }

DWORD TScrGeneral::GetPasswordDelay() {
  auto* edit = Child<TEdit>("GenEdtWait");
  auto* unit = Child<TComboBox>("GenCmbWait");
  if (!edit) return unit ? static_cast<DWORD>(unit->ItemIndex() + 1) * 60 : 30;
  // A leading integer in C's notation: decimal, 0x hexadecimal or 0 octal.
  std::string text = edit->Text().substr(0, 19);
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 0);
  bool read = end != text.c_str();
  bool minutes = unit && unit->ItemIndex() > 0;
  if (!unit) return read ? static_cast<DWORD>(number) : 30;
  if (read) return static_cast<DWORD>(minutes ? number * 60 : number);
  return minutes ? 50 : 10;
}

void TScrGeneral::SetPasswordDelay(DWORD seconds) {
  auto* edit = Child<TEdit>("GenEdtWait");
  auto* unit = Child<TComboBox>("GenCmbWait");
  if (!edit && !unit) return;
  Settled(gvPasswordDelay);
  TUpdating updating(FUpdating);
  bool minutes = ShownInMinutes(seconds);
  int shown = minutes ? static_cast<int>(seconds) / 60 : static_cast<int>(seconds);
  if (edit) {
    char number[16];
    std::snprintf(number, sizeof number, "%i", shown);
    edit->SetText(number);
  }
  if (unit) unit->SetItemIndex(minutes ? 1 : 0);
}

void TScrGeneral::ReadRegistry() {
  TValueKey key(TValueKey::OpenExisting);
  if (!key) {
    SetPasswordDelay(100);
    SetMouseThreshold(mtNormal);
    for (int corner = 0; corner < kCornerCount; ++corner) SetCornerState(corner, scmNormal);
    SetMute(false);
    SetDisableActiveConfig(false);
    return;
  }
  DWORD value = 0;
  SetPasswordDelay(key.ReadRaw4("Password Delay", value) ? value : 100);
  bool indexed = key.ReadRaw4("Mouse Threshold Index", value);
  SetMouseThreshold(indexed ? SensitivityFromIndex(static_cast<long>(value)) : mtNormal);
  TCornerModes corners{};
  key.ReadCorners(corners);
  for (int corner = 0; corner < kCornerCount; ++corner)
    SetCornerState(corner, corners[static_cast<size_t>(corner)]);
  SetMute(key.ReadRaw4("Mute Sound", value) && value != 0);
  SetDisableActiveConfig(key.ReadRaw4("Active Config", value) && value == 0);
}

void TScrGeneral::WriteRegistry() {
  if (Designing()) return;
  {
    TValueKey key(TValueKey::CreateIfMissing);
    if (!key) return;
    DWORD delay = GetPasswordDelay();
    key.WriteDword("Password Delay", delay);
    key.WriteDword("Password Delay Index", ShownInMinutes(delay) ? 1 : 0);
    key.WriteDword("Mouse Threshold", GetMousePixThreshold());
    key.WriteDword("Mouse Threshold Index", GetMouseThreshold());
    TCornerModes corners{};
    for (int corner = 0; corner < kCornerCount; ++corner)
      corners[static_cast<size_t>(corner)] = GetCornerState(corner);
    key.WriteCorners(corners);
    key.WriteDword("Mute Sound", GetMute() ? 1 : 0);
    key.WriteDword("Active Config", GetDisableActiveConfig() ? 0 : 1);
  }
  NotifyScreenSaverChanged();
}

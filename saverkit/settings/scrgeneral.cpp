/*
 * Implements the general settings page, whose values live only in its controls and in the
 * registry. The page's constructor or a stored description builds or finds the controls;
 * ConnectChildren routes their events to Change, which raises OnChange only when the user acted.
 * Every change the page makes itself runs under TUpdating, so it raises nothing, and is then
 * recorded by Settle, so UserChanges reports only the user's edits. ReadRegistry runs after
 * loading and again once the window exists; WriteRegistry saves the shown values and then notifies
 * the system.
 */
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
  // mtNormal, and any value outside the four named cases, give 200.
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
  // The earlier value is kept and restored, so a nested TUpdating (for example SetChecked inside
  // another updating block) does not clear the flag while the outer block still runs.
  explicit TUpdating(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TUpdating() { FFlag = FWas; }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};

}  // namespace

TScrGeneral::TScrGeneral(TComponent* owner) : TCustomPanel(owner) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetBounds(Left(), Top(), 357, 357);
  // While the owner is loading, its stored description supplies the controls; Loaded finds and
  // connects them instead.
  if (owner->Loading()) return;
  BuildGeneralControls(this);
  ConnectChildren();
}

void BuildGeneralControls(TScrGeneral* page) {
  TComponent* owner = page->Owner();
  auto label = [&](TWinControl* parent, const char* name, const TBounds& bounds, const char* text,
                   bool wrapped) {
    auto* control = CreateControl<TLabel>(owner, name, parent, bounds);
    // Wrapped labels keep the size given, so the long texts break into lines inside it.
    if (wrapped) {
      control->SetAutoSize(false);
      control->SetWordWrap(true);
    }
    control->SetCaption(text);
    return control;
  };
  auto combo = [&](TWinControl* parent, const char* name, const TBounds& bounds) {
    auto* control = CreateControl<TComboBox>(owner, name, parent, bounds);
    control->SetStyle(csDropDownList);
    return control;
  };
  auto check = [&](const char* name, const TBounds& bounds, const char* text) {
    auto* control = CreateControl<TCheckBox>(owner, name, page, bounds);
    control->SetCaption(text);
    return control;
  };

  // The two corner texts share nearly the same place; AdjustDismissOptions shows only one,
  // depending on SageOk.
  page->GenTxtCornersOk = label(
      page, "GenTxtCornersOk", {21, 8, 282, 43},
      "You can display the screen saver immediately, or prevent it from appearing at all, by "
      "moving the mouse pointer to a corner on the screen. Click the corners you want to use.",
      true);
  page->GenTxtCornersBad =
      label(page, "GenTxtCornersBad", {21, 21, 282, 43},
            "The system agent must be active in order for you to display the screen saver "
            "immediately by moving the mouse pointer to a corner on the screen.",
            true);
  page->GenCornersMonitor =
      CreateControl<TScrMonitor>(owner, "GenCornersMonitor", page, {80, 64, 184, 170});
  page->GenCornersMonitor->SetUse(smuCorners);
  auto* group = CreateControl<TGroupBox>(owner, "GenGrpOptions", page, {16, 248, 321, 78});
  group->SetText("Options for dismissing the screen saver");
  page->GenGrpOptions = group;
  page->GenTxtSensitivity =
      label(group, "GenTxtSensitivity", {8, 24, 80, 13}, "&Mouse sensitivity", false);
  page->GenCmbSensitivity = combo(group, "GenCmbSensitivity", {100, 20, 205, 21});
  page->GenTxtWait = label(group, "GenTxtWait", {8, 52, 22, 13}, "&Wait", false);
  page->GenEdtWait = CreateControl<TEdit>(owner, "GenEdtWait", group, {40, 48, 41, 21});
  // The up-down is associated with the edit, so its arrows step the number the edit holds.
  auto* upDown = new TUpDown(owner);
  upDown->SetName("GenUpdWait");
  upDown->SetParent(group);
  upDown->SetAssociate(page->GenEdtWait);
  page->GenUpdWait = upDown;
  page->GenCmbWait = combo(group, "GenCmbWait", {100, 48, 65, 21});
  page->GenTxtWaitTwo =
      label(group, "GenTxtWaitTwo", {172, 52, 130, 13}, "before requiring a password", false);
  // The two checkboxes sit on the page below the group box, not inside it.
  page->GenChkMute = check("GenChkMute", {20, 335, 125, 17}, "M&ute");
  page->GenChkActive = check("GenChkActive", {172, 335, 157, 17}, "&Disable active-configuration");
}

namespace {

// The owner's component of that name when it is of class T, else null.
template <class T>
void FindChild(TComponent* owner, const char* name, T*& member) {
  // Members that are already set are kept. A component of that name but another class leaves the
  // member null.
  if (!member && owner) member = dynamic_cast<T*>(owner->FindComponent(name));
}

}  // namespace

void TScrGeneral::FindUnsetChildren() {
  TComponent* owner = Owner();
  FindChild(owner, "GenTxtCornersOk", GenTxtCornersOk);
  FindChild(owner, "GenTxtCornersBad", GenTxtCornersBad);
  FindChild(owner, "GenCornersMonitor", GenCornersMonitor);
  FindChild(owner, "GenGrpOptions", GenGrpOptions);
  FindChild(owner, "GenTxtSensitivity", GenTxtSensitivity);
  FindChild(owner, "GenCmbSensitivity", GenCmbSensitivity);
  FindChild(owner, "GenTxtWait", GenTxtWait);
  FindChild(owner, "GenEdtWait", GenEdtWait);
  FindChild(owner, "GenUpdWait", GenUpdWait);
  FindChild(owner, "GenCmbWait", GenCmbWait);
  FindChild(owner, "GenTxtWaitTwo", GenTxtWaitTwo);
  FindChild(owner, "GenChkMute", GenChkMute);
  FindChild(owner, "GenChkActive", GenChkActive);
}

void TScrGeneral::ConnectChildren() {
  // Every handler ends in Change. Assigning again replaces the handler, so a second call links the
  // same events once more without doubling them.
  if (GenCornersMonitor)
    GenCornersMonitor->OnClickCorner = [this](TScrMonitor* sender, TScrCorner corner,
                                              TScrCornerMode mode) {
      MonitorClickCorner(sender, corner, mode);
    };
  auto itemChange = [this](TObject* sender) { ItemChange(sender); };
  for (TComboBox* combo : {GenCmbSensitivity, GenCmbWait})
    if (combo) combo->OnChange = itemChange;
  if (GenEdtWait) GenEdtWait->OnChange = [this](TObject* sender) { EdtItemChange(sender); };
  for (TCheckBox* check : {GenChkMute, GenChkActive})
    if (check) check->OnClick = itemChange;
}

void TScrGeneral::Loaded() {
  TCustomPanel::Loaded();
  // The order matters: members must be found before they are connected, and connected before
  // ReadRegistry sets them, so that the settling under FUpdating covers every control.
  FindUnsetChildren();
  ConnectChildren();
  ReadRegistry();
  AdjustDismissOptions();
}

void TScrGeneral::CreateWindowHandle(const TCreateParams& params) {
  TCustomPanel::CreateWindowHandle(params);
  {
    TUpdating updating(FUpdating);
    if (GenCmbSensitivity) {
      // The items are filled only once the handle exists. SetMouseThreshold selects by the enum's
      // value, so the order of these four items has to match TMouseThreshold's.
      GenCmbSensitivity->Clear();
      for (const char* item : {"High", "Normal", "Low", "Ignore mouse movement"})
        GenCmbSensitivity->AddItem(item);
    }
    if (GenCmbWait) {
      GenCmbWait->Clear();
      GenCmbWait->AddItem("seconds");
      GenCmbWait->AddItem("minutes");
    }
  }
  // Clearing the combos dropped their selection, so the registry values are shown again.
  ReadRegistry();
  AdjustDismissOptions();
}

void TScrGeneral::AdjustDismissOptions() {
  // Held for the whole method, so SetText and SetItemIndex below raise no OnChange.
  TUpdating updating(FUpdating);
  if (GenTxtCornersOk && GenTxtCornersBad) {
    bool agent = SageOk();
    GenTxtCornersOk->SetVisible(agent);
    GenTxtCornersBad->SetVisible(!agent);
  }
  if (GenChkMute) GenChkMute->SetVisible(FAllowMute);
  if (GenChkActive) GenChkActive->SetVisible(FAllowActiveConfig);
  if (GenCmbSensitivity) GenCmbSensitivity->SetEnabled(true);

  auto showRow = [&](bool visible) {
    for (TWinControl* control :
         {static_cast<TWinControl*>(GenTxtWait), static_cast<TWinControl*>(GenEdtWait),
          static_cast<TWinControl*>(GenUpdWait), static_cast<TWinControl*>(GenCmbWait),
          static_cast<TWinControl*>(GenTxtWaitTwo)})
      if (control) control->SetVisible(visible);
  };
  auto enableRow = [&](bool enabled) {
    for (TWinControl* control :
         {static_cast<TWinControl*>(GenEdtWait), static_cast<TWinControl*>(GenUpdWait),
          static_cast<TWinControl*>(GenCmbWait)})
      if (control) control->SetEnabled(enabled);
  };
  // On NT, or when the password is always required, the row shows a fixed 0 seconds and cannot be
  // edited. Settle records that 0 as the page's own value, so it never counts as a user change.
  if (IsNtPlatform() || FRequirePassword == rpAlways) {
    // The password is asked for at once.
    showRow(true);
    if (GenEdtWait) GenEdtWait->SetText("0");
    if (GenCmbWait) GenCmbWait->SetItemIndex(0);
    enableRow(false);
    Settle(gvPasswordDelay);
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
  // Changes made by the page itself, or pushed in by a linked settings component, are not
  // reported.
  if (!FUpdating && !FSettingsUpdating && OnChange) OnChange(this);
}

TScrGeneral::TShown TScrGeneral::Shown() {
  TShown shown;
  for (int corner = 0; corner < kCornerCount; ++corner)
    shown.Corners[static_cast<size_t>(corner)] = GetCornerState(corner);
  shown.Mute = GetMute();
  shown.Threshold = GetMouseThreshold();
  shown.Delay = GetPasswordDelay();
  shown.DisableActiveConfig = GetDisableActiveConfig();
  return shown;
}

// The value may combine several flags; each flag given copies what its control shows now.
void TScrGeneral::Settle(TScrGeneralValue value) {
  TShown shown = Shown();
  if (value & gvCorners) FSettled.Corners = shown.Corners;
  if (value & gvMute) FSettled.Mute = shown.Mute;
  if (value & gvMouseThreshold) FSettled.Threshold = shown.Threshold;
  if (value & gvPasswordDelay) FSettled.Delay = shown.Delay;
  if (value & gvDisableActiveConfig) FSettled.DisableActiveConfig = shown.DisableActiveConfig;
}

// Example: ReadRegistry sets 100 seconds, which shows as "1" minute and settles as 60. If the user
// types 2, the delay reads 120, which differs from 60, so gvPasswordDelay is set. If the user
// types 1 again, the flag clears.
TScrGeneralValues TScrGeneral::UserChanges() {
  TShown shown = Shown();
  TScrGeneralValues changes = 0;
  if (shown.Corners != FSettled.Corners) changes |= gvCorners;
  if (shown.Mute != FSettled.Mute) changes |= gvMute;
  if (shown.Threshold != FSettled.Threshold) changes |= gvMouseThreshold;
  if (shown.Delay != FSettled.Delay) changes |= gvPasswordDelay;
  if (shown.DisableActiveConfig != FSettled.DisableActiveConfig) changes |= gvDisableActiveConfig;
  return changes;
}

void TScrGeneral::MonitorClickCorner(TScrMonitor*, TScrCorner, TScrCornerMode) { Change(); }

void TScrGeneral::ItemChange(TObject*) { Change(); }

void TScrGeneral::EdtItemChange(TObject*) { Change(); }

TScrCornerMode TScrGeneral::GetCornerState(int index) {
  if (!GenCornersMonitor) return scmNormal;
  // Any index outside scTopRight..scBottomLeft reads scTopLeft's state. Without a monitor every
  // corner reads scmNormal.
  bool known = index >= scTopRight && index <= scBottomLeft;
  return GenCornersMonitor->GetCornerState(known ? static_cast<TScrCorner>(index) : scTopLeft);
}

void TScrGeneral::SetCornerState(int index, TScrCornerMode mode) {
  // Indexes outside 0..kCornerCount-1 are ignored, and nothing is settled.
  if (!GenCornersMonitor || index < 0 || index >= kCornerCount) return;
  {
    TUpdating updating(FUpdating);
    GenCornersMonitor->SetCornerState(static_cast<TScrCorner>(index), mode);
  }
  Settle(gvCorners);
}

void TScrGeneral::SetChecked(TCheckBox* check, bool checked) {
  if (!check) return;
  TUpdating updating(FUpdating);
  check->SetChecked(checked);
}

bool TScrGeneral::GetMute() { return GenChkMute && GenChkMute->Checked(); }

void TScrGeneral::SetMute(bool mute) {
  SetChecked(GenChkMute, mute);
  Settle(gvMute);
}

bool TScrGeneral::GetDisableActiveConfig() { return GenChkActive && GenChkActive->Checked(); }

void TScrGeneral::SetDisableActiveConfig(bool disable) {
  SetChecked(GenChkActive, disable);
  Settle(gvDisableActiveConfig);
}

TMouseThreshold TScrGeneral::GetMouseThreshold() {
  return GenCmbSensitivity ? SensitivityFromIndex(GenCmbSensitivity->ItemIndex()) : mtNormal;
}

void TScrGeneral::SetMouseThreshold(TMouseThreshold threshold) {
  // Values above mtKeyboard_only are ignored. The combo item is chosen by the enum's numeric
  // value.
  if (!GenCmbSensitivity || threshold > mtKeyboard_only) return;
  {
    TUpdating updating(FUpdating);
    GenCmbSensitivity->SetItemIndex(threshold);
  }
  Settle(gvMouseThreshold);
}

DWORD TScrGeneral::GetMousePixThreshold() { return PixelsOf(GetMouseThreshold()); }

DWORD TScrGeneral::GetPasswordDelay() {
  // Without an edit, combo index 0 gives 60 s and index 1 gives 120 s; without either control the
  // delay is 30.
  if (!GenEdtWait) return GenCmbWait ? static_cast<DWORD>(GenCmbWait->ItemIndex() + 1) * 60 : 30;
  // A leading integer in C's notation: decimal, 0x hexadecimal or 0 octal.
  std::string text = GenEdtWait->Text().substr(0, 19);
  char* end = nullptr;
  // Base 0 reads "0x1F" as 31 and "010" as 8. Text after the number is ignored, and only the first
  // 19 characters are read.
  long number = std::strtol(text.c_str(), &end, 0);
  bool read = end != text.c_str();
  bool minutes = GenCmbWait && GenCmbWait->ItemIndex() > 0;
  // Unreadable text gives 30 without a combo, or 10 seconds or 50 minutes with one. Example: "5"
  // with minutes selected gives 300.
  if (!GenCmbWait) return read ? static_cast<DWORD>(number) : 30;
  if (read) return static_cast<DWORD>(minutes ? number * 60 : number);
  return minutes ? 50 : 10;
}

void TScrGeneral::SetPasswordDelay(DWORD seconds) {
  // With neither control there is nothing to show or settle.
  if (!GenEdtWait && !GenCmbWait) return;
  {
    TUpdating updating(FUpdating);
    bool minutes = ShownInMinutes(seconds);
    // Minutes are truncated: 90 shows as "1" minute and later reads back as 60. A value of 45
    // shows as "45" seconds.
    int shown = minutes ? static_cast<int>(seconds) / 60 : static_cast<int>(seconds);
    if (GenEdtWait) {
      char number[16];
      std::snprintf(number, sizeof number, "%i", shown);
      GenEdtWait->SetText(number);
    }
    if (GenCmbWait) GenCmbWait->SetItemIndex(minutes ? 1 : 0);
  }
  Settle(gvPasswordDelay);
}

void TScrGeneral::ReadRegistry() {
  TValueKey key(TValueKey::OpenExisting);
  // Without the key the page shows the defaults, and each setter settles its value, so UserChanges
  // starts empty.
  if (!key) {
    SetPasswordDelay(100);
    SetMouseThreshold(mtNormal);
    for (int corner = 0; corner < kCornerCount; ++corner) SetCornerState(corner, scmNormal);
    SetMute(false);
    SetDisableActiveConfig(false);
    return;
  }
  DWORD value = 0;
  // A missing value gives 100 seconds, which is shown as 1 minute.
  SetPasswordDelay(key.ReadNumber("Password Delay", value) ? value : 100);
  bool indexed = key.ReadNumber("Mouse Threshold Index", value);
  SetMouseThreshold(indexed ? SensitivityFromIndex(static_cast<long>(value)) : mtNormal);
  TCornerModes corners{};
  // The result is not checked; each corner takes whatever corners holds afterwards, starting from
  // its value-initialised state.
  key.ReadCorners(corners);
  for (int corner = 0; corner < kCornerCount; ++corner)
    SetCornerState(corner, corners[static_cast<size_t>(corner)]);
  SetMute(key.ReadNumber("Mute Sound", value) && value != 0);
  // "Active Config" is stored inverted: 0 means disabled. A missing value leaves it enabled.
  SetDisableActiveConfig(key.ReadNumber("Active Config", value) && value == 0);
}

void TScrGeneral::WriteRegistry() {
  // At design time nothing is written and nothing is notified.
  if (Designing()) return;
  {
    TValueKey key(TValueKey::CreateIfMissing);
    if (!key) return;
    DWORD delay = GetPasswordDelay();
    key.WriteDword("Password Delay", delay);
    // The index is 1 exactly when the page would show the delay in minutes (more than 60 s).
    key.WriteDword("Password Delay Index", ShownInMinutes(delay) ? 1 : 0);
    // Both the pixel count from PixelsOf and the sensitivity index are stored.
    key.WriteDword("Mouse Threshold", GetMousePixThreshold());
    key.WriteDword("Mouse Threshold Index", GetMouseThreshold());
    TCornerModes corners{};
    for (int corner = 0; corner < kCornerCount; ++corner)
      corners[static_cast<size_t>(corner)] = GetCornerState(corner);
    key.WriteCorners(corners);
    key.WriteDword("Mute Sound", GetMute() ? 1 : 0);
    key.WriteDword("Active Config", GetDisableActiveConfig() ? 0 : 1);
  }
  // The block ends the key's lifetime before the system is notified.
  NotifyScreenSaverChanged();
}

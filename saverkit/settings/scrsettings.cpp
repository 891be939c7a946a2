/*
 * Holds the general screen-saver settings for a form and moves them between the registry (through
 * TValueKey), a linked general page and its own fields. Setters push a changed value into the page
 * and record in FChanged the registry value it touches. ReadRegistry loads through those setters
 * and then clears FChanged. WriteRegistry stores only what is flagged or differs from the recorded
 * FStored copy. CopyFromGeneral goes the other way, taking page values straight into the fields
 * and restoring from the FSettled snapshot any it no longer takes.
 */
#include "saverkit/settings/scrsettings.h"

#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/scrgeneral.h"
#include "saverkit/settings/valuekey.h"

TMouseThreshold SensitivityFromPixels(DWORD pixels) {
  // Checked from the top down: 5001 pixels is keyboard only, 300 is normal and 200 is high.
  if (pixels > 5000) return mtKeyboard_only;
  if (pixels > 400) return mtLow;
  if (pixels > 200) return mtNormal;
  return mtHigh;
}

TScrSettings::TScrSettings(TComponent* owner) : TComponent(owner) {
  // Without a controller, the component is an error only when it is not being streamed in with its
  // owner; in that case Loaded creates the extras and reads the registry.
  if (Designing()) return;
  if (CurrentScrControl) {
    FExtras = CurrentScrControl->CreateExtras(this);
    ReadRegistry();
  } else if (!owner || !owner->Loading()) {
    ScrDebug(tlErr, "The settings component " + Name() + " on " + OwnerName() +
                        " has been constructed, but no ScrContol exists yet! What's up?");
    ScrTerminate();
  }
}

TScrSettings::~TScrSettings() {
  if (FExtras) {
    // The extras' destructor tells us; clear the link ourselves as well.
    delete FExtras;
    FExtras = nullptr;
  }
}

std::string TScrSettings::OwnerName() const { return Owner() ? Owner()->Name() : std::string(); }

void TScrSettings::Loaded() {
  TComponent::Loaded();
  // The extras are made here only when the constructor skipped them, as it does while the owner is
  // loading.
  if (!FExtras && !Designing()) {
    if (CurrentScrControl) {
      if (!CurrentScrControl->AutoExecute && !CurrentScrControl->FStarted)
        ScrDebug(tlErr,
                 "The settings component " + Name() + " on form " + OwnerName() +
                     " has been loaded; but ScrControl hasn't started executing! You shouldn't "
                     "auto-create any config or saver forms if you don't use the AutoExecute "
                     "mode.");
      FExtras = CurrentScrControl->CreateExtras(this);
    } else {
      ScrDebug(tlErr, "The settings component " + Name() + " on form " + OwnerName() +
                          " has been loaded; but no ScrControl exists yet! What's up?");
      ScrTerminate();
    }
  }
  // After the stored values, so that the registry's win.
  ReadRegistry();
}

bool TScrSettings::GetSageOk() const { return SageOk(); }

TScrExtraSettings* TScrSettings::GetExtras() {
  if (FExtras) return FExtras;
  ScrDebug(tlErr, "You have tried to access the extra-settings component of " + Name() +
                      " on form " + OwnerName() + " but they haven't been created!");
  ScrTerminate();
  Abort();
}

void TScrSettings::ChildDestructionNotify(TScrExtraSettings*) { FExtras = nullptr; }

template <class T, class Push>
void TScrSettings::Change(T& field, T value, unsigned registryValues, Push push) {
  // An equal value changes nothing: no flag goes into FChanged and nothing is pushed, so setting
  // what the page already shows costs nothing.
  if (field == value) return;
  if (FGeneral) FGeneral->FSettingsUpdating = true;
  field = value;
  FChanged |= registryValues;
  if (FGeneral) {
    push(*FGeneral);
    FGeneral->FSettingsUpdating = false;
  }
}

void TScrSettings::SetCorner(TScrCorner corner, TScrCornerMode mode) {
  Change(FCorners[corner], mode, kMouseCorners,
         [&](TScrGeneral& page) { page.SetCornerState(corner, mode); });
}

void TScrSettings::SetMute(bool mute) {
  Change(FMute, mute, kMuteSound, [&](TScrGeneral& page) { page.SetMute(mute); });
}

void TScrSettings::SetMouseThreshold(DWORD pixels) {
  Change(FMouseThreshold, pixels, kMouseThreshold,
         [&](TScrGeneral& page) { page.SetMouseThreshold(SensitivityFromPixels(pixels)); });
}

void TScrSettings::SetMouseThresholdIndex(DWORD index) {
  Change(FMouseThresholdIndex, index, kMouseThresholdIndex,
         [&](TScrGeneral& page) { page.SetMouseThreshold(SensitivityFromIndex(index)); });
}

void TScrSettings::SetPasswordDelay(DWORD seconds) {
  Change(FPasswordDelay, seconds, kPasswordDelay,
         [&](TScrGeneral& page) { page.SetPasswordDelay(seconds); });
}

void TScrSettings::SetPasswordDelayIndex(DWORD index) {
  // No push to the page here; only the field and its changed flag are set.
  if (index == FPasswordDelayIndex) return;
  FPasswordDelayIndex = index;
  FChanged |= kPasswordDelayIndex;
}

void TScrSettings::SetDisableActiveConfig(bool disable) {
  Change(FDisableActiveConfig, disable, kActiveConfig,
         [&](TScrGeneral& page) { page.SetDisableActiveConfig(disable); });
}

void TScrSettings::ReadRegistry() {
  // Emptied first, so a value that cannot be read now is not later compared with one from an
  // earlier read.
  FStored = TStoredValues{};
  TValueKey key(TValueKey::OpenExisting);
  // With no key there is nothing to read: the fields keep their values and become the settled
  // state.
  if (!key) {
    FChanged = 0;
    Settle();
    if (FExtras) FExtras->ReadRegistry();
    return;
  }
  DWORD value = 0;
  if (key.ReadNumber("Password Delay", value)) {
    // The setters push each value into a linked page; the flags they raise are cleared at the end,
    // since a value just read is not a change.
    SetPasswordDelay(value);
    FStored.PasswordDelay = FPasswordDelay;
  }
  if (key.ReadNumber("Password Delay Index", value)) {
    // Indices are clamped before they are set: a Password Delay Index of 5 becomes 1, a Mouse
    // Threshold Index of 9 becomes 3, and FStored records the clamped value.
    SetPasswordDelayIndex(value > 1 ? 1 : value);
    FStored.PasswordDelayIndex = FPasswordDelayIndex;
  }
  if (key.ReadNumber("Mouse Threshold", value)) {
    SetMouseThreshold(value);
    FStored.MouseThreshold = FMouseThreshold;
  }
  if (key.ReadNumber("Mouse Threshold Index", value)) {
    SetMouseThresholdIndex(value > 3 ? 3 : value);
    FStored.MouseThresholdIndex = FMouseThresholdIndex;
  }
  TCornerModes corners{};
  if (key.ReadCorners(corners)) {
    SetcsTopLeft(corners[scTopLeft]);
    SetcsTopRight(corners[scTopRight]);
    SetcsBottomRight(corners[scBottomRight]);
    SetcsBottomLeft(corners[scBottomLeft]);
    FStored.Corners = corners;
  }
  // The controller's policy wins over the registry: a saver that offers no
  // muting is always mute, one without active configuration has it disabled.
  // What is stored is kept as the registry holds it.
  bool controlled = CurrentScrControl && !Designing();
  bool mute = FMute;
  if (key.ReadNumber("Mute Sound", value)) {
    mute = value != 0;
    FStored.Mute = mute;
  }
  if (controlled) {
    if (!CurrentScrControl->AllowMute) mute = true;
    SetMute(mute);
  }
  bool disable = FDisableActiveConfig;
  if (key.ReadNumber("Active Config", value)) {
    // The registry holds whether active configuration is on, the field whether it is disabled, so
    // a stored 0 means disabled.
    disable = value == 0;
    FStored.DisableActiveConfig = disable;
  }
  if (controlled && !CurrentScrControl->AllowActiveConfig) disable = true;
  SetDisableActiveConfig(disable);
  FChanged = 0;
  Settle();
  if (FExtras) FExtras->ReadRegistry();
}

void TScrSettings::Settle() {
  // This is the snapshot that CopyFromGeneral puts back; no page value has been taken since, so
  // FFromPage is emptied.
  FSettled = TFields{FCorners,
                     FMute,
                     FMouseThreshold,
                     FMouseThresholdIndex,
                     FPasswordDelay,
                     FPasswordDelayIndex,
                     FDisableActiveConfig};
  FFromPage = 0;
}

void TScrSettings::WriteRegistry() {
  if (Designing()) return;
  TValueKey key(TValueKey::CreateIfMissing);
  // Without a key only the extras are written; FChanged is kept, so the next call tries the main
  // values again.
  if (!key) {
    if (FExtras) FExtras->WriteRegistry();
    return;
  }
  // A value is stored when it changed, or when it differs from what was read.
  auto due = [this](unsigned value, const auto& stored, const auto& field) {
    return (FChanged & value) || (stored && *stored != field);
  };
  auto store = [&](const char* name, unsigned value, std::optional<DWORD>& stored, DWORD field) {
    if (!due(value, stored, field)) return;
    key.WriteDword(name, field);
    // Recording what was written keeps the next call from writing it again unless it changes.
    stored = field;
  };
  store("Password Delay", kPasswordDelay, FStored.PasswordDelay, FPasswordDelay);
  store("Password Delay Index", kPasswordDelayIndex, FStored.PasswordDelayIndex,
        FPasswordDelayIndex);
  store("Mouse Threshold", kMouseThreshold, FStored.MouseThreshold, FMouseThreshold);
  store("Mouse Threshold Index", kMouseThresholdIndex, FStored.MouseThresholdIndex,
        FMouseThresholdIndex);
  if (due(kMouseCorners, FStored.Corners, FCorners)) {
    key.WriteCorners(FCorners);
    FStored.Corners = FCorners;
  }
  // Mute and active configuration stay as stored when the controller does not offer them, so the
  // values it forces never reach the registry.
  if ((!CurrentScrControl || CurrentScrControl->AllowMute) &&
      due(kMuteSound, FStored.Mute, FMute)) {
    key.WriteDword("Mute Sound", FMute ? 1 : 0);
    FStored.Mute = FMute;
  }
  if ((!CurrentScrControl || CurrentScrControl->AllowActiveConfig) &&
      due(kActiveConfig, FStored.DisableActiveConfig, FDisableActiveConfig)) {
    key.WriteDword("Active Config", FDisableActiveConfig ? 0 : 1);
    FStored.DisableActiveConfig = FDisableActiveConfig;
  }
  FChanged = 0;
  Settle();
  if (FExtras) FExtras->WriteRegistry();
  NotifyScreenSaverChanged();
}

void TScrSettings::CopyFromGeneral(TScrGeneral* general, TScrGeneralValues values) {
  // A value the page gave before and gives no longer is put back, unchanged.
  TScrGeneralValues putBack = FFromPage & static_cast<TScrGeneralValues>(~values);
  auto restore = [&](TScrGeneralValue value, unsigned registryValues) {
    if (!(putBack & value)) return false;
    FChanged &= ~registryValues;
    return true;
  };
  if (restore(gvCorners, kMouseCorners)) FCorners = FSettled.Corners;
  if (restore(gvMute, kMuteSound)) FMute = FSettled.Mute;
  // The threshold and its index form one page value, so they are put back and taken together.
  if (restore(gvMouseThreshold, kMouseThreshold | kMouseThresholdIndex)) {
    FMouseThreshold = FSettled.MouseThreshold;
    FMouseThresholdIndex = FSettled.MouseThresholdIndex;
  }
  if (restore(gvPasswordDelay, kPasswordDelay | kPasswordDelayIndex)) {
    FPasswordDelay = FSettled.PasswordDelay;
    FPasswordDelayIndex = FSettled.PasswordDelayIndex;
  }
  if (restore(gvDisableActiveConfig, kActiveConfig))
    FDisableActiveConfig = FSettled.DisableActiveConfig;
  // Values put back leave the set, and those taken now join it; they stay until Settle empties it.
  FFromPage = (FFromPage & ~putBack) | values;

  // Taken straight into the fields rather than through the setters, so nothing is pushed back into
  // the page the values came from.
  if (values & gvCorners) {
    for (int corner = 0; corner < kCornerCount; ++corner)
      FCorners[static_cast<size_t>(corner)] = general->GetCornerState(corner);
    FChanged |= kMouseCorners;
  }
  if (values & gvMute) {
    FMute = general->GetMute();
    FChanged |= kMuteSound;
  }
  if (values & gvMouseThreshold) {
    FMouseThreshold = general->GetMousePixThreshold();
    FMouseThresholdIndex = general->GetMouseThreshold();
    FChanged |= kMouseThreshold | kMouseThresholdIndex;
  }
  if (values & gvPasswordDelay) {
    FPasswordDelay = general->GetPasswordDelay();
    // The index is derived from the delay: 90 seconds gives 1, and 30 gives 0.
    FPasswordDelayIndex = FPasswordDelay >= 60 ? 1 : 0;
    FChanged |= kPasswordDelay | kPasswordDelayIndex;
  }
  if (values & gvDisableActiveConfig) {
    FDisableActiveConfig = general->GetDisableActiveConfig();
    FChanged |= kActiveConfig;
  }
}

void TScrSettings::NotifyChange(TScrSettings* settings, std::uint32_t changeCode, void* data) {
  // Goes through the setters, so the copied values reach a linked page and count as changed; the
  // two index fields are not copied.
  if (settings && changeCode == kChangeNewValues) {
    SetcsTopLeft(settings->csTopLeft());
    SetcsTopRight(settings->csTopRight());
    SetcsBottomRight(settings->csBottomRight());
    SetcsBottomLeft(settings->csBottomLeft());
    SetMute(settings->Mute());
    SetMouseThreshold(settings->MouseThreshold());
    SetPasswordDelay(settings->PasswordDelay());
    SetDisableActiveConfig(settings->DisableActiveConfig());
  }
  // Runs before OnChange, so a handler already sees the reread values.
  if (changeCode == kChangeRegistryValues) ReadRegistry();
  if (OnChange) OnChange(settings, changeCode, data);
}

TScrExtraSettings::~TScrExtraSettings() {
  // Clears the settings' link so it does not keep a pointer to deleted extras.
  if (FSettings) FSettings->ChildDestructionNotify(this);
}

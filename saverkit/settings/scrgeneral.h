// The general settings page: a panel of named controls for the hot corners
// (on a corner monitor), mouse sensitivity, the password delay, muting and
// active configuration. The page keeps no values of its own: each property
// reads or writes its control. The controls belong to the page's owner; the
// page reaches them through typed members, set when they are built (by the
// page's constructor or by a dialog's stored description through
// BuildGeneralControls), or, for controls a description made by hand, found
// once by name when the description has been loaded. User-interface thread
// only.
#pragma once

#include "forms/extctrls.h"
#include "saverkit/settings/scrtypes.h"

#include <windows.h>

#include <array>

class TScrMonitor;
class TScrGeneral;
class TLabel;
class TGroupBox;
class TComboBox;
class TEdit;
class TUpDown;
class TCheckBox;

// Creates the page's thirteen controls, owned by the page's owner, with their
// names, places and texts, and sets the page's members to them: what the
// page builds for itself, and what a dialog's stored description holds.
void BuildGeneralControls(TScrGeneral* page);

class TScrGeneral : public TCustomPanel {
 public:
  // The owner must not be null: the controls belong to it and are found
  // through it.
  explicit TScrGeneral(TComponent* owner);

  void Loaded() override;
  bool CanFocus() override { return false; }

  TScrCornerMode GetCornerState(int index);
  void SetCornerState(int index, TScrCornerMode mode);
  bool GetMute();
  void SetMute(bool mute);
  TMouseThreshold GetMouseThreshold();
  void SetMouseThreshold(TMouseThreshold threshold);
  DWORD GetMousePixThreshold();
  DWORD GetPasswordDelay();
  void SetPasswordDelay(DWORD seconds);
  bool GetDisableActiveConfig();
  void SetDisableActiveConfig(bool disable);

  // The application's policy; each setter re-arranges the page.
  bool AllowActiveConfig() const { return FAllowActiveConfig; }
  void SetAllowActiveConfig(bool allow);
  bool AllowMute() const { return FAllowMute; }
  void SetAllowMute(bool allow);
  TRequirePassword RequirePassword() const { return FRequirePassword; }
  void SetRequirePassword(TRequirePassword policy);

  // Reports the user's changes, never the page's own.
  TNotifyEvent OnChange;
  // The values whose controls show something else than when the page last
  // set them itself (from the registry, from a linked settings component or
  // for code): a choice the user put back counts as untouched.
  TScrGeneralValues UserChanges();

  // The controls, null where they are absent (a stored description may leave
  // some out).
  TLabel* GenTxtCornersOk = nullptr;
  TLabel* GenTxtCornersBad = nullptr;
  TScrMonitor* GenCornersMonitor = nullptr;
  TGroupBox* GenGrpOptions = nullptr;
  TLabel* GenTxtSensitivity = nullptr;
  TComboBox* GenCmbSensitivity = nullptr;
  TLabel* GenTxtWait = nullptr;
  TEdit* GenEdtWait = nullptr;
  TUpDown* GenUpdWait = nullptr;
  TComboBox* GenCmbWait = nullptr;
  TLabel* GenTxtWaitTwo = nullptr;
  TCheckBox* GenChkMute = nullptr;
  TCheckBox* GenChkActive = nullptr;

  // Shows, hides, enables and disables the controls for the current policy.
  void AdjustDismissOptions();

  virtual void MonitorClickCorner(TScrMonitor* Sender, TScrCorner corner, TScrCornerMode mode);
  virtual void ItemChange(TObject* Sender);
  virtual void EdtItemChange(TObject* Sender);
  virtual void Change();
  virtual void ReadRegistry();
  virtual void WriteRegistry();

  // The page itself is changing its controls.
  bool FUpdating = false;
  // A linked settings component is pushing a value into the page.
  bool FSettingsUpdating = false;

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;

 private:
  // What the controls show, value by value.
  struct TShown {
    std::array<TScrCornerMode, kCornerCount> Corners{};
    bool Mute = false;
    TMouseThreshold Threshold = mtNormal;
    DWORD Delay = 0;
    bool DisableActiveConfig = false;
  };
  TShown Shown();
  // Members that a stored description left unset are looked for by name in
  // the owner, and taken when they are of the right class.
  void FindUnsetChildren();
  void ConnectChildren();
  void SetChecked(TCheckBox* check, bool checked);
  // The page has set the value itself: what it shows now is the page's, not
  // the user's.
  void Settle(TScrGeneralValue value);

  bool FAllowActiveConfig = false;
  bool FAllowMute = false;
  TRequirePassword FRequirePassword = rpNormal;
  // What the page showed when it last set each value itself.
  TShown FSettled;
};

// The general settings page: a panel of named controls for the hot corners
// (on a corner monitor), mouse sensitivity, the password delay, muting and
// active configuration. The page keeps no values of its own: each property
// reads or writes its control, which the page finds by name in its owner, so
// the controls may come from the page's constructor or from the dialog's
// stored description. User-interface thread only.
#pragma once

#include "forms/extctrls.h"
#include "saverkit/settings/scrtypes.h"

#include <windows.h>

class TScrMonitor;
class TScrGeneral;

// Creates the page's thirteen controls, owned by the page's owner, with their
// names, places and texts: what the page builds for itself, and what a
// dialog's stored description holds.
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
  // The values whose controls the user has changed since the page last set
  // them itself (from the registry, from a linked settings component or for
  // code).
  TScrGeneralValues UserChanges() const { return FUserChanges; }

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
  // The owner's component of that name when it is of class T, else null.
  template <class T>
  T* Child(const char* name) const;
  // The checked state of the check box of that name; false when it is absent.
  bool Checked(const char* name) const;
  void SetChecked(const char* name, bool checked);
  void ConnectChildren();
  // The user changed the control of the value: noted, then reported.
  void UserChange(TScrGeneralValue value);
  // The page sets the value itself: what it shows is no longer the user's.
  void Settled(TScrGeneralValue value) { FUserChanges &= static_cast<TScrGeneralValues>(~value); }

  bool FAllowActiveConfig = false;
  bool FAllowMute = false;
  TRequirePassword FRequirePassword = rpNormal;
  TScrGeneralValues FUserChanges = 0;
};

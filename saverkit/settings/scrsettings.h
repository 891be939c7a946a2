// The settings component: the general screen-saver settings (hot corners,
// mute, mouse sensitivity, password delay, active configuration) that a
// configuration dialog or a saver form carries. It loads them from and stores
// them to the registry, keeps a linked general settings page in step with
// itself, owns the saver's own extra settings, and relays change
// notifications. User-interface thread only.
#pragma once

#include "forms/component.h"
#include "saverkit/settings/scrtypes.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class TScrGeneral;
class TScrExtraSettings;
class TScrSettings;

using TScrSettingsChangeEvent =
    std::function<void(TScrSettings* Sender, std::uint32_t ChangeCode, void* Data)>;

// The sensitivity a pixel threshold stands for: up to 200 high, up to 400
// normal, up to 5000 low, and above that mouse movement is ignored.
TMouseThreshold SensitivityFromPixels(DWORD pixels);

class TScrSettings : public TComponent {
 public:
  explicit TScrSettings(TComponent* owner);
  ~TScrSettings() override;

  void Loaded() override;

  TScrCornerMode csTopLeft() const { return FCorners[scTopLeft]; }
  TScrCornerMode csTopRight() const { return FCorners[scTopRight]; }
  TScrCornerMode csBottomRight() const { return FCorners[scBottomRight]; }
  TScrCornerMode csBottomLeft() const { return FCorners[scBottomLeft]; }
  TScrCornerMode Corner(int corner) const { return FCorners[static_cast<size_t>(corner)]; }
  bool Mute() const { return FMute; }
  DWORD MouseThreshold() const { return FMouseThreshold; }
  DWORD MouseThresholdIndex() const { return FMouseThresholdIndex; }
  DWORD PasswordDelay() const { return FPasswordDelay; }
  DWORD PasswordDelayIndex() const { return FPasswordDelayIndex; }
  bool DisableActiveConfig() const { return FDisableActiveConfig; }
  bool GetSageOk() const;

  // Each setter that changes its value pushes it into a linked page, which
  // does not report it back.
  void SetcsTopLeft(TScrCornerMode mode) { SetCorner(scTopLeft, mode); }
  void SetcsTopRight(TScrCornerMode mode) { SetCorner(scTopRight, mode); }
  void SetcsBottomRight(TScrCornerMode mode) { SetCorner(scBottomRight, mode); }
  void SetcsBottomLeft(TScrCornerMode mode) { SetCorner(scBottomLeft, mode); }
  void SetMute(bool mute);
  void SetMouseThreshold(DWORD pixels);
  void SetMouseThresholdIndex(DWORD index);
  void SetPasswordDelay(DWORD seconds);
  void SetPasswordDelayIndex(DWORD index);
  void SetDisableActiveConfig(bool disable);

  TScrSettingsChangeEvent OnChange;

  // The saver's extra settings; asking before they exist is a developer's
  // error that ends the run.
  TScrExtraSettings* GetExtras();
  // The general page this component keeps in step (set by the dialog), or null.
  TScrGeneral* General() const { return FGeneral; }
  void SetGeneral(TScrGeneral* general) { FGeneral = general; }

  // The extras are going away.
  virtual void ChildDestructionNotify(TScrExtraSettings* extras);
  virtual void ReadRegistry();
  // Stores the values that changed since this component last read or wrote
  // the registry, and those that differ from what it read there (a policy
  // that overrode it), so that a value nobody changed keeps its type and
  // data, whatever they are.
  virtual void WriteRegistry();
  // Takes the page's values, straight into the fields: all of them, or those
  // of the set (the dialog passes the values the user changed on the page).
  // What it takes counts as changed. A value taken from the page before but
  // not in the set now (the user put it back) is put back as this component
  // last read or wrote it, unchanged.
  virtual void CopyFromGeneral(TScrGeneral* general, TScrGeneralValues values = kAllGeneralValues);
  // Code 1: copy the values of settings; code 3: read the registry again.
  // Every code then goes to OnChange.
  virtual void NotifyChange(TScrSettings* settings, std::uint32_t changeCode, void* data);

 private:
  void SetCorner(TScrCorner corner, TScrCornerMode mode);
  // Stores a changed value, notes which registry values it changes, and
  // pushes it into a linked page.
  template <class T, class Push>
  void Change(T& field, T value, unsigned registryValues, Push push);
  std::string OwnerName() const;

  // The registry values, as members of the set of those changed since the
  // registry was last read or written.
  enum : unsigned {
    kPasswordDelay = 1,
    kPasswordDelayIndex = 2,
    kMouseThreshold = 4,
    kMouseThresholdIndex = 8,
    kMouseCorners = 16,
    kMuteSound = 32,
    kActiveConfig = 64
  };
  // The general values as this component took them when it last read the
  // registry or wrote to it; empty for a value it could not read.
  struct TStoredValues {
    std::optional<DWORD> PasswordDelay, PasswordDelayIndex, MouseThreshold, MouseThresholdIndex;
    std::optional<std::array<TScrCornerMode, kCornerCount>> Corners;
    std::optional<bool> Mute, DisableActiveConfig;
  };

  std::array<TScrCornerMode, kCornerCount> FCorners{};
  bool FMute = false;
  DWORD FMouseThreshold = 100;
  DWORD FMouseThresholdIndex = 0;
  DWORD FPasswordDelay = 100;
  DWORD FPasswordDelayIndex = 0;
  bool FDisableActiveConfig = false;
  TScrExtraSettings* FExtras = nullptr;
  TScrGeneral* FGeneral = nullptr;
  TStoredValues FStored;
  unsigned FChanged = 0;
  // The fields as they were when the registry was last read or written, and
  // the page's values taken since.
  struct TFields {
    std::array<TScrCornerMode, kCornerCount> Corners{};
    bool Mute = false;
    DWORD MouseThreshold = 0, MouseThresholdIndex = 0, PasswordDelay = 0, PasswordDelayIndex = 0;
    bool DisableActiveConfig = false;
  };
  void Settle();
  TFields FSettled;
  TScrGeneralValues FFromPage = 0;
};

// A saver's own extra settings: it overrides the two registry operations. The
// controller creates them for a settings component and links them to it.
class TScrExtraSettings : public TComponent {
 public:
  using TComponent::TComponent;
  ~TScrExtraSettings() override;

  virtual void ReadRegistry() {}
  virtual void WriteRegistry() {}

  TScrSettings* FSettings = nullptr;
};

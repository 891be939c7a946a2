// The settings component of a configuration dialog and the base of a saver's
// extra settings, in the shape the run control needs: the general values a
// saver form takes over on a change, and the change notification.
// User-interface thread only.
#pragma once

#include "forms/component.h"

#include <windows.h>

#include <cstdint>

class TScrSettings : public TComponent {
public:
  using TComponent::TComponent;

  DWORD PasswordDelay = 0;
  DWORD MouseThreshold = 0;
  bool Mute = false;
  bool DisableActiveConfig = false;

  // Passed on by a saver form that was told of a change.
  virtual void NotifyChange(TScrSettings* settings, std::uint32_t code, void* data);
};

// A saver's own extra settings, linked to the settings component that asked
// for them.
class TScrExtraSettings : public TComponent {
public:
  using TComponent::TComponent;
  TScrSettings* FSettings = nullptr;
};

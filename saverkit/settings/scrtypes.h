// The shared vocabulary of the saver settings.
#pragma once

#include <cstdint>

// What moving the mouse pointer into a screen corner does: nothing special
// ("Default"), show the saver at once ("Now"), keep it away ("Never").
enum TScrCornerMode : std::uint8_t { scmNormal, scmNow, scmNever };
// The four screen corners, clockwise from the top left; the same order
// indexes every corner array and the letters of "Mouse Corners".
enum TScrCorner : std::uint8_t { scTopLeft, scTopRight, scBottomRight, scBottomLeft };
constexpr int kCornerCount = 4;
// Mouse sensitivity of the running saver.
enum TMouseThreshold : std::uint8_t { mtHigh, mtNormal, mtLow, mtKeyboard_only };
// The application's password policy: follow the system, never ask, always ask.
enum TRequirePassword : std::uint8_t { rpNormal, rpNever, rpAlways };

// The letters of "Mouse Corners": 'Y' now, 'N' never, '-' (or anything else
// when reading) default.
char CornerModeToChar(TScrCornerMode mode);
TScrCornerMode CornerModeFromChar(char letter);
// The sensitivity a stored "Mouse Threshold Index" or a list position stands
// for: 0 high, 2 low, 3 keyboard only, anything else normal.
TMouseThreshold SensitivityFromIndex(long index);

// The settings that the general page shows, as members of a set: the hot
// corners, muting, mouse sensitivity, the password delay and active
// configuration.
enum TScrGeneralValue : std::uint8_t {
  gvCorners = 1,
  gvMute = 2,
  gvMouseThreshold = 4,
  gvPasswordDelay = 8,
  gvDisableActiveConfig = 16
};
using TScrGeneralValues = std::uint8_t;
constexpr TScrGeneralValues kAllGeneralValues = 31;

// The key under HKEY_CURRENT_USER that holds the general screen-saver values.
constexpr const char* kScreenSaversKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

// Change codes of settings notifications.
constexpr std::uint32_t kChangeNewValues = 1;       // the settings object carries new values
constexpr std::uint32_t kChangeRegistryValues = 3;  // the registry holds new values

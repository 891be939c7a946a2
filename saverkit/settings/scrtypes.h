// The shared vocabulary of the saver settings.
#pragma once

#include <cstdint>

// The application's password policy: follow the system, never ask, always ask.
enum TRequirePassword : std::uint8_t { rpNormal, rpNever, rpAlways };

// The key under HKEY_CURRENT_USER that holds the general screen-saver values.
constexpr const char* kScreenSaversKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

// Change codes of settings notifications.
constexpr std::uint32_t kChangeNewValues = 1;       // the settings object carries new values
constexpr std::uint32_t kChangeRegistryValues = 3;  // the registry holds new values

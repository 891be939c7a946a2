/*
 * Converts corner modes to and from their "Mouse Corners" letters, maps a stored threshold index
 * to a sensitivity, and implements TValueKey. The constructor opens or creates the key and leaves
 * FKey null when that fails; every read then returns false and every write does nothing. Reads
 * query into fixed four- or five-byte buffers, so a longer value fails the query rather than being
 * cut short. Writes ignore the result of RegSetValueExA.
 */
#include "saverkit/settings/valuekey.h"

char CornerModeToChar(TScrCornerMode mode) {
  switch (mode) {
    case scmNow:
      return 'Y';
    case scmNever:
      return 'N';
    default:
      return '-';
  }
}

TScrCornerMode CornerModeFromChar(char letter) {
  switch (letter) {
    case 'N':
      return scmNever;
    case 'Y':
      return scmNow;
    default:
      return scmNormal;
  }
}

bool HoldsNumber(DWORD type) {
  return type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ;
}

TValueKey::TValueKey(TOpenMode mode, const char* path) {
  LONG result = mode == CreateIfMissing
                    ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &FKey, nullptr)
                    : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &FKey);
  // A null key is what operator bool reports, and each read and write checks it first.
  if (result != ERROR_SUCCESS) FKey = nullptr;
}

TValueKey::~TValueKey() {
  if (FKey) RegCloseKey(FKey);
}

bool TValueKey::ReadRaw4(const char* name, DWORD& value) const {
  // Zeroed first so a value shorter than four bytes leaves the upper bytes zero: a one-byte
  // REG_BINARY holding 5 reads as 5.
  DWORD data = 0;
  DWORD size = sizeof data;
  if (!FKey || RegQueryValueExA(FKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data),
                                &size) != ERROR_SUCCESS)
    return false;
  value = data;
  return true;
}

bool TValueKey::ReadNumber(const char* name, DWORD& value) const {
  DWORD data = 0;
  DWORD size = sizeof data;
  // The type is known only once the query has succeeded, so HoldsNumber is tested after it. A text
  // value is rejected even though its bytes were copied, and value is left untouched.
  DWORD type = REG_NONE;
  if (!FKey ||
      RegQueryValueExA(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      !HoldsNumber(type))
    return false;
  value = data;
  return true;
}

bool TValueKey::ReadCorners(TCornerModes& corners) const {
  char letters[5] = {};
  DWORD size = sizeof letters;
  if (!FKey || RegQueryValueExA(FKey, "Mouse Corners", nullptr, nullptr,
                                reinterpret_cast<BYTE*>(letters), &size) != ERROR_SUCCESS)
    return false;
  // size now holds the bytes stored. For "Y-" stored with its NUL (3 bytes), corners 0 and 1 read
  // 'Y' and '-', corner 2 reads the NUL as default, and corner 3 is beyond the data and becomes
  // scmNormal.
  for (int corner = 0; corner < kCornerCount; ++corner)
    corners[static_cast<size_t>(corner)] =
        static_cast<DWORD>(corner) < size ? CornerModeFromChar(letters[corner]) : scmNormal;
  return true;
}

void TValueKey::WriteDword(const char* name, DWORD value) const {
  if (FKey)
    RegSetValueExA(FKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void TValueKey::WriteCorners(const TCornerModes& corners) const {
  // letters[4] stays NUL, so the five bytes written end the text.
  char letters[5] = {};
  for (int corner = 0; corner < kCornerCount; ++corner)
    letters[corner] = CornerModeToChar(corners[static_cast<size_t>(corner)]);
  if (FKey)
    RegSetValueExA(FKey, "Mouse Corners", 0, REG_SZ, reinterpret_cast<const BYTE*>(letters),
                   sizeof letters);
}

// Index 1, negative indexes and anything above 3 all give normal sensitivity.
TMouseThreshold SensitivityFromIndex(long index) {
  switch (index) {
    case 0:
      return mtHigh;
    case 2:
      return mtLow;
    case 3:
      return mtKeyboard_only;
    default:
      return mtNormal;
  }
}

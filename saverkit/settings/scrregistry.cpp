/*
 * Wraps TRegistry so that typed reads under one key of HKEY_CURRENT_USER never throw, and repairs
 * the general screen-saver values. Each read opens the key on demand and tries the base reader.
 * When that reader throws ERegistryException, or the value is absent, it writes the caller's
 * default through the matching quiet writer and returns it. Each write opens the key the same way
 * and drops ERegistryException. InitialiseRegistry works apart from the class, with raw Win32
 * calls, checking each entry of a fixed table against what is stored.
 */
#include "saverkit/settings/scrregistry.h"

#include "saverkit/settings/scrtypes.h"
#include "saverkit/settings/valuekey.h"

#include <cstring>

TScrRegistry::TScrRegistry(const std::string& keyPath) : FKeyPath(keyPath) {}

bool TScrRegistry::ScrOpenKey() {
  // Always from the root, whatever key is open now.
  return OpenKey("\\" + FKeyPath, true);
}

void TScrRegistry::OpenIfNeeded() {
  // Acts only when no key is current: a key already open, whichever it is, is used as it stands.
  if (!CurrentKey()) ScrOpenKey();
}

template <class Write>
void TScrRegistry::Quietly(Write write) {
  OpenIfNeeded();
  try {
    write();
  } catch (const ERegistryException&) {
    // Writers never report: a value that cannot be stored is simply not stored.
  }
}

template <class T, class Read, class Write>
T TScrRegistry::ReadOrStore(const std::string& name, T def, Read read, Write write) {
  OpenIfNeeded();
  try {
    return read(name);
  } catch (const ERegistryException&) {}
  (this->*write)(name, def);
  return def;
}

std::int32_t TScrRegistry::ScrReadInteger(const std::string& name, std::int32_t def) {
  return ReadOrStore(
      name, def, [this](const std::string& n) { return ReadInteger(n); },
      &TScrRegistry::ScrWriteInteger);
}

bool TScrRegistry::ScrReadBool(const std::string& name, bool def) {
  return ReadOrStore(
      name, def, [this](const std::string& n) { return ReadBool(n); }, &TScrRegistry::ScrWriteBool);
}

double TScrRegistry::ScrReadFloat(const std::string& name, double def) {
  return ReadOrStore(
      name, def, [this](const std::string& n) { return ReadFloat(n); },
      &TScrRegistry::ScrWriteFloat);
}

Currency TScrRegistry::ScrReadCurrency(const std::string& name, Currency def) {
  return ReadOrStore(
      name, def, [this](const std::string& n) { return ReadCurrency(n); },
      &TScrRegistry::ScrWriteCurrency);
}

TDateTime TScrRegistry::ScrReadDate(const std::string& name, TDateTime def) {
  return ReadOrStore(
      name, def, [this](const std::string& n) { return ReadDate(n); }, &TScrRegistry::ScrWriteDate);
}

TDateTime TScrRegistry::ScrReadTime(const std::string& name, TDateTime def) {
  return ReadOrStore(
      name, def, [this](const std::string& n) { return ReadTime(n); }, &TScrRegistry::ScrWriteTime);
}

std::string TScrRegistry::ScrReadString(const std::string& name, const std::string& def) {
  OpenIfNeeded();
  // The base reads a missing value as the empty text, so existence is asked
  // first: only a value that exists can hold the empty text.
  if (ValueExists(name)) {
    try {
      return ReadString(name);
    } catch (const ERegistryException&) {}
  }
  ScrWriteString(name, def);
  return def;
}

int TScrRegistry::ScrReadBinaryData(const std::string& name, void* buffer, int bufferSize,
                                    const void* def) {
  OpenIfNeeded();
  TRegDataInfo info;
  // A missing value, or one whose information cannot be had, returns 0 before anything is written,
  // unlike the other readers, which store their default.
  if (!GetDataInfo(name, info)) return 0;
  // Accepted only as REG_BINARY that fits: with bufferSize 16, a stored 12-byte value is read and
  // 12 returned, while a 20-byte value or a REG_SZ falls through to the default.
  if (info.RegData == rdBinary && bufferSize >= 0 &&
      info.DataSize <= static_cast<DWORD>(bufferSize)) {
    try {
      return ReadBinaryData(name, buffer, bufferSize);
    } catch (const ERegistryException&) {
      // Changed or removed since it was looked at: treated as unreadable.
    }
  }
  if (!def || bufferSize < 0) return 0;
  // The default fills the whole buffer and is written with the full bufferSize, so after a
  // replacement the stored length is bufferSize whatever the old length was.
  std::memcpy(buffer, def, static_cast<size_t>(bufferSize));
  ScrWriteBinaryData(name, buffer, bufferSize);
  return bufferSize;
}

void TScrRegistry::ScrWriteInteger(const std::string& name, std::int32_t value) {
  // Each writer opens the key on demand and drops ERegistryException, so callers cannot tell a
  // failed write from a stored one.
  Quietly([&] { WriteInteger(name, value); });
}

void TScrRegistry::ScrWriteBool(const std::string& name, bool value) {
  Quietly([&] { WriteBool(name, value); });
}

void TScrRegistry::ScrWriteString(const std::string& name, const std::string& value) {
  Quietly([&] { WriteString(name, value); });
}

void TScrRegistry::ScrWriteFloat(const std::string& name, double value) {
  Quietly([&] { WriteFloat(name, value); });
}

void TScrRegistry::ScrWriteCurrency(const std::string& name, Currency value) {
  Quietly([&] { WriteCurrency(name, value); });
}

void TScrRegistry::ScrWriteDate(const std::string& name, TDateTime value) {
  Quietly([&] { WriteDate(name, value); });
}

void TScrRegistry::ScrWriteTime(const std::string& name, TDateTime value) {
  Quietly([&] { WriteTime(name, value); });
}

void TScrRegistry::ScrWriteDateTime(const std::string& name, TDateTime value) {
  Quietly([&] { WriteDateTime(name, value); });
}

void TScrRegistry::ScrWriteBinaryData(const std::string& name, const void* buffer, int bufferSize) {
  Quietly([&] { WriteBinaryData(name, buffer, bufferSize); });
}

namespace {

// One general value: its query buffer, when it is rewritten, and with what.
struct TGeneralValue {
  const char* Name;
  DWORD BufferSize;
  DWORD Maximum;  // a number read that is greater (unsigned) is rewritten; 0: any number
  DWORD Type;
  const void* Data;
  DWORD DataSize;
};

constexpr DWORD kPasswordDelay = 30;
constexpr DWORD kZero = 0;
constexpr DWORD kMouseThreshold = 100;
constexpr DWORD kMouseThresholdIndex = 1;
constexpr char kNoCorners[] = "----";

// BufferSize is the most a stored value may take and still be read: 4 for the numbers, 5 for the
// corner text with its NUL.
const TGeneralValue kGeneralValues[] = {
    {"Password Delay", 4, 0, REG_DWORD, &kPasswordDelay, 4},
    {"Password Delay Index", 4, 1, REG_DWORD, &kZero, 4},
    {"Mouse Threshold", 4, 0, REG_DWORD, &kMouseThreshold, 4},
    {"Mouse Threshold Index", 4, 3, REG_DWORD, &kMouseThresholdIndex, 4},
    // Four corner letters with their NUL.
    {"Mouse Corners", 5, 0, REG_SZ, kNoCorners, sizeof kNoCorners},
    {"Mute Sound", 4, 0, REG_DWORD, &kZero, 4},
    {"Active Config", 4, 0, REG_DWORD, &kZero, 4},
};

}  // namespace

LONG InitialiseRegistry() {
  HKEY created = nullptr;
  LONG result =
      RegCreateKeyExA(HKEY_CURRENT_USER, kScreenSaversKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &created, nullptr);
  if (result != ERROR_SUCCESS) return result;
  TRegKey key(created);
  for (const TGeneralValue& value : kGeneralValues) {
    // Zeroed and larger than any BufferSize, so a value shorter than four bytes reads with zero
    // high bytes.
    unsigned char buffer[8] = {};
    // The query is limited to BufferSize, so a longer stored value fails with ERROR_MORE_DATA and
    // counts as unreadable; a six-byte Mouse Corners text, for example, is rewritten.
    DWORD size = value.BufferSize;
    DWORD type = REG_NONE;
    // A number stored as a text of any kind is as unreadable as a missing one.
    bool readable =
        RegQueryValueExA(key.Get(), value.Name, nullptr, &type, buffer, &size) == ERROR_SUCCESS &&
        (value.Type != REG_DWORD || HoldsNumber(type));
    bool rewrite = !readable;
    // Only entries with a maximum are range-checked: a stored Mouse Threshold Index of 7 is above
    // 3 and is rewritten with 1, while any readable Mouse Threshold is kept.
    if (readable && value.Maximum != 0) {
      DWORD number = 0;
      std::memcpy(&number, buffer, sizeof number);
      rewrite = number > value.Maximum;
    }
    if (rewrite)
      RegSetValueExA(key.Get(), value.Name, 0, value.Type, static_cast<const BYTE*>(value.Data),
                     value.DataSize);
  }
  return key.Close();
}

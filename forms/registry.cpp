/*
 * Wraps the Windows registry: TRegKey owns one open key handle, and TRegistry keeps a root key
 * plus an optional current key and its path. OpenKey resolves a name against the root or the
 * current key and makes the result current; value calls work on that current key. Typed reads and
 * writes go through GetData and PutData, which throw ERegistryException when no key is open or the
 * system call fails. Floats, currencies and dates travel as eight raw REG_BINARY bytes.
 */
#include "forms/registry.h"

#include <cstring>
#include <vector>

namespace {

// Any other stored type, such as REG_MULTI_SZ or REG_QWORD, maps to rdUnknown, which no typed
// reader accepts.
TRegDataType DataTypeOf(DWORD type) {
  switch (type) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

[[noreturn]] void ReadError(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}

}  // namespace

// The self check keeps a key from closing its own handle; the source is emptied, so only this
// object closes the handle.
TRegKey& TRegKey::operator=(TRegKey&& other) noexcept {
  if (this != &other) {
    Close();
    FKey = other.FKey;
    other.FKey = nullptr;
  }
  return *this;
}

// Clears the handle before closing it, so a second Close does nothing and returns ERROR_SUCCESS.
LONG TRegKey::Close() {
  if (!FKey) return ERROR_SUCCESS;
  HKEY key = FKey;
  FKey = nullptr;
  return RegCloseKey(key);
}

TRegistry::TRegistry(REGSAM access) : FAccess(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  FRootKey = root;
}

// A leading backslash makes the path start at the root key. With a key open, "\\A" means A below
// the root, while "A" means A below the current key.
HKEY TRegistry::BaseFor(const std::string& key, std::string& relative) const {
  if (!key.empty() && key[0] == '\\') {
    relative = key.substr(1);
    return FRootKey;
  }
  relative = key;
  return FCurrentKey ? FCurrentKey.Get() : FRootKey;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::string relative;
  HKEY base = BaseFor(key, relative);
  HKEY opened = nullptr;
  LONG result = canCreate
                    ? RegCreateKeyExA(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      FAccess, nullptr, &opened, nullptr)
                    : RegOpenKeyExA(base, relative.c_str(), 0, FAccess, &opened);
  if (result != ERROR_SUCCESS) return false;
  // Built before FCurrentPath is overwritten. With current path Software\\X, OpenKey("Sub") gives
  // Software\\X\\Sub; an absolute name, or no current path, gives the relative part alone.
  std::string path =
      base == FRootKey || FCurrentPath.empty() ? relative : FCurrentPath + "\\" + relative;
  // The move assignment closes the previously current key before taking the new handle.
  FCurrentKey = TRegKey(opened);
  FCurrentPath = path;
  return true;
}

void TRegistry::CloseKey() {
  FCurrentKey.Close();
  FCurrentPath.clear();
}

bool TRegistry::KeyExists(const std::string& key) {
  std::string relative;
  HKEY base = BaseFor(key, relative);
  HKEY opened = nullptr;
  // Opens with KEY_READ, whatever access was given to the constructor.
  if (RegOpenKeyExA(base, relative.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  TRegKey owner(opened);
  return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
  std::string relative;
  HKEY base = BaseFor(key, relative);
  // An empty path would delete everything below the base itself.
  if (relative.empty()) return false;
  return RegDeleteTreeA(base, relative.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::ValueExists(const std::string& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

bool TRegistry::DeleteValue(const std::string& name) {
  return FCurrentKey && RegDeleteValueA(FCurrentKey.Get(), name.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) {
  // Reset first, so a false return leaves a value-initialized info; GetDataType then reports that
  // default type for a missing value.
  info = TRegDataInfo{};
  if (!FCurrentKey) return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(FCurrentKey.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS)
    return false;
  info.RegData = DataTypeOf(type);
  info.DataSize = size;
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.RegData;
}

int TRegistry::GetDataSize(const std::string& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? static_cast<int>(info.DataSize) : -1;
}

int TRegistry::GetData(const std::string& name, void* buffer, DWORD size, TRegDataType& type) {
  DWORD rawType = REG_NONE;
  // size goes in as the buffer's capacity and comes back as the bytes written. A buffer too small
  // for the value fails the query and throws.
  if (!FCurrentKey || RegQueryValueExA(FCurrentKey.Get(), name.c_str(), nullptr, &rawType,
                                       static_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    throw ERegistryException("Failed to get data for '" + name + "'");
  type = DataTypeOf(rawType);
  return static_cast<int>(size);
}

void TRegistry::PutData(const std::string& name, const void* buffer, DWORD size, DWORD type) {
  if (!FCurrentKey || RegSetValueExA(FCurrentKey.Get(), name.c_str(), 0, type,
                                     static_cast<const BYTE*>(buffer), size) != ERROR_SUCCESS)
    throw ERegistryException("Failed to set data for '" + name + "'");
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
  // A REG_DWORD shorter than 4 bytes reads as its bytes, zero-extended.
  std::int32_t value = 0;
  TRegDataType type;
  // A stored value longer than four bytes throws from GetData; the type is checked only after the
  // read.
  GetData(name, &value, sizeof value, type);
  if (type != rdInteger) ReadError(name);
  return value;
}

bool TRegistry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

std::string TRegistry::ReadString(const std::string& name) {
  int size = GetDataSize(name);
  // A missing value (-1) or an empty one reads as an empty string, with no type check and no
  // error.
  if (size <= 0) return std::string();
  // One more zero than the data needs: a text stored without its NUL ends too.
  std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
  TRegDataType type;
  // Passing size rather than the vector's length keeps the final zero: for "abc" stored without
  // its NUL, size is 3 and the 4-byte buffer still ends in zero.
  GetData(name, text.data(), static_cast<DWORD>(size), type);
  if (type != rdString && type != rdExpandString) ReadError(name);
  // Stops at the first NUL, so a stored terminator or an embedded NUL ends the text.
  return std::string(text.data());
}

void TRegistry::ReadEightBytes(const std::string& name, void* value) {
  unsigned char bytes[8] = {};
  TRegDataType type;
  int read = GetData(name, bytes, sizeof bytes, type);
  // Only exactly eight REG_BINARY bytes pass; a longer value already threw in GetData, and value
  // is written only after these checks.
  if (type != rdBinary || read != static_cast<int>(sizeof bytes)) ReadError(name);
  std::memcpy(value, bytes, sizeof bytes);
}

double TRegistry::ReadFloat(const std::string& name) {
  double value = 0;
  ReadEightBytes(name, &value);
  return value;
}

Currency TRegistry::ReadCurrency(const std::string& name) {
  Currency value;
  ReadEightBytes(name, &value.Value);
  return value;
}

TDateTime TRegistry::ReadDate(const std::string& name) { return ReadDateTime(name); }

TDateTime TRegistry::ReadTime(const std::string& name) { return ReadDateTime(name); }

TDateTime TRegistry::ReadDateTime(const std::string& name) {
  TDateTime value = 0;
  ReadEightBytes(name, &value);
  return value;
}

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int bufferSize) {
  TRegDataInfo info;
  // The size is checked before reading, so an oversized value raises the invalid-type error rather
  // than a failed read. A negative bufferSize is rejected before its cast.
  if (!GetDataInfo(name, info) || info.RegData != rdBinary || bufferSize < 0 ||
      info.DataSize > static_cast<DWORD>(bufferSize))
    ReadError(name);
  TRegDataType type;
  return GetData(name, buffer, info.DataSize, type);
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  PutData(name, &value, sizeof value, REG_DWORD);
}

void TRegistry::WriteBool(const std::string& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void TRegistry::PutText(const std::string& name, const std::string& value, DWORD type) {
  // The system counts a NUL right after the data as part of a text value; a
  // copy that goes on with another character stores the text's characters
  // and nothing more.
  std::string data = value + '.';
  // For "abc" the copy is "abc." and the size passed is 3, so the byte after the data is the dot.
  PutData(name, data.data(), static_cast<DWORD>(value.size()), type);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  PutText(name, value, REG_SZ);
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  PutText(name, value, REG_EXPAND_SZ);
}

void TRegistry::WriteFloat(const std::string& name, double value) {
  PutData(name, &value, sizeof value, REG_BINARY);
}

void TRegistry::WriteCurrency(const std::string& name, Currency value) {
  PutData(name, &value.Value, sizeof value.Value, REG_BINARY);
}

void TRegistry::WriteDate(const std::string& name, TDateTime value) { WriteDateTime(name, value); }

void TRegistry::WriteTime(const std::string& name, TDateTime value) { WriteDateTime(name, value); }

void TRegistry::WriteDateTime(const std::string& name, TDateTime value) {
  PutData(name, &value, sizeof value, REG_BINARY);
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int bufferSize) {
  // Checked before the cast to DWORD, where a negative size would become a huge length.
  if (bufferSize < 0) throw ERegistryException("Failed to set data for '" + name + "'");
  PutData(name, buffer, static_cast<DWORD>(bufferSize), REG_BINARY);
}

// TRegistry, the forms layer's registry object: a root key and at most one open
// key, which it owns (TRegKey) and closes; typed values in fixed formats. No
// shared state: any thread may use a TRegistry of its own.
#pragma once

#include "forms/object.h"

#include <windows.h>

#include <cstdint>
#include <string>

// An amount of money as the class library stores it: the amount times 10000.
struct Currency {
  std::int64_t Value = 0;
  friend bool operator==(Currency a, Currency b) { return a.Value == b.Value; }
};

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Owns one open registry key and closes it once.
class TRegKey {
 public:
  TRegKey() = default;
  explicit TRegKey(HKEY key) : FKey(key) {}
  ~TRegKey() { Close(); }
  TRegKey(TRegKey&& other) noexcept : FKey(other.FKey) { other.FKey = nullptr; }
  TRegKey& operator=(TRegKey&& other) noexcept;
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;

  HKEY Get() const { return FKey; }
  explicit operator bool() const { return FKey != nullptr; }
  // Closes the key now and returns what closing it returned (0 when none was open).
  LONG Close();

 private:
  HKEY FKey = nullptr;
};

// What a registry value holds, as far as the typed readers care.
enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  DWORD DataSize = 0;
};

// A value that cannot be read as asked, or a write that the system refused.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// Stored formats: an integer or a truth value is a REG_DWORD of 4 bytes (0 or
// 1 for a truth value); a text is a REG_SZ whose data is the text's characters
// without a terminating NUL; a float, a currency and a date or time are
// REG_BINARY values of exactly 8 bytes (a double; a 64-bit integer).
class TRegistry : public TObject {
 public:
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
  ~TRegistry() override;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return FRootKey; }
  // Changing the root closes the current key.
  void SetRootKey(HKEY root);
  // The open key, or null.
  HKEY CurrentKey() const { return FCurrentKey.Get(); }
  const std::string& CurrentPath() const { return FCurrentPath; }
  REGSAM Access() const { return FAccess; }

  // Opens a key and makes it the current one. A path that begins with a
  // backslash starts at the root; any other starts at the current key, or at
  // the root when none is open. canCreate creates a missing key. On failure
  // the current key stays as it was.
  bool OpenKey(const std::string& key, bool canCreate);
  void CloseKey();
  bool KeyExists(const std::string& key);
  // Deletes a key with everything below it.
  bool DeleteKey(const std::string& key);

  bool ValueExists(const std::string& name);
  bool DeleteValue(const std::string& name);
  // False when there is no open key or no such value.
  bool GetDataInfo(const std::string& name, TRegDataInfo& info);
  TRegDataType GetDataType(const std::string& name);
  // The size of the value's data in bytes, or -1 when it cannot be read.
  int GetDataSize(const std::string& name);

  // Readers raise ERegistryException when the value is missing or not of
  // their kind and size. A text is read from a REG_SZ or REG_EXPAND_SZ value
  // (not expanded) up to its first NUL; a value with empty data, and a
  // missing one, read as the empty text.
  std::int32_t ReadInteger(const std::string& name);
  bool ReadBool(const std::string& name);
  std::string ReadString(const std::string& name);
  double ReadFloat(const std::string& name);
  Currency ReadCurrency(const std::string& name);
  TDateTime ReadDate(const std::string& name);
  TDateTime ReadTime(const std::string& name);
  TDateTime ReadDateTime(const std::string& name);
  // Reads a REG_BINARY value no longer than the buffer; returns its length.
  int ReadBinaryData(const std::string& name, void* buffer, int bufferSize);

  // Writers raise ERegistryException when there is no open key or the system
  // refuses the value.
  void WriteInteger(const std::string& name, std::int32_t value);
  void WriteBool(const std::string& name, bool value);
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  void WriteFloat(const std::string& name, double value);
  void WriteCurrency(const std::string& name, Currency value);
  void WriteDate(const std::string& name, TDateTime value);
  void WriteTime(const std::string& name, TDateTime value);
  void WriteDateTime(const std::string& name, TDateTime value);
  void WriteBinaryData(const std::string& name, const void* buffer, int bufferSize);

 protected:
  // Reads at most size bytes of a value into buffer and returns how many were
  // read; raises when the value is missing or larger than size.
  int GetData(const std::string& name, void* buffer, DWORD size, TRegDataType& type);
  void PutData(const std::string& name, const void* buffer, DWORD size, DWORD type);
  // Stores the text's characters, without a terminating NUL.
  void PutText(const std::string& name, const std::string& value, DWORD type);

 private:
  // The key to open a path from, and the path relative to it.
  HKEY BaseFor(const std::string& key, std::string& relative) const;
  // Reads a REG_BINARY value of exactly 8 bytes; raises otherwise.
  void ReadEightBytes(const std::string& name, void* value);

  HKEY FRootKey = HKEY_CURRENT_USER;
  REGSAM FAccess;
  TRegKey FCurrentKey;
  std::string FCurrentPath;
};

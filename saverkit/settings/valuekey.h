// A key under HKEY_CURRENT_USER as the framework's readers of the general
// screen-saver values use it: values are queried into raw buffers whatever
// their registry type, and writes ignore failures. Owns the open key;
// user-interface thread.
#pragma once

#include "saverkit/settings/scrtypes.h"

#include <windows.h>

#include <array>

using TCornerModes = std::array<TScrCornerMode, kCornerCount>;

// Whether a value of that registry type can hold a number: every type but
// the three kinds of text.
bool HoldsNumber(DWORD type);

class TValueKey {
 public:
  enum TOpenMode { OpenExisting, CreateIfMissing };
  // OpenExisting opens the key for reading only, so that a key the user may
  // read but not write is still read; CreateIfMissing opens it with full
  // access, creating it (non-volatile) when it is missing.
  explicit TValueKey(TOpenMode mode, const char* path = kScreenSaversKey);
  ~TValueKey();
  TValueKey(const TValueKey&) = delete;
  TValueKey& operator=(const TValueKey&) = delete;
  explicit operator bool() const { return FKey != nullptr; }

  // A value read as up to four raw bytes, whatever its type; false when it
  // cannot be read.
  bool ReadRaw4(const char* name, DWORD& value) const;
  // A general value that holds a number: up to four raw bytes of a value of
  // any type that can hold one (REG_DWORD, REG_BINARY, the types other savers
  // may have written), so that what they wrote still reads. A text of any
  // kind (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) holds no number and counts as
  // unreadable: its characters would read as a number nobody chose.
  bool ReadNumber(const char* name, DWORD& value) const;
  // "Mouse Corners" read into five bytes; letters beyond the data read count
  // as the default mode. False (corners untouched) when it cannot be read,
  // which includes a value longer than five bytes.
  bool ReadCorners(TCornerModes& corners) const;

  void WriteDword(const char* name, DWORD value) const;
  // "Mouse Corners" as REG_SZ of exactly five bytes: four letters and NUL.
  void WriteCorners(const TCornerModes& corners) const;

 private:
  HKEY FKey = nullptr;
};

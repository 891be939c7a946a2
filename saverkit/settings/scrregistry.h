// The framework's registry access: TScrRegistry reads typed values under one
// key of HKEY_CURRENT_USER without ever failing; InitialiseRegistry repairs the
// general screen-saver values. Short-lived accessors, user-interface thread.
#pragma once

#include "forms/registry.h"

#include <cstdint>
#include <string>

// A reader that cannot read its value returns the caller's default and stores
// it, so that after the first run every value asked for exists; writers
// swallow every error. Reads and writes open the key themselves when none is
// open.
class TScrRegistry : public TRegistry {
 public:
  // keyPath is relative to HKEY_CURRENT_USER ("Software\Orvo\Zanthe"); nothing
  // is opened yet.
  explicit TScrRegistry(const std::string& keyPath);

  // Opens the key with full access, creating it when missing, and makes it
  // the current key.
  bool ScrOpenKey();

  std::int32_t ScrReadInteger(const std::string& name, std::int32_t def);
  bool ScrReadBool(const std::string& name, bool def);
  // A value with empty data reads as the empty text whatever its type.
  std::string ScrReadString(const std::string& name, const std::string& def);
  double ScrReadFloat(const std::string& name, double def);
  Currency ScrReadCurrency(const std::string& name, Currency def);
  // Both return the whole stored date and time.
  TDateTime ScrReadDate(const std::string& name, TDateTime def);
  TDateTime ScrReadTime(const std::string& name, TDateTime def);
  // Fills buffer with a REG_BINARY value no longer than bufferSize and
  // returns its length. A missing value returns 0 and changes nothing. A value
  // of another type, or a longer one, is replaced by bufferSize bytes of def
  // (which are also copied into buffer; the result is then bufferSize) unless
  // def is null (nothing changes; the result is 0).
  int ScrReadBinaryData(const std::string& name, void* buffer, int bufferSize, const void* def);

  void ScrWriteInteger(const std::string& name, std::int32_t value);
  void ScrWriteBool(const std::string& name, bool value);
  void ScrWriteString(const std::string& name, const std::string& value);
  void ScrWriteFloat(const std::string& name, double value);
  void ScrWriteCurrency(const std::string& name, Currency value);
  void ScrWriteDate(const std::string& name, TDateTime value);
  void ScrWriteTime(const std::string& name, TDateTime value);
  void ScrWriteDateTime(const std::string& name, TDateTime value);
  void ScrWriteBinaryData(const std::string& name, const void* buffer, int bufferSize);

  const std::string& KeyPath() const { return FKeyPath; }

 private:
  void OpenIfNeeded();
  // Reads with read; when that fails writes def with write and returns it.
  template <class T, class Read, class Write>
  T ReadOrStore(const std::string& name, T def, Read read, Write write);
  // Runs a write and drops its failure.
  template <class Write>
  void Quietly(Write write);

  std::string FKeyPath;
};

// Makes sure the general screen-saver values exist under HKEY_CURRENT_USER
// in "Software\Microsoft\Windows\CurrentVersion\Screen Savers": creates
// the key when missing and writes each of its seven values that is missing,
// too large or out of range (registry types are not looked at). Returns the
// error of creating the key, or the result of closing it.
LONG InitialiseRegistry();

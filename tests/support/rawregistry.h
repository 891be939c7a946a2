// Raw registry access for tests: keys under HKEY_CURRENT_USER that a test
// owns (emptied when made, deleted when done) or borrows (restored when
// done), and values as their type and bytes, with no typed layer between.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TRawValue {
  DWORD Type = REG_NONE;
  std::string Data;
  friend bool operator==(const TRawValue& a, const TRawValue& b) {
    return a.Type == b.Type && a.Data == b.Data;
  }
};

// The bytes of a number as the registry keeps it (little-endian).
std::string DwordBytes(std::uint32_t value);
std::string QwordBytes(std::uint64_t value);
std::string DoubleBytes(double value);

// Reads and writes the values of one key under HKEY_CURRENT_USER.
class TRawKey {
 public:
  explicit TRawKey(std::string path) : FPath(std::move(path)) {}
  const std::string& Path() const { return FPath; }

  bool Exists() const;
  void Set(const std::string& name, DWORD type, const std::string& data) const;
  void Remove(const std::string& name) const;
  std::optional<TRawValue> Get(const std::string& name) const;
  std::vector<std::pair<std::string, TRawValue>> All() const;
  // Deletes the key with everything below it.
  void Delete() const;

 private:
  std::string FPath;
};

// A key of the test's own: deleted when made and when the test is done.
class TOwnedKey : public TRawKey {
 public:
  explicit TOwnedKey(std::string path);
  ~TOwnedKey();
  TOwnedKey(const TOwnedKey&) = delete;
  TOwnedKey& operator=(const TOwnedKey&) = delete;
};

// A key the test changes but others use: its values are put back as they
// were (and the key removed if it did not exist) when the test is done.
class TBorrowedKey : public TRawKey {
 public:
  explicit TBorrowedKey(std::string path);
  ~TBorrowedKey();
  TBorrowedKey(const TBorrowedKey&) = delete;
  TBorrowedKey& operator=(const TBorrowedKey&) = delete;

 private:
  bool FExisted;
  std::vector<std::pair<std::string, TRawValue>> FSaved;
};

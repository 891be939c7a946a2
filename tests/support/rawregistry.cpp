/*
 * Reads and writes registry values under HKEY_CURRENT_USER as a type plus raw bytes. Each TRawKey
 * call opens its own key through TOpenKey, which closes it on scope exit, so no handle outlives a
 * call. Text values are widened character by character on write and narrowed on read, so tests get
 * back exactly the characters and NULs they stored. TOwnedKey deletes its key at both ends of its
 * life. TBorrowedKey snapshots whether the key existed and its values, then deletes and rebuilds
 * it when it goes.
 */
#include "tests/support/rawregistry.h"

#include <cstring>

namespace {

// Owns a key opened for the helpers below.
struct TOpenKey {
  HKEY Key = nullptr;
  // With create, a missing key is made. Without it, Key stays null when the key is absent, which
  // Exists and the readers test.
  TOpenKey(const std::string& path, bool create) {
    if (create)
      RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Key,
                      nullptr);
    else
      RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &Key);
  }
  ~TOpenKey() {
    if (Key) RegCloseKey(Key);
  }
  TOpenKey(const TOpenKey&) = delete;
  TOpenKey& operator=(const TOpenKey&) = delete;
};

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Each char becomes one wchar_t with no code-page conversion.
std::wstring Widen(const std::string& name) { return std::wstring(name.begin(), name.end()); }

template <class T>
std::string Bytes(T value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

}  // namespace

std::string DwordBytes(std::uint32_t value) { return Bytes(value); }

std::string QwordBytes(std::uint64_t value) { return Bytes(value); }

std::string DoubleBytes(double value) { return Bytes(value); }

bool TRawKey::Exists() const { return TOpenKey(FPath, false).Key != nullptr; }

void TRawKey::Set(const std::string& name, DWORD type, const std::string& data) const {
  TOpenKey key(FPath, true);
  if (IsText(type)) {
    // The registry keeps texts in UTF-16: the characters go in one to one,
    // with exactly the NULs the test gives.
    // The system counts a NUL that follows the data as part of it; a
    // character after the end keeps it out.
    std::wstring text = Widen(data) + L'.';
    RegSetValueExW(key.Key, Widen(name).c_str(), 0, type,
                   reinterpret_cast<const BYTE*>(text.data()),
                   static_cast<DWORD>(data.size() * sizeof(wchar_t)));
    return;
  }
  RegSetValueExA(key.Key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                 static_cast<DWORD>(data.size()));
}

void TRawKey::Remove(const std::string& name) const {
  TOpenKey key(FPath, false);
  if (key.Key) RegDeleteValueA(key.Key, name.c_str());
}

std::optional<TRawValue> TRawKey::Get(const std::string& name) const {
  // Read through the wide functions: the narrow ones convert texts and add a
  // NUL that is not stored.
  TOpenKey key(FPath, false);
  std::wstring wideName = Widen(name);
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (!key.Key ||
      RegQueryValueExW(key.Key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::string bytes(size, '\0');
  if (RegQueryValueExW(key.Key, wideName.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second query reports the bytes actually written, which may be fewer than the first size.
  bytes.resize(size);
  TRawValue value;
  value.Type = type;
  if (!IsText(type)) {
    value.Data = bytes;
    return value;
  }
  // Each UTF-16 code unit is folded back into one char, keeping only its low byte. An odd trailing
  // byte is dropped.
  for (size_t at = 0; at + 1 < bytes.size(); at += 2)
    value.Data += static_cast<char>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
  return value;
}

std::vector<std::pair<std::string, TRawValue>> TRawKey::All() const {
  std::vector<std::pair<std::string, TRawValue>> values;
  TOpenKey key(FPath, false);
  if (!key.Key) return values;
  for (DWORD index = 0;; ++index) {
    char name[512];
    DWORD nameSize = sizeof name;
    if (RegEnumValueA(key.Key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    // Each value is reread by name through Get, so text values are narrowed the same way as single
    // reads.
    if (std::optional<TRawValue> value = Get(name)) values.emplace_back(name, *value);
  }
  return values;
}

void TRawKey::Delete() const {
  // RegDeleteTreeA clears the subkeys and values but leaves the key itself, hence the second call.
  RegDeleteTreeA(HKEY_CURRENT_USER, Path().c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, Path().c_str());
}

TOwnedKey::TOwnedKey(std::string path) : TRawKey(std::move(path)) { Delete(); }

TOwnedKey::~TOwnedKey() { Delete(); }

// Both are captured here, before the test changes anything.
TBorrowedKey::TBorrowedKey(std::string path)
    : TRawKey(std::move(path)), FExisted(Exists()), FSaved(All()) {}

TBorrowedKey::~TBorrowedKey() {
  Delete();
  if (!FExisted) return;
  // Recreates the key even when no values were saved, so a key that existed empty comes back as
  // well.
  TOpenKey key(Path(), true);
  for (const auto& [name, value] : FSaved) Set(name, value.Type, value.Data);
}

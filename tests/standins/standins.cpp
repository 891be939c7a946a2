#include "tests/standins/standins.h"

#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <cstring>

namespace {

// These are the names RestoreStandins copies back, each from the stored file of the same name.
const char* const kInstalled[] = {kSageDll, kCornerdDll, kPasswordCpl, kMprStandin};

// Upper-cases in place, so "Sage.DLL" and "sage.dll" lead to the same key.
std::string Upper(std::string text) {
  CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

std::string StandinStore() { return SelfDirectory() + "\\standins"; }

std::string SystemLibraryPath(const std::string& name) {
  char directory[MAX_PATH] = {};
  GetSystemDirectoryA(directory, MAX_PATH);
  return std::string(directory) + "\\" + name;
}

bool InstallStandin(const std::string& name, const std::string& from) {
  // An empty from means the stored file has the target's name. For example,
  // InstallStandin("Sage.DLL", "Bare.dll") copies Bare.dll in under the name Sage.DLL.
  std::string source = StandinStore() + "\\" + (from.empty() ? name : from);
  // FALSE lets the copy overwrite a library that is already in place.
  return CopyFileA(source.c_str(), SystemLibraryPath(name).c_str(), FALSE) != 0;
}

bool RemoveStandin(const std::string& name) {
  std::string path = SystemLibraryPath(name);
  DeleteFileA(path.c_str());
  // Success is judged by absence, so a name that was never there counts as removed.
  return !FileExists(path);
}

bool RestoreStandins() {
  bool ok = true;
  // ok sits on the right of && so that every install is attempted even after one fails.
  for (const char* name : kInstalled) ok = InstallStandin(name) && ok;
  return ok;
}

TStandinState::TStandinState(const std::string& name)
    : FKeyPath("Software\\Orvo\\Zanthe Stand-ins\\" + Upper(name)) {}

void TStandinState::Reset() const { TRawKey(FKeyPath).Delete(); }

void TStandinState::SetActive(DWORD active) const {
  TRawKey(FKeyPath).Set("Active", REG_DWORD, DwordBytes(active));
}

void TStandinState::SetAnswer(DWORD answer) const {
  TRawKey(FKeyPath).Set("Answer", REG_DWORD, DwordBytes(answer));
}

DWORD TStandinState::Calls(const std::string& entry) const {
  std::optional<TRawValue> value = TRawKey(FKeyPath).Get(entry + " Calls");
  DWORD calls = 0;
  // A missing value, or one whose size is not four bytes, reads as zero.
  if (value && value->Data.size() == sizeof calls)
    std::memcpy(&calls, value->Data.data(), sizeof calls);
  return calls;
}

namespace {

std::string TextOf(const std::optional<TRawValue>& value) {
  if (!value) return std::string();
  std::string text = value->Data;
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

std::string TStandinState::LoadedFrom() const {
  return TextOf(TRawKey(FKeyPath).Get("Loaded From"));
}

HWND TStandinState::Window() const {
  std::optional<TRawValue> value = TRawKey(FKeyPath).Get("Window");
  unsigned long long window = 0;
  if (value && value->Data.size() == sizeof window)
    std::memcpy(&window, value->Data.data(), sizeof window);
  // The value is read as eight bytes whatever the pointer width; a missing value or one of another
  // size gives a null handle.
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(window));
}

std::string TStandinState::Provider() const { return TextOf(TRawKey(FKeyPath).Get("Provider")); }

std::string TStandinState::Arguments() const { return TextOf(TRawKey(FKeyPath).Get("Arguments")); }

namespace {

void Restart() {
  RestoreStandins();
  TRawKey("Software\\Orvo\\Zanthe Stand-ins").Delete();
}

}  // namespace

TStandinScope::TStandinScope() { Restart(); }

TStandinScope::~TStandinScope() { Restart(); }

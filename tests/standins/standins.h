// For tests: the stand-in system libraries (standin.cpp) put into and out of
// the system directory, and their registry state (answers chosen, calls
// counted). Tests run one at a time, so the system directory is theirs.
#pragma once

#include <windows.h>

#include <string>

// The names under which the harness installs the stand-ins.
constexpr const char* kSageDll = "Sage.DLL";
constexpr const char* kCornerdDll = "Cornerd.dll";
constexpr const char* kPasswordCpl = "PASSWORD.CPL";
constexpr const char* kMprStandin = "MprStandin.dll";
// A library without any of the entry points, to install under any name.
constexpr const char* kBareDll = "Bare.dll";

// The built stand-ins, beside the test programs in "standins".
std::string StandinStore();
// name's full path in the system directory.
std::string SystemLibraryPath(const std::string& name);

// Copies the stored stand-in `from` (name itself by default) into the system
// directory as name.
bool InstallStandin(const std::string& name, const std::string& from = "");
// Removes name from the system directory; true when it is not there after.
bool RemoveStandin(const std::string& name);
// Puts back what the harness installs: the four stand-ins, in their places.
bool RestoreStandins();

// The registry state of the stand-in loaded as name.
class TStandinState {
 public:
  explicit TStandinState(const std::string& name);
  const std::string& KeyPath() const { return FKeyPath; }

  // Forgets every answer and count.
  void Reset() const;
  void SetActive(DWORD active) const;
  void SetAnswer(DWORD answer) const;

  DWORD Calls(const std::string& entry) const;
  std::string LoadedFrom() const;
  HWND Window() const;
  std::string Provider() const;
  std::string Arguments() const;

 private:
  std::string FKeyPath;
};

// Puts the stand-ins back as the harness left them, and forgets their state,
// when made and when it goes: a test's changes never reach the next one.
class TStandinScope {
 public:
  TStandinScope();
  ~TStandinScope();
  TStandinScope(const TStandinScope&) = delete;
  TStandinScope& operator=(const TStandinScope&) = delete;
};

#include "saverkit/control/scrservices.h"

#include "forms/forms.h"
#include "saverkit/control/scrdebug.h"

TScrServiceLibraries ScrServiceLibraries;

namespace {

// The cached detection of the System Agent.
struct TSageState {
  bool Ok = false;
  bool Computed = false;
};
TSageState SageState;

// An optional library, loaded from the system directory for one call and
// released when the object goes.
class TSystemLibrary {
 public:
  explicit TSystemLibrary(const std::string& name);
  ~TSystemLibrary() {
    if (FModule) FreeLibrary(FModule);
  }
  TSystemLibrary(const TSystemLibrary&) = delete;
  TSystemLibrary& operator=(const TSystemLibrary&) = delete;

  bool Loaded() const { return FModule != nullptr; }
  // The entry point, as the caller's function type, or null.
  template <class TProc>
  TProc Proc(const char* entry) const {
    return FModule ? reinterpret_cast<TProc>(GetProcAddress(FModule, entry)) : nullptr;
  }

 private:
  HMODULE FModule = nullptr;
};

TSystemLibrary::TSystemLibrary(const std::string& name) {
  // A bare file name only, and looked up in the system directory only: a
  // library of the same name planted in the program's folder or the current
  // folder is never loaded.
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return;
  char directory[MAX_PATH] = {};
  UINT length = GetSystemDirectoryA(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  std::string path = std::string(directory) + "\\" + name;
  FModule = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!FModule && GetLastError() == ERROR_INVALID_PARAMETER) {
    // Systems without the search flags: the full path, with the library's
    // own folder (the system directory) searched first for what it needs.
    FModule = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
}

using TAgentProc = BOOL(WINAPI*)();
using TChangedProc = void(WINAPI*)();
using TChangePasswordProc = DWORD(WINAPI*)(LPCSTR provider, HWND parent, DWORD, DWORD);
using TVerifyPasswordProc = BOOL(WINAPI*)(HWND parent);

bool AgentActive(const std::string& name) {
  TSystemLibrary library(name);
  auto detect = library.Proc<TAgentProc>("System_Agent_Detect");
  return detect && detect() != 0;
}

void AgentChanged(const std::string& name) {
  TSystemLibrary library(name);
  if (auto changed = library.Proc<TChangedProc>("Screen_Saver_Changed")) changed();
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  // The box opens where the system puts it, but inside the work area.
  if (msg == WM_INITDIALOG) MoveIntoWorkArea(dialog);
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case IDOK:
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 2);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool DetectSystemAgent() {
  // Both are always asked.
  bool agent = AgentActive(ScrServiceLibraries.SystemAgent);
  bool corners = AgentActive(ScrServiceLibraries.HotCorners);
  return agent || corners;
}

bool SageOk() {
  if (!SageState.Computed) {
    SageState.Ok = DetectSystemAgent();
    SageState.Computed = true;
  }
  return SageState.Ok;
}

void SetSageOk(bool detected) {
  SageState.Ok = detected;
  SageState.Computed = true;
}

void NotifyScreenSaverChanged() {
  AgentChanged(ScrServiceLibraries.SystemAgent);
  AgentChanged(ScrServiceLibraries.HotCorners);
}

bool IsNtPlatform() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&version);
#pragma GCC diagnostic pop
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void DefaultChangePasswordDialog(HWND parent) {
  TSystemLibrary library(ScrServiceLibraries.PasswordChange);
  if (auto change = library.Proc<TChangePasswordProc>("PwdChangePasswordA"))
    change("SCRSAVE", parent, 0, 0);
}

bool DefaultVerifyPasswordDialog(HWND parent) {
  TSystemLibrary library(ScrServiceLibraries.PasswordVerify);
  if (!library.Loaded()) {
    ScrDebug(tlMsg, "DefaultVerifyPasswordDialog: unable to load pwd-provider library. Aborting");
    return true;
  }
  auto verify = library.Proc<TVerifyPasswordProc>("VerifyScreenSavePwd");
  if (!verify) {
    ScrDebug(tlMsg, "DefaultVerifyPasswordDialog: could not get verifypw proc address. Aborting");
    return true;
  }
  ScrDebug(tlMsg, "DefaultVerifyPasswordDialog: about to call VerifyScreenSavePwd...");
  BOOL accepted = verify(parent);
  if (!accepted) {
    ScrDebug(tlMsg, "DefaultVerifyPasswordDialog: verifypwd returned FALSE.");
    return false;
  }
  ScrDebug(tlMsg, "DefaultVerifyPasswordDialog: verifypwd returned TRUE!");
  return true;
}

int DefaultAboutDialog(HWND parent) {
  // The framework's resources are linked into the program itself.
  return static_cast<int>(
      DialogBoxParamA(GetModuleHandleA(nullptr), "SCRABOUT", parent, AboutDialogProc, 0));
}

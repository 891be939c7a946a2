// Test stand-ins for system libraries that Wine does not have: the System
// Agent "Sage.DLL", the hot-corner library "Cornerd.dll", the password
// provider "PASSWORD.CPL" and the password-change entry of "MPR.DLL". Never
// shipped. Each call is counted, and its answer chosen, in the registry under
// "Software\Orvo\Zanthe Stand-ins\<FILE NAME>" (the file name this copy was
// loaded as, in capitals), so one build serves under several names:
//   "Active"   System_Agent_Detect's result (missing: 0)
//   "Answer"   VerifyScreenSavePwd's result (missing: 1, accepted)
//   "<entry point> Calls"  how often it was called
//   "Loaded From"  this copy's full path, written at every call
//   "Window", "Provider", "Arguments"  what the last password call was given
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HMODULE Self() {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&Self), &module);
  return module;
}

std::string SelfPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(Self(), path, MAX_PATH);
  return path;
}

// The state of this copy: opened (created) for one call, closed after it.
class TState {
 public:
  TState() {
    std::string path = SelfPath();
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
    RegCreateKeyExA(HKEY_CURRENT_USER, ("Software\\Orvo\\Zanthe Stand-ins\\" + name).c_str(), 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &FKey, nullptr);
    SetText("Loaded From", path);
  }
  ~TState() {
    if (FKey) RegCloseKey(FKey);
  }
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;

  DWORD Number(const char* name, DWORD missing) const {
    DWORD value = missing, size = sizeof value, type = REG_NONE;
    if (!FKey ||
        RegQueryValueExA(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
      return missing;
    return value;
  }
  void Count(const char* entry) {
    std::string name = std::string(entry) + " Calls";
    DWORD calls = Number(name.c_str(), 0) + 1;
    RegSetValueExA(FKey, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&calls),
                   sizeof calls);
  }
  void SetText(const char* name, const std::string& text) {
    RegSetValueExA(FKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
  }
  void SetWindow(HWND window) {
    auto value = static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window));
    RegSetValueExA(FKey, "Window", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
  }

 private:
  HKEY FKey = nullptr;
};

}  // namespace

extern "C" {

#ifdef STANDIN_AGENT
__declspec(dllexport) BOOL WINAPI System_Agent_Detect() {
  TState state;
  state.Count("System_Agent_Detect");
  return static_cast<BOOL>(state.Number("Active", 0));
}

__declspec(dllexport) void WINAPI Screen_Saver_Changed() {
  TState state;
  state.Count("Screen_Saver_Changed");
}
#endif

#ifdef STANDIN_PASSWORD
__declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND parent) {
  TState state;
  state.Count("VerifyScreenSavePwd");
  state.SetWindow(parent);
  return static_cast<BOOL>(state.Number("Answer", 1));
}
#endif

#ifdef STANDIN_MPR
__declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR provider, HWND parent, DWORD a, DWORD b) {
  TState state;
  state.Count("PwdChangePasswordA");
  state.SetWindow(parent);
  state.SetText("Provider", provider ? provider : "(null)");
  char arguments[32];
  std::snprintf(arguments, sizeof arguments, "%lu %lu", static_cast<unsigned long>(a),
                static_cast<unsigned long>(b));
  state.SetText("Arguments", arguments);
  return 0;
}
#endif

#ifdef STANDIN_BARE
// A library with none of the entry points: it loads, and offers nothing.
__declspec(dllexport) void WINAPI Standin_Bare() {}
#endif

}  // extern "C"

// Cornerd.dll, the hot-corner library: what the screen-saver framework asks
// by name. System_Agent_Detect says whether this session's corner watcher
// runs; Screen_Saver_Changed makes it read the settings again at once, and
// starts it from beside this library when it does not run. Holds no state;
// any thread of the caller.
#include "cornerwatch/names.h"

#include <windows.h>

#include <string>

namespace {

// This library's folder (the system folder, where the installer puts both).
std::wstring OwnFolder() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&OwnFolder), &self))
    return {};
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring folder(path, length);
  size_t slash = folder.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

bool WatcherRuns() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kWatcherMutex);
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}

// Starts the watcher by its full path and waits (a little) until it has
// reached its message loop, so that a detection right after sees it.
void StartWatcher() {
  std::wstring folder = OwnFolder();
  if (folder.empty()) return;
  std::wstring program = folder + L"\\" + kWatcherFile;
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process))
    return;
  WaitForInputIdle(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

extern "C" {

BOOL WINAPI System_Agent_Detect() { return WatcherRuns() ? TRUE : FALSE; }

void WINAPI Screen_Saver_Changed() {
  HANDLE changed = OpenEventW(EVENT_MODIFY_STATE, FALSE, kSettingsEvent);
  if (changed) {
    SetEvent(changed);
    CloseHandle(changed);
    return;
  }
  StartWatcher();
}

}  // extern "C"

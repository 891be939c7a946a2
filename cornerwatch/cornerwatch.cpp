// CornerWatch.exe, the hot-corner watcher: one per interactive session,
// started at logon (and by the hot-corner library when the settings change).
// A low-level mouse hook tells it where the pointer goes; the decisions are
// TCornerWatch's (corners.h). It has a hidden window for timers and the
// system's broadcasts, no taskbar button, and runs with the user's rights.
// It accepts from other processes only the settings event (no data) and
// WM_CLOSE, and starts nothing but the saver that the user's registry names.
//
//   CornerWatch.exe          watches (ends at once when one already runs)
//   CornerWatch.exe /stop    ends this session's watcher and waits for it
//
// Everything runs on the one thread: the hook, the window and the waits.
#include "cornerwatch/corners.h"
#include "cornerwatch/names.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kDwellTimer = 1;
constexpr UINT_PTR kSaverCheckTimer = 2;
// How long the pointer rests in a "now" corner before the saver starts.
constexpr UINT kDwellMs = 500;
// After asking the system to start the saver, it is looked for this often,
// this many times, before the watcher starts the saver file itself.
constexpr UINT kSaverCheckMs = 250;
constexpr int kSaverChecks = 4;

constexpr const wchar_t* kSaversKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";
constexpr const wchar_t* kDesktopKey = L"Control Panel\\Desktop";
constexpr const wchar_t* kDesktopPolicyKey =
    L"Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string result(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return length && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// An open registry key of the current user, closed with the object.
class TUserKey {
 public:
  TUserKey(const wchar_t* path, REGSAM access) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access, &FKey) != ERROR_SUCCESS) FKey = nullptr;
  }
  ~TUserKey() {
    if (FKey) RegCloseKey(FKey);
  }
  TUserKey(const TUserKey&) = delete;
  TUserKey& operator=(const TUserKey&) = delete;
  HKEY Handle() const { return FKey; }

  // A text value (REG_SZ, or REG_EXPAND_SZ expanded); nothing for any other
  // type or a missing value.
  std::optional<std::wstring> Text(const wchar_t* name) const {
    if (!FKey) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(FKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size > 64 * 1024)
      return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    text.resize(wcsnlen(text.c_str(), text.size()));
    if (type == REG_EXPAND_SZ) {
      wchar_t expanded[MAX_PATH * 2] = {};
      DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded, MAX_PATH * 2);
      if (length == 0 || length > MAX_PATH * 2) return std::nullopt;
      text = expanded;
    }
    return text;
  }

  // A value's type and its bytes as the ANSI functions give them (the form in
  // which the settings dialog writes "Mouse Corners"), read only up to 16
  // bytes: a longer value is reported with 17 bytes.
  std::optional<unsigned long> Raw(const char* name, std::string& bytes) const {
    bytes.clear();
    if (!FKey) return std::nullopt;
    char data[16] = {};
    DWORD type = 0, size = sizeof data;
    LONG status =
        RegQueryValueExA(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    if (status == ERROR_MORE_DATA) {
      bytes.assign(17, '?');
      return type;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    bytes.assign(data, size);
    return type;
  }

 private:
  HKEY FKey = nullptr;
};

bool IsOne(const std::optional<std::wstring>& value) { return value && *value == L"1"; }

// The user's settings, as the system would apply them: a policy's values
// win over the user's own.
struct TSaverSettings {
  TCornerSettings Corners;
  std::wstring SaverFile;  // the saver to start, a full path; empty: none
  bool Secure = false;     // lock the workstation when the saver ends
};

TSaverSettings ReadSettings() {
  TSaverSettings settings;
  TUserKey savers(kSaversKey, KEY_QUERY_VALUE);
  std::string corners;
  std::optional<unsigned long> type = savers.Raw("Mouse Corners", corners);
  settings.Corners.Modes = ParseMouseCorners(type, corners);

  TUserKey desktop(kDesktopKey, KEY_QUERY_VALUE);
  TUserKey policy(kDesktopPolicyKey, KEY_QUERY_VALUE);
  std::optional<std::wstring> active = policy.Text(L"ScreenSaveActive");
  settings.Corners.SaverEnforced = IsOne(active);
  if (!active) active = desktop.Text(L"ScreenSaveActive");
  std::optional<std::wstring> file = policy.Text(L"SCRNSAVE.EXE");
  if (!file) file = desktop.Text(L"SCRNSAVE.EXE");
  std::optional<std::wstring> secure = policy.Text(L"ScreenSaverIsSecure");
  if (!secure) secure = desktop.Text(L"ScreenSaverIsSecure");
  settings.Secure = IsOne(secure);

  if (IsOne(active) && file) {
    if (std::optional<std::string> path = SaverPath(Utf8(*file), Utf8(SystemFolder()))) {
      std::wstring wide = Wide(*path);
      DWORD attributes = GetFileAttributesW(wide.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        settings.SaverFile = wide;
    }
  }
  settings.Corners.SaverReady = !settings.SaverFile.empty();
  return settings;
}

// The dots per inch of a monitor: its own where the system tells it
// (Windows 8.1 on), the system's otherwise.
class TMonitorDpi {
 public:
  TMonitorDpi() {
    std::wstring folder = SystemFolder();
    if (!folder.empty()) FShcore = LoadLibraryExW((folder + L"\\shcore.dll").c_str(), nullptr, 0);
    if (FShcore)
      FGetDpi = reinterpret_cast<TGetDpiForMonitor>(GetProcAddress(FShcore, "GetDpiForMonitor"));
    HDC screen = GetDC(nullptr);
    FSystemDpi = screen ? static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSX)) : 96;
    if (screen) ReleaseDC(nullptr, screen);
  }
  ~TMonitorDpi() {
    if (FShcore) FreeLibrary(FShcore);
  }
  TMonitorDpi(const TMonitorDpi&) = delete;
  TMonitorDpi& operator=(const TMonitorDpi&) = delete;

  unsigned Of(HMONITOR monitor) const {
    UINT x = 0, y = 0;
    if (FGetDpi && FGetDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK && x) return x;
    return FSystemDpi ? FSystemDpi : 96;
  }

 private:
  using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  HMODULE FShcore = nullptr;
  TGetDpiForMonitor FGetDpi = nullptr;
  unsigned FSystemDpi = 96;
};

class TWatcher;
// The one watcher of the process, for the hook procedure, which has no
// other way to find it.
TWatcher* Watcher = nullptr;

class TWatcher {
 public:
  explicit TWatcher(HINSTANCE instance) : FInstance(instance) {}
  ~TWatcher();
  TWatcher(const TWatcher&) = delete;
  TWatcher& operator=(const TWatcher&) = delete;

  bool Start();
  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK MouseHook(int code, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam);
  void Mouse(WPARAM msg, const MSLLHOOKSTRUCT& info);
  void PointerAt(POINT point);
  void LookAtPointer();
  void Apply(const TActions& actions);
  void ReadMonitors();
  void Reread();
  void WatchKeys();
  void StartSaver();
  void CheckSaver();
  void StartSaverFile();
  void SaverFileEnded();
  void HoldSaverOff(bool off);

  HINSTANCE FInstance;
  HWND FWindow = nullptr;
  HHOOK FHook = nullptr;
  HANDLE FSettingsEvent = nullptr;
  // One auto-reset event per watched key, signalled by the registry.
  HKEY FKeys[2] = {nullptr, nullptr};
  HANDLE FKeyEvents[2] = {nullptr, nullptr};
  // The saver file that the watcher started itself, while it runs.
  HANDLE FSaverProcess = nullptr;
  bool FLockWhenSaverEnds = false;
  int FSaverChecksLeft = 0;

  std::unique_ptr<TMonitorDpi> FDpi;
  std::vector<TDeskMonitor> FMonitors;
  std::vector<TCornerSpot> FSpots;
  TCornerWatch FWatch;
  TSaverSettings FSettings;
  unsigned FButtonsHeld = 0;  // a bit per mouse button
  bool FSaverHeldOff = false;
  BOOL FSaverWasActive = TRUE;
};

TWatcher::~TWatcher() {
  HoldSaverOff(false);
  if (FHook) UnhookWindowsHookEx(FHook);
  if (FWindow) DestroyWindow(FWindow);
  for (int i = 0; i < 2; ++i) {
    if (FKeys[i]) RegCloseKey(FKeys[i]);
    if (FKeyEvents[i]) CloseHandle(FKeyEvents[i]);
  }
  if (FSettingsEvent) CloseHandle(FSettingsEvent);
  if (FSaverProcess) CloseHandle(FSaverProcess);
  Watcher = nullptr;
}

bool TWatcher::Start() {
  Watcher = this;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = FInstance;
  windowClass.lpszClassName = kWatcherClass;
  if (!RegisterClassExW(&windowClass)) return false;
  // A top-level window that is never shown, so that it hears the system's
  // broadcasts (display and setting changes, the end of the session); a tool
  // window gets no taskbar button should anything ever show it.
  FWindow = CreateWindowExW(WS_EX_TOOLWINDOW, kWatcherClass, L"Zanthe corner watcher", WS_POPUP, 0,
                            0, 0, 0, nullptr, nullptr, FInstance, this);
  if (!FWindow) return false;
  FSettingsEvent = CreateEventW(nullptr, FALSE, FALSE, kSettingsEvent);
  if (!FSettingsEvent) return false;
  const wchar_t* keys[2] = {kSaversKey, kDesktopKey};
  for (int i = 0; i < 2; ++i) {
    FKeyEvents[i] = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    RegCreateKeyExW(HKEY_CURRENT_USER, keys[i], 0, nullptr, 0, KEY_NOTIFY | KEY_QUERY_VALUE,
                    nullptr, &FKeys[i], nullptr);
  }
  WatchKeys();
  FDpi = std::make_unique<TMonitorDpi>();
  ReadMonitors();
  Reread();
  // Without a hook there is nothing to watch (no interactive desktop).
  FHook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, FInstance, 0);
  if (!FHook) return false;
  // The pointer may rest in a corner already, or have moved there before
  // the hook was in place.
  LookAtPointer();
  return true;
}

void TWatcher::LookAtPointer() {
  POINT point{};
  if (GetCursorPos(&point)) PointerAt(point);
}

void TWatcher::PointerAt(POINT point) {
  // The hook sees where the pointer is asked to go; the system keeps it on
  // the monitors, and that is where it ends up.
  TDeskPoint place = ClampToDesktop(TDeskPoint{point.x, point.y}, FMonitors);
  Apply(FWatch.PointerIn(CornerAt(FSpots, place)));
}

void TWatcher::WatchKeys() {
  for (int i = 0; i < 2; ++i)
    if (FKeys[i] && FKeyEvents[i])
      RegNotifyChangeKeyValue(FKeys[i], FALSE, REG_NOTIFY_CHANGE_LAST_SET, FKeyEvents[i], TRUE);
}

int TWatcher::Run() {
  for (;;) {
    HANDLE handles[4];
    DWORD count = 0;
    handles[count++] = FSettingsEvent;
    for (HANDLE event : FKeyEvents)
      if (event) handles[count++] = event;
    DWORD saverIndex = FSaverProcess ? count : MAXDWORD;
    if (FSaverProcess) handles[count++] = FSaverProcess;
    DWORD woken =
        MsgWaitForMultipleObjectsEx(count, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0 + saverIndex) {
      SaverFileEnded();
    } else if (woken < WAIT_OBJECT_0 + count) {
      // The settings event, or a watched key changed: read them all again.
      WatchKeys();
      Reread();
    } else if (woken == WAIT_OBJECT_0 + count) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    } else {
      return 1;
    }
  }
}

LRESULT CALLBACK TWatcher::WindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (Watcher && Watcher->FWindow == window) return Watcher->Handle(msg, wparam, lparam);
  return DefWindowProcW(window, msg, wparam, lparam);
}

LRESULT TWatcher::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_TIMER:
      if (wparam == kDwellTimer) {
        KillTimer(FWindow, kDwellTimer);
        // A button held since before the watcher started has sent it no
        // message: ask the system.
        const int buttons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
        bool held = false;
        for (int button : buttons) held = held || (GetAsyncKeyState(button) & 0x8000) != 0;
        Apply(held ? FWatch.Buttons(true) : FWatch.DwellElapsed());
      } else if (wparam == kSaverCheckTimer) {
        CheckSaver();
      }
      return 0;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
      ReadMonitors();
      if (msg == WM_SETTINGCHANGE) Reread();
      LookAtPointer();
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(FWindow, msg, wparam, lparam);
}

LRESULT CALLBACK TWatcher::MouseHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && Watcher)
    Watcher->Mouse(wparam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam));
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void TWatcher::Mouse(WPARAM msg, const MSLLHOOKSTRUCT& info) {
  PointerAt(info.pt);
  unsigned bit = 0;
  bool down = false;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      bit = 1;
      down = msg == WM_LBUTTONDOWN;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      bit = 2;
      down = msg == WM_RBUTTONDOWN;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      bit = 4;
      down = msg == WM_MBUTTONDOWN;
      break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      bit = HIWORD(info.mouseData) == XBUTTON1 ? 8 : 16;
      down = msg == WM_XBUTTONDOWN;
      break;
    default:
      return;
  }
  if (down)
    FButtonsHeld |= bit;
  else
    FButtonsHeld &= ~bit;
  Apply(FWatch.Buttons(FButtonsHeld != 0));
}

void TWatcher::Apply(const TActions& actions) {
  if (actions.CancelDwell) KillTimer(FWindow, kDwellTimer);
  if (actions.StartDwell) SetTimer(FWindow, kDwellTimer, kDwellMs, nullptr);
  if (actions.StartSaver) StartSaver();
  HoldSaverOff(FWatch.KeepSaverOff());
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* found = reinterpret_cast<std::vector<std::pair<HMONITOR, RECT>>*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) found->emplace_back(monitor, info.rcMonitor);
  return TRUE;
}

void TWatcher::ReadMonitors() {
  std::vector<std::pair<HMONITOR, RECT>> found;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
  FMonitors.clear();
  for (const auto& [monitor, rect] : found)
    FMonitors.push_back(
        TDeskMonitor{TDeskRect{rect.left, rect.top, rect.right, rect.bottom}, FDpi->Of(monitor)});
  FSpots = CornerSpots(FMonitors);
}

void TWatcher::Reread() {
  FSettings = ReadSettings();
  Apply(FWatch.SetSettings(FSettings.Corners));
}

bool SaverRunning() {
  BOOL running = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0) && running;
}

void TWatcher::StartSaver() {
  if (SaverRunning() || FSaverProcess || FSaverChecksLeft > 0) return;
  // The system's way: it starts the user's saver as its idle timer does,
  // and so locks the workstation on resume when the user's settings ask.
  DefWindowProcW(FWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  FSaverChecksLeft = kSaverChecks;
  SetTimer(FWindow, kSaverCheckTimer, kSaverCheckMs, nullptr);
}

void TWatcher::CheckSaver() {
  if (SaverRunning()) {
    KillTimer(FWindow, kSaverCheckTimer);
    FSaverChecksLeft = 0;
    return;
  }
  if (--FSaverChecksLeft > 0) return;
  KillTimer(FWindow, kSaverCheckTimer);
  // The system started nothing: start the user's saver file ourselves.
  StartSaverFile();
}

void TWatcher::StartSaverFile() {
  // Read again: what is started is what the registry names now.
  FSettings = ReadSettings();
  if (FSettings.SaverFile.empty()) return;
  std::wstring commandLine = L"\"" + FSettings.SaverFile + L"\" /s";
  std::wstring folder = SystemFolder();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(FSettings.SaverFile.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return;
  CloseHandle(process.hThread);
  FSaverProcess = process.hProcess;
  FLockWhenSaverEnds = FSettings.Secure;
}

void TWatcher::SaverFileEnded() {
  CloseHandle(FSaverProcess);
  FSaverProcess = nullptr;
  // The promise of "On resume, display logon screen", kept for a saver that
  // the system did not start.
  if (FLockWhenSaverEnds) LockWorkStation();
  FLockWhenSaverEnds = false;
}

void TWatcher::HoldSaverOff(bool off) {
  if (off == FSaverHeldOff) return;
  if (off) {
    // For this session only (nothing is written to the registry), and put
    // back as it was when the pointer leaves the corner or the watcher ends.
    if (!SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &FSaverWasActive, 0))
      FSaverWasActive = TRUE;
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
  } else {
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FSaverWasActive, nullptr, 0);
  }
  FSaverHeldOff = off;
}

// This session's watcher window. A watcher that has just started holds its
// lock before its window exists, so while the lock is held and no window
// shows, it looks again for a few seconds.
HWND FindWatcherWindow() {
  for (int tries = 0; tries < 50; tries++) {
    if (HWND window = FindWindowW(kWatcherClass, nullptr)) return window;
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kWatcherMutex);
    if (!mutex) return nullptr;
    CloseHandle(mutex);
    Sleep(100);
  }
  return nullptr;
}

// Ends this session's watcher: WM_CLOSE to its window, then a wait for its
// process (the installer runs this before it replaces or removes the file).
int StopWatcher() {
  HWND window = FindWatcherWindow();
  if (!window) return 0;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (!process) return 0;
  DWORD waited = WaitForSingleObject(process, 10000);
  CloseHandle(process);
  return waited == WAIT_OBJECT_0 ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  // Libraries that the system loads for us later come from the system
  // folder only (Windows 8 on, and 7 with its loader update).
  using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  if (auto set = reinterpret_cast<TSetDefaultDllDirectories>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")))
    set(LOAD_LIBRARY_SEARCH_SYSTEM32);
  std::wstring arguments = commandLine ? commandLine : L"";
  while (!arguments.empty() && arguments.back() == L' ') arguments.pop_back();
  if (lstrcmpiW(arguments.c_str(), L"/stop") == 0) return StopWatcher();
  if (!arguments.empty()) return 2;

  HANDLE mutex = CreateMutexW(nullptr, FALSE, kWatcherMutex);
  if (!mutex) return 1;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return 0;
  }
  int code = 1;
  {
    TWatcher watcher(instance);
    if (watcher.Start()) code = watcher.Run();
  }
  CloseHandle(mutex);
  return code;
}

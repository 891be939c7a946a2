/*
 * Windows helpers for tests. They start child processes, optionally as their debugger collecting
 * debug strings, and watch and dismiss dialogs from another thread. They also manage temporary
 * directories and whole files, count access violations in released memory, patch the program's own
 * import table and capture pixels. Waits pump this thread's messages through PumpUntil instead of
 * blocking, since a child or a modal dialog may send messages to its windows. RunScenario
 * relaunches this executable with a scenario name in its environment. GuardedRelease and the
 * vectored handler share a table of released regions, so TFaultCounter counts only faults there.
 */
#include "tests/support/winsupport.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <new>

namespace {

// Builds a sorted name=value block from the inherited environment, with extra overriding it, in
// the NUL-separated, NUL-ended form CreateProcessA takes.
std::string EnvironmentBlock(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> all;
  char* inherited = GetEnvironmentStringsA();
  for (const char* p = inherited; *p; p += std::strlen(p) + 1) {
    std::string entry = p;
    // The search starts at 1 so that names which themselves begin with '=' stay whole.
    size_t equals = entry.find('=', 1);
    if (equals != std::string::npos) all[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  FreeEnvironmentStringsA(inherited);
  for (const auto& [name, value] : extra) all[name] = value;
  std::string block;
  for (const auto& [name, value] : all) {
    block += name + "=" + value;
    block += '\0';
  }
  block += '\0';
  return block;
}

std::string ReadRemoteString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  // The reported length includes the terminator, which is trimmed below; a short read is cut to
  // the bytes actually read.
  std::string text(info.nDebugStringLength, '\0');
  SIZE_T read = 0;
  ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &read);
  text.resize(read);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

TChildResult RunChild(const std::string& commandLine, const TChildOptions& options) {
  TChildResult result;
  std::string environment = EnvironmentBlock(options.Environment);
  // CreateProcessA may write into the command line, so it gets a mutable copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  DWORD flags = options.Debug ? DEBUG_ONLY_THIS_PROCESS : 0;
  // An empty Program lets the system take the program from the first token of the command line.
  if (!CreateProcessA(options.Program.empty() ? nullptr : options.Program.c_str(), line.data(),
                      nullptr, nullptr, FALSE, flags, environment.data(),
                      options.WorkingDirectory.empty() ? nullptr : options.WorkingDirectory.c_str(),
                      &startup, &info))
    return result;
  result.Started = true;
  DWORD deadline = GetTickCount() + options.TimeoutMs;
  if (options.Debug) {
    bool running = true;
    while (running) {
      DEBUG_EVENT event{};
      // A 20 ms wait lets messages be pumped between debug events. Past the deadline the child is
      // terminated, but the loop keeps running until its exit event arrives.
      if (!WaitForDebugEvent(&event, 20)) {
        PumpMessages();
        if (GetTickCount() > deadline) {
          result.TimedOut = true;
          TerminateProcess(info.hProcess, 1);
        }
        continue;
      }
      switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT:
          result.DebugStrings.push_back(ReadRemoteString(info.hProcess, event.u.DebugString));
          break;
        case CREATE_PROCESS_DEBUG_EVENT:
          // The debugger receives these image file handles and must close them.
          if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
          break;
        case LOAD_DLL_DEBUG_EVENT:
          if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
          break;
        case EXIT_PROCESS_DEBUG_EVENT:
          running = false;
          break;
      }
      // Exceptions go back as not handled, so the child's own handlers run as they would without a
      // debugger; every other event simply continues.
      DWORD status = event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT ? DBG_EXCEPTION_NOT_HANDLED
                                                                     : DBG_CONTINUE;
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
  }
  // Our windows keep answering while the child runs: it may send them
  // messages, as the system does when the active window changes.
  bool ended = PumpUntil([&] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; },
                         options.TimeoutMs);
  if (!ended) {
    result.TimedOut = true;
    TerminateProcess(info.hProcess, 1);
    // Waits up to five seconds so that the exit code read next comes from the terminated process.
    WaitForSingleObject(info.hProcess, 5000);
  }
  GetExitCodeProcess(info.hProcess, &result.ExitCode);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return result;
}

std::string SelfPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

std::string SelfDirectory() {
  std::string path = SelfPath();
  // Keeps everything before the last backslash: "C:\\t\\x.exe" gives "C:\\t".
  return path.substr(0, path.find_last_of('\\'));
}

std::string QuotedSelf() { return "\"" + SelfPath() + "\""; }

TChildResult RunScenario(const std::string& scenario, const std::string& arguments,
                         TChildOptions options) {
  options.Environment["ZANTHE_SCENARIO"] = scenario;
  // The path is quoted so a directory with spaces stays one token; any arguments follow after one
  // space.
  return RunChild(QuotedSelf() + (arguments.empty() ? "" : " " + arguments), options);
}

TDialogWatcher::TDialogWatcher(DWORD processId, std::vector<std::string> closeCaptions)
    : FProcessId(processId), FCloseCaptions(std::move(closeCaptions)) {
  // Watching starts as soon as the watcher exists. The destructor stops and joins the thread, so
  // Visit never runs on a destroyed object.
  FThread = std::thread([this] { Watch(); });
}

TDialogWatcher::~TDialogWatcher() {
  FStop = true;
  FThread.join();
}

void TDialogWatcher::Watch() {
  while (!FStop) {
    EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
    Sleep(50);
  }
}

BOOL CALLBACK TDialogWatcher::Visit(HWND window, LPARAM data) {
  auto* self = reinterpret_cast<TDialogWatcher*>(data);
  if (!IsWindowVisible(window)) return TRUE;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // A process id of zero watches the windows of every process.
  if (self->FProcessId && processId != self->FProcessId) return TRUE;
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  // Reading a caption must not send a message: the window's thread may be
  // busy waiting for a child process.
  wchar_t wide[256] = {};
  InternalGetWindowText(window, wide, 256);
  char caption[256] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, caption, sizeof caption, nullptr, nullptr);
  bool dialog = std::string(className) == "#32770";
  bool toClose = false;
  // Captions match exactly and case-sensitively against the whole text.
  for (const std::string& wanted : self->FCloseCaptions) toClose = toClose || wanted == caption;
  if (!dialog && !toClose) return TRUE;
  if (toClose) {
    // Closed again whenever it shows again.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
  }
  {
    std::lock_guard<std::mutex> lock(self->FLock);
    // Each dialog handle is answered and recorded only once, even though enumeration sees it every
    // 50 ms until it closes.
    for (HWND handled : self->FHandled)
      if (handled == window) return TRUE;
    self->FHandled.push_back(window);
    {
      char text[1024] = {};
      // 0xFFFF is a message box's text control; dialogs without such a control give an empty text.
      GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
      self->FSeen.push_back({caption, text, processId});
    }
  }
  // Answers the dialog as if OK were chosen. It is posted, so the watcher does not wait for the
  // dialog's thread.
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

std::vector<TSeenDialog> TDialogWatcher::Seen() {
  std::lock_guard<std::mutex> lock(FLock);
  // Returns a copy taken under the lock, so callers can read it while the watcher thread keeps
  // appending.
  return FSeen;
}

std::vector<std::string> TDialogWatcher::Texts() {
  std::vector<std::string> texts;
  for (const TSeenDialog& dialog : Seen()) texts.push_back(dialog.Text);
  return texts;
}

TTempDir::TTempDir() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  char name[64];
  // Process id plus tick count keeps names apart across concurrent test processes; a clash adds a
  // counter suffix below.
  std::snprintf(name, sizeof name, "zanthe-test-%lu-%lu", GetCurrentProcessId(), GetTickCount());
  FPath = std::string(base) + name;
  // Retries until CreateDirectoryA succeeds, trying name-0, name-1 and so on.
  for (int n = 0; !CreateDirectoryA(FPath.c_str(), nullptr); ++n)
    FPath = std::string(base) + name + "-" + std::to_string(n);
}

TTempDir::~TTempDir() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((FPath + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      // Only the entries directly inside are deleted, so the directory must hold no subdirectories
      // for RemoveDirectoryA to succeed.
      if (name != "." && name != "..") DeleteFileA((FPath + "\\" + name).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(FPath.c_str());
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ReadWholeFile(const std::string& path) {
  std::string contents;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A missing or unreadable file gives an empty string, the same as an empty file.
  if (!file) return contents;
  char buffer[4096];
  size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, read);
  std::fclose(file);
  return contents;
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // Nothing is written when the file cannot be opened.
  if (!file) return;
  std::fwrite(contents.data(), 1, contents.size(), file);
  std::fclose(file);
}

bool FileExists(const std::string& path) {
  // Directories count as existing too.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void PumpMessages() {
  MSG msg;
  // Dispatches every message already queued for this thread, then returns without waiting.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

namespace {

std::atomic<int> AccessViolations{0};

// The memory that GuardedRelease made unusable: faults there are uses after
// free. The system raises access violations of its own elsewhere now and
// then, which do not count.
struct TReleasedRegion {
  // Atomic because the exception handler may read a slot on any thread while another thread fills
  // it.
  std::atomic<std::uintptr_t> Start{0};
  std::atomic<std::uintptr_t> End{0};
};
// Fixed table: releases after the 256th are still made inaccessible but are not recorded, so
// faults in them are not counted.
TReleasedRegion ReleasedRegions[256];
std::atomic<unsigned> ReleasedCount{0};

bool InReleasedRegion(std::uintptr_t address) {
  // ReleasedCount keeps rising past 256; only the first 256 slots hold regions.
  unsigned count = std::min<unsigned>(ReleasedCount, 256);
  for (unsigned i = 0; i < count; ++i)
    if (address >= ReleasedRegions[i].Start && address < ReleasedRegions[i].End) return true;
  return false;
}

LONG CALLBACK CountAccessViolation(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  // For an access violation, ExceptionInformation[1] is the address that was accessed.
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2 &&
      InReleasedRegion(static_cast<std::uintptr_t>(record->ExceptionInformation[1])))
    ++AccessViolations;
  // The fault is only counted. The search continues, so the exception still reaches the ordinary
  // handlers.
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void* GuardedAllocate(size_t size) {
  // Each allocation gets whole pages of its own, so protecting them on release affects nothing
  // else; even a 10-byte request takes a full page.
  void* memory = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void GuardedRelease(void* memory) {
  if (!memory) return;
  MEMORY_BASIC_INFORMATION info{};
  VirtualQuery(memory, &info, sizeof info);
  DWORD previous = 0;
  // The memory is never freed, only made inaccessible, so a later use through a stale pointer
  // faults instead of reaching reused memory.
  VirtualProtect(memory, info.RegionSize, PAGE_NOACCESS, &previous);
  // The post-increment reserves a slot atomically, so concurrent releases fill different slots.
  unsigned slot = ReleasedCount++;
  if (slot < 256) {
    auto start = reinterpret_cast<std::uintptr_t>(memory);
    ReleasedRegions[slot].Start = start;
    ReleasedRegions[slot].End = start + info.RegionSize;
  }
}

TFaultCounter::TFaultCounter() {
  // Resets the shared count, so counting starts at the counter's creation; counters alive at the
  // same time share one count.
  AccessViolations = 0;
  // The first argument 1 puts the handler at the front of the vectored handler list.
  FHandler = AddVectoredExceptionHandler(1, CountAccessViolation);
}

TFaultCounter::~TFaultCounter() {
  if (FHandler) RemoveVectoredExceptionHandler(FHandler);
}

int TFaultCounter::Faults() const { return AccessViolations; }

namespace {

// Writes a pointer into the import table, which the loader may have made
// read-only.
void WriteSlot(void** slot, void* value) {
  DWORD previous = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous)) return;
  *slot = value;
  VirtualProtect(slot, sizeof *slot, previous, &previous);
}

}  // namespace

TImportPatch::TImportPatch(const char* library, const char* function, void* replacement) {
  // Only this executable's own import table is patched; calls made from other loaded modules still
  // reach the real function.
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!directory.VirtualAddress) return;
  for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       import->Name; ++import) {
    // Library names compare case-insensitively. Descriptors without OriginalFirstThunk are
    // skipped, because the names are read from there while FirstThunk holds the live addresses.
    if (_stricmp(reinterpret_cast<const char*>(base + import->Name), library) != 0 ||
        !import->OriginalFirstThunk)
      continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // Imports by ordinal have no name to match, so they are never patched.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      // Only the first matching slot is replaced; its previous address is kept for the destructor.
      FSlot = reinterpret_cast<void**>(&slots->u1.Function);
      FOriginal = *FSlot;
      WriteSlot(FSlot, replacement);
      return;
    }
  }
}

TImportPatch::~TImportPatch() {
  if (FSlot) WriteSlot(FSlot, FOriginal);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD deadline = GetTickCount() + timeoutMs;
  // done is checked before each pump, so a condition that is already true returns at once without
  // pumping.
  while (!done()) {
    if (GetTickCount() > deadline) return false;
    PumpMessages();
    // Sleeps up to 10 ms but wakes early when any message or input arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

TChildProcess::TChildProcess(const std::string& commandLine) {
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &FInfo))
    FInfo = PROCESS_INFORMATION{};
}

TChildProcess::~TChildProcess() {
  if (!FInfo.hProcess) return;
  // A child still running at destruction is killed and given up to five seconds to end before its
  // handles are closed.
  if (Running()) {
    TerminateProcess(FInfo.hProcess, 1);
    WaitForSingleObject(FInfo.hProcess, 5000);
  }
  CloseHandle(FInfo.hThread);
  CloseHandle(FInfo.hProcess);
}

bool TChildProcess::Running() const {
  return FInfo.hProcess && WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT;
}

bool TChildProcess::WaitForExit(DWORD timeoutMs) {
  // Keeps pumping messages while waiting; on timeout it returns false and leaves the child
  // running.
  return PumpUntil([&] { return !Running(); }, timeoutMs);
}

DWORD TChildProcess::ExitCode() const {
  // STILL_ACTIVE comes back both when no process was started and while the child still runs.
  DWORD code = STILL_ACTIVE;
  if (FInfo.hProcess) GetExitCodeProcess(FInfo.hProcess, &code);
  return code;
}

namespace {

struct TWindowSearch {
  DWORD ProcessId;
  const char* ClassName;
  HWND Found;
};

}  // namespace

HWND FindProcessWindow(DWORD processId, const char* className) {
  TWindowSearch search{processId, className, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<TWindowSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[128] = {};
        GetClassNameA(window, name, sizeof name);
        // Takes the first visible top-level window of that process whose class matches exactly;
        // null when there is none.
        if (owner == search->ProcessId && IsWindowVisible(window) &&
            std::string(name) == search->ClassName) {
          search->Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

std::string BesideSelf(const std::string& name) { return SelfDirectory() + "\\" + name; }

std::vector<std::uint32_t> DcPixels(HDC source, int x, int y, int width, int height) {
  // A null source means the screen, whose DC is taken here and released at the end.
  HDC screen = source ? nullptr : GetDC(nullptr);
  HDC from = source ? source : screen;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so pixel (x, y) lands at index y * width + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(from);
  HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, width, height, from, x, y, SRCCOPY);
  // Ensures the blit has reached the section's bits before they are read.
  GdiFlush();
  std::vector<std::uint32_t> pixels;
  if (bits)
    pixels.assign(static_cast<const std::uint32_t*>(bits),
                  static_cast<const std::uint32_t*>(bits) + static_cast<size_t>(width) * height);
  // The top byte is cleared so pixels compare by colour alone, as 0x00RRGGBB.
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  if (screen) ReleaseDC(nullptr, screen);
  return pixels;
}

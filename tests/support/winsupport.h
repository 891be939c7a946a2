// What the Windows tests share: running a child process (optionally as its
// debugger, collecting its debugger output), answering message boxes from a
// watcher thread, scenarios that a test executable runs in a child copy of
// itself, and small file helpers.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The result of a child process that ran to its end.
struct TChildResult {
  bool Started = false;
  bool TimedOut = false;
  DWORD ExitCode = 0;
  std::vector<std::string> DebugStrings;  // when run as its debugger
};

struct TChildOptions {
  std::map<std::string, std::string> Environment;  // added to ours
  bool Debug = false;                              // collect OutputDebugString
  DWORD TimeoutMs = 20000;
  std::string WorkingDirectory;  // empty: ours
  // The program to start; empty: the one the command line names. Given, the
  // command line is passed as it is, even one that names no program.
  std::string Program;
};

TChildResult RunChild(const std::string& commandLine, const TChildOptions& options = {});

// A child process that runs beside the test: started, watched, waited for,
// and killed if it is still running when the object goes.
class TChildProcess {
 public:
  explicit TChildProcess(const std::string& commandLine);
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Started() const { return FInfo.hProcess != nullptr; }
  DWORD ProcessId() const { return FInfo.dwProcessId; }
  bool Running() const;
  // Waits for the end, pumping this thread's messages; false on time-out.
  bool WaitForExit(DWORD timeoutMs);
  DWORD ExitCode() const;

 private:
  PROCESS_INFORMATION FInfo{};
};

// The first visible top-level window of the class that belongs to the process.
HWND FindProcessWindow(DWORD processId, const char* className);
// The path of a program built beside this test.
std::string BesideSelf(const std::string& name);

// This executable's full path, quoted for a command line.
std::string QuotedSelf();
std::string SelfPath();
std::string SelfDirectory();

// Runs a named scenario in a child copy of this executable: the child's main
// sees ZANTHE_SCENARIO and calls RunScenario instead of the tests. The rest of
// the command line is the child's own ("/p 123"), since scenarios may read it.
TChildResult RunScenario(const std::string& scenario, const std::string& arguments,
                         TChildOptions options = {});

// Defined by each test executable that has scenarios: runs one in this
// process and returns its exit code.
int RunScenarioInProcess(const std::string& scenario);

// A message box or other dialog seen by a TDialogWatcher.
struct TSeenDialog {
  std::string Caption;
  std::string Text;
  DWORD ProcessId;
};

// Watches for visible dialogs (message boxes) of the given process (0: any
// process) from a thread of its own, records their caption and text, and
// answers each with OK; also closes visible top-level windows whose caption
// is in CloseCaptions.
class TDialogWatcher {
 public:
  explicit TDialogWatcher(DWORD processId = GetCurrentProcessId(),
                          std::vector<std::string> closeCaptions = {});
  ~TDialogWatcher();
  TDialogWatcher(const TDialogWatcher&) = delete;
  TDialogWatcher& operator=(const TDialogWatcher&) = delete;

  std::vector<TSeenDialog> Seen();
  std::vector<std::string> Texts();

 private:
  void Watch();
  static BOOL CALLBACK Visit(HWND window, LPARAM self);

  DWORD FProcessId;
  std::vector<std::string> FCloseCaptions;
  std::mutex FLock;
  std::vector<TSeenDialog> FSeen;
  std::vector<HWND> FHandled;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// A folder of its own under the system's temporary folder, removed with its
// files when the object goes.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return FPath; }
  std::string File(const std::string& name) const { return FPath + "\\" + name; }

 private:
  std::string FPath;
};

// A window's class name and its text, as the tests compare them.
std::string ClassOf(HWND window);
std::string TextOf(HWND window);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& contents);
bool FileExists(const std::string& path);

// The pixels of an area of a device context (null: the screen), as 0xRRGGBB,
// row by row from the top.
std::vector<std::uint32_t> DcPixels(HDC source, int x, int y, int width, int height);

// Memory that becomes unreadable and unwritable when it is released, so that a
// use after free faults at once instead of going unseen. Each allocation takes
// pages of its own, which stay reserved: for a few objects per test only.
void* GuardedAllocate(size_t size);
void GuardedRelease(void* memory);

// Counts the access violations of this process while it lives, including
// those that the system swallows (a fault inside a window procedure that a
// message from another thread or the system's own calls reached).
class TFaultCounter {
 public:
  TFaultCounter();
  ~TFaultCounter();
  TFaultCounter(const TFaultCounter&) = delete;
  TFaultCounter& operator=(const TFaultCounter&) = delete;
  int Faults() const;

 private:
  void* FHandler = nullptr;
};

// An object of T whose memory faults on any use once it is deleted.
template <class T>
class TGuarded : public T {
 public:
  using T::T;
  static void* operator new(size_t size) { return GuardedAllocate(size); }
  static void operator delete(void* memory) { GuardedRelease(memory); }
};

// Replaces a function that this executable imports from a library with
// another, for the executable's own calls (the code under test is linked into
// it), and puts the original back when the object goes. This lets a test make
// a system call fail or answer what it chooses.
class TImportPatch {
 public:
  TImportPatch(const char* library, const char* function, void* replacement);
  ~TImportPatch();
  TImportPatch(const TImportPatch&) = delete;
  TImportPatch& operator=(const TImportPatch&) = delete;
  // False when the executable does not import the function.
  bool Patched() const { return FSlot != nullptr; }
  void* Original() const { return FOriginal; }

 private:
  void** FSlot = nullptr;
  void* FOriginal = nullptr;
};

// Handles every message waiting for this thread.
void PumpMessages();
// Pumps this thread's messages until the predicate holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

/*
 * Works out from the command line which role the saver plays and which window it attaches to. It
 * also holds the process-wide current controller, mode and forms, with accessors that log an error
 * and call Abort when one is not yet set. ParseCommandLine skips the program name, then reads a
 * one-letter switch. A preview may be hosted by Peekbox, which CheckForPeekbox finds or starts,
 * looking for its program beside this one or in the fully named folders of PATH.
 */
#include "saverkit/control/scrmode.h"

#include "forms/forms.h"
#include "saverkit/control/scrdebug.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Null and smNone mean not yet set; the accessors at the end of the file treat reading them unset
// as an error.
TScrControl* CurrentScrControl = nullptr;
TScrMode CurrentScrMode = smNone;
TScrForm* CurrentScrPreview = nullptr;
TScrForm* CurrentScrFull = nullptr;
TScrDialog* CurrentScrConfig = nullptr;

namespace {

// Owns the two handles that process creation returns.
class TProcessHandles {
 public:
  PROCESS_INFORMATION Info{};
  TProcessHandles() = default;
  TProcessHandles(const TProcessHandles&) = delete;
  TProcessHandles& operator=(const TProcessHandles&) = delete;
  // Closes whatever process creation filled in, on every return path of CheckForPeekbox, the error
  // paths included.
  ~TProcessHandles() {
    if (Info.hThread) CloseHandle(Info.hThread);
    if (Info.hProcess) CloseHandle(Info.hProcess);
  }
};

// Before the application object exists, falls back to a plain system message box.
void ShowError(const char* text) {
  if (Application)
    Application->MessageBox(text, "Error", MB_OK);
  else
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

const char* SkipBlanksAndColons(const char* p) {
  while (*p == ' ' || *p == ':') ++p;
  return p;
}

// A signed integer in decimal, 0x hexadecimal or leading-zero octal, with any
// text after it ignored; false when no digit could be converted.
bool ReadInteger(const char* p, long long& value) {
  // Base 0 lets strtoll pick the base from the prefix: "0x1F4" and "500" both give 500, and "0764"
  // gives 500 as octal; "12ab" gives 12, and "ab" fails because end stays at p.
  char* end = nullptr;
  value = std::strtoll(p, &end, 0);
  return end != p;
}

HWND HandleFromInteger(long long value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(value));
}

// The window named by the text if it exists, else the foreground window.
HWND ExistingWindowOrForeground(const char* p) {
  long long value = 0;
  // An empty text, or a number that is not a live window, falls back to the foreground window.
  if (*p && ReadInteger(p, value) && IsWindow(HandleFromInteger(value)))
    return HandleFromInteger(value);
  return GetForegroundWindow();
}

// A program of that name in the folder, or an empty string.
std::string ProgramIn(const std::string& folder, const char* name) {
  if (folder.empty()) return {};
  std::string path = folder;
  // Adds a separator only when the folder lacks one: "C:\Tools" and "C:\Tools\" both lead to
  // "C:\Tools\Peekbox.exe".
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A directory of that name does not count.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return path;
}

// A folder named in full: from a drive's root or a network share. Anything
// else in the path would be looked for from the current folder.
bool IsFullFolder(const std::string& folder) {
  // "C:\Tools" and "\\server\share" are full; "C:Tools" and "\Tools" are not.
  bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
               folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
  bool share = folder.size() >= 2 && folder[0] == '\\' && folder[1] == '\\';
  return drive || share;
}

// The preview host's program: beside this program, else in a folder of the
// path named in full. The current folder is never searched: whoever chose it
// may have put a program of that name there. Empty when there is none.
std::string PeekboxProgram() {
  constexpr const char* kFileName = "Peekbox.exe";
  std::vector<char> buffer(MAX_PATH);
  DWORD length;
  // GetModuleFileNameA returns the buffer's size when the name was cut; the buffer doubles from
  // MAX_PATH (260) through 520, 1040 and so on to 33280, where the loop stops.
  while ((length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) ==
             buffer.size() &&
         buffer.size() < 32768)
    buffer.resize(buffer.size() * 2);
  // A name still cut at the last size leaves self empty, so the search goes straight to PATH.
  std::string self(buffer.data(), length < buffer.size() ? length : 0);
  size_t slash = self.find_last_of("\\/");
  if (slash != std::string::npos) {
    std::string beside = ProgramIn(self.substr(0, slash), kFileName);
    if (!beside.empty()) return beside;
  }
  // The first call returns the size including the terminating zero; zero means PATH is unset or
  // empty.
  DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
  std::vector<char> path(size + 1);
  if (size == 0 || GetEnvironmentVariableA("PATH", path.data(), size) == 0) return {};
  std::string folders = path.data();
  // Using <= walks the segment after the last semicolon too, and empty segments fail IsFullFolder.
  // For C:\Tools;"D:\My Apps";bin it tries C:\Tools, then D:\My Apps, and skips bin.
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(';', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
      folder = folder.substr(1, folder.size() - 2);
    if (IsFullFolder(folder)) {
      std::string found = ProgramIn(folder, kFileName);
      if (!found.empty()) return found;
    }
    start = end + 1;
  }
  return {};
}

// The letter must be given in lower case; the match is then case-blind for that letter only.
bool Lower(char c, char letter) { return c == letter || c == letter - 'a' + 'A'; }

}  // namespace

// Returns the text after the program name with leading spaces skipped; for a quoted program name
// followed by /p 500, that is "/p 500". A quoted name with no closing quote gives null, and an
// unquoted name ends at the first space.
const char* CommandLineArguments(const char* commandLine) {
  const char* p = commandLine;
  if (*p == '"') {
    p = std::strchr(p + 1, '"');
    if (!p) return nullptr;
    ++p;
  } else {
    while (*p && *p != ' ') ++p;
  }
  return SkipBlanks(p);
}

bool ParseCommandLine(TScrMode& mode, HWND& window) {
  return ParseCommandLine(GetCommandLineA(), mode, window);
}

bool ParseCommandLine(const char* commandLine, TScrMode& mode, HWND& window) {
  const char* p = commandLine ? CommandLineArguments(commandLine) : nullptr;
  // A null line or a quoted program name left open parses as a failure.
  if (!p) return false;

  // No arguments: configuration with no owner window.
  if (!*p) {
    mode = smCRegular;
    window = nullptr;
    return true;
  }
  // A bare c, before any dash or slash, may name its owner window: "c:500" uses window 500 if it
  // exists, else the foreground window.
  if (Lower(*p, 'c')) {
    window = ExistingWindowOrForeground(SkipBlanksAndColons(p + 1));
    mode = smCRegular;
    return true;
  }

  // One dash and one slash are each optional, so "/s", "-s", "-/s" and "s" all mean the same.
  if (*p == '-') ++p;
  if (*p == '/') ++p;

  // A preview (p or l) needs a host: the word peekbox in one of three spellings, or the number of
  // an existing window; anything else fails.
  if (Lower(*p, 'p') || Lower(*p, 'l')) {
    p = SkipBlanksAndColons(p + 1);
    if (!*p) return false;
    HWND host = nullptr;
    if (std::strcmp(p, "peekbox") == 0 || std::strcmp(p, "Peekbox") == 0 ||
        std::strcmp(p, "PEEKBOX") == 0) {
      host = CheckForPeekbox();
      if (!host) {
        ShowError("Could not find Peekbox for preview");
        return false;
      }
    } else {
      long long value = 0;
      if (!ReadInteger(p, value) || !IsWindow(HandleFromInteger(value))) return false;
      host = HandleFromInteger(value);
    }
    mode = smSPMain;
    window = host;
    return true;
  }
  // After a dash or slash, c takes no number: "/c:500" is owned by the foreground window.
  if (Lower(*p, 'c')) {
    mode = smCRegular;
    window = GetForegroundWindow();
    return true;
  }
  if (Lower(*p, 's')) {
    mode = smSFull;
    window = nullptr;
    return true;
  }
  // a is a password change, owned by the named window or else the foreground one.
  if (Lower(*p, 'a')) {
    window = ExistingWindowOrForeground(SkipBlanksAndColons(p + 1));
    mode = smPasswordChange;
    return true;
  }
  // Any other switch is a failure.
  return false;
}

HWND CheckForPeekbox() {
  // A Peekbox that is already running is used as it is.
  HWND host = FindWindowA("Peekbox", nullptr);
  if (!host) {
    char commandLine[] = "Peekbox";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    TProcessHandles process;
    std::string program = PeekboxProgram();
    if (program.empty() || !CreateProcessA(program.c_str(), commandLine, nullptr, nullptr, FALSE,
                                           CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP,
                                           nullptr, nullptr, &startup, &process.Info)) {
      ShowError("Error creating Peekbox process");
      return nullptr;
    }
    // WaitForInputIdle gives 0 once the new process waits for input, WAIT_TIMEOUT after 2000 ms,
    // and another value when it fails.
    DWORD waited = WaitForInputIdle(process.Info.hProcess, 2000);
    if (waited == WAIT_TIMEOUT) {
      ShowError("Peekbox never becomes idle");
      return nullptr;
    }
    if (waited != 0) {
      ShowError("Miscellaneous error after Peekbox execution");
      return nullptr;
    }
    host = FindWindowA("Peekbox", nullptr);
  }
  if (!host) {
    ShowError("Unable to find Peekbox window");
    return nullptr;
  }
  // The preview goes into the host's first child window, not the host itself.
  SetForegroundWindow(host);
  HWND child = GetWindow(host, GW_CHILD);
  if (!child) {
    ShowError("Could not find Peekbox child");
    return nullptr;
  }
  return child;
}

void StopAppWindowFromAppearingOnTaskbar() {
  if (!Application || !Application->Handle()) return;
  // Replaces the whole extended style with WS_EX_TOOLWINDOW, which keeps the hidden application
  // window off the taskbar.
  SetWindowLongPtrA(Application->Handle(), GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  ShowWindow(Application->Handle(), SW_HIDE);
}

namespace {

template <class T>
T* Defined(T* value, const char* complaint) {
  if (!value) {
    ScrDebug(tlErr, complaint);
    Abort();
  }
  return value;
}

}  // namespace

TScrControl* ScrControl() {
  return Defined(CurrentScrControl, "Access to ScrControl; but it hasn't yet been defined.");
}

TScrMode ScrMode() {
  // smNone is the unset mode and is handled as a null pointer is in Defined.
  if (CurrentScrMode == smNone) {
    ScrDebug(tlErr, "Access to ScrMode; but it hasn't yet been defined!");
    Abort();
  }
  return CurrentScrMode;
}

TScrForm* ScrPreview() {
  return Defined(CurrentScrPreview, "Access to ScrPreview; but it is not defined!");
}

TScrForm* ScrFull() { return Defined(CurrentScrFull, "Access to ScrFull; but it is not defined!"); }

TScrDialog* ScrConfig() {
  return Defined(CurrentScrConfig, "Access to ScrConfig; but it is not defined!");
}

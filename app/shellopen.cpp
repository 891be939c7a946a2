/*
 * This file wraps ShellExecuteExA, mapping empty strings to absent arguments. On success it
 * returns the started process handle. On failure it closes any handle it was given, then shows a
 * warning box that quotes the file with the system's message for the error.
 */
#include "app/shellopen.h"

#include "forms/forms.h"

#include <shellapi.h>

#include <memory>

namespace {

// An empty string becomes null, so the shell treats that argument as not given at all.
const char* OrAbsent(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Frees a buffer that the system allocated for a message text.
struct TLocalFree {
  void operator()(char* buffer) const { LocalFree(buffer); }
};

std::string SystemErrorText(DWORD errorCode) {
  char* buffer = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, errorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<char*>(&buffer), 0, nullptr);
  // The buffer goes back to LocalFree on every return path. When FormatMessage allocated nothing,
  // the buffer is null and the deleter is not called.
  std::unique_ptr<char, TLocalFree> owner(buffer);
  // When FormatMessage fails, its length is 0 and the error text is empty.
  return length && buffer ? std::string(buffer, length) : std::string();
}

}  // namespace

HANDLE OpenLink(const std::string& address) {
  // Without an application object the shell call has no owner window.
  return ShellOpen(Application ? Application->Handle() : nullptr, "open", address, "", "", SW_SHOW,
                   "Error opening URL");
}

HANDLE ShellOpen(HWND window, const std::string& verb, const std::string& file,
                 const std::string& parameters, const std::string& directory, int showCommand,
                 const std::string& errorCaption) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = window;
  info.lpVerb = OrAbsent(verb);
  info.lpFile = OrAbsent(file);
  info.lpParameters = OrAbsent(parameters);
  info.lpDirectory = OrAbsent(directory);
  info.nShow = showCommand;
  // An hInstApp value of 32 or below is an error code, so it counts as a failure even when the
  // call itself returns TRUE.
  if (ShellExecuteExA(&info) && reinterpret_cast<INT_PTR>(info.hInstApp) > 32) return info.hProcess;
  // The error code is read before CloseHandle, which could overwrite it.
  DWORD code = GetLastError();
  // A process handle reported with a failure is not the caller's to close.
  if (info.hProcess) CloseHandle(info.hProcess);
  ShowShellError(window, errorCaption, file, code);
  return nullptr;
}

void ShowShellError(HWND window, const std::string& caption, const std::string& file,
                    DWORD errorCode) {
  std::string text = "Trying to open \"" + file + "\"\r\n" + SystemErrorText(errorCode);
  MessageBoxA(window, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

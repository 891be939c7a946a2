// The shell opener: hands a web address or a file to the operating system's
// shell and reports a failure in a warning box that quotes it with the
// system's own error text. Called from the user-interface thread.
#pragma once

#include <windows.h>

#include <string>

// Opens address with the verb "open", owned by the application window.
// Returns the process that the shell started, or null; the caller closes it.
HANDLE OpenLink(const std::string& address);

// The general form behind OpenLink. Empty verb, file, parameters and
// directory are passed to the shell as absent. On failure the warning box
// (owned by window, captioned errorCaption) is shown and null returned.
HANDLE ShellOpen(HWND window, const std::string& verb, const std::string& file,
                 const std::string& parameters, const std::string& directory, int showCommand,
                 const std::string& errorCaption);

// The warning box: "Trying to open "file"", a line break and the system's
// text for errorCode.
void ShowShellError(HWND window, const std::string& caption, const std::string& file,
                    DWORD errorCode);

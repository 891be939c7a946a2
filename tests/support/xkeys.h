// Real key presses for the Windows tests: xdotool, a program of the Linux
// side that Wine starts like any other, focuses one of our windows on the
// test's X display and types there, so that the keys come through the X
// server, Wine's keyboard handling and the program's message loop as a
// user's would. Any thread.
#pragma once

#include <windows.h>

#include <string>

// Runs xdotool with the arguments given, on the display that Wine draws on,
// and waits for it to finish. True when it ended with status 0; what the
// input did, the caller waits for itself.
bool RunXdotool(const std::string& arguments, DWORD timeoutMs = 60000);

// Focuses the top-level window (of any process) and presses the keys,
// xdotool's key names separated by spaces ("Tab shift+Tab alt+m"). True once
// xdotool has sent them all; the program may not have handled them yet.
bool PressKeys(HWND window, const std::string& keys, DWORD timeoutMs = 60000);

// The window that has the keyboard focus in the thread of the given window
// (of any process), or null.
HWND FocusIn(HWND window);
// A window as a test reports it: its class and its text.
std::string DescribeWindow(HWND window);

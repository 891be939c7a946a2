// The command line of zanthe, in xscreensaver's conventions: where to draw
// (-window-id, $XSCREENSAVER_WINDOW, -root, or a window of its own), the
// speed, and the options every hack takes (-fps, -delay, -display). Options
// are taken with one dash or two.
#pragma once

#include <string>
#include <vector>

enum class TTarget {
  OwnWindow,  // a window of its own, for trying the program out
  Root,       // the root window of the screen
  WindowId,   // a window another program made (xscreensaver's)
};

struct TOptions {
  TTarget Target = TTarget::OwnWindow;
  unsigned long WindowId = 0;
  // 1 (ten small cards) to 4 (one card filling each monitor), as on Windows.
  int Speed = 2;
  bool Fps = false;
  // Microseconds from the start of one playback tick to the next; 0 means
  // the speed's own tick interval.
  long Delay = 0;
  std::string Display;
  bool Help = false;
  // Said on standard error when an option was taken otherwise than asked
  // (a speed out of range plays at speed 2).
  std::vector<std::string> Warnings;
};

// Reads the command line and the environment value of XSCREENSAVER_WINDOW
// (null when unset): the window id given by an option wins, then the
// daemon's window, then -root. False, with a message in *error, for an
// unknown option, a missing or malformed value.
bool ParseOptions(const std::vector<std::string>& args, const char* screensaverWindow,
                  TOptions* options, std::string* error);

// The usage text printed for -help and after an error.
std::string Usage(const std::string& program);

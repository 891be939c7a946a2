/*
 * Reads zanthe's arguments left to right into a fresh TOptions, so a later -root or -window
 * overrides an earlier one and a repeated option keeps its last value; the target is chosen only
 * after the loop, and the caller's options are written only when every argument was accepted.
 */
#include "xhack/options.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A whole number in decimal, or hexadecimal after 0x, as window ids are
// written; nothing may follow it.
bool ReadNumber(const std::string& text, int base, long long* value) {
  if (text.empty()) return false;
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  // strtoll sets errno on overflow, and the end pointer must reach the terminator, so "12x" or a
  // number too large for long long is refused; a leading sign is accepted and left to the callers'
  // ranges.
  long long v = std::strtoll(start, &end, base);
  if (errno != 0 || end == start || *end != '\0') return false;
  *value = v;
  return true;
}

bool ReadWindowId(const std::string& text, unsigned long* id) {
  long long v = 0;
  // Base 0 would read a leading 0 as octal; X window ids are decimal or 0x hex.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  // For "0x1A" the prefix is dropped and "1A" is read in base 16; a bare "0x" is too short to
  // count as hex and fails in base 10 at the x.
  if (!ReadNumber(hex ? text.substr(2) : text, hex ? 16 : 10, &v)) return false;
  // X resource ids have 29 bits; 0 is no window.
  if (v <= 0 || v > 0x1fffffffLL) return false;
  *id = static_cast<unsigned long>(v);
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, const char* screensaverWindow,
                  TOptions* options, std::string* error) {
  TOptions result;
  bool root = false, windowId = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // Two dashes become one, so --speed is the same as -speed; a bare "--" stays as it is and is
    // an unknown option.
    if (name.size() > 2 && name[0] == '-' && name[1] == '-') name.erase(0, 1);
    // Takes the next argument as this option's value and moves i past it, so the loop never reads
    // a value as an option.
    auto value = [&](std::string* text) {
      if (i + 1 >= args.size()) {
        *error = "option " + args[i] + " needs a value";
        return false;
      }
      *text = args[++i];
      return true;
    };
    std::string text;
    if (name == "-root") {
      root = true;
    } else if (name == "-window") {
      root = false;
    } else if (name == "-window-id") {
      if (!value(&text)) return false;
      if (!ReadWindowId(text, &result.WindowId)) {
        *error = "-window-id wants a window id (decimal or 0x hexadecimal), not \"" + text + "\"";
        return false;
      }
      windowId = true;
    } else if (name == "-speed") {
      long long speed = 0;
      if (!value(&text)) return false;
      if (!ReadNumber(text, 10, &speed)) {
        *error = "-speed wants a number from 1 to 4, not \"" + text + "\"";
        return false;
      }
      // A number outside 1 to 4 is still played, at speed 2 with a warning, while text that is not
      // a number at all is an error.
      if (speed < 1 || speed > 4) {
        result.Warnings.push_back("speed " + text + " is not one of 1 to 4; playing at speed 2");
        speed = 2;
      }
      result.Speed = static_cast<int>(speed);
    } else if (name == "-delay") {
      long long delay = 0;
      if (!value(&text)) return false;
      // Up to ten seconds between ticks; 0 keeps the speed's own.
      if (!ReadNumber(text, 10, &delay) || delay < 0 || delay > 10000000) {
        *error = "-delay wants microseconds from 0 to 10000000, not \"" + text + "\"";
        return false;
      }
      result.Delay = static_cast<long>(delay);
    } else if (name == "-fps") {
      result.Fps = true;
    } else if (name == "-no-fps") {
      result.Fps = false;
    } else if (name == "-display") {
      if (!value(&result.Display)) return false;
    } else if (name == "-install" || name == "-no-install") {
      // Colormaps: the cards use true colour only.
    } else if (name == "-visual") {
      // The visual's name is consumed so it is not read as an option, then dropped.
      if (!value(&text)) return false;
    } else if (name == "-h" || name == "-help") {
      result.Help = true;
    } else {
      *error = "unknown option " + args[i];
      return false;
    }
  }
  // A malformed $XSCREENSAVER_WINDOW is passed over without an error, leaving -root or the
  // program's own window.
  if (windowId) {
    result.Target = TTarget::WindowId;
  } else if (screensaverWindow != nullptr && *screensaverWindow != '\0' &&
             ReadWindowId(screensaverWindow, &result.WindowId)) {
    result.Target = TTarget::WindowId;
  } else if (root) {
    result.Target = TTarget::Root;
  }
  *options = result;
  return true;
}

std::string Usage(const std::string& program) {
  return "usage: " + program +
         " [-root | -window | -window-id ID] [-speed 1..4] [-fps] [-delay USEC]"
         " [-display NAME]\n"
         "Plays graphical proofs on white cards over black, every monitor its own cards.\n"
         "  -root          draw on the root window\n"
         "  -window        draw in a window of its own (the default)\n"
         "  -window-id ID  draw in that window (also taken from $XSCREENSAVER_WINDOW)\n"
         "  -speed N       1: ten small drifting cards ... 4: one card filling each"
         " monitor (default 2)\n"
         "  -fps           show frames per second and CPU load\n"
         "  -delay USEC    microseconds per playback tick (default: the speed's own)\n";
}

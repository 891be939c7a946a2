// zanthe: the proofs of the Zanthe screen saver as an X program that follows
// xscreensaver's conventions. It plays in the window the daemon gives it, on
// the root window, or in a window of its own, until a signal or the end of
// its window.
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "xhack/hack.h"
#include "xhack/options.h"

namespace {

// Set by SIGTERM, SIGINT and SIGHUP: the daemon ends a hack with SIGTERM.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TOptions options;
  std::string error;
  if (!ParseOptions(args, std::getenv("XSCREENSAVER_WINDOW"), &options, &error)) {
    std::fprintf(stderr, "zanthe: %s\n%s", error.c_str(), Usage("zanthe").c_str());
    return 1;
  }
  if (options.Help) {
    std::fputs(Usage("zanthe").c_str(), stdout);
    return 0;
  }
  for (const std::string& warning : options.Warnings)
    std::fprintf(stderr, "zanthe: %s\n", warning.c_str());

  // The signals stay blocked but while the program waits, so that the run
  // sees every one of them between two frames.
  sigset_t ending;
  sigemptyset(&ending);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, s);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);

  Display* display = XOpenDisplay(options.Display.empty() ? nullptr : options.Display.c_str());
  if (display == nullptr) {
    std::fprintf(stderr, "zanthe: cannot open display \"%s\"\n",
                 XDisplayName(options.Display.empty() ? nullptr : options.Display.c_str()));
    return 1;
  }
  int status = 0;
  {
    TXHack hack(display, options);
    if (hack.Open(&error))
      hack.Run(&gStop);
    else {
      std::fprintf(stderr, "zanthe: %s\n", error.c_str());
      status = 1;
    }
  }
  XCloseDisplay(display);
  return status;
}

// xwindowhost: makes a window, as xscreensaver makes the one its hack draws
// in, prints its id and waits; a line on standard input destroys the window,
// the next ends the program. For tests of zanthe's end with its window.
#include <X11/Xlib.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  int screen = DefaultScreen(display);
  Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, DisplayWidth(display, screen),
                          DisplayHeight(display, screen), 0, 0, BlackPixel(display, screen));
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  std::string line;
  if (std::getline(std::cin, line)) {
    XDestroyWindow(display, window);
    XSync(display, False);
    std::printf("destroyed\n");
    std::fflush(stdout);
    std::getline(std::cin, line);
  }
  XCloseDisplay(display);
  return 0;
}

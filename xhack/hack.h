// TXHack: zanthe's run on one X window. It drives the saver's playback from
// its frame loop with the monotonic clock, paints what changed into an
// off-screen pixmap through the cairo canvas and copies that to the window;
// it ends when asked to (a signal, the window's own end) and never selects
// input: keys and the pointer belong to the screen-saver daemon. Owns the
// pixmap, the cairo surface and context, the playback and the glyph text
// table; the display and the window are borrowed (the window is its own only
// in OwnWindow mode).
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/cairo/cairo_canvas.h"
#include "render/playback.h"
#include "xhack/options.h"

class TXHack {
 public:
  TXHack(Display* display, const TOptions& options);
  ~TXHack();
  TXHack(const TXHack&) = delete;
  TXHack& operator=(const TXHack&) = delete;

  // Finds or makes the window; false, with a message in *error, when there is
  // none to draw in.
  bool Open(std::string* error);
  // Plays until *stop becomes non-zero or the window goes. The signals that
  // set *stop must be blocked by the caller; they are let in only while the
  // program waits, so none is missed between a check and the wait.
  void Run(const volatile std::sig_atomic_t* stop);

 private:
  void Resize(int width, int height);
  // Paints what changed since the last frame and shows it.
  void Frame(uint32_t now);
  // Copies the rectangle of the pixmap to the window.
  void Show(const TRect& rect);
  void PaintFps(uint32_t now, std::vector<TRect>* damage);
  void HandleEvents();
  uint32_t Now() const;
  TRect WindowInRoot() const;

  Display* FDisplay;
  TOptions FOptions;
  Window FWindow = 0;
  bool FOwnWindow = false;
  Atom FDeleteWindow = 0;
  Visual* FVisual = nullptr;
  int FDepth = 0;
  int FWidth = 0;
  int FHeight = 0;
  Pixmap FPixmap = 0;
  GC FGC = nullptr;
  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCr = nullptr;
  std::unique_ptr<TCairoCanvas> FCanvas;
  // Places and drift directions, as the C runtime's rand() gives them.
  std::minstd_rand FRandom;
  std::unique_ptr<TProofTexts> FProofs;
  std::unique_ptr<TPlayback> FPlayback;
  // The window lost its picture: the whole pixmap is copied again.
  bool FExposed = true;
  // Its own window was closed by the window manager.
  bool FClosed = false;
  // Frames and processor time since the figures were last shown.
  uint32_t FFpsSince = 0;
  int FFrames = 0;
  double FCpuSince = 0;
  std::string FFpsText;
};

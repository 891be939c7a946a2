/*
 * Plays the proofs as an X screen hack in a given window, the root window or one it makes, drawing
 * through a same-size off-screen pixmap wrapped in a cairo surface. Open picks the window,
 * installs the Xlib error handlers and calls Resize, which rebuilds pixmap, context and canvas and
 * passes the size and monitor areas to the playback. Run handles events and, whenever a tick is
 * due, lets the playback Advance; Frame then paints the changed rectangles into the pixmap and
 * copies them to the window.
 */
#include "xhack/hack.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "proof/glyph.h"
#include "xhack/embedded_proofs.h"
#include "xhack/monitors.h"

namespace {

// Xlib reports errors to one process-wide handler. The window and pixmap
// that the run draws on are named here so that an error about them (the
// daemon destroyed the window) ends the run instead of the process.
Window gWatchedWindow = 0;
Pixmap gWatchedPixmap = 0;
// Set by the error handler, by a DestroyNotify for the window or by a failed Open; once set, Run
// stops and the destructor sends no more requests.
volatile std::sig_atomic_t gWindowGone = 0;

int OnXError(Display* display, XErrorEvent* error) {
  // Only BadWindow or BadDrawable on the watched ids mean the window is gone; other errors are
  // printed and ignored, and returning 0 lets the process go on.
  bool ours = error->resourceid == gWatchedWindow || error->resourceid == gWatchedPixmap;
  if (ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    gWindowGone = 1;
    return 0;
  }
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "zanthe: X error: %s (request %d, resource 0x%lx)\n", text,
               error->request_code, error->resourceid);
  return 0;
}

// The display went away (the server ended): nothing is left to clean up on
// it, so the process ends at once, as every X client does.
int OnXIOError(Display*) { std::_Exit(0); }

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TRect Union(const TRect& a, const TRect& b) {
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

// Strict comparisons: rectangles that only share an edge, as Right 10 and Left 10, do not overlap
// and stay apart.
bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

uint32_t Seed() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  // Mixing in the nanoseconds gives runs started within the same second different seeds unless
  // those match too.
  return static_cast<uint32_t>(t.tv_sec) ^ static_cast<uint32_t>(t.tv_nsec);
}

}  // namespace

TXHack::TXHack(Display* display, const TOptions& options)
    : FDisplay(display), FOptions(options), FRandom(Seed()) {
  // The parsed proofs keep their texts in the process-wide table while the
  // playback lives.
  InitGlyphTexts();
  FProofs = std::make_unique<TProofTexts>(EmbeddedProofTexts());
  FPlayback = std::make_unique<TPlayback>();
  FPlayback->Clock = [this] { return Now(); };
  FPlayback->Random = [this] { return static_cast<int>(FRandom() % 32768); };
  FPlayback->Proofs = FProofs.get();
  FPlayback->SetSpeed(FOptions.Speed);
  // A positive Delay is divided by 1000 and held to at least 1, so 20000 gives 20 and 500 gives 1;
  // otherwise the playback keeps its own interval.
  if (FOptions.Delay > 0)
    FPlayback->TickInterval = static_cast<int32_t>(std::max(FOptions.Delay / 1000, 1L));
}

// The playback and proofs go before FreeGlyphTexts because their parsed texts live in that table;
// the canvas goes before its context, the context before its surface.
TXHack::~TXHack() {
  FPlayback.reset();
  FProofs.reset();
  FreeGlyphTexts();
  FCanvas.reset();
  if (FCr != nullptr) cairo_destroy(FCr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
  // Once the window is gone nothing more is asked of the server about it; a window not made here
  // is never destroyed.
  if (!gWindowGone) {
    if (FPixmap != 0) XFreePixmap(FDisplay, FPixmap);
    if (FGC != nullptr) XFreeGC(FDisplay, FGC);
    if (FOwnWindow && FWindow != 0) XDestroyWindow(FDisplay, FWindow);
    XSync(FDisplay, False);
  }
  gWatchedWindow = 0;
  gWatchedPixmap = 0;
}

uint32_t TXHack::Now() const {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Milliseconds, wrapping at 32 bits about every 49.7 days; Run compares them through signed
  // differences.
  return static_cast<uint32_t>(t.tv_sec * 1000ULL + t.tv_nsec / 1000000);
}

bool TXHack::Open(std::string* error) {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
  int screen = DefaultScreen(FDisplay);
  switch (FOptions.Target) {
    case TTarget::WindowId:
      FWindow = FOptions.WindowId;
      break;
    case TTarget::Root:
      FWindow = RootWindow(FDisplay, screen);
      break;
    case TTarget::OwnWindow: {
      int width = std::min(1280, DisplayWidth(FDisplay, screen));
      int height = std::min(720, DisplayHeight(FDisplay, screen));
      FWindow = XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, screen), 0, 0, width, height, 0,
                                    BlackPixel(FDisplay, screen), BlackPixel(FDisplay, screen));
      FOwnWindow = true;
      XStoreName(FDisplay, FWindow, "Zanthe");
      XClassHint hint{const_cast<char*>("zanthe"), const_cast<char*>("Zanthe")};
      XSetClassHint(FDisplay, FWindow, &hint);
      // With WM_DELETE_WINDOW listed, the close button sends a ClientMessage, handled in
      // HandleEvents, instead of cutting the connection.
      FDeleteWindow = XInternAtom(FDisplay, "WM_DELETE_WINDOW", False);
      XSetWMProtocols(FDisplay, FWindow, &FDeleteWindow, 1);
      XMapWindow(FDisplay, FWindow);
      break;
    }
  }
  gWatchedWindow = FWindow;
  XWindowAttributes attributes{};
  // A bad WindowId fails this request and its BadWindow reaches OnXError; either sign makes Open
  // fail.
  if (!XGetWindowAttributes(FDisplay, FWindow, &attributes) || gWindowGone) {
    char text[64];
    std::snprintf(text, sizeof text, "no window 0x%lx to draw in", FWindow);
    *error = text;
    gWindowGone = 1;
    return false;
  }
  FVisual = attributes.visual;
  FDepth = attributes.depth;
  // Its size, its end and its need of repainting; no input of any kind.
  XSelectInput(FDisplay, FWindow, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  Resize(attributes.width, attributes.height);
  return true;
}

TRect TXHack::WindowInRoot() const {
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(FDisplay, FWindow, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
  return TRect{x, y, x + FWidth, y + FHeight};
}

void TXHack::Resize(int width, int height) {
  if (width == FWidth && height == FHeight && FPixmap != 0) return;
  // A zero size is taken as 1, since a pixmap needs positive dimensions.
  FWidth = std::max(width, 1);
  FHeight = std::max(height, 1);
  FCanvas.reset();
  if (FCr != nullptr) cairo_destroy(FCr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
  if (FPixmap != 0) XFreePixmap(FDisplay, FPixmap);
  FPixmap = XCreatePixmap(FDisplay, FWindow, FWidth, FHeight, FDepth);
  gWatchedPixmap = FPixmap;
  if (FGC == nullptr) FGC = XCreateGC(FDisplay, FPixmap, 0, nullptr);
  FSurface = cairo_xlib_surface_create(FDisplay, FPixmap, FVisual, FWidth, FHeight);
  FCr = cairo_create(FSurface);
  cairo_set_source_rgb(FCr, 0, 0, 0);
  cairo_paint(FCr);
  FCanvas = std::make_unique<TCairoCanvas>(FCr);
  // The old contents are lost, so the next Frame copies the whole pixmap.
  FExposed = true;
  FPlayback->SetSurface(FWidth, FHeight);
  FPlayback->SetAreas(WindowAreas(ScreenMonitors(FDisplay, FWindow), WindowInRoot()));
}

void TXHack::HandleEvents() {
  while (XPending(FDisplay) > 0) {
    XEvent event;
    XNextEvent(FDisplay, &event);
    switch (event.type) {
      case ConfigureNotify:
        if (event.xconfigure.window == FWindow)
          Resize(event.xconfigure.width, event.xconfigure.height);
        break;
      case Expose:
        // Only the last Expose of a series has count 0, so a burst leads to one full copy.
        if (event.xexpose.count == 0) FExposed = true;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == FWindow) gWindowGone = 1;
        break;
      case ClientMessage:
        // The window manager's close button on a window of its own.
        if (FOwnWindow && static_cast<Atom>(event.xclient.data.l[0]) == FDeleteWindow)
          FClosed = true;
        break;
      default:
        break;
    }
  }
}

void TXHack::Show(const TRect& rect) {
  TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, FWidth),
          std::min(rect.Bottom, FHeight)};
  // Clipped to the pixmap first; e.g. {-5,0,10,10} copies {0,0,10,10}, and a rectangle wholly
  // outside copies nothing.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  XCopyArea(FDisplay, FPixmap, FWindow, FGC, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
            r.Left, r.Top);
}

void TXHack::Frame(uint32_t now) {
  // Changes that overlap (a card that moved a few pixels, and its old
  // place) are painted and copied once, as one rectangle.
  std::vector<TRect> damage;
  // Each change absorbs every damage rectangle it overlaps, rescanning after each merge since the
  // grown rectangle may reach others, so damage never holds two overlapping rectangles; e.g.
  // {0,0,10,10} and {20,0,30,10} stay apart until {5,0,25,10} joins all three into {0,0,30,10}.
  for (const TRect& change : FPlayback->TakeChanges()) {
    TRect merged = change;
    for (bool grew = true; grew;) {
      grew = false;
      for (auto d = damage.begin(); d != damage.end(); ++d)
        if (Overlap(*d, merged)) {
          merged = Union(*d, merged);
          damage.erase(d);
          grew = true;
          break;
        }
    }
    damage.push_back(merged);
  }
  for (const TRect& r : damage) {
    cairo_save(FCr);
    cairo_rectangle(FCr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    cairo_clip(FCr);
    FPlayback->Paint(FCanvas.get(), r);
    cairo_restore(FCr);
  }
  // The plate joins the damage so it is copied even on frames with no other change.
  if (FOptions.Fps) PaintFps(now, &damage);
  cairo_surface_flush(FSurface);
  // After an expose or resize the whole pixmap is copied, which covers all damage too.
  if (FExposed) {
    Show(TRect{0, 0, FWidth, FHeight});
    FExposed = false;
  } else {
    for (const TRect& d : damage) Show(d);
  }
}

void TXHack::PaintFps(uint32_t now, std::vector<TRect>* damage) {
  ++FFrames;
  uint32_t elapsed = now - FFpsSince;
  // The first call shows dashes and starts the count; the figures change once at least 1000 ms
  // have passed.
  if (FFpsText.empty() || elapsed >= 1000) {
    double cpu = CpuSeconds();
    if (!FFpsText.empty()) {
      char text[64];
      // E.g. 30 frames in 1000 ms give 30.0, and 0.25 s of CPU over 1000 ms gives 0.25 * 100000 /
      // 1000 = 25.0 %.
      std::snprintf(text, sizeof text, "FPS: %.1f   CPU: %.1f%%", FFrames * 1000.0 / elapsed,
                    (cpu - FCpuSince) * 100000.0 / elapsed);
      FFpsText = text;
    } else {
      FFpsText = "FPS: -   CPU: -";
    }
    FFrames = 0;
    FFpsSince = now;
    FCpuSince = cpu;
  }
  // A black plate in the lower left corner, the figures white on it.
  TRect plate{0, FHeight - 28, 260, FHeight};
  cairo_save(FCr);
  cairo_rectangle(FCr, plate.Left, plate.Top, plate.Right - plate.Left, plate.Bottom - plate.Top);
  cairo_set_source_rgb(FCr, 0, 0, 0);
  cairo_fill(FCr);
  cairo_select_font_face(FCr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(FCr, 14);
  cairo_set_source_rgb(FCr, 1, 1, 1);
  cairo_move_to(FCr, 8, FHeight - 9);
  cairo_show_text(FCr, FFpsText.c_str());
  cairo_restore(FCr);
  damage->push_back(plate);
}

void TXHack::Run(const volatile std::sig_atomic_t* stop) {
  sigset_t waiting;
  sigemptyset(&waiting);
  int fd = ConnectionNumber(FDisplay);
  uint32_t due = Now();
  while (!*stop && !gWindowGone && !FClosed) {
    HandleEvents();
    if (*stop || gWindowGone || FClosed) break;
    uint32_t now = Now();
    // The signed difference holds across the 32-bit wrap of Now; an exposed window is painted at
    // once even before the tick is due.
    if (static_cast<int32_t>(now - due) >= 0 || FExposed) {
      uint32_t next = FPlayback->Advance();
      Frame(now);
      XFlush(FDisplay);
      // Advance returns the wait until the next tick, counted from after the paint and at least 1
      // ms.
      due = Now() + std::max<uint32_t>(next, 1);
    }
    now = Now();
    int32_t wait = static_cast<int32_t>(due - now);
    // Events already in Xlib's queue would not wake poll on the socket, so they are handled first.
    if (wait <= 0 || XPending(FDisplay) > 0) continue;
    pollfd x{fd, POLLIN, 0};
    // E.g. a wait of 1500 ms becomes 1 s and 500000000 ns; an X event on the connection ends the
    // wait early.
    timespec timeout{wait / 1000, (wait % 1000) * 1000000L};
    // The signals come in only here, and end the wait at once.
    if (ppoll(&x, 1, &timeout, &waiting) < 0 && errno != EINTR) break;
  }
}

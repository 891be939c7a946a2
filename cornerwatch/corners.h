// The hot corners' decisions, apart from any system: where the desktop's
// corners are for a layout of monitors, which corner a pointer position is in,
// what the user's registry values ask for, and the watch itself (a small state
// machine fed with pointer, button, timer and settings events that answers
// with what the program should do). Portable; the Windows program in this
// folder feeds it and carries out its answers on its one thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// The four corners, clockwise from the top left, in the order of the
// "Mouse Corners" letters.
enum TCorner { cTopLeft = 0, cTopRight = 1, cBottomRight = 2, cBottomLeft = 3, cNone = -1 };

// What a corner does: nothing, start the saver at once, keep it from starting.
enum class TCornerMode { Nothing, Now, Never };
using TCornerModes = std::array<TCornerMode, 4>;

struct TDeskPoint {
  long X = 0, Y = 0;
};

// A rectangle in screen pixels; Right and Bottom lie outside it.
struct TDeskRect {
  long Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(TDeskPoint p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// One monitor: its bounds in virtual-screen pixels and its DPI.
struct TDeskMonitor {
  TDeskRect Bounds;
  unsigned Dpi = 96;
};

// The side of a corner's square at 96 DPI; it grows with the monitor's DPI.
constexpr long kCornerSize96 = 8;

// A place where a thrown pointer stops: a corner pixel of one monitor that
// has no monitor beyond it, sideways, up or down, or diagonally, in the
// corner's direction. The square of the corner's size reaches from there into
// that monitor.
struct TCornerSpot {
  TCorner Corner = cNone;
  TDeskRect Square;
};

// Every place where the pointer stops when it is thrown into one of the
// desktop's corners: on one monitor its four corners; on several, each
// monitor corner that no other monitor continues (so a layout of different
// heights has a bottom-left corner below the short monitor and another one at
// the foot of the tall one beside it). Empty monitors are skipped.
std::vector<TCornerSpot> CornerSpots(const std::vector<TDeskMonitor>& monitors);

// Where the pointer is when the system moves it towards p: p itself on a
// monitor, otherwise the nearest point of the nearest monitor (the system
// keeps the pointer on the monitors). An empty layout leaves p as it is.
TDeskPoint ClampToDesktop(TDeskPoint p, const std::vector<TDeskMonitor>& monitors);

// The corner whose square holds p, or cNone.
TCorner CornerAt(const std::vector<TCornerSpot>& spots, TDeskPoint p);

// "Mouse Corners" as the registry holds it: its type (REG_SZ is 1) and bytes.
// Only a string of at most four letters and its end counts; Y is "now", N is
// "never", anything else (and a missing letter) is nothing. A value of another
// type, a longer one or none at all means nothing for every corner.
TCornerModes ParseMouseCorners(std::optional<unsigned long> type, const std::string& bytes);

// The file that the user's "SCRNSAVE.EXE" names, as a full path, when it is a
// screen saver we may start: a full local path ("C:\...") or a bare file name
// (looked up in the system folder), ending in ".scr", without quotes, switches,
// wildcards or ".." parts. Anything else gives nothing.
std::optional<std::string> SaverPath(const std::string& value, const std::string& systemFolder);

// The user's screen-saver settings as far as the corners need them.
struct TCornerSettings {
  TCornerModes Modes{TCornerMode::Nothing, TCornerMode::Nothing, TCornerMode::Nothing,
                     TCornerMode::Nothing};
  // "ScreenSaveActive" is on and "SCRNSAVE.EXE" names a saver we may start.
  bool SaverReady = false;
  // Policy keeps the idle saver on: a "never" corner does nothing then.
  bool SaverEnforced = false;
};

// What the program should do after an event.
struct TActions {
  bool StartDwell = false;   // (re)start the one-shot dwell timer
  bool CancelDwell = false;  // stop it
  bool StartSaver = false;   // start the user's saver now
};

// The watch over one session's pointer. A visit is the time the pointer
// spends in one corner's square; a "now" corner starts the saver once per
// visit when the pointer has rested there for the dwell time with no mouse
// button held at any time of the visit; a "never" corner keeps the idle saver
// off as long as the visit lasts.
class TCornerWatch {
 public:
  // The pointer is in this corner (or cNone).
  TActions PointerIn(TCorner corner);
  // A mouse button went down (true) or every button is up again (false).
  TActions Buttons(bool held);
  // The dwell timer ran out.
  TActions DwellElapsed();
  // The settings are new (read again from the registry).
  TActions SetSettings(const TCornerSettings& settings);

  // The idle saver must be kept off now.
  bool KeepSaverOff() const;
  TCorner Corner() const { return FCorner; }
  const TCornerSettings& Settings() const { return FSettings; }

 private:
  TCornerMode ModeHere() const;
  // A "now" visit that may still start the saver.
  bool MayStart() const;
  TActions Rearm();

  TCornerSettings FSettings;
  TCorner FCorner = cNone;
  bool FButtonHeld = false;
  bool FSpoiled = false;  // a button was held during this visit
  bool FFired = false;    // this visit has started the saver
  bool FDwelling = false;
};

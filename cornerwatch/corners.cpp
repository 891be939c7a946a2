/*
 * Implements the portable corner logic. The geometry helpers find each monitor corner that no
 * monitor continues, along with its DPI-scaled square, and map a pointer position to one of those
 * squares. The parsers turn registry values into corner modes and a saver path. TCornerWatch keeps
 * one visit's flags, and each event method returns TActions. Every event except DwellElapsed ends
 * in Rearm, so the dwell timer is pending exactly while MayStart holds.
 */
#include "cornerwatch/corners.h"

#include <algorithm>
#include <cctype>

namespace {

// The direction in which each corner points, in corner order.
constexpr int kDx[4] = {-1, 1, 1, -1};
// Indexed by TCorner. For example, corner 2 (bottom right) points to (+1, +1).
constexpr int kDy[4] = {-1, -1, 1, 1};

bool OnAnyMonitor(const std::vector<TDeskMonitor>& monitors, TDeskPoint p) {
  return std::any_of(monitors.begin(), monitors.end(),
                     [&](const TDeskMonitor& m) { return m.Bounds.Contains(p); });
}

long Side(const TDeskMonitor& m) {
  // A DPI of 0 counts as 96. At 144 DPI, the side is 8 * 144 / 96 = 12.
  long side = kCornerSize96 * static_cast<long>(m.Dpi ? m.Dpi : 96) / 96;
  long width = m.Bounds.Right - m.Bounds.Left, height = m.Bounds.Bottom - m.Bounds.Top;
  // The side is at least 1 and at most half the monitor's shorter side, so two squares on one edge
  // never overlap.
  return std::clamp(side, 1L, std::max(1L, std::min(width, height) / 2));
}

bool EndsWithScr(const std::string& text) {
  if (text.size() < 5) return false;
  std::string tail = text.substr(text.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The name must have at least one character before ".scr". This rejects "C:\.scr".
  return tail == ".scr" && text[text.size() - 5] != '\\';
}

bool HasDotDotPart(const std::string& path) {
  size_t start = 0;
  // The loop uses <= so that the last part after the final backslash is checked too.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<TCornerSpot> CornerSpots(const std::vector<TDeskMonitor>& monitors) {
  std::vector<TDeskMonitor> shown;
  for (const TDeskMonitor& m : monitors)
    if (!m.Bounds.Empty()) shown.push_back(m);
  std::vector<TCornerSpot> spots;
  for (const TDeskMonitor& m : shown) {
    const TDeskRect& b = m.Bounds;
    long side = Side(m);
    for (int c = 0; c < 4; ++c) {
      TDeskPoint corner{kDx[c] < 0 ? b.Left : b.Right - 1, kDy[c] < 0 ? b.Top : b.Bottom - 1};
      TDeskPoint beyond[3] = {{corner.X + kDx[c], corner.Y},
                              {corner.X, corner.Y + kDy[c]},
                              {corner.X + kDx[c], corner.Y + kDy[c]}};
      // The corner pixel's three outward neighbours are tested. For monitors at 0..1920 and
      // 1920..3840, the left one's top-right pixel (1919, 0) has (1920, 0) beside it, so that
      // corner is skipped.
      if (std::any_of(std::begin(beyond), std::end(beyond),
                      [&](TDeskPoint p) { return OnAnyMonitor(shown, p); }))
        continue;
      TDeskRect square;
      square.Left = kDx[c] < 0 ? b.Left : b.Right - side;
      square.Right = square.Left + side;
      square.Top = kDy[c] < 0 ? b.Top : b.Bottom - side;
      square.Bottom = square.Top + side;
      spots.push_back(TCornerSpot{static_cast<TCorner>(c), square});
    }
  }
  return spots;
}

TDeskPoint ClampToDesktop(TDeskPoint p, const std::vector<TDeskMonitor>& monitors) {
  std::optional<TDeskPoint> best;
  long long bestDistance = 0;
  for (const TDeskMonitor& m : monitors) {
    const TDeskRect& b = m.Bounds;
    if (b.Empty()) continue;
    if (b.Contains(p)) return p;
    // The squared distance uses long long to avoid overflow. On a tie, the earlier monitor is
    // kept.
    TDeskPoint q{std::clamp(p.X, b.Left, b.Right - 1), std::clamp(p.Y, b.Top, b.Bottom - 1)};
    long long dx = q.X - p.X, dy = q.Y - p.Y;
    long long distance = dx * dx + dy * dy;
    if (!best || distance < bestDistance) {
      best = q;
      bestDistance = distance;
    }
  }
  return best ? *best : p;
}

TCorner CornerAt(const std::vector<TCornerSpot>& spots, TDeskPoint p) {
  for (const TCornerSpot& spot : spots)
    if (spot.Square.Contains(p)) return spot.Corner;
  return cNone;
}

TCornerModes ParseMouseCorners(std::optional<unsigned long> type, const std::string& bytes) {
  TCornerModes modes{TCornerMode::Nothing, TCornerMode::Nothing, TCornerMode::Nothing,
                     TCornerMode::Nothing};
  constexpr unsigned long kRegSz = 1;
  // Up to five bytes are accepted: four letters and a terminator. The letters are case-sensitive.
  // For example, "YN" gives top left Now and top right Never.
  if (!type || *type != kRegSz || bytes.size() > 5) return modes;
  std::string letters = bytes.substr(0, bytes.find('\0'));
  if (letters.size() > 4) return modes;
  for (size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == 'Y') modes[i] = TCornerMode::Now;
    if (letters[i] == 'N') modes[i] = TCornerMode::Never;
  }
  return modes;
}

std::optional<std::string> SaverPath(const std::string& value, const std::string& systemFolder) {
  if (value.empty() || !EndsWithScr(value) || HasDotDotPart(value)) return std::nullopt;
  for (unsigned char c : value)
    if (c < 0x20 || std::string("\"*?<>|/%").find(static_cast<char>(c)) != std::string::npos)
      return std::nullopt;
  bool fullLocal = value.size() > 3 && std::isalpha(static_cast<unsigned char>(value[0])) &&
                   value[1] == ':' && value[2] == '\\' && value.find(':', 2) == std::string::npos;
  if (fullLocal) return value;
  // Any other value must be a bare file name, and the system folder must be known.
  if (value.find_first_of("\\:") != std::string::npos || systemFolder.empty()) return std::nullopt;
  return systemFolder + "\\" + value;
}

TCornerMode TCornerWatch::ModeHere() const {
  return FCorner == cNone ? TCornerMode::Nothing : FSettings.Modes[FCorner];
}

bool TCornerWatch::MayStart() const {
  return ModeHere() == TCornerMode::Now && FSettings.SaverReady && !FSpoiled && !FFired &&
         !FButtonHeld;
}

TActions TCornerWatch::Rearm() {
  TActions actions;
  if (MayStart() && !FDwelling) {
    actions.StartDwell = true;
    FDwelling = true;
  } else if (!MayStart() && FDwelling) {
    actions.CancelDwell = true;
    FDwelling = false;
  }
  return actions;
}

TActions TCornerWatch::PointerIn(TCorner corner) {
  // A repeat of the same corner changes nothing, so moving within the square keeps the running
  // dwell.
  if (corner == FCorner) return TActions{};
  TActions actions;
  // A new visit (or none): whatever was pending belongs to the old one.
  if (FDwelling) {
    actions.CancelDwell = true;
    FDwelling = false;
  }
  FCorner = corner;
  // A button already held on entry spoils the new visit. Releasing it later does not clear this.
  FSpoiled = FButtonHeld;
  FFired = false;
  TActions next = Rearm();
  actions.StartDwell = next.StartDwell;
  // StartDwell restarts the one-shot timer anyway, so the cancel is redundant.
  if (next.StartDwell) actions.CancelDwell = false;
  return actions;
}

TActions TCornerWatch::Buttons(bool held) {
  FButtonHeld = held;
  if (held && FCorner != cNone) FSpoiled = true;
  return Rearm();
}

TActions TCornerWatch::DwellElapsed() {
  // The one-shot timer has fired. FFired then prevents a second start within the same visit.
  FDwelling = false;
  TActions actions;
  if (MayStart()) {
    FFired = true;
    actions.StartSaver = true;
  }
  return actions;
}

TActions TCornerWatch::SetSettings(const TCornerSettings& settings) {
  FSettings = settings;
  return Rearm();
}

bool TCornerWatch::KeepSaverOff() const {
  // A saver enforced by policy overrides a "never" corner.
  return ModeHere() == TCornerMode::Never && !FSettings.SaverEnforced;
}

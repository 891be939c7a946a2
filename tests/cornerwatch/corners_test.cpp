/*
 * Tests the corner logic as plain functions over monitor rectangles and registry bytes, with no
 * windows involved. CornerSpots must put a DPI-sized square at each place a thrown pointer stops,
 * and CornerAt must map a point only to the square that holds it. ClampToDesktop must pull a point
 * onto the nearest monitor. ParseMouseCorners and SaverPath must refuse any value outside a narrow
 * form. TWatchScript feeds TCornerWatch scripted pointer, button and settings events and plays the
 * dwell timer from the actions each call returns, so tests can count saver starts.
 */
#include "cornerwatch/corners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Builds a monitor from its origin and size, so right and bottom are exclusive; dpi defaults to
// 96.
TDeskMonitor Monitor(long left, long top, long width, long height, unsigned dpi = 96) {
  return TDeskMonitor{TDeskRect{left, top, left + width, top + height}, dpi};
}

// A spot as its corner and the pixel it starts from (the monitor's corner).
using TSpotPixel = std::tuple<int, long, long>;

// Reduces each spot to its corner and the one pixel of its square that touches the monitor's
// corner. Right and bottom edges are exclusive, hence the minus one: a top-right square ending at
// x 1920 gives 1919. Sorting makes the comparison ignore the order CornerSpots uses.
std::vector<TSpotPixel> Pixels(const std::vector<TCornerSpot>& spots) {
  std::vector<TSpotPixel> pixels;
  for (const TCornerSpot& s : spots) {
    bool left = s.Corner == cTopLeft || s.Corner == cBottomLeft;
    bool top = s.Corner == cTopLeft || s.Corner == cTopRight;
    pixels.emplace_back(s.Corner, left ? s.Square.Left : s.Square.Right - 1,
                        top ? s.Square.Top : s.Square.Bottom - 1);
  }
  std::sort(pixels.begin(), pixels.end());
  return pixels;
}

struct LayoutCase {
  const char* name;
  std::vector<TDeskMonitor> monitors;
  std::vector<TSpotPixel> spots;  // sorted
};

// Cases list spots in any order; each list is sorted before comparing. A layout yields more than
// four spots where an outer corner is stepped, as where monitors of different heights meet, and
// only four where two equal monitors line up.
TEST(CornerSpots, AreWhereAThrownPointerStopsOnEveryLayout) {
  const LayoutCase cases[] = {
      {"one monitor",
       {Monitor(0, 0, 1920, 1080)},
       {{cTopLeft, 0, 0},
        {cTopRight, 1919, 0},
        {cBottomRight, 1919, 1079},
        {cBottomLeft, 0, 1079}}},
      // The second is taller: below the primary is a hole, so the pointer
      // thrown down and left from the second stops at the second's foot.
      {"two of different heights",
       {Monitor(0, 0, 1280, 720), Monitor(1280, 0, 1024, 768)},
       {{cTopLeft, 0, 0},
        {cTopRight, 2303, 0},
        {cBottomRight, 2303, 767},
        {cBottomLeft, 0, 719},
        {cBottomLeft, 1280, 767}}},
      {"second left of the primary",
       {Monitor(0, 0, 1280, 720), Monitor(-1024, 0, 1024, 768)},
       {{cTopLeft, -1024, 0},
        {cTopRight, 1279, 0},
        {cBottomRight, -1, 767},
        {cBottomRight, 1279, 719},
        {cBottomLeft, -1024, 767}}},
      {"second above, narrower",
       {Monitor(0, 0, 1920, 1080), Monitor(0, -1024, 1280, 1024)},
       {{cTopLeft, 0, -1024},
        {cTopRight, 1279, -1024},
        {cTopRight, 1919, 0},
        {cBottomRight, 1919, 1079},
        {cBottomLeft, 0, 1079}}},
      {"three in a row",
       {Monitor(0, 0, 800, 600), Monitor(800, 0, 1024, 768), Monitor(1824, 0, 640, 480)},
       {{cTopLeft, 0, 0},
        {cTopRight, 2463, 0},
        {cBottomRight, 1823, 767},
        {cBottomRight, 2463, 479},
        {cBottomLeft, 0, 599},
        {cBottomLeft, 800, 767}}},
      {"same size side by side",
       {Monitor(0, 0, 1024, 768), Monitor(1024, 0, 1024, 768)},
       {{cTopLeft, 0, 0}, {cTopRight, 2047, 0}, {cBottomRight, 2047, 767}, {cBottomLeft, 0, 767}}},
      {"no monitors", {}, {}},
      {"an empty monitor is none",
       {Monitor(0, 0, 0, 0), Monitor(0, 0, 640, 480)},
       {{cTopLeft, 0, 0}, {cTopRight, 639, 0}, {cBottomRight, 639, 479}, {cBottomLeft, 0, 479}}},
  };
  for (const LayoutCase& c : cases) {
    std::vector<TSpotPixel> expected = c.spots;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Pixels(CornerSpots(c.monitors)), expected) << c.name;
  }
}

// The side is 8 pixels at 96 DPI and scales with the DPI (144 gives 12, 192 gives 16). A DPI of 0
// counts as 96, and a 6-pixel monitor gets 3, half its side. Only the horizontal bounds are
// checked for staying on the monitor.
TEST(CornerSpots, SquaresGrowWithTheMonitorsDpiAndStayOnIt) {
  struct Case {
    TDeskMonitor monitor;
    long side;
  };
  const Case cases[] = {{Monitor(0, 0, 1920, 1080, 96), 8},
                        {Monitor(0, 0, 1920, 1080, 144), 12},
                        {Monitor(0, 0, 3840, 2160, 192), 16},
                        {Monitor(0, 0, 1920, 1080, 0), 8},  // unknown DPI: 96
                        {Monitor(0, 0, 6, 6, 96), 3}};      // half a tiny monitor
  for (const Case& c : cases) {
    std::vector<TCornerSpot> spots = CornerSpots({c.monitor});
    ASSERT_EQ(spots.size(), 4u);
    for (const TCornerSpot& s : spots) {
      EXPECT_EQ(s.Square.Right - s.Square.Left, c.side) << c.monitor.Dpi << " DPI";
      EXPECT_EQ(s.Square.Bottom - s.Square.Top, c.side) << c.monitor.Dpi << " DPI";
      EXPECT_GE(s.Square.Left, c.monitor.Bounds.Left);
      EXPECT_LE(s.Square.Right, c.monitor.Bounds.Right);
    }
  }
}

// The primary's squares are 8 wide and the second's 12: its top-right square spans x 2292 to 2303,
// so (2292, 11) is inside and (2291, 11) is not. The primary's own right corners at x 1279 are no
// spots on this layout, so they give cNone.
TEST(CornerAt, FindsTheCornerOfThePointsSquareOnly) {
  // Two monitors: 1280x720 (96 DPI) and 1024x768 at 144 DPI to its right.
  std::vector<TCornerSpot> spots =
      CornerSpots({Monitor(0, 0, 1280, 720), Monitor(1280, 0, 1024, 768, 144)});
  struct Case {
    TDeskPoint point;
    TCorner corner;
  };
  const Case cases[] = {{{0, 0}, cTopLeft},
                        {{7, 7}, cTopLeft},
                        {{8, 0}, cNone},
                        {{0, 8}, cNone},
                        {{2303, 0}, cTopRight},
                        {{2292, 11}, cTopRight},
                        {{2291, 11}, cNone},
                        {{1280, 767}, cBottomLeft},
                        {{1291, 756}, cBottomLeft},
                        {{1279, 719}, cNone},
                        {{1279, 0}, cNone},
                        {{640, 360}, cNone},
                        {{2303, 767}, cBottomRight},
                        {{0, 719}, cBottomLeft}};
  for (const Case& c : cases)
    EXPECT_EQ(CornerAt(spots, c.point), c.corner) << c.point.X << "," << c.point.Y;
}

// The nearest monitor wins even across the gap: (1270, 760) lies below the primary, which ends at
// 719, but is nearer the second monitor, so only x moves, to 1280. With no monitors the point
// comes back unchanged.
TEST(ClampToDesktop, KeepsThePointerOnTheNearestMonitor) {
  std::vector<TDeskMonitor> two = {Monitor(0, 0, 1280, 720), Monitor(1280, 0, 1024, 768)};
  struct Case {
    TDeskPoint asked, got;
  };
  const Case cases[] = {{{100, 100}, {100, 100}},    {{-50, -50}, {0, 0}},
                        {{5000, 5000}, {2303, 767}}, {{100, 740}, {100, 719}},
                        {{1270, 760}, {1280, 760}},  {{1500, -3}, {1500, 0}}};
  for (const Case& c : cases) {
    TDeskPoint got = ClampToDesktop(c.asked, two);
    EXPECT_EQ(got.X, c.got.X) << c.asked.X << "," << c.asked.Y;
    EXPECT_EQ(got.Y, c.got.Y) << c.asked.X << "," << c.asked.Y;
  }
  TDeskPoint alone = ClampToDesktop(TDeskPoint{-7, 9}, {});
  EXPECT_EQ(alone.X, -7);
  EXPECT_EQ(alone.Y, 9);
}

// The Windows registry type codes REG_SZ and REG_BINARY.
constexpr unsigned long kRegSz = 1, kRegBinary = 3;
// Short names for the modes, read against the letters in the cases: 'Y' parses to Now, 'N' to
// Never and '-' to Nothing, so N here is Nothing and V is Never.
constexpr TCornerMode N = TCornerMode::Nothing, Y = TCornerMode::Now, V = TCornerMode::Never;

TEST(ParseMouseCorners, TakesOnlyAShortStringOfCapitalLetters) {
  struct Case {
    const char* name;
    std::optional<unsigned long> type;
    std::string bytes;
    TCornerModes modes;
  };
  // Up to four letters with at most one terminating NUL are read. A NUL ends the string early and
  // leaves the remaining corners Nothing, as a shorter string does. Any other character, a fifth
  // letter, a second NUL, a type other than a string or a missing value gives all four Nothing.
  const Case cases[] = {
      {"as the dialog writes it", kRegSz, std::string("YN--\0", 5), {Y, V, N, N}},
      {"all four", kRegSz, std::string("NYYN\0", 5), {V, Y, Y, V}},
      {"without its end", kRegSz, "YYNN", {Y, Y, V, V}},
      {"two letters", kRegSz, std::string("NY\0", 3), {V, Y, N, N}},
      {"ends early", kRegSz, std::string("Y\0NN\0", 5), {Y, N, N, N}},
      {"lower case", kRegSz, std::string("yn-n\0", 5), {N, N, N, N}},
      {"other letters", kRegSz, std::string("X?1 \0", 5), {N, N, N, N}},
      {"five letters", kRegSz, "YYYYY", {N, N, N, N}},
      {"too long", kRegSz, std::string("YYYY\0\0", 6), {N, N, N, N}},
      {"not a string", kRegBinary, std::string("YYYY\0", 5), {N, N, N, N}},
      {"missing", std::nullopt, "", {N, N, N, N}},
      {"empty", kRegSz, "", {N, N, N, N}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMouseCorners(c.type, c.bytes), c.modes) << c.name;
}

// Accepted: an absolute local path whose file name ends in .scr in any case and is not only the
// extension, or a bare file name, which is joined to the given system folder. Quotes, arguments,
// network shares, relative or drive-relative paths, '..', forward slashes, variables, wildcards,
// control characters and stream names are refused. A bare name with an empty system folder is
// refused too.
TEST(SaverPath, AcceptsOnlyALocalScreenSaverFile) {
  const std::string system = "C:\\Windows\\system32";
  struct Case {
    const char* value;
    const char* path;  // null: refused
  };
  const Case cases[] = {
      {"C:\\Windows\\system32\\Zanthe.scr", "C:\\Windows\\system32\\Zanthe.scr"},
      {"c:\\Program Files\\Savers\\Mystify.SCR", "c:\\Program Files\\Savers\\Mystify.SCR"},
      {"C:\\WINDOWS\\system32\\SCRNSA~1.SCR", "C:\\WINDOWS\\system32\\SCRNSA~1.SCR"},
      {"Zanthe.scr", "C:\\Windows\\system32\\Zanthe.scr"},
      {"", nullptr},
      {".scr", nullptr},
      {"C:\\Windows\\system32\\.scr", nullptr},
      {"C:\\Windows\\notepad.exe", nullptr},
      {"C:\\Windows\\cmd.exe /c x.scr", nullptr},
      {"\"C:\\Windows\\system32\\Zanthe.scr\"", nullptr},
      {"C:\\Windows\\system32\\Zanthe.scr /s", nullptr},
      {"\\\\server\\share\\Zanthe.scr", nullptr},
      {"savers\\Zanthe.scr", nullptr},
      {"C:Zanthe.scr", nullptr},
      {"C:\\Windows\\..\\Temp\\Zanthe.scr", nullptr},
      {"..\\Zanthe.scr", nullptr},
      {"C:/Windows/Zanthe.scr", nullptr},
      {"%TEMP%\\Zanthe.scr", nullptr},
      {"C:\\Temp\\*.scr", nullptr},
      {"C:\\Temp\\a\tb.scr", nullptr},
      {"C:\\Temp\\x.scr:stream.scr", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> path = SaverPath(c.value, system);
    if (c.path)
      EXPECT_EQ(path.value_or("(refused)"), c.path) << c.value;
    else
      EXPECT_FALSE(path) << c.value << " gave " << *path;
  }
  EXPECT_FALSE(SaverPath("Zanthe.scr", ""));
}

// The watch fed with a script of events, with the dwell timer simulated as
// the program runs it: armed by StartDwell, stopped by CancelDwell, and run
// out only by a rest while it is armed.
class TWatchScript {
 public:
  explicit TWatchScript(TCornerModes modes, bool ready = true, bool enforced = false) {
    Settings(modes, ready, enforced);
  }
  // Replaces all settings at once; by default the saver is ready and not enforced by policy.
  void Settings(TCornerModes modes, bool ready = true, bool enforced = false) {
    TCornerSettings settings;
    settings.Modes = modes;
    settings.SaverReady = ready;
    settings.SaverEnforced = enforced;
    Take(FWatch.SetSettings(settings));
  }
  void In(TCorner corner) { Take(FWatch.PointerIn(corner)); }
  void Button(bool held) { Take(FWatch.Buttons(held)); }
  // The pointer stays put until the timer (if any) has run out.
  void Rest() {
    // With no timer armed a rest changes nothing, as no dwell message would arrive.
    if (!FArmed) return;
    FArmed = false;
    Take(FWatch.DwellElapsed());
  }
  int Starts() const { return FStarts; }
  bool Armed() const { return FArmed; }
  const TCornerWatch& Watch() const { return FWatch; }

 private:
  // Cancel is applied before start, so a result asking for both leaves the timer armed, as a
  // restart would.
  void Take(const TActions& actions) {
    if (actions.CancelDwell) FArmed = false;
    if (actions.StartDwell) FArmed = true;
    if (actions.StartSaver) ++FStarts;
  }
  TCornerWatch FWatch;
  bool FArmed = false;
  int FStarts = 0;
};

struct VisitCase {
  const char* name;
  const char* script;  // i: into the top-left corner, o: out, d/u: button, r: rest
  int starts;
};

// Each visit starts the saver at most once, however long the pointer rests. A button down while
// entering, or pressed inside, spoils that visit even once released there. Releasing it outside
// before a new visit lets that visit count.
TEST(TCornerWatch, StartsTheSaverOncePerRestingVisitWithNoButtonHeld) {
  const VisitCase cases[] = {
      {"rest in the corner", "ir", 1},
      {"rest long", "irrr", 1},
      {"pass through", "ior", 0},
      {"leave and come back", "iroir", 2},
      {"come back without resting", "iroior", 1},
      {"moves within the corner", "iiir", 1},
      {"button held on the way in", "dir", 0},
      {"button pressed in the corner", "idur", 0},
      {"button pressed, then a new visit", "iduoir", 1},
      {"button held on the way out and in", "idoiur", 0},
      {"button released outside first", "douir", 1},
      {"a rest outside", "r", 0},
  };
  for (const VisitCase& c : cases) {
    // Only the top-left corner is Now here.
    TWatchScript script({Y, N, N, N});
    for (const char* step = c.script; *step; ++step) {
      switch (*step) {
        case 'i':
          script.In(cTopLeft);
          break;
        case 'o':
          script.In(cNone);
          break;
        case 'd':
          script.Button(true);
          break;
        case 'u':
          script.Button(false);
          break;
        case 'r':
          script.Rest();
          break;
      }
    }
    EXPECT_EQ(script.Starts(), c.starts) << c.name << " (" << c.script << ")";
  }
}

TEST(TCornerWatch, OtherCornersAndAnUnreadySaverStartNothing) {
  struct Case {
    const char* name;
    TCornerModes modes;
    bool ready;
    TCorner corner;
  };
  const Case cases[] = {{"default corners", {N, N, N, N}, true, cTopLeft},
                        {"another corner is now", {N, Y, N, N}, true, cTopLeft},
                        {"a never corner", {V, N, N, N}, true, cTopLeft},
                        {"no saver configured or savers off", {Y, Y, Y, Y}, false, cTopLeft}};
  // A corner that starts nothing must not even arm the timer.
  for (const Case& c : cases) {
    TWatchScript script(c.modes, c.ready);
    script.In(c.corner);
    EXPECT_FALSE(script.Armed()) << c.name;
    script.Rest();
    EXPECT_EQ(script.Starts(), 0) << c.name;
  }
  // Each corner of its own.
  for (int corner = 0; corner < 4; ++corner) {
    TCornerModes modes{N, N, N, N};
    modes[corner] = Y;
    TWatchScript script(modes);
    // Rests first in the next corner round, which is not Now, so the one start counted comes from
    // the corner itself.
    script.In(static_cast<TCorner>((corner + 1) % 4));
    script.Rest();
    script.In(static_cast<TCorner>(corner));
    script.Rest();
    EXPECT_EQ(script.Starts(), 1) << "corner " << corner;
  }
}

// A settings change while the pointer sits in a corner rearms or cancels the timer there. Making
// the corner Now lets the next rest start the saver, while making it default or the saver unready
// stops the pending start.
TEST(TCornerWatch, NewSettingsTakeEffectWhileThePointerRests) {
  TWatchScript script({N, N, N, N});
  script.In(cBottomRight);
  script.Rest();
  EXPECT_EQ(script.Starts(), 0);
  script.Settings({N, N, Y, N});
  script.Rest();
  EXPECT_EQ(script.Starts(), 1) << "made a now corner while resting in it";

  TWatchScript cancelled({Y, N, N, N});
  cancelled.In(cTopLeft);
  cancelled.Settings({N, N, N, N});
  cancelled.Rest();
  EXPECT_EQ(cancelled.Starts(), 0) << "made a default corner while resting in it";

  TWatchScript unready({Y, N, N, N});
  unready.In(cTopLeft);
  unready.Settings({Y, N, N, N}, false);
  unready.Rest();
  EXPECT_EQ(unready.Starts(), 0) << "the saver was switched off while resting";
}

TEST(TCornerWatch, AStrayTimerStartsNothing) {
  // The timer may run out just after the pointer left (its message was
  // already queued): the watch itself refuses.
  TCornerWatch watch;
  TCornerSettings settings;
  settings.Modes = {Y, Y, Y, Y};
  settings.SaverReady = true;
  watch.SetSettings(settings);
  // Before any visit the timer's run-out is refused as well.
  EXPECT_FALSE(watch.DwellElapsed().StartSaver);
  watch.PointerIn(cTopRight);
  watch.PointerIn(cNone);
  EXPECT_FALSE(watch.DwellElapsed().StartSaver);
}

// KeepSaverOff holds only while the pointer is in a Never corner. Buttons leave it as is, leaving
// the corner or changing its mode clears it, and a policy-enforced saver ignores it.
TEST(TCornerWatch, ANeverCornerKeepsTheSaverOffOnlyWhileThePointerIsThere) {
  TWatchScript script({V, N, Y, N});
  EXPECT_FALSE(script.Watch().KeepSaverOff());
  script.In(cTopLeft);
  EXPECT_TRUE(script.Watch().KeepSaverOff());
  script.Button(true);
  EXPECT_TRUE(script.Watch().KeepSaverOff()) << "a button changes nothing";
  script.Rest();
  EXPECT_EQ(script.Starts(), 0);
  script.In(cNone);
  EXPECT_FALSE(script.Watch().KeepSaverOff());
  script.In(cBottomRight);
  EXPECT_FALSE(script.Watch().KeepSaverOff());
  script.In(cTopLeft);
  script.Settings({N, N, Y, N});
  EXPECT_FALSE(script.Watch().KeepSaverOff()) << "no longer a never corner";

  TWatchScript enforced({V, N, N, N}, true, true);
  enforced.In(cTopLeft);
  EXPECT_FALSE(enforced.Watch().KeepSaverOff()) << "a policy keeps the idle saver on";
}

}  // namespace

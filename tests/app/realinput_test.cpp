// Zanthe.scr /s in a process of its own, ended (or not) by real input: the
// pointer moved, buttons clicked and keys pressed on the test's X display with
// xdotool, which passes through the whole stack as a user's input does, and
// activation taken by another program.
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"
#include "tests/support/xkeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Saver() { return "\"" + BesideSelf("Zanthe.scr") + "\""; }

bool CursorAt(POINT point) {
  POINT now{};
  return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
}

// Moves the real pointer along the path (straight there when none is given)
// and waits until it is at the point.
bool MovePointer(POINT point, const std::string& path = {}) {
  if (!RunXdotool(path.empty()
                      ? "mousemove " + std::to_string(point.x) + " " + std::to_string(point.y)
                      : path))
    return false;
  if (PumpUntil([&] { return CursorAt(point); }, 10000)) return true;
  // The system may not have heard of a move made over no window of its own:
  // moving there once more, straight, makes it look again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    RunXdotool("mousemove " + std::to_string(point.x + 1) + " " + std::to_string(point.y) +
               " sleep 0.2 mousemove " + std::to_string(point.x) + " " + std::to_string(point.y));
    if (PumpUntil([&] { return CursorAt(point); }, 10000)) return true;
  }
  return false;
}

// The saver's speed and the general mouse threshold for one run, put back
// afterwards.
class TRunSettings {
 public:
  TRunSettings(DWORD speed, DWORD threshold) {
    FSpeed.Set("SaverSpeed", REG_DWORD, DwordBytes(speed));
    FGeneral.Set("Mouse Threshold", REG_DWORD, DwordBytes(threshold));
    FGeneral.Set("Password Delay", REG_DWORD, DwordBytes(0));
    FGeneral.Set("Active Config", REG_DWORD, DwordBytes(0));
  }

 private:
  TBorrowedKey FSpeed{"Software\\Orvo\\Zanthe"};
  TBorrowedKey FGeneral{"Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers"};
};

// The saver's cards as the screen shows them: white cards, framed, with
// their diagrams, over black. They are no windows of their own.
std::vector<std::uint32_t> ScreenPixels(int x, int y, int width, int height) {
  return DcPixels(nullptr, x, y, width, height);
}

// Whether any card shows on the screen.
bool CardsShown() {
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  std::vector<std::uint32_t> screen = ScreenPixels(0, 0, width, height);
  return std::count(screen.begin(), screen.end(), 0xFFFFFFu) > 500;
}

// Whether the screen is black all round the point, 100 pixels each way: no
// card lies there (a card's diagram has no black that large).
bool BlackAround(POINT point) {
  std::vector<std::uint32_t> square = ScreenPixels(point.x - 100, point.y - 100, 201, 201);
  return std::all_of(square.begin(), square.end(), [](std::uint32_t c) { return c == 0; });
}

// The direction (1 right, -1 left) in which the row through the point runs
// over a card for more than 150 pixels, or 0: white with the thin lines of a
// diagram, no run of black longer than a diagram's line makes.
int RoomOnCard(POINT point) {
  const int reach = 160;
  std::vector<std::uint32_t> row = ScreenPixels(point.x - reach, point.y, 2 * reach + 1, 1);
  auto onCard = [&](int from, int step) {
    int black = 0, white = 0;
    for (int i = 0; i <= reach; ++i) {
      std::uint32_t c = row[static_cast<size_t>(from + step * i)];
      black = c == 0 ? black + 1 : 0;
      white += c == 0xFFFFFF ? 1 : 0;
      if (black > 12) return false;
    }
    return white > reach / 2;
  };
  if (onCard(reach, 1)) return 1;
  if (onCard(reach, -1)) return -1;
  return 0;
}

// Whether the point is on a card: mostly white close round it.
bool OnCard(POINT point) {
  std::vector<std::uint32_t> square = ScreenPixels(point.x - 10, point.y - 10, 21, 21);
  return std::count(square.begin(), square.end(), 0xFFFFFFu) > 21 * 21 / 2;
}

// A full-screen run, the pointer resting at a point of the test's choice
// from before the saver starts: that is where it measures movement from.
class RealInputTest : public testing::Test {
 protected:
  void Start(DWORD speed, POINT rest, DWORD threshold = 50) {
    FSettings = std::make_unique<TRunSettings>(speed, threshold);
    FRest = rest;
    ASSERT_TRUE(MovePointer(rest));
    FSaver = std::make_unique<TChildProcess>(Saver() + " /s");
    ASSERT_TRUE(FSaver->Started());
    ASSERT_TRUE(PumpUntil(
        [&] {
          FForm = FindProcessWindow(FSaver->ProcessId(), "TSaverForm");
          return FForm != nullptr;
        },
        60000));
  }
  bool OverCard() const { return OnCard(FRest); }
  bool Ended(DWORD timeoutMs) { return FSaver->WaitForExit(timeoutMs); }

  // Moves the pointer from the resting point by dx, dy in steps of about
  // ten pixels, a hundredth of a second apart, with one xdotool run.
  static std::string Sweep(int dx, int dy) {
    int steps = std::max(std::abs(dx), std::abs(dy)) / 10 + 1;
    std::string command;
    for (int i = 1; i <= steps; ++i) {
      int x = dx * i / steps - dx * (i - 1) / steps;
      int y = dy * i / steps - dy * (i - 1) / steps;
      command +=
          "mousemove_relative -- " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.01 ";
    }
    return command;
  }

  std::unique_ptr<TRunSettings> FSettings;
  std::unique_ptr<TChildProcess> FSaver;
  HWND FForm = nullptr;
  POINT FRest{0, 0};
};

POINT ScreenCentre() {
  return POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
}

struct MoveCase {
  const char* name;
  DWORD speed;
  bool overCard;  // else over black
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class PointerMoveTest : public RealInputTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(PointerMoveTest, MovesWithinTheThresholdLeaveItAndMovesBeyondEndIt) {
  const MoveCase& c = GetParam();
  Start(c.speed, ScreenCentre());
  // Cards come and go (and drift at speed 1): wait until the resting point
  // is over a card with room to move within it, or over black.
  int direction = 1;
  bool cardsShown = false;
  ASSERT_TRUE(PumpUntil(
      [&] {
        cardsShown = cardsShown || CardsShown();
        if (!cardsShown) return false;
        if (!c.overCard) return BlackAround(FRest);
        direction = RoomOnCard(FRest);
        return direction != 0;
      },
      120000))
      << "the pointer never rested " << (c.overCard ? "over a card" : "over black");
  // Within the threshold of 50, there and back again.
  ASSERT_TRUE(MovePointer(FRest, Sweep(direction * 30, 0) + Sweep(-direction * 30, 0)));
  EXPECT_FALSE(Ended(1500));
  // Beyond it, staying over the card where there is one.
  ASSERT_TRUE(RunXdotool(Sweep(direction * 100, 0)));
  EXPECT_TRUE(Ended(60000));
}

INSTANTIATE_TEST_SUITE_P(
    Places, PointerMoveTest,
    testing::Values(MoveCase{"FastOverACard", 1, true}, MoveCase{"FastOverBlack", 1, false},
                    MoveCase{"SlowOverACard", 4, true}, MoveCase{"SlowOverBlack", 4, false}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(RealInputTest, ASweepAcrossTheScreenEndsItAtTheSlowestSpeed) {
  // One card fills the screen: the sweep of 400 pixels is over it all along.
  Start(4, POINT{ScreenCentre().x - 200, ScreenCentre().y});
  ASSERT_TRUE(PumpUntil([&] { return OverCard(); }, 60000));
  ASSERT_TRUE(RunXdotool(Sweep(400, 0)));
  EXPECT_TRUE(Ended(60000));
}

TEST_F(RealInputTest, AClickOnACardEndsIt) {
  Start(4, ScreenCentre());
  ASSERT_TRUE(PumpUntil([&] { return OverCard(); }, 60000));
  ASSERT_TRUE(RunXdotool("click 1"));
  EXPECT_TRUE(Ended(60000));
}

struct KeyCase {
  const char* name;
  const char* key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public RealInputTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, AnyKeyEndsIt) {
  Start(4, ScreenCentre());
  ASSERT_TRUE(PumpUntil([&] { return CardsShown(); }, 60000));
  ASSERT_TRUE(PressKeys(FForm, GetParam().key));
  EXPECT_TRUE(Ended(60000));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         testing::Values(KeyCase{"Letter", "q"}, KeyCase{"Alt", "alt"},
                                         KeyCase{"F10", "F10"}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           return info.param.name;
                         });

TEST_F(RealInputTest, AnotherProgramTakingActivationEndsIt) {
  Start(4, ScreenCentre());
  ASSERT_TRUE(PumpUntil([&] { return CardsShown(); }, 60000));
  EXPECT_FALSE(Ended(500));
  // A window of the test, given the input as a program that steals the
  // focus would take it.
  HWND thief = CreateWindowA("STATIC", "thief", WS_POPUP, 10, 10, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
  ShowWindow(thief, SW_SHOWNOACTIVATE);
  PumpMessages();
  SetForegroundWindow(thief);
  EXPECT_TRUE(Ended(60000));
  DestroyWindow(thief);
}

}  // namespace

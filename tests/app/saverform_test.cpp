#include "app/saverform.h"

#include "app/eqpanel.h"
#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/vec.h"
#include "saverkit/control/scrcontrol.h"
#include "tests/support/controlledapp.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Rectangles compare and print by their edges.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

// The saver form and its panels with real windows, timers and registry. The
// executable carries proofs of its own: 1 is missing, 2 has two steps and 3
// has three; 9, beyond the gap that ends the count, holds no proof at all.

namespace {

// The speed setting as the registry holds it: none, or a type and bytes.
using TStoredSpeed = std::optional<TRawValue>;

TStoredSpeed Dword(DWORD n) { return TRawValue{REG_DWORD, DwordBytes(n)}; }
TStoredSpeed Text(const std::string& text) { return TRawValue{REG_SZ, text + '\0'}; }

class SaverFormTest : public ControlledAppTest {
 protected:
  TSaverForm* NewForm(const TStoredSpeed& speed, int width = 800, int height = 600) {
    if (speed)
      FKey.Set(TSaverForm::kSpeedValue, speed->Type, speed->Data);
    else
      FKey.Remove(TSaverForm::kSpeedValue);
    auto* form = new TSaverForm(FApplication.get());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, width, height);
    form->Show();
    return form;
  }

  // Launches at once, as if the launch interval had passed.
  static void Launch(TSaverForm* form) {
    form->Areas[0].LaunchWait.Length = 0;
    form->TimerTimer(nullptr);
  }

  static TEqPanel* LastPanel(TSaverForm* form) {
    return form->Panels.empty() ? nullptr : form->Panels.back();
  }

  // The form and its panels measure their waits with FClock from now on. The
  // clock outlives the forms, which go with the application after the test.
  void UseClock(TSaverForm* form, uint32_t start) {
    FClock = start;
    form->TickSource = [this] { return FClock; };
  }

  TBorrowedKey FKey{TSaverForm::kSettingsKey};
  uint32_t FClock = 0;
};

struct SpeedCase {
  const char* name;
  TStoredSpeed stored;
  int expectedMaxPanels;
  std::optional<DWORD> rewrittenTo;  // the value afterwards, as a REG_DWORD
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedSettingTest : public SaverFormTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedSettingTest, OutOfRangeOrUnreadableSpeedPlaysAsTwo) {
  const SpeedCase& c = GetParam();
  TSaverForm* form = NewForm(c.stored);
  EXPECT_EQ(form->MaxPanels, c.expectedMaxPanels);
  TStoredSpeed after = FKey.Get(TSaverForm::kSpeedValue);
  EXPECT_EQ(after, c.rewrittenTo ? Dword(*c.rewrittenTo) : c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SpeedSettingTest,
    testing::Values(SpeedCase{"One", Dword(1), 10, std::nullopt},
                    SpeedCase{"Three", Dword(3), 2, std::nullopt},
                    SpeedCase{"Four", Dword(4), 1, std::nullopt},
                    SpeedCase{"Zero", Dword(0), 5, std::nullopt},
                    SpeedCase{"Five", Dword(5), 5, std::nullopt},
                    SpeedCase{"MinusOne", Dword(static_cast<DWORD>(-1)), 5, std::nullopt},
                    SpeedCase{"Text", Text("4"), 5, 2u}, SpeedCase{"Missing", std::nullopt, 5, 2u}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

TEST_F(SaverFormTest, SpeedTableSetsThePlayback) {
  TSaverForm* slow = NewForm(Dword(4));
  EXPECT_EQ(slow->DriftStep, 0);
  EXPECT_EQ(slow->TickInterval, 350);
  EXPECT_EQ(slow->PanelTimer->Interval(), 350u);
  EXPECT_EQ(slow->RestartDelay, 2000);
  EXPECT_DOUBLE_EQ(slow->Scale, 1.0);
  TSaverForm* fast = NewForm(Dword(1));
  EXPECT_EQ(fast->LaunchInterval, 200);
  EXPECT_EQ(fast->DriftStep, 10);
  EXPECT_EQ(fast->TickInterval, 60);
  EXPECT_EQ(fast->StartPause, 100);
  EXPECT_DOUBLE_EQ(fast->Scale, 0.2);
}

TEST_F(SaverFormTest, FirstLaunchTickLaunchesAtOnce) {
  TSaverForm* form = NewForm(Dword(2));
  ASSERT_TRUE(form->Panels.empty());
  form->TimerTimer(nullptr);
  // Proof 1 is missing: its panel ended at once and the next number is due.
  ASSERT_EQ(form->Panels.size(), 1u);
  EXPECT_EQ(form->Panels[0], nullptr);
  EXPECT_EQ(form->ProofCount, 3);
  EXPECT_EQ(form->NextProof, 2);
  EXPECT_EQ(form->LivePanels, 0);
}

TEST_F(SaverFormTest, RealTimerLaunchesTheFirstPanel) {
  TSaverForm* form = NewForm(Dword(2));
  EXPECT_TRUE(PumpUntil([&] { return form->LivePanels == 1; }, 5000));
  ASSERT_NE(LastPanel(form), nullptr);
  EXPECT_EQ(LastPanel(form)->ProofNumber, 2);
}

TEST_F(SaverFormTest, ProofsPlayInResourceOrderAndWrap) {
  TSaverForm* form = NewForm(Dword(1));
  std::vector<int> launched;
  for (int i = 0; i < 6; ++i) {
    launched.push_back(form->NextProof);
    Launch(form);
  }
  EXPECT_EQ(launched, (std::vector<int>{1, 2, 3, 1, 2, 3}));
  std::multiset<int> playing;
  for (TEqPanel* panel : form->Panels)
    if (panel) playing.insert(panel->ProofNumber);
  EXPECT_EQ(playing, (std::multiset<int>{2, 2, 3, 3}));
  EXPECT_EQ(form->NextProof, 1);
  EXPECT_EQ(form->LivePanels, 4);
}

TEST_F(SaverFormTest, FastSpeedPlaysAtMostTenPanelsLaunchedApart) {
  TSaverForm* form = NewForm(Dword(1), 1000, 800);
  for (int i = 0; i < 15; ++i) {
    Launch(form);
    if (TEqPanel* panel = LastPanel(form)) {
      // The next launch waits the whole launch interval from this one.
      EXPECT_EQ(form->Areas[0].LaunchWait.Length, 200u);
      EXPECT_LE(GetTickCount() - form->Areas[0].LaunchWait.Began, 10u);
      EXPECT_EQ(panel->Width(), 200);
      EXPECT_EQ(panel->Height(), 160);
    }
  }
  EXPECT_EQ(form->LivePanels, 10);
  // A launch tick before the interval has passed does nothing.
  size_t launched = form->Panels.size();
  form->Areas[0].LaunchWait.Begin(GetTickCount(), 10000);
  TEqPanel* done = nullptr;
  for (TEqPanel* panel : form->Panels)
    if (panel) done = panel;
  form->PanelDone(done);
  EXPECT_EQ(form->LivePanels, 9);
  form->TimerTimer(nullptr);
  EXPECT_EQ(form->Panels.size(), launched);
}

TEST_F(SaverFormTest, SlowestSpeedFillsTheFormAndRestsBetweenProofs) {
  TSaverForm* form = NewForm(Dword(4));
  Launch(form);  // proof 1: missing
  Launch(form);  // proof 2
  TEqPanel* panel = LastPanel(form);
  ASSERT_NE(panel, nullptr);
  RECT client = form->ClientRect();
  EXPECT_EQ(panel->Left(), 0);
  EXPECT_EQ(panel->Top(), 0);
  EXPECT_EQ(panel->Width(), client.right);
  EXPECT_EQ(panel->Height(), client.bottom);
  Launch(form);
  EXPECT_EQ(form->LivePanels, 1);  // only one plays at a time
  // Play it to the end on the real timers; it never moves.
  EXPECT_TRUE(PumpUntil(
      [&] {
        if (form->LivePanels && (panel->Left() != 0 || panel->Top() != 0))
          ADD_FAILURE() << "the stationary panel moved";
        return form->LivePanels == 0;
      },
      10000));
  EXPECT_EQ(form->Areas[0].LaunchWait.Length, 2000u);
  EXPECT_LT(GetTickCount() - form->Areas[0].LaunchWait.Began, 500u);
}

TEST_F(SaverFormTest, TwoStepProofHighlightsStepZeroThenEnds) {
  TSaverForm* form = NewForm(Dword(2));
  Launch(form);
  Launch(form);
  TEqPanel* panel = LastPanel(form);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Proof->StepCount(), 2);
  EXPECT_TRUE(IsWindowVisible(panel->Handle()));
  EXPECT_EQ(panel->StepIndex, 0);
  ASSERT_NE(panel->Selection, nullptr);
  EXPECT_GT(panel->Selection->Count(), 0);

  panel->Tick();  // still in the start pause
  EXPECT_EQ(panel->StepIndex, 0);
  panel->StartWait.Length = 0;  // the start pause is over
  panel->Tick();
  EXPECT_FALSE(panel->StartWait.Running);
  EXPECT_EQ(panel->StepIndex, 0);
  panel->Tick();
  EXPECT_EQ(panel->StepIndex, 1);
  EXPECT_EQ(panel->Selection, nullptr);  // the last step has no region

  panel->Tick();  // arms the end pause
  EXPECT_TRUE(panel->EndWait.Running);
  EXPECT_EQ(form->LivePanels, 1);
  panel->EndWait.Length = 0;
  panel->Tick();
  EXPECT_EQ(form->LivePanels, 0);
  EXPECT_EQ(form->Panels.back(), nullptr);
}

TEST_F(SaverFormTest, AProofWithoutStepsIsSkipped) {
  TSaverForm* form = NewForm(Dword(2));
  auto* panel = new TEqPanel(form);
  panel->SetParent(form);
  int done = 0;
  panel->OnDone = [&done](TEqPanel*) { ++done; };
  panel->Start(9);
  EXPECT_EQ(done, 1) << "the panel ends at once";
  EXPECT_FALSE(IsWindowVisible(panel->Handle()));
  delete panel;
}

struct BounceCase {
  const char* name;
  int left, top, dx, dy;
  int expectLeft, expectTop, expectDx, expectDy;
};

class BounceTest : public SaverFormTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, DriftingPanelReversesAtTheEdges) {
  const BounceCase& c = GetParam();
  TSaverForm* form = NewForm(Dword(1), 1000, 800);  // 200 x 160 panels, 10 pixels a tick
  RECT client = form->ClientRect();
  Launch(form);
  Launch(form);
  TEqPanel* panel = LastPanel(form);
  ASSERT_NE(panel, nullptr);
  int right = client.right - panel->Width();
  int bottom = client.bottom - panel->Height();
  auto at = [&](int value, int edge) { return value >= 0 ? value : edge + value + 1; };
  panel->SetBounds(at(c.left, right), at(c.top, bottom), panel->Width(), panel->Height());
  panel->DX = c.dx;
  panel->DY = c.dy;
  panel->Tick();
  EXPECT_EQ(panel->Left(), at(c.expectLeft, right));
  EXPECT_EQ(panel->Top(), at(c.expectTop, bottom));
  EXPECT_EQ(panel->DX, c.expectDx);
  EXPECT_EQ(panel->DY, c.expectDy);
}

// Negative positions count from the far edge: -1 is the last position that
// keeps the panel inside the form, -6 five pixels before it.
INSTANTIATE_TEST_SUITE_P(
    Edges, BounceTest,
    testing::Values(BounceCase{"Open", 100, 100, 1, 1, 110, 110, 1, 1},
                    BounceCase{"Right", -6, 100, 1, 1, -16, 110, -1, 1},
                    BounceCase{"Bottom", 100, -6, 1, 1, 110, -16, 1, -1},
                    BounceCase{"Left", 5, 100, -1, 1, 15, 110, 1, 1},
                    BounceCase{"Top", 100, 5, 1, -1, 110, 15, 1, 1},
                    BounceCase{"ExactlyAtRight", -11, 100, 1, 1, -1, 110, 1, 1}),
    [](const testing::TestParamInfo<BounceCase>& info) { return info.param.name; });

TEST_F(SaverFormTest, PlacementAvoidsOtherPanels) {
  TSaverForm* form = NewForm(Dword(1), 1000, 800);
  for (int i = 0; i < 6; ++i) Launch(form);
  std::vector<RECT> placed;
  for (TEqPanel* panel : form->Panels)
    if (panel) placed.push_back(panel->BoundsRect());
  ASSERT_EQ(placed.size(), 4u);
  // Four 200 x 160 panels in a 1000 x 800 form: ten tries each find room
  // almost always; overlaps mean the tries were not made.
  int overlaps = 0;
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      RECT both;
      overlaps += IntersectRect(&both, &placed[i], &placed[j]) ? 1 : 0;
    }
  EXPECT_LE(overlaps, 1);
}

// Every wait is measured as time elapsed since it began, so that it holds
// across the wrap of the 32-bit tick count (every 49.7 days of uptime). The
// parameter is how long before the wrap the walk starts; it crosses the wrap
// in a different wait for each.
class TickWrapTest : public SaverFormTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(TickWrapTest, WaitsHoldAcrossTheWrapOfTheTickCount) {
  // Speed 1: launch interval 200, both pauses 100.
  TSaverForm* form = NewForm(Dword(1));
  const uint32_t start = 0u - GetParam();
  UseClock(form, start);
  auto at = [&](uint32_t elapsed) { FClock = start + elapsed; };

  form->TimerTimer(nullptr);  // proof 1 is missing; the launch interval runs
  ASSERT_EQ(form->NextProof, 2);
  for (uint32_t early : {1u, 199u}) {
    at(early);
    form->TimerTimer(nullptr);
    EXPECT_EQ(form->NextProof, 2) << "launched " << early << " ms into the launch interval";
  }
  const uint32_t launch = 201;
  at(launch);
  form->TimerTimer(nullptr);
  ASSERT_EQ(form->NextProof, 3) << "the launch interval never ended";
  TEqPanel* panel = LastPanel(form);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Proof->StepCount(), 2);

  // A wait must neither end early (its end lies beyond the wrap while now
  // does not) nor late (now has wrapped while its start has not).
  for (uint32_t early : {1u, 99u}) {
    at(launch + early);
    panel->Tick();
    panel->Tick();
    EXPECT_EQ(panel->StepIndex, 0) << "the start pause ended " << early << " ms into it";
    form->TimerTimer(nullptr);
    EXPECT_EQ(form->NextProof, 3) << "launched " << early << " ms into the launch interval";
  }
  at(launch + 101);
  panel->Tick();
  panel->Tick();
  EXPECT_EQ(panel->StepIndex, 1) << "the start pause never ended";
  panel->Tick();  // begins the end pause
  const uint32_t end = launch + 101;

  for (uint32_t early : {1u, 98u}) {
    at(end + early);
    panel->Tick();
    EXPECT_EQ(form->LivePanels, 1) << "the end pause ended " << early << " ms into it";
  }
  at(launch + 199);
  form->TimerTimer(nullptr);
  EXPECT_EQ(form->NextProof, 3) << "launched before the launch interval was over";
  at(launch + 201);
  form->TimerTimer(nullptr);
  EXPECT_EQ(form->NextProof, 1) << "the launch interval never ended";
  EXPECT_EQ(form->LivePanels, 2);
  at(end + 101);
  panel->Tick();
  EXPECT_EQ(form->LivePanels, 1) << "the end pause never ended";
}

INSTANTIATE_TEST_SUITE_P(Starts, TickWrapTest,
                         testing::Values(0x40000000u, 1u, 100u, 200u, 250u, 300u, 350u, 400u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return info.param == 0x40000000u
                                      ? std::string("FarFromTheWrap")
                                      : std::to_string(info.param) + "msBeforeTheWrap";
                         });

// Finished panels leave no empty places behind: the list never holds more
// than the speed's panel count, however long the saver runs.
TEST_F(SaverFormTest, ThousandsOfLaunchesKeepThePanelListShort) {
  TSaverForm* form = NewForm(Dword(1), 300, 200);
  UseClock(form, GetTickCount());
  int launches = 0;
  size_t longest = 0;
  for (int round = 0; round < 2000; ++round) {
    // A second a round: every wait is over, so each round launches one
    // panel and steps every playing one.
    FClock += 1000;
    int32_t before = form->NextProof;
    form->TimerTimer(nullptr);
    launches += form->NextProof != before ? 1 : 0;
    form->PanelTimerTimer(nullptr);
    longest = std::max(longest, form->Panels.size());
  }
  std::printf("panel list after %d launches: %zu slots (longest %zu), %d playing\n", launches,
              form->Panels.size(), longest, form->LivePanels);
  EXPECT_EQ(launches, 2000);
  EXPECT_LE(longest, static_cast<size_t>(form->MaxPanels));
  EXPECT_GT(form->LivePanels, 0);
  int live = 0;
  for (TEqPanel* panel : form->Panels) live += panel ? 1 : 0;
  EXPECT_EQ(live, form->LivePanels);
}

TEST_F(SaverFormTest, EveryProofPlaysAndNothingIsLeftBehind) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  auto countTempFiles = [&] {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(temp) + "scp*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do ++count;
      while (FindNextFileA(search, &found));
      FindClose(search);
    }
    return count;
  };
  int tempBefore = countTempFiles();
  TSaverForm* form = NewForm(Dword(1));
  auto playPass = [&] {
    for (int i = 0; i < 3; ++i) Launch(form);
    // Tick every panel through its pauses until all have finished.
    for (int guard = 0; guard < 100 && form->LivePanels > 0; ++guard)
      for (TEqPanel* panel : std::vector<TEqPanel*>(form->Panels))
        if (panel &&
            std::find(form->Panels.begin(), form->Panels.end(), panel) != form->Panels.end()) {
          panel->StartWait.Length = 0;
          panel->EndWait.Length = 0;
          panel->Tick();
        }
  };
  playPass();
  EXPECT_EQ(form->LivePanels, 0);
  int textsAfterOnePass = GlyphTexts ? GlyphTexts->Count() : -1;
  playPass();
  EXPECT_EQ(form->LivePanels, 0);
  EXPECT_EQ(GlyphTexts ? GlyphTexts->Count() : -1, textsAfterOnePass);
  delete form;
  EXPECT_EQ(GlyphTexts, nullptr);
  EXPECT_EQ(countTempFiles(), tempBefore);
}

// The captions of every glyph of every step of the panel's proof, as they
// read now.
std::vector<std::string> Captions(const TEqPanel* panel) {
  std::vector<std::string> captions;
  for (int s = 0; s < panel->Proof->StepCount(); ++s) {
    const TGrid* grid = panel->Proof->Step(s)->Grid;
    for (int c = 0; c < grid->ColumnCount(); ++c)
      for (int r = 0; r < grid->Column(c)->Count(); ++r)
        captions.push_back(GlyphCaption(grid->Column(c)->GetCode(r)));
  }
  return captions;
}

// Two saver forms in one process, as a preview beside a configuration dialog
// or a form of active configuration: the first one's end leaves the glyph
// texts of the other's cards as they were, and its later cards too.
TEST_F(SaverFormTest, OneFormsEndLeavesTheOthersCaptionsIntact) {
  TSaverForm* first = NewForm(Dword(1));
  TSaverForm* second = NewForm(Dword(1));
  Launch(first);
  second->NextProof = 3;  // opens with the nodes "f" and "g"
  Launch(second);
  TEqPanel* panel = LastPanel(second);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->Proof, nullptr);
  const std::vector<std::string> before = Captions(panel);
  ASSERT_EQ(before.size(), 6u);  // two nodes, two crossings, two wires
  EXPECT_EQ(before[0], "f");
  EXPECT_EQ(before[1], "g");

  delete first;
  EXPECT_EQ(Captions(panel), before);
  // A card launched afterwards interns its texts beside the old ones.
  second->NextProof = 3;
  Launch(second);
  ASSERT_NE(LastPanel(second), panel);
  EXPECT_EQ(Captions(LastPanel(second)), before);
  EXPECT_EQ(Captions(panel), before);
  delete second;
  EXPECT_EQ(GlyphTexts, nullptr);
}

// A form over several monitors: 800x600 at the screen's origin, divided by a
// layout the test gives, as a full-screen form is by the desktop's monitors.
class EveryMonitorTest : public SaverFormTest {
 protected:
  TSaverForm* NewSpanningForm(DWORD speed, std::vector<RECT> monitors) {
    TSaverForm* form = NewForm(Dword(speed), 800, 600);
    FMonitors = std::move(monitors);
    form->MonitorSource = [this] { return FMonitors; };
    // Proof 1 is missing: start with the first that plays.
    form->NextProof = 2;
    return form;
  }

  static std::vector<TEqPanel*> Playing(TSaverForm* form) {
    std::vector<TEqPanel*> playing;
    for (TEqPanel* panel : form->Panels)
      if (panel) playing.push_back(panel);
    return playing;
  }

  static bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }

  // Two monitors of different heights side by side: a hole below the second.
  const RECT kLeft{0, 0, 500, 600};
  const RECT kRight{500, 100, 800, 400};
  std::vector<RECT> FMonitors;
};

TEST_F(EveryMonitorTest, SlowestSpeedFillsEachMonitorWithADifferentProof) {
  TSaverForm* form = NewSpanningForm(4, {kLeft, kRight});
  form->TimerTimer(nullptr);
  ASSERT_EQ(form->Areas.size(), 2u);
  std::vector<TEqPanel*> playing = Playing(form);
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[0]->BoundsRect(), kLeft);
  EXPECT_EQ(playing[1]->BoundsRect(), kRight);
  // One sequence for all monitors: the second takes the proof after the first's.
  EXPECT_EQ(playing[0]->ProofNumber, 2);
  EXPECT_EQ(playing[1]->ProofNumber, 3);
  EXPECT_EQ(form->NextProof, 1);
  // Each monitor plays one card at a time, as a monitor alone would.
  form->TimerTimer(nullptr);
  EXPECT_EQ(Playing(form).size(), 2u);

  // One monitor's card ends: that monitor rests, the other plays on.
  playing[0]->EndWait.Begin(0, 0);
  playing[0]->StepIndex = playing[0]->Proof->StepCount() - 1;
  playing[0]->Tick();
  EXPECT_EQ(form->Areas[0].LivePanels, 0);
  EXPECT_EQ(form->Areas[0].LaunchWait.Length, 2000u);
  EXPECT_EQ(form->Areas[1].LivePanels, 1);
  EXPECT_EQ(Playing(form), std::vector<TEqPanel*>{playing[1]});
}

TEST_F(EveryMonitorTest, DriftingPanelsStayOnTheirOwnMonitor) {
  TSaverForm* form = NewSpanningForm(1, {kLeft, kRight});
  // A clock that stands still keeps every panel in its start pause, drifting.
  UseClock(form, 1000);
  // Proof 1 is missing: some launches end at once.
  for (int launch = 0; launch < 20; ++launch) {
    for (TSaverArea& area : form->Areas) area.LaunchWait.Length = 0;
    form->TimerTimer(nullptr);
  }
  // Ten panels on each monitor, sized by that monitor.
  EXPECT_EQ(form->Areas[0].LivePanels, 10);
  EXPECT_EQ(form->Areas[1].LivePanels, 10);
  for (TEqPanel* panel : Playing(form)) {
    const RECT& area = panel->AreaIndex == 0 ? kLeft : kRight;
    EXPECT_EQ(panel->Width(), (area.right - area.left) / 5);
    EXPECT_EQ(panel->Height(), (area.bottom - area.top) / 5);
  }
  for (int tick = 0; tick < 150; ++tick) {
    form->PanelTimerTimer(nullptr);
    for (TEqPanel* panel : Playing(form)) {
      const RECT& area = panel->AreaIndex == 0 ? kLeft : kRight;
      ASSERT_TRUE(Inside(panel->BoundsRect(), area))
          << "a panel of monitor " << panel->AreaIndex << " left it at tick " << tick << ": "
          << panel->Left() << "," << panel->Top();
    }
  }
}

TEST_F(EveryMonitorTest, DisplayChangeLaysTheCardsOutAgainWithoutEndingTheRun) {
  TSaverForm* form = NewSpanningForm(4, {kLeft, kRight});
  form->TimerTimer(nullptr);
  std::vector<TEqPanel*> before = Playing(form);
  ASSERT_EQ(before.size(), 2u);

  // The same layout announced again leaves the cards playing.
  SendMessageA(form->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
  form->TimerTimer(nullptr);
  EXPECT_EQ(Playing(form), before);

  // A monitor goes: the one left is covered by a card of its size, with the
  // next proof of the sequence.
  FMonitors = {RECT{0, 0, 800, 600}};
  ASSERT_EQ(form->NextProof, 1);
  form->NextProof = 2;  // past the missing proof
  SendMessageA(form->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
  form->TimerTimer(nullptr);
  ASSERT_EQ(form->Areas.size(), 1u);
  std::vector<TEqPanel*> after = Playing(form);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]->BoundsRect(), (RECT{0, 0, 800, 600}));
  EXPECT_EQ(after[0]->ProofNumber, 2);
  EXPECT_EQ(form->LivePanels, 1);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));

  // Three monitors come: each gets its own card. The test has two proofs, so
  // the third monitor's first launch (the missing proof 1) ends at once and
  // its next plays proof 2.
  FMonitors = {RECT{0, 0, 300, 600}, RECT{300, 0, 550, 500}, RECT{550, 0, 800, 600}};
  form->NextProof = 2;
  SendMessageA(form->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
  form->TimerTimer(nullptr);
  ASSERT_EQ(form->Areas.size(), 3u);
  EXPECT_EQ(form->Areas[2].LivePanels, 0);
  form->Areas[2].LaunchWait.Length = 0;
  form->TimerTimer(nullptr);
  std::vector<TEqPanel*> three = Playing(form);
  ASSERT_EQ(three.size(), 3u);
  for (TEqPanel* panel : three)
    EXPECT_EQ(panel->BoundsRect(), FMonitors[static_cast<size_t>(panel->AreaIndex)]);
}

TEST_F(EveryMonitorTest, MonitorsReachingBeyondTheFormAreCutToIt) {
  // A monitor that the form covers only partly plays in the part covered; one
  // wholly outside plays nothing.
  TSaverForm* form = NewSpanningForm(
      4, {RECT{-200, 0, 400, 600}, RECT{400, 0, 1000, 600}, RECT{2000, 0, 2400, 600}});
  form->TimerTimer(nullptr);
  ASSERT_EQ(form->Areas.size(), 2u);
  std::vector<TEqPanel*> playing = Playing(form);
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[0]->BoundsRect(), (RECT{0, 0, 400, 600}));
  EXPECT_EQ(playing[1]->BoundsRect(), (RECT{400, 0, 800, 600}));
}

}  // namespace

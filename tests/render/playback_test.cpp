#include "render/playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "proof/glyph.h"
#include "proof/proof.h"
#include "proof/vec.h"
#include "render/recording_canvas.h"
#include "render/standin_canvas.h"

void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
}

namespace {

// The proofs of these tests: 1 is missing (holds no step), 2 has two steps
// and 3 has three.
const char* const kTwoSteps = "2\n0,(0,1),0,1,0\n\nx\n1,(0,0),-1,0,1\nB1.  x = x.x.x\nx.x.x\n";
const char* const kThreeSteps =
    "3\n0,(0,2),0,1,0\n\n--\n1,(0,2),0,1,2\nB2.  -- = x.x\nx.x\n1,(0,0),-1,0,2\nB2.  x.x = --\n"
    "--\n";

// Random numbers the test chooses, given out in turn; once they run out,
// 0 every time. Counts the draws.
struct TScriptedRandom {
  std::vector<int> Values;
  size_t Drawn = 0;
  int operator()() { return Drawn < Values.size() ? Values[Drawn++] : (++Drawn, 0); }
};

class PlaybackTest : public testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override {
    FShow.reset();
    FreeGlyphTexts();
  }

  // A show of the given speed over one 1000 x 800 area, with the test's
  // clock, random numbers and proofs.
  TPlayback& NewShow(int speed, int width = 1000, int height = 800) {
    FShow = std::make_unique<TPlayback>();
    FShow->Clock = [this] { return FClock; };
    FShow->Random = [this] { return FRandom(); };
    FShow->Proofs = &FProofs;
    FShow->SetSpeed(speed);
    FShow->SetSurface(width, height);
    FShow->SetAreas({TRect{0, 0, width, height}});
    return *FShow;
  }

  // Launches at once, as if the launch interval had passed.
  void Launch() {
    for (TPlaybackArea& area : FShow->Areas) area.LaunchWait.Length = 0;
    FShow->LaunchTick();
  }

  std::vector<TPlaybackCard*> Playing() const {
    std::vector<TPlaybackCard*> playing;
    for (TPlaybackCard* card : FShow->Panels)
      if (card) playing.push_back(card);
    return playing;
  }

  TProofTexts FProofs{{"no proof", kTwoSteps, kThreeSteps}};
  uint32_t FClock = 5000;
  TScriptedRandom FRandom;
  std::unique_ptr<TPlayback> FShow;
};

TEST(PlaybackSpeedTest, TableAndOutOfRangeSpeeds) {
  struct Case {
    int speed;
    int32_t maxPanels, launch, restart;
    double scale;
    int32_t drift, tick, start, end;
  };
  const Case cases[] = {
      {1, 10, 200, 50, 0.2, 10, 60, 100, 100},    {2, 5, 1600, 100, 0.33, 5, 130, 300, 400},
      {3, 2, 4000, 500, 0.4, 3, 250, 600, 800},   {4, 1, 5000, 2000, 1.0, 0, 350, 800, 1000},
      {0, 5, 1600, 100, 0.33, 5, 130, 300, 400},  {5, 5, 1600, 100, 0.33, 5, 130, 300, 400},
      {-1, 5, 1600, 100, 0.33, 5, 130, 300, 400},
  };
  for (const Case& c : cases) {
    TPlayback show;
    show.SetSpeed(c.speed);
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(show.MaxPanels, c.maxPanels);
    EXPECT_EQ(show.LaunchInterval, c.launch);
    EXPECT_EQ(show.RestartDelay, c.restart);
    EXPECT_DOUBLE_EQ(show.Scale, c.scale);
    EXPECT_EQ(show.DriftStep, c.drift);
    EXPECT_EQ(show.TickInterval, c.tick);
    EXPECT_EQ(show.StartPause, c.start);
    EXPECT_EQ(show.EndPause, c.end);
  }
}

TEST_F(PlaybackTest, FirstLaunchTickLaunchesAtOnceAndSkipsAMissingProof) {
  TPlayback& show = NewShow(2);
  show.LaunchTick();
  // Proof 1 holds no step: its card ended at once and the next number is due.
  ASSERT_EQ(show.Panels.size(), 1u);
  EXPECT_EQ(show.Panels[0], nullptr);
  EXPECT_EQ(show.ProofCount, 3);
  EXPECT_EQ(show.NextProof, 2);
  EXPECT_EQ(show.LivePanels, 0);
  EXPECT_TRUE(show.PaintOrder().empty());
  // The launch interval runs from that launch.
  EXPECT_EQ(show.Areas[0].LaunchWait.Began, 5000u);
  EXPECT_EQ(show.Areas[0].LaunchWait.Length, 1600u);
  FClock += 1599;
  show.LaunchTick();
  EXPECT_EQ(show.NextProof, 2);
  FClock += 1;
  show.LaunchTick();
  EXPECT_EQ(show.NextProof, 3);
  EXPECT_EQ(show.LivePanels, 1);
}

TEST_F(PlaybackTest, ProofsPlayInOrderAndWrap) {
  TPlayback& show = NewShow(1);
  std::vector<int> launched;
  for (int i = 0; i < 7; ++i) {
    launched.push_back(show.NextProof);
    Launch();
  }
  EXPECT_EQ(launched, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
  std::multiset<int> playing;
  for (TPlaybackCard* card : Playing()) playing.insert(card->ProofNumber);
  EXPECT_EQ(playing, (std::multiset<int>{2, 2, 3, 3}));
  EXPECT_EQ(show.LivePanels, 4);
  // Older cards lie over newer ones: the newest is at the bottom.
  ASSERT_EQ(show.PaintOrder().size(), 4u);
  EXPECT_EQ(show.PaintOrder()[0]->ProofNumber, 3);
  EXPECT_EQ(show.PaintOrder()[1]->ProofNumber, 2);
  EXPECT_EQ(show.PaintOrder()[3]->ProofNumber, 2);
}

// The draws of one drifting launch, in order: the x direction, the y
// direction, then a left and a top for each place tried.
struct PlacementCase {
  const char* name;
  std::vector<int> draws;
  int dx, dy;
  TRect bounds;
  size_t drawn;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public PlaybackTest, public testing::WithParamInterface<PlacementCase> {};

// 1000 x 800 at speed 1: a 200 x 160 card, left drawn modulo 800, top modulo
// 640. A card already plays at (300,300)-(500,460).
TEST_P(PlacementTest, PlacesBetweenTheOthers) {
  const PlacementCase& c = GetParam();
  TPlayback& show = NewShow(1);
  show.NextProof = 2;
  FRandom.Values = {5001, 501, 300, 300};
  Launch();
  ASSERT_EQ(show.LivePanels, 1);
  ASSERT_EQ(show.Panels[0]->Bounds, (TRect{300, 300, 500, 460}));
  FRandom = TScriptedRandom{c.draws};
  Launch();
  ASSERT_EQ(show.LivePanels, 2);
  TPlaybackCard* card = show.Panels[1];
  EXPECT_EQ(card->DX, c.dx);
  EXPECT_EQ(card->DY, c.dy);
  EXPECT_EQ(card->Bounds, c.bounds);
  EXPECT_EQ(FRandom.Drawn, c.drawn);
  EXPECT_TRUE(card->Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PlacementTest,
    testing::Values(
        // Directions: above 5000 (x) and above 500 (y) go forward.
        PlacementCase{"FirstTryFree", {15001, 1501, 10, 170}, 1, 1, {10, 170, 210, 330}, 4},
        PlacementCase{"DirectionsBack", {5000, 500, 1000, 650}, -1, -1, {200, 10, 400, 170}, 4},
        // Overlapping the other card fails; so does the card's own place
        // at the area's origin; touching is no overlap.
        PlacementCase{
            "OverlapsTheOther", {0, 0, 250, 250, 500, 100}, -1, -1, {500, 100, 700, 260}, 6},
        PlacementCase{
            "OverlapsItsOwnOrigin", {0, 0, 100, 100, 0, 160}, -1, -1, {0, 160, 200, 320}, 6},
        PlacementCase{"TouchingIsFree", {0, 0, 100, 300}, -1, -1, {100, 300, 300, 460}, 4},
        // Ten failed tries keep the tenth place.
        PlacementCase{"AllTenFail",
                      {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 350, 350},
                      -1,
                      -1,
                      {350, 350, 550, 510},
                      22}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(PlaybackTest, SlowestSpeedFillsTheAreaWithoutRandomNumbers) {
  TPlayback& show = NewShow(4);
  show.NextProof = 2;
  Launch();
  ASSERT_EQ(show.LivePanels, 1);
  TPlaybackCard* card = show.Panels[0];
  EXPECT_EQ(card->Bounds, (TRect{0, 0, 1000, 800}));
  EXPECT_EQ(card->DX, 0);
  EXPECT_EQ(card->DY, 0);
  EXPECT_EQ(FRandom.Drawn, 0u);
  Launch();
  EXPECT_EQ(show.LivePanels, 1) << "one card at a time";
}

struct BounceCase {
  const char* name;
  int left, top, dx, dy;
  int expectLeft, expectTop, expectDx, expectDy;
};

class BounceTest : public PlaybackTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, DriftingCardReversesAtTheEdges) {
  const BounceCase& c = GetParam();
  TPlayback& show = NewShow(1);  // 200 x 160 cards, 10 pixels a tick
  show.NextProof = 2;
  Launch();
  TPlaybackCard* card = show.Panels[0];
  const int right = 1000 - 200, bottom = 800 - 160;
  auto at = [](int value, int edge) { return value >= 0 ? value : edge + value + 1; };
  card->Bounds =
      TRect{at(c.left, right), at(c.top, bottom), at(c.left, right) + 200, at(c.top, bottom) + 160};
  card->DX = c.dx;
  card->DY = c.dy;
  card->Tick();
  EXPECT_EQ(card->Bounds.Left, at(c.expectLeft, right));
  EXPECT_EQ(card->Bounds.Top, at(c.expectTop, bottom));
  EXPECT_EQ(card->Width(), 200);
  EXPECT_EQ(card->Height(), 160);
  EXPECT_EQ(card->DX, c.expectDx);
  EXPECT_EQ(card->DY, c.expectDy);
}

// Negative positions count from the far edge: -1 is the last position that
// keeps the card inside the area, -6 five pixels before it.
INSTANTIATE_TEST_SUITE_P(
    Edges, BounceTest,
    testing::Values(BounceCase{"Open", 100, 100, 1, 1, 110, 110, 1, 1},
                    BounceCase{"Right", -6, 100, 1, 1, -16, 110, -1, 1},
                    BounceCase{"Bottom", 100, -6, 1, 1, 110, -16, 1, -1},
                    BounceCase{"Left", 5, 100, -1, 1, 15, 110, 1, 1},
                    BounceCase{"Top", 100, 5, 1, -1, 110, 15, 1, 1},
                    BounceCase{"ExactlyAtRight", -11, 100, 1, 1, -1, 110, 1, 1}),
    [](const testing::TestParamInfo<BounceCase>& info) { return info.param.name; });

// The steps of a three-step proof tick by tick at speed 2 (start pause 300,
// end pause 400, 5 pixels a tick): what is shown, whether it moved and
// whether its picture changed.
TEST_F(PlaybackTest, StepsPausesAndMotionTickByTick) {
  TPlayback& show = NewShow(2);
  show.NextProof = 3;
  FRandom.Values = {6000, 600, 400, 300};
  Launch();
  TPlaybackCard* card = show.Panels[0];
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->Proof->StepCount(), 3);
  // 330 x 264: its own place at the origin is taken, this one is free.
  EXPECT_EQ(card->Bounds, (TRect{400, 300, 730, 564}));
  EXPECT_EQ(card->StepIndex, 0);
  ASSERT_NE(card->Selection, nullptr) << "step 0 shows the next rewrite";
  EXPECT_GT(card->Selection->Count(), 0);
  const uint32_t launched = FClock;

  struct Row {
    uint32_t at;  // ms after the launch
    int step;
    int left;  // after the tick
    bool newPicture;
    bool done;
  };
  const Row rows[] = {
      {10, 0, 405, false, false},   // start pause: moves, same step
      {300, 0, 410, false, false},  // the start pause is over: cleared
      {310, 1, 415, true, false},   // the step advances on the following tick
      {320, 2, 420, true, false},   // the last step
      {330, 2, 420, false, false},  // arms the end pause: no motion
      {340, 2, 425, false, false},  // end pause: moves with its picture
      {729, 2, 430, false, false}, {730, 2, 430, false, true},  // 400 ms after it began: done
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    FClock = launched + row.at;
    uint32_t version = card->PictureVersion;
    show.PlaybackTick();
    if (row.done) {
      EXPECT_EQ(show.LivePanels, 0);
      EXPECT_EQ(show.Panels[0], nullptr);
      EXPECT_TRUE(show.PaintOrder().empty());
      // The area rests for the restart delay.
      EXPECT_EQ(show.Areas[0].LaunchWait.Began, FClock);
      EXPECT_EQ(show.Areas[0].LaunchWait.Length, 100u);
      break;
    }
    EXPECT_EQ(card->StepIndex, row.step);
    EXPECT_EQ(card->Bounds.Left, row.left);
    EXPECT_EQ(card->PictureVersion != version, row.newPicture);
  }
  EXPECT_TRUE(show.PaintOrder().empty());
}

TEST_F(PlaybackTest, OneStepProofArmsTheEndPauseOnItsFirstTick) {
  FProofs = TProofTexts({"1\n1,(0,0),-1,0,1\nB1.  x = x.x.x\nx\n"});
  TPlayback& show = NewShow(4);
  Launch();
  TPlaybackCard* card = show.Panels[0];
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Selection, nullptr) << "the last step has no region";
  show.PlaybackTick();
  EXPECT_TRUE(card->EndWait.Running);
  EXPECT_TRUE(card->StartWait.Running) << "the start pause plays no part";
  FClock += 1000;
  show.PlaybackTick();
  EXPECT_EQ(show.LivePanels, 0);
}

// Every wait is measured as time elapsed since it began, so that it holds
// across the wrap of the 32-bit tick count. The parameter is how long before
// the wrap the walk starts; it crosses the wrap in a different wait for each.
class TickWrapTest : public PlaybackTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(TickWrapTest, WaitsHoldAcrossTheWrapOfTheTickCount) {
  const uint32_t start = 0u - GetParam();
  FClock = start;
  TPlayback& show = NewShow(1);  // launch interval 200, both pauses 100
  auto at = [&](uint32_t elapsed) { FClock = start + elapsed; };
  show.LaunchTick();  // proof 1 is missing; the launch interval runs
  ASSERT_EQ(show.NextProof, 2);
  for (uint32_t early : {1u, 199u}) {
    at(early);
    show.LaunchTick();
    EXPECT_EQ(show.NextProof, 2) << "launched " << early << " ms into the launch interval";
  }
  const uint32_t launch = 201;
  at(launch);
  show.LaunchTick();
  ASSERT_EQ(show.NextProof, 3) << "the launch interval never ended";
  TPlaybackCard* card = show.Panels[0];
  ASSERT_NE(card, nullptr);

  for (uint32_t early : {1u, 99u}) {
    at(launch + early);
    card->Tick();
    card->Tick();
    EXPECT_EQ(card->StepIndex, 0) << "the start pause ended " << early << " ms into it";
    show.LaunchTick();
    EXPECT_EQ(show.NextProof, 3) << "launched " << early << " ms into the launch interval";
  }
  at(launch + 101);
  card->Tick();
  card->Tick();
  EXPECT_EQ(card->StepIndex, 1) << "the start pause never ended";
  card->Tick();  // begins the end pause
  const uint32_t end = launch + 101;
  for (uint32_t early : {1u, 98u}) {
    at(end + early);
    card->Tick();
    EXPECT_EQ(show.LivePanels, 1) << "the end pause ended " << early << " ms into it";
  }
  at(launch + 199);
  show.LaunchTick();
  EXPECT_EQ(show.NextProof, 3) << "launched before the launch interval was over";
  at(launch + 201);
  show.LaunchTick();
  EXPECT_EQ(show.NextProof, 1) << "the launch interval never ended";
  EXPECT_EQ(show.LivePanels, 2);
  at(end + 101);
  card->Tick();
  EXPECT_EQ(show.LivePanels, 1) << "the end pause never ended";
}

INSTANTIATE_TEST_SUITE_P(Starts, TickWrapTest,
                         testing::Values(0x40000000u, 1u, 100u, 200u, 250u, 300u, 350u, 400u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return info.param == 0x40000000u
                                      ? std::string("FarFromTheWrap")
                                      : std::to_string(info.param) + "msBeforeTheWrap";
                         });

// Finished cards leave no empty places behind: the list never holds more than
// the speed's card count, however long the show runs.
TEST_F(PlaybackTest, ThousandsOfLaunchesKeepTheListShort) {
  TPlayback& show = NewShow(1, 300, 200);
  FRandom.Values.clear();
  int launches = 0;
  size_t longest = 0;
  for (int round = 0; round < 2000; ++round) {
    FClock += 1000;
    int32_t before = show.NextProof;
    show.LaunchTick();
    launches += show.NextProof != before ? 1 : 0;
    show.PlaybackTick();
    longest = std::max(longest, show.Panels.size());
  }
  EXPECT_EQ(launches, 2000);
  EXPECT_LE(longest, static_cast<size_t>(show.MaxPanels));
  EXPECT_GT(show.LivePanels, 0);
  EXPECT_EQ(Playing().size(), static_cast<size_t>(show.LivePanels));
  EXPECT_EQ(show.PaintOrder().size(), static_cast<size_t>(show.LivePanels));
}

// Two monitors of different heights side by side, a hole below the second.
const TRect kLeft{0, 0, 500, 600};
const TRect kRight{500, 100, 800, 400};

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

TEST_F(PlaybackTest, SlowestSpeedFillsEachMonitorWithTheNextProof) {
  TPlayback& show = NewShow(4, 800, 600);
  show.SetAreas({kLeft, kRight});
  show.NextProof = 2;
  show.LaunchTick();
  std::vector<TPlaybackCard*> playing = Playing();
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[0]->Bounds, kLeft);
  EXPECT_EQ(playing[1]->Bounds, kRight);
  EXPECT_EQ(playing[0]->ProofNumber, 2);
  EXPECT_EQ(playing[1]->ProofNumber, 3);
  show.LaunchTick();
  EXPECT_EQ(Playing().size(), 2u);

  // One monitor's card ends: that monitor rests, the other plays on.
  playing[0]->EndWait.Begin(0, 0);
  playing[0]->StepIndex = playing[0]->Proof->StepCount() - 1;
  playing[0]->Tick();
  EXPECT_EQ(show.Areas[0].LivePanels, 0);
  EXPECT_EQ(show.Areas[0].LaunchWait.Length, 2000u);
  EXPECT_EQ(show.Areas[1].LivePanels, 1);
  EXPECT_EQ(Playing(), std::vector<TPlaybackCard*>{playing[1]});
}

TEST_F(PlaybackTest, DriftingCardsStayOnTheirOwnMonitor) {
  TPlayback& show = NewShow(1, 800, 600);
  show.SetAreas({kLeft, kRight});
  FRandom.Values.clear();
  for (int i = 0; i < 400; ++i) FRandom.Values.push_back((i * 7919) % 32768);
  for (int launch = 0; launch < 20; ++launch) Launch();
  EXPECT_EQ(show.Areas[0].LivePanels, 10);
  EXPECT_EQ(show.Areas[1].LivePanels, 10);
  for (TPlaybackCard* card : Playing()) {
    const TRect& area = card->AreaIndex == 0 ? kLeft : kRight;
    EXPECT_EQ(card->Width(), (area.Right - area.Left) / 5);
    EXPECT_EQ(card->Height(), (area.Bottom - area.Top) / 5);
    EXPECT_TRUE(Inside(card->Bounds, area));
  }
  // A clock that stands still keeps every card in its start pause, drifting.
  for (int tick = 0; tick < 150; ++tick) {
    show.PlaybackTick();
    for (TPlaybackCard* card : Playing()) {
      const TRect& area = card->AreaIndex == 0 ? kLeft : kRight;
      ASSERT_TRUE(Inside(card->Bounds, area))
          << "a card left monitor " << card->AreaIndex << " at tick " << tick;
    }
  }
}

TEST_F(PlaybackTest, NewAreasStartAfreshAndTheSameAreasChangeNothing) {
  TPlayback& show = NewShow(4, 800, 600);
  show.SetAreas({kLeft, kRight});
  show.NextProof = 2;
  show.LaunchTick();
  std::vector<TPlaybackCard*> before = Playing();
  ASSERT_EQ(before.size(), 2u);
  show.TakeChanges();
  show.SetAreas({kLeft, kRight});
  EXPECT_EQ(Playing(), before);
  EXPECT_TRUE(show.TakeChanges().empty());

  show.SetAreas({TRect{0, 0, 800, 600}});
  EXPECT_EQ(show.LivePanels, 0);
  EXPECT_TRUE(show.PaintOrder().empty());
  EXPECT_EQ(show.TakeChanges(), std::vector<TRect>{(TRect{0, 0, 800, 600})});
  show.NextProof = 2;
  show.LaunchTick();
  ASSERT_EQ(Playing().size(), 1u);
  EXPECT_EQ(Playing()[0]->Bounds, (TRect{0, 0, 800, 600}));

  // A resized area keeps its card; the next launch takes the new size.
  show.ResizeArea(0, TRect{0, 0, 400, 300});
  EXPECT_EQ(show.LivePanels, 1);
  EXPECT_EQ(show.Areas[0].Bounds, (TRect{0, 0, 400, 300}));
}

TEST_F(PlaybackTest, ChangesNameWhereCardsWereAndWentClippedToTheSurface) {
  TPlayback& show = NewShow(1);
  show.TakeChanges();
  show.NextProof = 2;
  FRandom.Values = {6000, 600, 300, 200};
  Launch();
  EXPECT_EQ(show.TakeChanges(), std::vector<TRect>{(TRect{300, 200, 500, 360})});
  show.PlaybackTick();  // start pause: moves by 10 each way
  EXPECT_EQ(show.TakeChanges(), std::vector<TRect>{(TRect{300, 200, 510, 370})})
      << "where it was and is, in one";
  EXPECT_TRUE(show.TakeChanges().empty());
  // A change inside one already known is not named twice.
  TPlaybackCard* card = show.Panels[0];
  card->StartWait.End();
  card->DX = card->DY = 0;
  show.PlaybackTick();
  EXPECT_EQ(show.TakeChanges(), std::vector<TRect>{(TRect{310, 210, 510, 370})});
  card->EndWait.Begin(FClock, 0);
  card->StepIndex = 1;
  show.PlaybackTick();
  EXPECT_EQ(show.TakeChanges(), std::vector<TRect>{(TRect{310, 210, 510, 370})})
      << "where the card was when it finished";
  show.SetSurface(640, 480);
  EXPECT_EQ(show.TakeChanges(), std::vector<TRect>{(TRect{0, 0, 640, 480})});
}

// Paints every card as the recording canvas sees it: the surface is wiped
// black, then each card that meets the rectangle is drawn whole at its place,
// newer cards first, so that older ones lie over them.
TEST_F(PlaybackTest, PaintDrawsTheCardsThatMeetTheRectangleNewestFirst) {
  TPlayback& show = NewShow(1);
  show.NextProof = 2;
  FRandom.Values = {6000, 600, 300, 200, 6000, 600, 250, 0, 6000, 600, 700, 600};
  Launch();
  Launch();
  Launch();  // proof 1: missing, no random numbers drawn
  Launch();
  ASSERT_EQ(show.LivePanels, 3);
  TRecordingCanvas canvas;
  show.Paint(&canvas, TRect{0, 0, 600, 600});
  std::string text = canvas.Text();
  size_t black = text.find("fillrect 0,0,600,600");
  size_t older = text.find("fillrect 300,200,500,360");
  size_t newer = text.find("fillrect 250,0,450,160");
  ASSERT_NE(black, std::string::npos) << text.substr(0, 400);
  ASSERT_NE(older, std::string::npos) << text.substr(0, 400);
  ASSERT_NE(newer, std::string::npos) << text.substr(0, 400);
  EXPECT_LT(black, newer);
  EXPECT_LT(newer, older);
  EXPECT_EQ(text.find("fillrect 700,600"), std::string::npos) << "a card outside is not drawn";
  // Drawn through the offset, the card's picture is what it paints at the
  // origin, moved.
  TRecordingCanvas alone;
  ASSERT_TRUE(show.PaintOrder()[1]->PaintPicture(&alone));
  EXPECT_NE(alone.Text().find("fillrect 0,0,200,160"), std::string::npos);
  EXPECT_EQ(show.PaintOrder()[1]->Bounds, (TRect{250, 0, 450, 160}));
}

TEST_F(PlaybackTest, AdvanceRunsEachTickOnceWhenItIsDue) {
  TPlayback& show = NewShow(4);  // playback ticks every 350 ms
  show.NextProof = 2;
  EXPECT_EQ(show.Advance(), 100u);
  EXPECT_EQ(show.LivePanels, 0) << "the first launch tick comes a period on";
  FClock += 100;
  EXPECT_EQ(show.Advance(), 100u);
  ASSERT_EQ(show.LivePanels, 1);
  TPlaybackCard* card = show.Panels[0];
  FClock += 250;
  show.Advance();  // the first playback tick: start pause still running
  EXPECT_EQ(card->StepIndex, 0);
  // A host that stalled for seconds gets one tick of each, not a burst.
  FClock += 5000;
  show.Advance();
  EXPECT_FALSE(card->StartWait.Running);
  EXPECT_EQ(card->StepIndex, 0);
  EXPECT_EQ(show.Advance(), 100u);
  EXPECT_EQ(card->StepIndex, 0);
  FClock += 350;
  show.Advance();
  EXPECT_EQ(card->StepIndex, 1);
}

}  // namespace

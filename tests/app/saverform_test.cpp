#include "app/saverform.h"

#include "app/eqpanel.h"
#include "render/gdi/gdi_canvas.h"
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
    return form->Panels.empty() ? nullptr : static_cast<TEqPanel*>(form->Panels.back());
  }

  static std::vector<TEqPanel*> Playing(TSaverForm* form) {
    std::vector<TEqPanel*> playing;
    for (TPlaybackCard* card : form->Panels)
      if (card) playing.push_back(static_cast<TEqPanel*>(card));
    return playing;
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

TEST_F(SaverFormTest, AProofWithoutStepsIsSkipped) {
  TSaverForm* form = NewForm(Dword(2));
  auto* panel = new TEqPanel(form);
  int done = 0;
  panel->OnDone = [&done](TPlaybackCard*) { ++done; };
  panel->Start(9);
  EXPECT_EQ(done, 1) << "the panel ends at once";
  EXPECT_FALSE(panel->Visible);
  delete panel;
}

// The pixels of the form's window, as the user sees them: 0xRRGGBB.
struct TShown {
  explicit TShown(TSaverForm* form) : Width(form->ClientWidth()), Height(form->ClientHeight()) {
    HDC dc = GetDC(form->Handle());
    Pixels = DcPixels(dc, 0, 0, Width, Height);
    ReleaseDC(form->Handle(), dc);
  }
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  int Width, Height;
  std::vector<uint32_t> Pixels;
};

// The cards are no windows: the form shows them on its own. Each card is a
// white rectangle with a black frame one pixel inside its edge, over black;
// where cards overlap, the one launched first lies on top. The picture
// follows a card as it drifts, its end pause included.
TEST_F(SaverFormTest, TheFormShowsEveryCardWithoutWindowsOfItsOwn) {
  TSaverForm* form = NewForm(Dword(1), 1000, 800);
  UseClock(form, 100000);
  form->NextProof = 2;
  std::srand(7);
  for (int i = 0; i < 6; ++i) Launch(form);
  form->PanelTimerTimer(nullptr);
  std::vector<TEqPanel*> playing = Playing(form);
  ASSERT_EQ(playing.size(), 4u);
  EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), nullptr);
  auto covered = [&](TEqPanel* card, int x, int y) {
    // Cards later in the paint order lie over this one.
    bool after = false;
    for (TPlaybackCard* other : form->PaintOrder()) {
      if (after && x >= other->Bounds.Left && x < other->Bounds.Right && y >= other->Bounds.Top &&
          y < other->Bounds.Bottom)
        return true;
      if (other == card) after = true;
    }
    return false;
  };
  auto check = [&](const char* when) {
    TShown shown(form);
    for (TEqPanel* card : Playing(form)) {
      SCOPED_TRACE(std::string(when) + ", card of proof " + std::to_string(card->ProofNumber));
      int x = card->Left(), y = card->Top();
      if (!covered(card, x, y)) EXPECT_EQ(shown.At(x, y), 0xFFFFFFu);
      if (!covered(card, x + 1, y + 1)) EXPECT_EQ(shown.At(x + 1, y + 1), 0u);
      int r = card->Bounds.Right - 1, b = card->Bounds.Bottom - 1;
      if (!covered(card, r, b)) EXPECT_EQ(shown.At(r, b), 0xFFFFFFu);
      if (!covered(card, r - 1, b - 1)) EXPECT_EQ(shown.At(r - 1, b - 1), 0u);
    }
    // Black where no card lies.
    int black = 0, elsewhere = 0;
    for (int y = 0; y < shown.Height; y += 7)
      for (int x = 0; x < shown.Width; x += 7) {
        bool onCard = false;
        for (TEqPanel* card : Playing(form))
          onCard = onCard || (x >= card->Bounds.Left && x < card->Bounds.Right &&
                              y >= card->Bounds.Top && y < card->Bounds.Bottom);
        if (onCard) continue;
        ++elsewhere;
        black += shown.At(x, y) == 0 ? 1 : 0;
      }
    EXPECT_EQ(black, elsewhere) << "pixels off the cards that are not black";
  };
  check("playing");
  for (int tick = 0; tick < 40; ++tick) {
    FClock += 60;
    form->PanelTimerTimer(nullptr);
  }
  check("after forty ticks");
  // Into the end pause: the cards drift on with their last pictures.
  for (TEqPanel* card : Playing(form)) card->StepIndex = card->Proof->StepCount() - 1;
  form->PanelTimerTimer(nullptr);
  form->PanelTimerTimer(nullptr);
  form->PanelTimerTimer(nullptr);
  for (TEqPanel* card : Playing(form)) ASSERT_TRUE(card->EndWait.Running);
  check("in the end pause");
}

// Nothing is made again for each card: one canvas draws every picture, and
// the bitmaps of finished cards serve the next cards of their size.
TEST_F(SaverFormTest, ThousandsOfCardsMakeAHandfulOfBitmaps) {
  TSaverForm* form = NewForm(Dword(1), 300, 200);
  UseClock(form, GetTickCount());
  const TGdiCanvas* canvas = form->Pictures().Canvas();
  int launches = 0;
  for (int round = 0; round < 2000; ++round) {
    // A second a round: every wait is over, so each round launches one
    // card and steps every playing one.
    FClock += 1000;
    int32_t before = form->NextProof;
    form->TimerTimer(nullptr);
    launches += form->NextProof != before ? 1 : 0;
    form->PanelTimerTimer(nullptr);
  }
  EXPECT_EQ(launches, 2000);
  EXPECT_EQ(form->Pictures().Canvas(), canvas);
  // Every card has the same size: at most one bitmap for each card playing
  // at once.
  EXPECT_LE(form->Pictures().Made(), form->MaxPanels);
  EXPECT_GT(form->Pictures().Made(), 0);
}

// A preview's window may change size: the form's picture follows, and the
// card playing keeps its place while new cards take the new size.
TEST_F(SaverFormTest, APictureOfTheNewSizeAfterTheWindowChangedSize) {
  TSaverForm* form = NewForm(Dword(4), 152, 112);
  form->NextProof = 2;
  form->TimerTimer(nullptr);
  ASSERT_EQ(form->LivePanels, 1);
  ASSERT_NE(form->SurfacePicture(), nullptr);
  EXPECT_EQ(form->SurfacePicture()->Width(), 152);
  form->SetBounds(0, 0, 200, 150);
  form->TimerTimer(nullptr);
  ASSERT_NE(form->SurfacePicture(), nullptr);
  EXPECT_EQ(form->SurfacePicture()->Width(), 200);
  EXPECT_EQ(form->SurfacePicture()->Height(), 150);
  EXPECT_EQ(form->LivePanels, 1);
  EXPECT_EQ(form->Areas[0].Bounds, (TRect{0, 0, 200, 150}));
  TShown shown(form);
  EXPECT_EQ(shown.At(199, 149), 0u) << "the new part of the window is black";
  EXPECT_EQ(shown.At(1, 1), 0u) << "the card's frame";
  EXPECT_EQ(shown.At(0, 0), 0xFFFFFFu);
}

// A preview host made larger or smaller: every card launched afterwards lies
// inside the form's new client area.
TEST_F(SaverFormTest, CardsLaunchedAfterAResizeLieInsideTheNewSize) {
  for (SIZE size : {SIZE{600, 400}, SIZE{100, 60}}) {
    SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
    TSaverForm* form = NewForm(Dword(1), 320, 240);
    form->NextProof = 2;
    Launch(form);
    ASSERT_EQ(form->LivePanels, 1);
    form->SetBounds(0, 0, size.cx, size.cy);
    size_t launchedBefore = form->Panels.size();
    for (int i = 0; i < 5; ++i) {
      form->NextProof = 2;
      Launch(form);
    }
    ASSERT_GT(form->Panels.size(), launchedBefore);
    for (size_t i = launchedBefore; i < form->Panels.size(); ++i) {
      TPlaybackCard* card = form->Panels[i];
      if (!card) continue;
      EXPECT_GE(card->Bounds.Left, 0);
      EXPECT_GE(card->Bounds.Top, 0);
      EXPECT_LE(card->Bounds.Right, size.cx);
      EXPECT_LE(card->Bounds.Bottom, size.cy);
    }
    delete form;
  }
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
      for (TPlaybackCard* panel : std::vector<TPlaybackCard*>(form->Panels))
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

  // Two monitors of different heights side by side: a hole below the second.
  const RECT kLeft{0, 0, 500, 600};
  const RECT kRight{500, 100, 800, 400};
  std::vector<RECT> FMonitors;
};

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

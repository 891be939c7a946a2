/*
 * Runs a screen show of proof animations. TPlayback owns every card: LaunchTick starts cards in
 * each area up to a cap, PlaybackTick lets each card step through its proof, drift and end, and
 * Advance schedules both ticks from one clock. A card reports its end through OnDone, which lands
 * in PanelDone; there the show deletes it and may launch a replacement at once. Moves and step
 * changes feed Changed, which clips them to the surface and merges them; the host takes the merged
 * rectangles with TakeChanges and repaints them through Paint, which draws the cards back to
 * front, each through an offset canvas.
 */
#include "render/playback.h"

#include <algorithm>

#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "render/card.h"

namespace {

// One row per speed setting; PlaybackSpeed maps speed 1 to the first row and 4 to the last, and
// SetSpeed copies the row into the show.
constexpr TPlaybackSpeed kSpeeds[] = {
    {10, 200, 50, 0.2, 10, 60, 100, 100},
    {5, 1600, 100, 0.33, 5, 130, 300, 400},
    {2, 4000, 500, 0.4, 3, 250, 600, 800},
    {1, 5000, 2000, 1.0, 0, 350, 800, 1000},
};

// Draws on another canvas with every coordinate moved by an offset: a card
// painted at its place on the surface.
class TOffsetCanvas : public TCanvas {
 public:
  TOffsetCanvas(TCanvas* target, int dx, int dy) : FTarget(target), FDX(dx), FDY(dy) {}

  // Colours and fonts carry no position, so they pass through unchanged.
  void SetPenColor(TColor color) override { FTarget->SetPenColor(color); }
  void SetBrushColor(TColor color) override { FTarget->SetBrushColor(color); }
  void SetFont(const char* face, int points) override { FTarget->SetFont(face, points); }
  void SetFontHeight(const char* face, int pixels) override {
    FTarget->SetFontHeight(face, pixels);
  }
  TExtent TextExtent(const std::string& text) override { return FTarget->TextExtent(text); }
  void MoveTo(TPoint point) override { FTarget->MoveTo(Move(point)); }
  void LineTo(TPoint point) override { FTarget->LineTo(Move(point)); }
  // The points are copied because the caller's array is const and must keep its own coordinates.
  void Polygon(const TPoint* points, int count) override {
    std::vector<TPoint> moved(points, points + count);
    for (TPoint& p : moved) p = Move(p);
    FTarget->Polygon(moved.data(), count);
  }
  void Ellipse(const TRect& bounds) override { FTarget->Ellipse(Move(bounds)); }
  void FillRect(const TRect& rect) override { FTarget->FillRect(Move(rect)); }
  void FillTextPath(const TRect& clip, TPoint at, const std::string& text) override {
    FTarget->FillTextPath(Move(clip), Move(at), text);
  }

 private:
  TPoint Move(TPoint p) const { return TPoint{p.X + FDX, p.Y + FDY}; }
  TRect Move(const TRect& r) const {
    return TRect{r.Left + FDX, r.Top + FDY, r.Right + FDX, r.Bottom + FDY};
  }

  TCanvas* FTarget;
  int FDX, FDY;
};

}  // namespace

const TPlaybackSpeed& PlaybackSpeed(int speed) {
  // Any speed outside 1 to 4 falls back to the second row.
  if (speed < 1 || speed > 4) speed = 2;
  return kSpeeds[speed - 1];
}

bool RectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

TRect RectIntersection(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  // An empty overlap always comes back as a default TRect, so callers can compare results with ==.
  return RectEmpty(r) ? TRect{} : r;
}

// Rectangles that only share an edge do not meet: {0,0,10,10} and {10,0,20,10} give Left 10 and
// Right 10, which is empty.
bool RectsMeet(const TRect& a, const TRect& b) { return !RectEmpty(RectIntersection(a, b)); }

bool operator==(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// ---- TProofTexts ----

TProofTexts::TProofTexts(std::vector<std::string> texts) : FTexts(std::move(texts)) {}

int32_t TProofTexts::Count() { return static_cast<int32_t>(FTexts.size()); }

TProof* TProofTexts::Load(int32_t number) {
  // Numbers are 1-based: number 1 reads FTexts[0].
  if (number < 1 || number > Count()) return nullptr;
  auto* proof = new TProof;
  proof->LoadText(FTexts[static_cast<size_t>(number - 1)]);
  // A text that yields no steps counts as no proof at all.
  if (proof->StepCount() == 0) {
    delete proof;
    return nullptr;
  }
  return proof;
}

// ---- TPlaybackCard ----

TPlaybackCard::~TPlaybackCard() {
  // The card owns both its selection and its proof.
  delete Selection;
  delete Proof;
}

TStep* TPlaybackCard::CurrentStep() const {
  // Null both before a proof is loaded and when StepIndex is past either end.
  if (!Proof || StepIndex < 0 || StepIndex >= Proof->StepCount()) return nullptr;
  return Proof->Step(StepIndex);
}

TGrid* TPlaybackCard::CurrentGrid() const {
  TStep* step = CurrentStep();
  return step ? step->Grid : nullptr;
}

void TPlaybackCard::LoadProof(int number) {
  delete Proof;
  // Without a show or a proof source the card is left with no proof, and Start then ends it.
  Proof = Show && Show->Proofs ? Show->Proofs->Load(number) : nullptr;
}

void TPlaybackCard::RecomputeSelection() {
  delete Selection;
  Selection = nullptr;
  TStep* step = CurrentStep();
  if (step) Selection = ComputeSelection(step->Grid, step->Region);
}

void TPlaybackCard::Done() {
  // The show deletes this card inside the event: nothing of it is touched
  // afterwards, the handler included.
  auto done = OnDone;
  if (done) done(this);
}

void TPlaybackCard::Changed(const TRect& rect) {
  if (Show) Show->Changed(rect);
}

void TPlaybackCard::Start(int number) {
  LoadProof(number);
  if (!Proof || Proof->StepCount() == 0) {
    // Done deletes this card through PanelDone, so nothing after this line may use it.
    Done();
    return;
  }
  ProofNumber = number;
  if (RectEmpty(Area) && Show) Area = Show->Surface();
  int areaWidth = Area.Right - Area.Left;
  int areaHeight = Area.Bottom - Area.Top;
  int driftStep = Show ? Show->DriftStep : 0;
  if (driftStep != 0) {
    int width = static_cast<int>(areaWidth * Show->Scale);
    int height = static_cast<int>(areaHeight * Show->Scale);
    // Without a random source every draw is 0, which gives DX = DY = -1 and places the card at the
    // area's origin.
    auto random = [this] { return Show->Random ? Show->Random() : 0; };
    DX = random() % 10000 > 5000 ? 1 : -1;
    DY = random() % 1000 > 500 ? 1 : -1;
    // The card takes its size at its area's origin before it is placed, so
    // that place counts as taken too, like the place of every other card.
    Bounds = TRect{Area.Left, Area.Top, Area.Left + width, Area.Top + height};
    std::vector<TRect> taken;
    // FOrder already holds this card, inserted by Launch, so its provisional bounds are in the
    // list.
    for (TPlaybackCard* card : Show->FOrder) taken.push_back(card->Bounds);
    // An area no larger than the card leaves it no room to be placed in.
    int roomX = areaWidth - width;
    int roomY = areaHeight - height;
    int left = 0, top = 0;
    // Up to ten random places are tried; if all of them overlap, the last one is kept anyway. With
    // an 800-wide area and Scale 0.2, width is 160 and left is Area.Left plus a value from 0 to
    // 639.
    for (int attempt = 0; attempt < 10; ++attempt) {
      left = Area.Left + (roomX > 0 ? random() % roomX : 0);
      top = Area.Top + (roomY > 0 ? random() % roomY : 0);
      TRect wanted{left, top, left + width, top + height};
      bool free = true;
      for (const TRect& other : taken)
        if (RectsMeet(wanted, other)) free = false;
      if (free) break;
    }
    Bounds = TRect{left, top, left + width, top + height};
  } else {
    // Without drift the card fills its whole area and never moves.
    Bounds = Area;
    DX = DY = 0;
  }
  Visible = true;
  StartWait.Begin(Show ? Show->Now() : 0, Show ? static_cast<uint32_t>(Show->StartPause) : 0);
  StepIndex = 0;
  RecomputeSelection();
  ++PictureVersion;
  Changed(Bounds);
}

void TPlaybackCard::Tick() {
  if (!Proof) return;
  uint32_t now = Show ? Show->Now() : 0;
  int32_t shown = StepIndex;
  if (StepIndex < Proof->StepCount() - 1) {
    // While the start pause runs the first step stays on; afterwards the card advances one step
    // per tick.
    if (!StartWait.Running)
      ++StepIndex;
    else if (StartWait.Over(now))
      StartWait.End();
  } else if (!EndWait.Running) {
    // Reaching the last step starts the end pause; this tick neither repaints nor drifts.
    EndWait.Begin(now, Show ? static_cast<uint32_t>(Show->EndPause) : 0);
    return;
  } else if (EndWait.Over(now)) {
    // Only after the end pause does the card end; Done deletes it, so the method returns at once.
    Done();
    return;
  }

  if (!EndWait.Running) {
    RecomputeSelection();
    if (StepIndex != shown) {
      ++PictureVersion;
      Changed(Bounds);
    }
  }
  int drift = Show ? Show->DriftStep : 0;
  if (drift == 0) return;
  int left = Bounds.Left, top = Bounds.Top;
  int newLeft = left + drift * DX;
  // Each axis bounces off its area's edges: with Area 0 to 800, width 160, Left 635, drift 10 and
  // DX 1, newLeft 645 would reach 805, so DX turns to -1 and newLeft becomes 625.
  if (newLeft + Width() > Area.Right) {
    DX = -DX;
    newLeft = left + drift * DX;
  }
  if (newLeft < Area.Left) {
    DX = -DX;
    newLeft = left + drift * DX;
  }
  int newTop = top + drift * DY;
  if (newTop + Height() > Area.Bottom) {
    DY = -DY;
    newTop = top + drift * DY;
  }
  if (newTop < Area.Top) {
    DY = -DY;
    newTop = top + drift * DY;
  }
  // During the end pause the picture moves along as it is. A card moves a
  // few pixels: where it was and is make one rectangle.
  TRect was = Bounds;
  Bounds = TRect{newLeft, newTop, newLeft + Width(), newTop + Height()};
  if (RectsMeet(was, Bounds)) {
    Changed(TRect{std::min(was.Left, Bounds.Left), std::min(was.Top, Bounds.Top),
                  std::max(was.Right, Bounds.Right), std::max(was.Bottom, Bounds.Bottom)});
  } else {
    Changed(was);
    Changed(Bounds);
  }
}

bool TPlaybackCard::TargetRect(TCanvas* canvas, TRect& rect) {
  TGrid* grid = CurrentGrid();
  if (!grid) return false;
  // The grid's natural size, from its layout, is fitted into the card's size.
  return CardTargetRect(Width(), Height(), grid->Width(canvas), grid->Height(), &rect);
}

bool TPlaybackCard::PaintPicture(TCanvas* canvas) { return DrawPicture(canvas, canvas); }

bool TPlaybackCard::DrawPicture(TCanvas* measure, TCanvas* canvas) {
  // The grid keeps its layout for the canvas it was measured on: the one
  // that measures, whatever canvas draws.
  TGrid* grid = CurrentGrid();
  if (!grid) return false;
  // Layout recomputes only when the measuring canvas differs from the last one, so Paint passes
  // the surface as measure to keep the layout from being rebuilt for each new offset canvas.
  grid->Layout(measure);
  TRect target;
  if (!TargetRect(measure, target)) return false;
  const int width = Width(), height = Height();
  canvas->SetBrushColor(TColor{255, 255, 255});
  // White background, then a black frame one pixel wide set one pixel in from each edge: for width
  // 100 the top bar spans x 1 to 98 on row 1.
  canvas->FillRect(TRect{0, 0, width, height});
  canvas->SetBrushColor(TColor{0, 0, 0});
  const int right = width - 1, bottom = height - 1;
  canvas->FillRect(TRect{1, 1, right, 2});
  canvas->FillRect(TRect{1, bottom - 1, right, bottom});
  canvas->FillRect(TRect{1, 2, 2, bottom - 1});
  canvas->FillRect(TRect{right - 1, 2, right, bottom - 1});
  grid->Paint(canvas, target, Selection);
  return true;
}

// ---- TPlayback ----

TPlayback::TPlayback() {
  // The show starts with one default area until SetAreas supplies real ones.
  Areas.emplace_back();
  SetSpeed(2);
}

TPlayback::~TPlayback() {
  // Panels owns the cards; FOrder holds the same pointers and is only cleared.
  for (TPlaybackCard*& card : Panels) {
    delete card;
    card = nullptr;
  }
  Panels.clear();
  FOrder.clear();
}

uint32_t TPlayback::Now() const { return Clock ? Clock() : 0; }

void TPlayback::SetSpeed(int speed) {
  const TPlaybackSpeed& s = PlaybackSpeed(speed);
  MaxPanels = s.MaxPanels;
  LaunchInterval = s.LaunchInterval;
  RestartDelay = s.RestartDelay;
  Scale = s.Scale;
  DriftStep = s.DriftStep;
  TickInterval = s.TickInterval;
  StartPause = s.StartPause;
  EndPause = s.EndPause;
}

void TPlayback::SetSurface(int width, int height) {
  // Negative sizes clamp to 0; a real change repaints the whole surface.
  TRect surface{0, 0, std::max(width, 0), std::max(height, 0)};
  if (surface == FSurface) return;
  FSurface = surface;
  Changed(FSurface);
}

void TPlayback::Changed(const TRect& rect) {
  TRect inside = RectIntersection(rect, FSurface);
  if (RectEmpty(inside)) return;
  // A change that lies inside a known one adds nothing: with {0,0,100,100} known, {10,10,20,20} is
  // dropped.
  for (const TRect& known : FChanges)
    if (RectIntersection(known, inside) == inside) return;
  // One that takes in others stands for them.
  FChanges.erase(
      std::remove_if(FChanges.begin(), FChanges.end(),
                     [&](const TRect& known) { return RectIntersection(known, inside) == known; }),
      FChanges.end());
  FChanges.push_back(inside);
}

std::vector<TRect> TPlayback::TakeChanges() {
  std::vector<TRect> changes;
  // Swapping hands over the list and leaves the show's own list empty.
  changes.swap(FChanges);
  return changes;
}

void TPlayback::EndAllCards() {
  for (TPlaybackCard*& card : Panels) {
    if (card && card->Visible) Changed(card->Bounds);
    // Cards are deleted directly, so no OnDone runs; the slots stay null for Launch to reuse.
    delete card;
    card = nullptr;
  }
  FOrder.clear();
  LivePanels = 0;
}

void TPlayback::SetAreas(const std::vector<TRect>& bounds) {
  bool same = bounds.size() == Areas.size();
  for (size_t i = 0; same && i < bounds.size(); ++i) same = bounds[i] == Areas[i].Bounds;
  // An unchanged list or an empty one keeps the current areas and their cards.
  if (same || bounds.empty()) return;
  EndAllCards();
  Areas.assign(bounds.size(), TPlaybackArea{});
  for (size_t i = 0; i < bounds.size(); ++i) {
    Areas[i].Bounds = bounds[i];
    // A zero wait lets each new area launch on the next LaunchTick.
    Areas[i].LaunchWait.Begin(Now(), 0);
  }
  Changed(FSurface);
}

void TPlayback::ResizeArea(size_t index, const TRect& bounds) {
  // Only the area changes; running cards keep the copy of the bounds they were started with.
  if (index < Areas.size()) Areas[index].Bounds = bounds;
}

void TPlayback::LaunchTick() {
  CheckAreas();
  // The list is read again for every area: a launch may end a card at once,
  // and its handling may launch in another area.
  for (size_t area = 0; area < Areas.size(); ++area) {
    if (Areas[area].LivePanels >= MaxPanels) continue;
    // -1 marks a proof count not read yet; it is read once, on the first area that has room.
    if (ProofCount == -1) ProofCount = Proofs ? Proofs->Count() : 0;
    if (Areas[area].LaunchWait.Over(Now())) Launch(area);
  }
}

void TPlayback::Launch(size_t area) {
  TPlaybackCard* card = NewCard ? NewCard() : new TPlaybackCard;
  card->Show = this;
  card->OnDone = [this](TPlaybackCard* done) { PanelDone(done); };
  card->AreaIndex = static_cast<int32_t>(area);
  card->Area = Areas[area].Bounds;
  // A slot freed by PanelDone is reused before the list grows.
  auto free = std::find(Panels.begin(), Panels.end(), nullptr);
  if (free != Panels.end())
    *free = card;
  else
    Panels.push_back(card);
  // A new card goes under the cards already playing, as a new child window
  // goes under its older siblings.
  FOrder.insert(FOrder.begin(), card);
  // Counts rise before Start, because Start can end the card at once and PanelDone then lowers
  // them.
  ++LivePanels;
  ++Areas[area].LivePanels;
  card->Start(NextProof);
  // NextProof cycles through 1 to ProofCount; a count of 0 keeps it at 1.
  if (++NextProof > ProofCount) NextProof = 1;
  // Start can re-enter LaunchTick through PanelDone, so the area index is tested before it is used
  // again.
  if (area < Areas.size())
    Areas[area].LaunchWait.Begin(Now(), static_cast<uint32_t>(LaunchInterval));
}

void TPlayback::PanelDone(TPlaybackCard* card) {
  size_t area = static_cast<size_t>(card->AreaIndex);
  bool found = false;
  for (TPlaybackCard*& slot : Panels)
    if (slot == card) {
      slot = nullptr;
      --LivePanels;
      found = true;
    }
  FOrder.erase(std::remove(FOrder.begin(), FOrder.end(), card), FOrder.end());
  if (card->Visible) Changed(card->Bounds);
  delete card;
  // A card that is not in Panels, or whose area is gone, gives no relaunch.
  if (!found || area >= Areas.size()) return;
  // When an area's last card ends, the area waits RestartDelay and LaunchTick runs at once.
  if (--Areas[area].LivePanels == 0) {
    Areas[area].LaunchWait.Begin(Now(), static_cast<uint32_t>(RestartDelay));
    LaunchTick();
  }
}

void TPlayback::PlaybackTick() {
  // An index loop, since a tick can end a card and trigger a launch that pushes onto Panels, which
  // would invalidate iterators.
  for (size_t i = 0; i < Panels.size(); ++i)
    if (Panels[i]) Panels[i]->Tick();
}

uint32_t TPlayback::Advance() {
  uint32_t now = Now();
  const uint32_t tick = static_cast<uint32_t>(std::max(TickInterval, 1));
  if (!FAdvancing) {
    FAdvancing = true;
    FLaunchTickAt = now + kLaunchTickInterval;
    FPlaybackTickAt = now + tick;
  }
  // Whether time has come, in the sense of the wrapping 32-bit count.
  auto due = [](uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; };
  auto next = [&](uint32_t at, uint32_t period) {
    at += period;
    // Far behind (the host stalled): one tick now, the next a period on.
    return due(now, at) ? now + period : at;
  };
  if (due(now, FLaunchTickAt)) {
    FLaunchTickAt = next(FLaunchTickAt, kLaunchTickInterval);
    LaunchTick();
  }
  if (due(now, FPlaybackTickAt)) {
    FPlaybackTickAt = next(FPlaybackTickAt, tick);
    PlaybackTick();
  }
  // The clock is read again because the ticks themselves take time; the result is how long until
  // the nearest tick, 0 when one is already due.
  now = Now();
  auto wait = [&](uint32_t at) { return due(now, at) ? 0u : at - now; };
  return std::min(wait(FLaunchTickAt), wait(FPlaybackTickAt));
}

void TPlayback::Paint(TCanvas* surface, const TRect& rect) {
  surface->SetBrushColor(TColor{0, 0, 0});
  surface->FillRect(rect);
  // FOrder runs from front to back of the list, so later cards are painted over earlier ones;
  // cards outside rect are skipped.
  for (TPlaybackCard* card : FOrder) {
    if (!card->Visible || !RectsMeet(card->Bounds, rect)) continue;
    TOffsetCanvas at(surface, card->Bounds.Left, card->Bounds.Top);
    // The surface measures and the offset canvas draws, so a card paints in its own coordinates
    // from its top left.
    card->DrawPicture(surface, &at);
  }
}

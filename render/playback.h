// The saver's show apart from any window system: the speed table, one area per
// monitor, launches in proof order with their waits, each card's steps with its
// start and end pauses, drift and bounce, and the painting of every live card
// through TCanvas. A host gives it a clock, a random source and its proofs,
// advances it, paints what changed and copies that to the screen.
//
// TPlayback runs the show; TPlaybackCard is one card that plays one proof. The
// Windows saver form and its equation panels are these two classes driven by
// window timers; the X11 program drives them from its frame loop. Everything
// here runs on one thread. Proofs are parsed into the glyph text table
// (InitGlyphTexts), which the host keeps for as long as its show runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/canvas.h"

class TProof;
class TStep;
class TGrid;
class TSelection;
class TPlayback;

// A wait kept as the tick count it began at and its length, so it is over once
// that much time has elapsed. The 32-bit millisecond count wraps every 49.7
// days; the elapsed time, taken in unsigned 32-bit arithmetic, stays right
// across the wrap where a comparison with a deadline would not.
struct TTickWait {
  // Whether the wait has begun and not been ended since.
  bool Running = false;
  uint32_t Began = 0;
  uint32_t Length = 0;

  void Begin(uint32_t now, uint32_t length) {
    Running = true;
    Began = now;
    Length = length;
  }
  void End() { Running = false; }
  bool Over(uint32_t now) const { return now - Began >= Length; }
};

// One row of the speed table. Speed 1 is the fastest (ten small cards that
// drift, a step every 60 ms), speed 4 the slowest (one card filling its area,
// standing still).
struct TPlaybackSpeed {
  int32_t MaxPanels;       // most cards playing at once in one area
  int32_t LaunchInterval;  // ms, least time between two launches in an area
  int32_t RestartDelay;    // ms, an area's rest after its last card finished
  double Scale;            // card size as a fraction of its area
  int32_t DriftStep;       // pixels per tick each way; 0: one card, standing still
  int32_t TickInterval;    // ms between two playback ticks
  int32_t StartPause;      // ms on the first step before the steps advance
  int32_t EndPause;        // ms on the last step
};

// The row of speed 1 to 4; any other value plays as 2.
const TPlaybackSpeed& PlaybackSpeed(int speed);

// The launch tick's period in milliseconds.
constexpr uint32_t kLaunchTickInterval = 100;

// Where a show takes its proofs from: numbers 1 to Count().
class TProofSource {
 public:
  virtual ~TProofSource() = default;
  // How many proofs there are; asked once, at the first launch.
  virtual int32_t Count() = 0;
  // A new proof that the caller owns, or null when number cannot be loaded.
  virtual TProof* Load(int32_t number) = 0;
};

// Proofs held as their texts: number n is texts[n - 1]. A text that holds no
// step loads as nothing (its card ends at once).
class TProofTexts : public TProofSource {
 public:
  explicit TProofTexts(std::vector<std::string> texts);
  int32_t Count() override;
  TProof* Load(int32_t number) override;

 private:
  std::vector<std::string> FTexts;
};

// One monitor's share of the surface: where it lies, how many cards play in
// it, and the wait before its next launch (the launch interval from its last
// launch, or the restart delay once every card in it has finished).
struct TPlaybackArea {
  TRect Bounds;
  int32_t LivePanels = 0;
  TTickWait LaunchWait;
};

// A white card with a one-pixel black frame just inside its edge that plays
// one proof: step 0 with the next rewrite highlighted for the start pause, one
// step per tick, the last step for the end pause, then OnDone, whereupon its
// show deletes it. It may drift and bounce off the edges of its area. Owns
// its proof and selection.
class TPlaybackCard {
 public:
  TPlaybackCard() = default;
  virtual ~TPlaybackCard();
  TPlaybackCard(const TPlaybackCard&) = delete;
  TPlaybackCard& operator=(const TPlaybackCard&) = delete;

  int32_t ProofNumber = 0;
  int32_t StepIndex = 0;
  TProof* Proof = nullptr;
  // The end pause on the last step, running from its first tick there.
  TTickWait EndWait;
  // The start pause on step 0, running from the start.
  TTickWait StartWait;
  // The rectangle of the surface that the card plays in and bounces inside:
  // its monitor's, set by the show before Start.
  TRect Area;
  // Which of the show's areas that is.
  int32_t AreaIndex = 0;
  int32_t DX = 0;
  int32_t DY = 0;
  TSelection* Selection = nullptr;
  // Where the card lies on the surface.
  TRect Bounds;
  // Shown once Start has placed it.
  bool Visible = false;
  // Counts up whenever the card's picture changes (a new step shown); a host
  // that keeps pictures draws it again when this differs from what it drew.
  uint32_t PictureVersion = 0;
  // Raised once when the card has finished (or failed to start); the show
  // deletes the card inside it.
  std::function<void(TPlaybackCard*)> OnDone;
  // The show the card plays in, which sets this before Start: its settings,
  // clock, random source and proofs.
  TPlayback* Show = nullptr;

  int Width() const { return Bounds.Right - Bounds.Left; }
  int Height() const { return Bounds.Bottom - Bounds.Top; }
  TStep* CurrentStep() const;
  TGrid* CurrentGrid() const;
  void LoadProof(int number);
  void RecomputeSelection();
  // Begins playing proof number: loads it, takes its size, drift directions
  // and place, shows step 0 and starts the start pause.
  void Start(int number);
  // One step of playback and motion.
  void Tick();
  // Where the diagram goes inside the card, measured on canvas; false when
  // there is nothing to draw.
  bool TargetRect(TCanvas* canvas, TRect& rect);
  // Draws the card's picture with its top left corner at the canvas's
  // origin: white, the frame, the current step's diagram with Selection.
  // False, with nothing drawn, when the diagram has no size.
  bool PaintPicture(TCanvas* canvas);

 private:
  friend class TPlayback;
  // Measures on measure and draws on canvas.
  bool DrawPicture(TCanvas* measure, TCanvas* canvas);
  void Done();
  void Changed(const TRect& rect);
};

class TPlayback {
 public:
  TPlayback();
  virtual ~TPlayback();
  TPlayback(const TPlayback&) = delete;
  TPlayback& operator=(const TPlayback&) = delete;

  // ---- What the host gives ----
  // The millisecond tick count that every wait is measured with.
  std::function<uint32_t()> Clock;
  // Random numbers from 0 to 32767 (the C runtime's rand()), for places and
  // drift directions.
  std::function<int()> Random;
  // Not owned; must outlive the show's launches.
  TProofSource* Proofs = nullptr;
  // Makes a card of the host's kind for a launch; left empty, a plain one.
  std::function<TPlaybackCard*()> NewCard;

  // ---- The speed's settings (SetSpeed) ----
  double Scale = 0;
  int32_t MaxPanels = 0;
  int32_t LaunchInterval = 0;
  int32_t RestartDelay = 0;
  int32_t StartPause = 0;
  int32_t EndPause = 0;
  int32_t DriftStep = 0;
  int32_t TickInterval = 0;
  // Takes the settings of speed 1 to 4 (any other value plays as 2).
  void SetSpeed(int speed);

  // ---- State ----
  // The cards playing in every area; a finished one leaves null, and the
  // next launch takes the first such place, so the list never outgrows
  // MaxPanels for each area. Playback ticks walk it in this order.
  std::vector<TPlaybackCard*> Panels;
  int32_t LivePanels = 0;
  // Never empty: one area over the whole surface until the host sets them.
  std::vector<TPlaybackArea> Areas;
  int32_t NextProof = 1;
  int32_t ProofCount = -1;

  uint32_t Now() const;

  // ---- Surface and areas ----
  // The surface's size: what a whole repaint covers, black where no card
  // lies. Changes are clipped to it, so a host sets it before the first
  // launch (and again when its window changes size).
  void SetSurface(int width, int height);
  const TRect& Surface() const { return FSurface; }
  // One rectangle of the surface per monitor. Areas other than the ones
  // playing end every card and start each area afresh (the next launch
  // tick launches at once, with the next proofs of the sequence); the same
  // areas again change nothing.
  void SetAreas(const std::vector<TRect>& bounds);
  // Gives area index new bounds and keeps its cards playing where they are
  // (a preview whose window changed size); launches from now on use them.
  void ResizeArea(size_t index, const TRect& bounds);

  // ---- Running ----
  // The launch tick (every kLaunchTickInterval ms): each area with room and
  // whose wait is over launches a card with the next proof.
  void LaunchTick();
  // The playback tick (every TickInterval ms): every card's Tick, in Panels
  // order; a card finishing inside it is deleted at once.
  void PlaybackTick();
  // For a host with one frame loop: runs the launch tick and the playback
  // tick when their time has come by Clock (the first of each one period
  // after the first call, a late one once, not in a burst) and returns the
  // milliseconds until the next is due.
  uint32_t Advance();
  // A card's OnDone: deletes it and frees its place; an area whose last card
  // finished rests for RestartDelay.
  void PanelDone(TPlaybackCard* card);

  // ---- Painting ----
  // The live cards from the bottom to the top: a card lies under every card
  // launched before it.
  const std::vector<TPlaybackCard*>& PaintOrder() const { return FOrder; }
  // The rectangles of the surface whose picture changed since the last call
  // (a card shown, moved, stepped or gone; the whole surface after SetSurface
  // or new areas), clipped to the surface; then forgets them. A card that
  // moved names one rectangle round where it was and is.
  std::vector<TRect> TakeChanges();
  // Paints rect of the surface: black, then every visible card that meets
  // rect, from the bottom up (PaintOrder), each whole. A host that must not touch pixels
  // outside rect clips its canvas to rect first.
  void Paint(TCanvas* surface, const TRect& rect);

 protected:
  // Runs at the start of every launch tick: a host whose surface or monitors
  // may have changed sets them here.
  virtual void CheckAreas() {}
  // Marks rect of the surface as changed.
  void Changed(const TRect& rect);
  // Deletes every card without OnDone; the areas keep their waits.
  void EndAllCards();

 private:
  friend class TPlaybackCard;
  void Launch(size_t area);

  std::vector<TPlaybackCard*> FOrder;
  std::vector<TRect> FChanges;
  TRect FSurface;
  bool FAdvancing = false;
  uint32_t FLaunchTickAt = 0;
  uint32_t FPlaybackTickAt = 0;
};

// Rectangle helpers in the sense of GDI: Right and Bottom lie outside.
bool RectEmpty(const TRect& r);
// Whether the two share a pixel (rectangles that only touch do not).
bool RectsMeet(const TRect& a, const TRect& b);
TRect RectIntersection(const TRect& a, const TRect& b);
bool operator==(const TRect& a, const TRect& b);
inline bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }

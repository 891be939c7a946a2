// TShow: what zanthe plays in its window: the cards of every area (monitor)
// at a moment of its clock. The X side gives it the areas and the time and
// paints the cards it lists. Owns its proofs; single-threaded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proof/proof.h"
#include "render/canvas.h"

class TGrid;

// One card as it stands: where it lies in the window and what it shows.
struct TCardView {
  TRect Bounds;
  TGrid* Grid = nullptr;  // borrowed from the show; null shows a blank card
  TRewriteRegion Region;
};

class TShow {
 public:
  // speed 1 to 4; tick: milliseconds from one playback tick to the next, 0
  // for the speed's own; seed: the random source of placements and drift.
  TShow(int speed, int tick, uint32_t seed);
  ~TShow();
  TShow(const TShow&) = delete;
  TShow& operator=(const TShow&) = delete;

  // The areas of the window; a change of them starts every area afresh.
  void SetAreas(const std::vector<TRect>& areas, uint32_t now);
  // Plays everything that is due at now (milliseconds, wrapping).
  void Advance(uint32_t now);
  // Milliseconds from now until something is due.
  uint32_t NextDue(uint32_t now) const;
  std::vector<TCardView> Cards() const;

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};

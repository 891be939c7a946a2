/*
 * Paints one card: a white background, a one-pixel black frame one pixel in from the edge, and the
 * grid scaled into the middle 80% with the step's region highlighted. The grid is laid out for
 * this canvas before its size is taken.
 */
#include "render/card.h"

#include <algorithm>
#include <memory>

#include "proof/grid.h"
#include "proof/rewrite.h"

bool CardTargetRect(int cardWidth, int cardHeight, int gridWidth, int gridHeight, TRect* rect) {
  // Card 200 by 100, grid 50 by 40: scale min(3.2, 2) = 2 gives a 100 by 80 grid from 50,10 to
  // 150,90. A zero grid size is refused before any division.
  int w8 = cardWidth * 8 / 10, h8 = cardHeight * 8 / 10;
  int mx = cardWidth / 10, my = cardHeight / 10;
  if (gridWidth == 0 || gridHeight == 0) return false;
  double s = std::min(static_cast<double>(w8) / gridWidth, static_cast<double>(h8) / gridHeight);
  if (s > 100) s = 100;
  int gw = static_cast<int>(gridWidth * s);
  int gh = static_cast<int>(gridHeight * s);
  *rect = TRect{(w8 - gw) / 2 + mx, (h8 - gh) / 2 + my, (w8 + gw) / 2 + mx, (h8 + gh) / 2 + my};
  return true;
}

void PaintCard(TCanvas* canvas, int cardWidth, int cardHeight, TGrid* grid,
               const TRewriteRegion& region) {
  canvas->SetBrushColor(TColor{255, 255, 255});
  canvas->FillRect(TRect{0, 0, cardWidth, cardHeight});
  canvas->SetBrushColor(TColor{0, 0, 0});
  const int right = cardWidth - 1, bottom = cardHeight - 1;
  canvas->FillRect(TRect{1, 1, right, 2});
  canvas->FillRect(TRect{1, bottom - 1, right, bottom});
  canvas->FillRect(TRect{1, 2, 2, bottom - 1});
  canvas->FillRect(TRect{right - 1, 2, right, bottom - 1});
  if (grid == nullptr) return;
  grid->Layout(canvas);
  TRect target;
  if (!CardTargetRect(cardWidth, cardHeight, grid->Width(canvas), grid->Height(), &target)) return;
  std::unique_ptr<TSelection> selection(ComputeSelection(grid, region));
  grid->Paint(canvas, target, selection.get());
}

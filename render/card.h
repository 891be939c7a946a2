// The picture rule of an equation panel's card: where a diagram of a given
// natural size (TGrid::Width, TGrid::Height) goes on a card of a given pixel
// size, and the card painted on any canvas. The panel and the picture tools
// share them.
#pragma once

#include "proof/proof.h"
#include "render/canvas.h"

class TGrid;

// The middle 80 % of the card, the diagram scaled uniformly to fit it (at
// most 100 times its natural size) and centred. False when the diagram has
// no width or no height: nothing is to be drawn.
bool CardTargetRect(int cardWidth, int cardHeight, int gridWidth, int gridHeight, TRect* rect);

// A card as an equation panel shows it: white, a one-pixel black frame just
// inside its edge, and the grid laid out for the canvas and painted in the
// target rectangle, with the cells of region highlighted (none when the
// region has no From).
void PaintCard(TCanvas* canvas, int cardWidth, int cardHeight, TGrid* grid,
               const TRewriteRegion& region);

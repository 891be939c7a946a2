// The picture rule of an equation panel's card: where a diagram of a given
// natural size (TGrid::Width, TGrid::Height) goes on a card of a given pixel
// size. A pure function; the panel and the picture tools share it.
#pragma once

#include "render/canvas.h"

// The middle 80 % of the card, the diagram scaled uniformly to fit it (at
// most 100 times its natural size) and centred. False when the diagram has
// no width or no height: nothing is to be drawn.
bool CardTargetRect(int cardWidth, int cardHeight, int gridWidth, int gridHeight, TRect* rect);

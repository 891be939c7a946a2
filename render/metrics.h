// Glyph metrics: a glyph's natural gap lists and width in diagram units (the
// TGrid members ColumnWidth, Width, Height and GapTotal live in metrics.cpp).
// Measuring sets the font of the canvas, which is borrowed for the call.
#pragma once

#include "proof/glyph.h"

class TCanvas;
class TVec;

// The face of every text in a diagram.
extern const char* const kGlyphFace;

// Appends to left and right the packed gaps that the glyph needs on each side:
// one gap above each wire and one below the last; a single gap, the glyph's
// height on that side, when the side has no wires.
void GlyphPorts(TCanvas* canvas, GlyphCode code, TVec* left, TVec* right);

// The glyph's width in 1/unit of the width unit. Boxes and nodes are as wide
// as their caption (30 pixels of text make one unit), boxes two units more
// for their brackets; every glyph is at least one unit wide.
int GlyphWidth(TCanvas* canvas, GlyphCode code, int unit);

// The rewrite selection: carries a step's region (a row range in one column)
// along the wires into every column of the region, giving the TSelection that
// the grid painter highlights. Pure functions of a grid; the caller owns results.
#pragma once

#include "proof/glyph.h"
#include "proof/proof.h"

class TGrid;
class TSelection;

// GlyphInputs or GlyphOutputs: which side of the glyphs is counted.
typedef int (*TWireCount)(GlyphCode code);

struct TCellAtWire {
  int Cell;
  bool Ok;  // false when the position falls inside the cell
};

int SumWireCounts(const TGrid* grid, int column, int rows, TWireCount count);
TCellAtWire FindCellAtWire(const TGrid* grid, int column, int position, TWireCount count);
// A new selection owned by the caller, or null when nothing is highlighted.
TSelection* ComputeSelection(const TGrid* grid, const TRewriteRegion& region);

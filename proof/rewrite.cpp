/*
 * Carries a step's region, a row range in one column, into every column it spans by following the
 * wires across each column boundary. SumWireCounts turns a row into a wire position,
 * FindCellAtWire turns that position into the cell of the neighbouring column where it begins, and
 * ComputeSelection chains the two column by column into a TSelection.
 */
#include "proof/rewrite.h"

#include <memory>

#include "proof/grid.h"
#include "proof/vec.h"

namespace {

// Row numbers are packed into 16 bits each.
bool FitsRange(int top, int bottom) {
  return top >= 0 && top <= 0xFFFF && bottom >= 0 && bottom <= 0xFFFF;
}

}  // namespace

int SumWireCounts(const TGrid* grid, int column, int rows, TWireCount count) {
  TVec* cells = grid ? grid->Column(column) : nullptr;
  if (!cells) return 0;
  // Cells beyond the column are absent and add nothing.
  int last = rows < cells->Count() ? rows : cells->Count();
  int sum = 0;
  for (int k = 0; k < last; k++) sum += count(cells->GetCode(k));
  return sum;
}

// Zero-wire cells are passed over. With counts 2, 1, 3: position 3 gives cell 2, Ok; position 1
// lies inside cell 0, not Ok; position 6 gives 3, one past the last cell, Ok.
TCellAtWire FindCellAtWire(const TGrid* grid, int column, int position, TWireCount count) {
  TVec* cells = grid ? grid->Column(column) : nullptr;
  int cellCount = cells ? cells->Count() : 0;
  int acc = 0;
  for (int k = 0; k < cellCount; k++) {
    int n = count(cells->GetCode(k));
    if (position <= acc && position < acc + n) return {k, true};
    if (acc < position && position < acc + n) return {k, false};
    acc += n;
  }
  return {cellCount, true};
}

TSelection* ComputeSelection(const TGrid* grid, const TRewriteRegion& region) {
  int from = region.From;
  int to = region.To;
  if (!grid || from == -1 || to == -1) return nullptr;
  // Both boundaries must lie in the grid, so every column of the region exists.
  int columns = grid->ColumnCount();
  if (from < 0 || from > columns || to < 0 || to > columns) return nullptr;

  std::unique_ptr<TSelection> selection(new TSelection);
  int top = region.Top;
  int bottom = region.Bottom;
  if (from < to) {
    selection->First = from;
    for (int c = from; c < to; c++) {
      if (!FitsRange(top, bottom)) return nullptr;
      selection->PushCode(TSelection::PackRange(top, bottom));
      if (c == to - 1) break;
      TCellAtWire t =
          FindCellAtWire(grid, c + 1, SumWireCounts(grid, c, top, GlyphOutputs), GlyphInputs);
      TCellAtWire b =
          FindCellAtWire(grid, c + 1, SumWireCounts(grid, c, bottom, GlyphOutputs), GlyphInputs);
      // A wire position that splits a cell of the next column has no row boundary there, so
      // nothing is selected.
      if (!t.Ok || !b.Ok) return nullptr;
      top = t.Cell;
      bottom = b.Cell;
    }
  } else {
    // Ranges are inserted at the front, so index 0 is column to. A region with from equal to to
    // also lands here and yields an empty selection, not null.
    selection->First = to;
    for (int c = from - 1; c >= to; c--) {
      if (!FitsRange(top, bottom)) return nullptr;
      selection->InsertCode(0, TSelection::PackRange(top, bottom));
      if (c == to) break;
      TCellAtWire t =
          FindCellAtWire(grid, c - 1, SumWireCounts(grid, c, top, GlyphInputs), GlyphOutputs);
      TCellAtWire b =
          FindCellAtWire(grid, c - 1, SumWireCounts(grid, c, bottom, GlyphInputs), GlyphOutputs);
      if (!t.Ok || !b.Ok) return nullptr;
      top = t.Cell;
      bottom = b.Cell;
    }
  }
  return selection.release();
}

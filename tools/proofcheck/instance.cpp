#include "tools/proofcheck/instance.h"

#include <algorithm>
#include <map>
#include <set>

#include "proof/grid.h"
#include "proof/vec.h"
#include "tools/proofcheck/models.h"

namespace {

typedef std::vector<GlyphCode> TCells;

// How many columns beside a rule's instance may hold only what stays, in each
// diagram: a rewrite in place keeps the columns that its right side has fewer.
const int kPadding = 4;
typedef std::vector<TCells> TColumns;

bool IsPlain(GlyphCode code) { return GlyphKind(code) == gkWires || GlyphKind(code) == gkThrough; }

// Plain wires and the bars of a frame, which every column inside the frame
// repeats: they say nothing about what a rewrite changes.
bool IsCarrier(GlyphCode code) {
  return IsPlain(code) || GlyphKind(code) == gkFrameTop || GlyphKind(code) == gkFrameBottom;
}

TColumns Columns(const TGrid& grid) {
  TColumns columns;
  for (int j = 0; j < grid.ColumnCount(); j++) {
    TVec* cells = grid.Column(j);
    TCells column;
    for (int i = 0; i < cells->Count(); i++) column.push_back(cells->GetCode(i));
    columns.push_back(column);
  }
  return columns;
}

// The columns with every plain glyph of several wires split into single
// wires, so that an instance may take some wires of a bundle and leave the
// rest beside it; origins[j][i] is the cell of the grid that cell i of
// column j comes from (and one past the column's last, at its end).
TColumns SingleWires(const TColumns& columns, std::vector<std::vector<int>>* origins) {
  TColumns split;
  origins->clear();
  for (const TCells& cells : columns) {
    TCells column;
    std::vector<int> origin;
    for (size_t i = 0; i < cells.size(); i++) {
      const GlyphCode code = cells[i];
      const int wires = GlyphKind(code) == gkWires ? GlyphP1(code) : 1;
      for (int k = 0; k < std::max(wires, 1); k++) {
        column.push_back(wires > 1 ? MakeGlyph(gkWires, 1, 1) : code);
        origin.push_back(static_cast<int>(i));
      }
    }
    origin.push_back(static_cast<int>(cells.size()));
    split.push_back(column);
    origins->push_back(origin);
  }
  return split;
}

bool SameCells(const TCells& a, const TCells& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (!SameGlyph(a[i], b[i])) return false;
  }
  return true;
}

// The state of a match: what each box of the rule stands for, and the glyphs
// outside the instance (plain wires aside) above and below it, column by
// column in reading order.
struct TMatch {
  // What each box stands for: its cells in each column of the block.
  std::map<std::string, TColumns> Bound;
  // The column of the block that the current rule column matches (0 for
  // its first), and the box whose block grows with each such column.
  size_t Stretch = 0;
  std::string Growing;
  std::vector<int> Beside;  // the widths of the plain runs beside the block, in its first column
  // The glyphs of the current rule column that a block's columns have
  // shown so far (bit i for cell i): each lies in one of them.
  unsigned Laid = 0;
  // Everything outside the instance but plain wires and frame bars, and the
  // glyphs that start or end the wires of the rule's edges, in reading order,
  // each followed by the code of its place (PlaceCode).
  TCells Context;
  int Matched = 0;  // window columns that hold part of the instance
  int Glyphs = 0;   // those of them that hold a column of the rule with glyphs
  // The wires that leave the instance's columns so far, as positions among
  // all the wires between this column and the next: [WireFirst, WireLast).
  int WireFirst = 0;
  int WireLast = 0;
  std::vector<std::pair<int, int>> Cells;
  // Where each cell of the rule lies: the cells [First, Last) of window
  // column Window stand for cell Cell of the rule's column Column.
  struct TPlaced {
    int Column, Cell, Window, First, Last;
  };
  std::vector<TPlaced> Placed;
};

// A sum of wire widths that the cells of an instance fix: the wires Wires of
// a side (each one wire, or a bundle of any width) are Total wires of the step.
struct TSum {
  std::vector<int> Wires;
  int Total;
};

// Finds widths for the wires (-1 where unknown) that make every sum hold.
bool Solve(std::vector<int> widths, const std::vector<TSum>& sums) {
  for (bool changed = true; changed;) {
    changed = false;
    for (const TSum& sum : sums) {
      int known = 0, unknown = -1, unknowns = 0;
      for (int wire : sum.Wires) {
        if (widths[static_cast<size_t>(wire)] < 0) {
          unknown = wire;
          unknowns++;
        } else {
          known += widths[static_cast<size_t>(wire)];
        }
      }
      if (known > sum.Total || (unknowns == 0 && known != sum.Total)) return false;
      if (unknowns == 1) {
        widths[static_cast<size_t>(unknown)] = sum.Total - known;
        changed = true;
      }
    }
  }
  // A bundle that the sums leave open: try each width it may have.
  for (const TSum& sum : sums) {
    int known = 0, unknown = -1;
    for (int wire : sum.Wires) {
      if (widths[static_cast<size_t>(wire)] < 0)
        unknown = wire;
      else
        known += widths[static_cast<size_t>(wire)];
    }
    if (unknown < 0) continue;
    for (int width = 0; width <= sum.Total - known; width++) {
      widths[static_cast<size_t>(unknown)] = width;
      if (Solve(widths, sums)) return true;
    }
    return false;
  }
  return true;
}

// The wires of the step that a plain run of the rule stands for: its plain
// wires, and those that a glyph at the side's edge starts or ends.
int RunWidth(const TCells& cells, int first, int last) {
  int width = 0;
  for (int i = first; i < last; i++) {
    GlyphCode code = cells[static_cast<size_t>(i)];
    width += IsPlain(code) ? GlyphInputs(code) : std::max(GlyphInputs(code), GlyphOutputs(code));
  }
  return width;
}

// The sums that a match of a wired side fixes, its wire ids mapped by wires:
// each cell of the rule stands for cells with as many wires as the rule's
// wires into and out of it are wide.
void AddSums(const TPattern& pattern, const TMatch& match, const TColumns& window,
             const std::vector<int>& wires, std::vector<TSum>* sums) {
  auto mapped = [&wires](std::vector<int>::const_iterator from,
                         std::vector<int>::const_iterator to) {
    std::vector<int> out;
    for (auto wire = from; wire != to; ++wire) out.push_back(wires[static_cast<size_t>(*wire)]);
    return out;
  };
  // A box that stands for a block of several columns takes its inputs in
  // the block's first column and gives its outputs in its last.
  std::map<std::pair<int, int>, std::pair<int, int>>
      blocks;  // rule cell: its first and last window columns
  for (const TMatch::TPlaced& placed : match.Placed) {
    auto block =
        blocks.insert({{placed.Column, placed.Cell}, {placed.Window, placed.Window}}).first;
    block->second.first = std::min(block->second.first, placed.Window);
    block->second.second = std::max(block->second.second, placed.Window);
  }
  for (const TMatch::TPlaced& placed : match.Placed) {
    const TPatternCell& cell =
        pattern.Columns[static_cast<size_t>(placed.Column)].Cells[static_cast<size_t>(placed.Cell)];
    const TCells& cells = window[static_cast<size_t>(placed.Window)];
    const std::pair<int, int> block = blocks[{placed.Column, placed.Cell}];
    if (cell.Kind == TPatternCell::pkPlain) {
      sums->push_back(
          {mapped(cell.In.begin(), cell.In.end()), RunWidth(cells, placed.First, placed.Last)});
    } else if (cell.Kind == TPatternCell::pkCross) {
      GlyphCode code = cells[static_cast<size_t>(placed.First)];
      auto split = cell.In.begin() + cell.Split;
      sums->push_back({mapped(cell.In.begin(), split), GlyphP1(code)});
      sums->push_back({mapped(split, cell.In.end()), GlyphP2(code)});
    } else {
      int in = 0, out = 0;
      for (int i = placed.First; i < placed.Last; i++) {
        in += GlyphInputs(cells[static_cast<size_t>(i)]);
        out += GlyphOutputs(cells[static_cast<size_t>(i)]);
      }
      if (placed.Window == block.first)
        sums->push_back({mapped(cell.In.begin(), cell.In.end()), in});
      if (placed.Window == block.second)
        sums->push_back({mapped(cell.Out.begin(), cell.Out.end()), out});
    }
  }
}

// The widths the rule fixes before anything is matched: one for a wire
// that meets a glyph of fixed arity.
std::vector<int> StartWidths(const std::vector<bool>& fixed) {
  std::vector<int> widths;
  for (bool one : fixed) widths.push_back(one ? 1 : -1);
  return widths;
}

// Where a glyph of the context lies, coded with no glyph's code (kind
// gkGap): its side of the instance's wires (see AddContext), the offset of its
// first input wire, and its columns: left of the instance, in or between its
// columns, or right of it. A glyph may pass between the instance's columns
// and those beside it (a rewrite in place leaves columns beside the
// instance), but not from one side of the instance to the other.
const int kAbove = 1, kBelow = 2, kOn = 3;
const int kLeft = 1, kAmid = 2, kRight = 3;

GlyphCode PlaceCode(int side, int offset, int columns) {
  return static_cast<GlyphCode>(columns << 16 | side << 14 | (offset & 0x3FF) << 4);
}

bool IsPlace(GlyphCode code) { return GlyphKind(code) == gkGap; }

bool SamePlace(GlyphCode a, GlyphCode b) {
  const int left = static_cast<int>(a >> 16), right = static_cast<int>(b >> 16);
  if ((left == kLeft && right == kRight) || (left == kRight && right == kLeft)) return false;
  // Left of the instance a glyph's wires are counted from the top, beside
  // it from the instance's: between the two, only the order tells.
  if ((left == kLeft) != (right == kLeft)) return true;
  return (a & 0xFFFF) == (b & 0xFFFF);
}

// Whether two contexts hold the same glyphs in the same places.
bool SameContext(const TCells& a, const TCells& b, size_t count) {
  for (size_t i = 0; i < count; i++) {
    if (IsPlace(a[i]) != IsPlace(b[i]) ||
        !(IsPlace(a[i]) ? SamePlace(a[i], b[i]) : SameGlyph(a[i], b[i])))
      return false;
  }
  return true;
}

bool SameContext(const TCells& a, const TCells& b) {
  return a.size() == b.size() && SameContext(a, b, a.size());
}

// The context's glyphs alone.
TCells Unplaced(const TCells& context) {
  TCells cells;
  for (GlyphCode code : context) {
    if (!IsPlace(code)) cells.push_back(code);
  }
  return cells;
}

// Whether the context part begins the context whole.
bool PrefixOf(const TCells& part, const TCells& whole) {
  return part.size() <= whole.size() && SameContext(part, whole, part.size());
}

// Whether a side holds nothing but plain wires.
bool PlainSide(const TPattern& side) {
  return std::all_of(side.Columns.begin(), side.Columns.end(),
                     [](const TPatternColumn& column) { return column.PlainOnly; });
}

// Carries the wires [*first, *last) through a column beside the instance:
// false when a glyph other than a plain wire lies on them or between them.
// The wires move by what the glyphs above them add or take away.
bool PassOn(const TCells& cells, int* first, int* last) {
  int in = 0, shift = 0;
  bool plain = true;
  for (GlyphCode code : cells) {
    const int inputs = GlyphInputs(code), outputs = GlyphOutputs(code);
    const bool on = inputs > 0 ? in < *last && in + inputs > *first : in > *first && in < *last;
    plain = plain && (!on || IsCarrier(code));
    if (!on && (inputs > 0 ? in + inputs <= *first : in <= *first)) shift += outputs - inputs;
    in += inputs;
  }
  *first += shift;
  *last += shift;
  return plain;
}

// Depth-first search for the ways a pattern covers a run of window columns.
// The callback returns true to stop the search.
class TMatcher {
 public:
  typedef bool (*TDone)(void* context, const TMatch& match);

  TMatcher(const TPattern& pattern, const TColumns& window, int padding, TDone done, void* context)
      : FPattern(pattern), FWindow(window), FPadding(padding), FDone(done), FContext(context) {}

  bool Run(TMatch& match) { return MatchColumns(0, 0, match); }

  // The context the match must end with: the search drops every way whose
  // context already departs from it.
  const TMatch* Target = nullptr;

 private:
  // A glyph of the context and where it lies: its first input wire counted
  // from the top of its column (above the instance), from the instance's
  // last wire (below it), or from its first (on the instance's wires, in a
  // column beside it). Plain wires and frame bars say nothing.
  void AddContext(GlyphCode code, int side, int offset, TMatch& match) const {
    if (IsCarrier(code)) return;
    match.Context.push_back(code);
    match.Context.push_back(PlaceCode(side, offset, FColumns));
  }

  bool MatchColumns(size_t pc, size_t wc, TMatch& match) {
    // The next column of a block: nothing may lie between its columns.
    if (match.Stretch > 0)
      return wc < FWindow.size() && MatchRun(pc, wc, &FPattern.Columns[pc], match);
    if (pc == FPattern.Columns.size() && wc == FWindow.size()) return FDone(FContext, match);
    if (pc < FPattern.Columns.size() && FPattern.Columns[pc].PlainOnly &&
        MatchColumns(pc + 1, wc, match))
      return true;
    if (wc == FWindow.size()) return false;
    // A window column that holds nothing of the rule but plain wires: the
    // rewrite leaves it in place, beside the instance.
    if (FPadding > 0 &&
        !(FPattern.Exact && !std::all_of(FWindow[wc].begin(), FWindow[wc].end(), IsPlain))) {
      FPadding--;
      bool found = MatchRun(pc, wc, nullptr, match);
      FPadding++;
      if (found) return true;
    }
    return pc < FPattern.Columns.size() && MatchRun(pc, wc, &FPattern.Columns[pc], match);
  }

  // Whether the search stands between two columns of the instance: one
  // already matched and one of glyphs still to come.
  bool Inside(size_t pc, const TMatch& match) const {
    if (match.Matched == 0) return false;
    for (size_t k = pc; k < FPattern.Columns.size(); k++) {
      if (!FPattern.Columns[k].PlainOnly) return true;
    }
    return false;
  }

  // Window column wc as the instance of pattern column (or of none), with
  // what lies above and below it as context.
  bool MatchRun(size_t pc, size_t wc, const TPatternColumn* column, TMatch& match) {
    // Which columns the glyphs of the context in this one lie in.
    const int columns = FColumns;
    // Columns of plain wires of the rule count as columns beside it.
    bool remain = false;
    for (size_t k = pc; k < FPattern.Columns.size(); k++)
      remain = remain || !FPattern.Columns[k].PlainOnly;
    if (PlainSide(FPattern) || (column && !column->PlainOnly))
      FColumns = kAmid;
    else
      FColumns = match.Glyphs == 0 ? kLeft : remain ? kAmid : kRight;
    const bool found = MatchStarts(pc, wc, column, match);
    FColumns = columns;
    return found;
  }

  bool MatchStarts(size_t pc, size_t wc, const TPatternColumn* column, TMatch& match) {
    const TCells& cells = FWindow[wc];
    if (!column) {
      // Between two columns of the instance its wires run through
      // this one: what lies on them must be plain wires, or the column
      // would hold part of the rewrite.
      const size_t entry = match.Context.size();
      int in = 0;
      for (GlyphCode code : cells) {
        const int inputs = GlyphInputs(code);
        if (match.Matched == 0)
          AddContext(code, kAbove, in, match);
        else if (inputs > 0 ? in + inputs <= match.WireFirst : in <= match.WireFirst)
          AddContext(code, kAbove, in, match);
        else if (in >= match.WireLast)
          AddContext(code, kBelow, in - match.WireLast, match);
        else
          AddContext(code, kOn, in - match.WireFirst, match);
        in += inputs;
      }
      bool found = false;
      const int first = match.WireFirst, last = match.WireLast;
      const bool plain = PassOn(cells, &match.WireFirst, &match.WireLast);
      if ((plain || !Inside(pc, match)) && (!Target || PrefixOf(match.Context, Target->Context)))
        found = Close(pc, wc, cells.size(), cells.size(), match);
      match.WireFirst = first;
      match.WireLast = last;
      match.Context.resize(entry);
      return found;
    }
    for (size_t start = 0; start <= cells.size(); start++) {
      size_t aboveSize = match.Context.size();
      for (size_t i = 0, at = 0; i < start; i++) {
        AddContext(cells[i], kAbove, static_cast<int>(at), match);
        at += static_cast<size_t>(GlyphInputs(cells[i]));
      }
      bool found = false;
      if (Target && !PrefixOf(match.Context, Target->Context)) {
        match.Context.resize(aboveSize);
        continue;
      }
      match.Matched++;
      match.Glyphs += column->PlainOnly ? 0 : 1;
      found = MatchCells(pc, wc, 0, start, start, match);
      match.Glyphs -= column->PlainOnly ? 0 : 1;
      match.Matched--;
      match.Context.resize(aboveSize);
      if (found) return true;
    }
    return false;
  }

  // The instance in window column wc ends before cell wi: the rest is
  // context below, and the search goes on with the next column.
  bool Close(size_t pc, size_t wc, size_t wi, size_t start, TMatch& match) {
    const TCells& cells = FWindow[wc];
    size_t belowSize = match.Context.size();
    for (size_t i = wi, at = 0; i < cells.size(); i++) {
      AddContext(cells[i], kBelow, static_cast<int>(at), match);
      at += static_cast<size_t>(GlyphInputs(cells[i]));
    }
    match.Cells.push_back({static_cast<int>(start), static_cast<int>(wi)});
    const int first = match.WireFirst, last = match.WireLast;
    if (wi > start) {
      // The instance's cells of this column take the wires that its
      // cells of the column before give, and no others.
      if (match.Matched > 1) {
        int in = 0, width = 0;
        for (size_t i = 0; i < wi; i++) (i < start ? in : width) += GlyphInputs(cells[i]);
        if (in != match.WireFirst || in + width != match.WireLast) {
          match.Cells.pop_back();
          match.Context.resize(belowSize);
          return false;
        }
      }
      // The instance's cells of this column give the wires it passes on.
      match.WireFirst = 0;
      for (size_t i = 0; i < start; i++) match.WireFirst += GlyphOutputs(cells[i]);
      match.WireLast = match.WireFirst;
      for (size_t i = start; i < wi; i++) match.WireLast += GlyphOutputs(cells[i]);
    }
    bool found =
        (!Target || PrefixOf(match.Context, Target->Context)) && MatchColumns(pc, wc + 1, match);
    match.WireFirst = first;
    match.WireLast = last;
    match.Cells.pop_back();
    match.Context.resize(belowSize);
    return found;
  }

  // Pattern cell qi of column pc against window cell wi of column wc; the
  // instance in this column began at cell start.
  bool MatchCells(size_t pc, size_t wc, size_t qi, size_t wi, size_t start, TMatch& match) {
    const std::vector<TPatternCell>& pattern = FPattern.Columns[pc].Cells;
    const TCells& cells = FWindow[wc];
    if (qi == pattern.size()) return wi > start && EndColumn(pc, wc, wi, start, match);
    const TPatternCell& cell = pattern[qi];
    if (cell.Kind == TPatternCell::pkPlain) {
      // A run of plain wires as wide as the rule's wires can be. Where
      // the rule's wires enter from its left edge, a glyph without
      // inputs may start them here; where they leave by its right edge,
      // a glyph without outputs may end them: such glyphs stay.
      int wires = 0;
      size_t endsSize = match.Context.size();
      for (size_t end = wi;; end++) {
        // Plain wires beside the instance may share its cells.
        if (wires >= cell.Fixed && (end > wi || cell.Fixed == 0) &&
            Place(pc, qi, wc, start, wi, end, match)) {
          match.Context.resize(endsSize);
          return true;
        }
        if (end == cells.size()) break;
        GlyphCode code = cells[end];
        bool plain = cell.Strict ? GlyphKind(code) == GlyphKind(cell.Code) : IsPlain(code);
        if (plain) {
          wires += GlyphInputs(code);
        } else if (cell.FromEdge && GlyphInputs(code) == 0 && GlyphOutputs(code) > 0) {
          wires += GlyphOutputs(code);
          AddContext(code, kOn, static_cast<int>(end - wi), match);
        } else if (cell.ToEdge && GlyphOutputs(code) == 0 && GlyphInputs(code) > 0) {
          wires += GlyphInputs(code);
          AddContext(code, kOn, static_cast<int>(end - wi), match);
        } else {
          break;
        }
      }
      match.Context.resize(endsSize);
      return false;
    }
    if (wi == cells.size()) return false;
    switch (cell.Kind) {
      case TPatternCell::pkPlain:
        return false;
      case TPatternCell::pkWild: {
        auto bound = match.Bound.find(cell.Name);
        const bool grows =
            bound != match.Bound.end() && match.Growing == cell.Name && match.Stretch > 0;
        if (bound != match.Bound.end() && !grows) {
          // A box bound before: the same cells, column by column. Its
          // block may end before another box's in the same column:
          // from there on plain wires carry its outputs.
          if (match.Stretch >= bound->second.size()) {
            int outputs = 0;
            for (GlyphCode code : bound->second.back()) outputs += GlyphOutputs(code);
            return PlainFor(outputs, pc, wc, qi, wi, start, match);
          }
          const TCells& value = bound->second[match.Stretch];
          if (wi + value.size() > cells.size() ||
              !SameCells(value, TCells(cells.begin() + static_cast<long>(wi),
                                       cells.begin() + static_cast<long>(wi + value.size()))))
            return false;
          return Place(pc, qi, wc, start, wi, wi + value.size(), match);
        }
        const std::string growing = match.Growing;
        // Whether the rule column holds other cells than this box that
        // may lie in later columns of a block.
        const TPatternColumn& ruleColumn = FPattern.Columns[pc];
        const bool beside =
            std::count_if(
                ruleColumn.Cells.begin(), ruleColumn.Cells.end(), [&](const TPatternCell& other) {
                  return other.Kind == TPatternCell::pkWild || LaidOnce(ruleColumn, other);
                }) > 1;
        bool found = false;
        if (grows && beside) {
          // The block may end before the columns it stretches over.
          int outputs = 0;
          for (GlyphCode code : bound->second.back()) outputs += GlyphOutputs(code);
          match.Growing.clear();
          found = PlainFor(outputs, pc, wc, qi, wi, start, match);
          match.Growing = growing;
          if (found) return true;
        }
        // Beside another block a box may begin in a later column of it,
        // plain wires carrying its inputs up to there.
        if (!grows && beside && ruleColumn.Stretches) {
          for (size_t end = wi; !found && end <= cells.size(); end++) {
            found = MatchCells(pc, wc, qi + 1, end, start, match);
            if (end < cells.size() && !IsPlain(cells[end])) break;
          }
          if (found) return true;
        }
        match.Growing = cell.Name;
        for (size_t end = wi + 1; !found && end <= cells.size(); end++) {
          TCells part(cells.begin() + static_cast<long>(wi),
                      cells.begin() + static_cast<long>(end));
          // A box that stands for plain wires beside other glyphs
          // would let a rule move what it does not draw; it may stand
          // for a whole column of plain wires, and a block's later
          // columns may be plain.
          if (!grows && std::all_of(part.begin(), part.end(), IsPlain) &&
              (wi > 0 || end < cells.size()))
            continue;
          if (grows)
            match.Bound[cell.Name].push_back(part);
          else
            match.Bound[cell.Name] = TColumns(1, part);
          found = Place(pc, qi, wc, start, wi, end, match);
          if (grows) match.Bound[cell.Name].pop_back();
        }
        if (!grows) match.Bound.erase(cell.Name);
        match.Growing = growing;
        return found;
      }
      case TPatternCell::pkCross:
        if (GlyphKind(cells[wi]) != gkCross || GlyphP1(cells[wi]) < GlyphP1(cell.Code) ||
            GlyphP2(cells[wi]) < GlyphP2(cell.Code))
          return false;
        return Place(pc, qi, wc, start, wi, wi + 1, match);
      case TPatternCell::pkExact: {
        const TPatternColumn& column = FPattern.Columns[pc];
        if (!LaidOnce(column, cell))
          return SameGlyph(cells[wi], cell.Code) && Place(pc, qi, wc, start, wi, wi + 1, match);
        // Beside a block, plain wires carry the glyph's wires up to the
        // column it lies in, and on from there.
        const unsigned bit = 1u << qi;
        if (match.Laid & bit)
          return PlainFor(GlyphOutputs(cell.Code), pc, wc, qi, wi, start, match);
        if (SameGlyph(cells[wi], cell.Code)) {
          match.Laid |= bit;
          const bool found = Place(pc, qi, wc, start, wi, wi + 1, match);
          match.Laid &= ~bit;
          if (found) return true;
        }
        return PlainFor(GlyphInputs(cell.Code), pc, wc, qi, wi, start, match);
      }
    }
    return false;
  }

  // Plain wires, as many as wires, from window cell wi of column wc stand
  // for a cell of the rule in a column of a block where it does not lie.
  bool PlainFor(int wires, size_t pc, size_t wc, size_t qi, size_t wi, size_t start,
                TMatch& match) {
    const TCells& cells = FWindow[wc];
    int count = 0;
    size_t end = wi;
    while (end < cells.size() && count < wires && IsPlain(cells[end]))
      count += GlyphInputs(cells[end++]);
    return count == wires && MatchCells(pc, wc, qi + 1, end, start, match);
  }

  // Whether a cell of a rule column that a block stretches lies in one
  // column of the block only.
  static bool LaidOnce(const TPatternColumn& column, const TPatternCell& cell) {
    const int kind = GlyphKind(cell.Code);
    return column.Stretches && cell.Kind == TPatternCell::pkExact && kind != gkFrameTop &&
           kind != gkFrameBottom;
  }

  // The instance of pattern column pc in window column wc ends before cell
  // wi: the search goes on with the next pattern column, or with the next
  // column of a block that a box of this one stands for.
  bool EndColumn(size_t pc, size_t wc, size_t wi, size_t start, TMatch& match) {
    const TPatternColumn& column = FPattern.Columns[pc];
    bool done = true, more = false;
    for (size_t qi = 0; qi < column.Cells.size(); qi++) {
      const TPatternCell& cell = column.Cells[qi];
      if (LaidOnce(column, cell) && !(match.Laid >> qi & 1)) {
        done = false;
        more = true;
      }
      if (cell.Kind != TPatternCell::pkWild) continue;
      if (cell.Name == match.Growing) {
        more = true;
        continue;
      }
      auto bound = match.Bound.find(cell.Name);
      const size_t parts = bound == match.Bound.end() ? 0 : bound->second.size();
      done = done && parts > 0 && parts <= match.Stretch + 1;
      more = more || parts == 0 || parts > match.Stretch + 1;
    }
    // The plain runs beside a block carry the same wires through all
    // its columns.
    std::vector<int> beside;
    for (auto placed = match.Placed.rbegin();
         placed != match.Placed.rend() && placed->Window == static_cast<int>(wc) &&
         placed->Column == static_cast<int>(pc);
         ++placed) {
      if (column.Cells[static_cast<size_t>(placed->Cell)].Kind == TPatternCell::pkPlain)
        beside.push_back(RunWidth(FWindow[wc], placed->First, placed->Last));
    }
    if (match.Stretch > 0 && beside != match.Beside) return false;
    const size_t stretch = match.Stretch;
    const std::string growing = match.Growing;
    const std::vector<int> before = match.Beside;
    const unsigned laid = match.Laid;
    bool found = false;
    if (done) {
      match.Stretch = 0;
      match.Growing.clear();
      match.Laid = 0;
      found = Close(pc + 1, wc, wi, start, match);
      match.Laid = laid;
    }
    if (!found && more && column.Stretches) {
      match.Stretch = stretch + 1;
      match.Growing = growing;
      match.Beside = beside;
      found = Close(pc, wc, wi, start, match);
    }
    match.Stretch = stretch;
    match.Growing = growing;
    match.Beside = before;
    return found;
  }

  // Pattern cell qi of column pc stands for the window cells [wi, end) of
  // column wc, whose instance began at cell start; the search goes on with
  // the next pattern cell.
  bool Place(size_t pc, size_t qi, size_t wc, size_t start, size_t wi, size_t end, TMatch& match) {
    match.Placed.push_back({static_cast<int>(pc), static_cast<int>(qi), static_cast<int>(wc),
                            static_cast<int>(wi), static_cast<int>(end)});
    bool found = MatchCells(pc, wc, qi + 1, end, start, match);
    match.Placed.pop_back();
    return found;
  }

  const TPattern& FPattern;
  const TColumns& FWindow;
  int FPadding;          // how many more window columns may lie beside the instance
  int FColumns = kAmid;  // which columns the current one lies in, for the context
  TDone FDone;
  void* FContext;
};

// Whether a side may match nothing of a diagram: a side of plain wires only
// (the identity, or nothing at all) opposite glyphs. Between two sides of
// plain wires (a wire redrawn across a column) both must be found.
bool MayVanish(const TPattern& side, const TPattern& other) {
  return PlainSide(side) && !PlainSide(other);
}

// The search of the right side, run for each match of the left side.
struct TRightSearch {
  const TPattern* Lhs;
  const TPattern* Rhs;
  const TColumns* After;
  const TMatch* Left;
  const std::vector<TSum>* LeftSums;  // what the left side's match fixes of its wires
  bool Found;
};

// Whether the wires of both sides' matches can be as wide as the cells they
// meet: the wires of the sides' edges are the same wires of the step.
bool WiresAgree(const TPattern& lhs, const TPattern& rhs, const TColumns& after,
                const TMatch& match, const std::vector<TSum>& leftSums) {
  if (!rhs.Wired) return true;
  std::vector<int> widths = lhs.Wired ? StartWidths(lhs.Fixed) : std::vector<int>();
  const int offset = static_cast<int>(widths.size());
  std::vector<int> wires;
  for (size_t wire = 0; wire < rhs.Fixed.size(); wire++) {
    wires.push_back(offset + static_cast<int>(wire));
    widths.push_back(rhs.Fixed[wire] ? 1 : -1);
  }
  if (lhs.Wired && lhs.Inputs.size() == rhs.Inputs.size() &&
      lhs.Outputs.size() == rhs.Outputs.size()) {
    for (size_t k = 0; k < rhs.Inputs.size(); k++)
      wires[static_cast<size_t>(rhs.Inputs[k])] = lhs.Inputs[k];
    for (size_t k = 0; k < rhs.Outputs.size(); k++)
      wires[static_cast<size_t>(rhs.Outputs[k])] = lhs.Outputs[k];
  }
  std::vector<TSum> sums = lhs.Wired ? leftSums : std::vector<TSum>();
  AddSums(rhs, match, after, wires, &sums);
  return Solve(widths, sums);
}

bool RightDone(void* context, const TMatch& match) {
  TRightSearch* search = static_cast<TRightSearch*>(context);
  if (match.Matched == 0 && !MayVanish(*search->Rhs, *search->Lhs)) return false;
  // Where one side matches nothing, the instance has no ends to tell the
  // context apart by.
  const bool vanished = match.Matched == 0 || search->Left->Matched == 0;
  if (vanished ? !SameCells(Unplaced(match.Context), Unplaced(search->Left->Context))
               : !SameContext(match.Context, search->Left->Context))
    return false;
  if (!WiresAgree(*search->Lhs, *search->Rhs, *search->After, match, *search->LeftSums))
    return false;
  // Every box the left side binds must reappear unchanged (the right side
  // may drop one, as a counit law drops a copy).
  search->Found = true;
  return true;
}

struct TLeftSearch {
  const TPattern* Lhs;
  const TPattern* Rhs;
  const TColumns* Before;
  const TColumns* After;
  int Padding;
  TMatch Result;
  bool Found;
  std::set<std::string> Tried;
};

bool LeftDone(void* context, const TMatch& match) {
  TLeftSearch* search = static_cast<TLeftSearch*>(context);
  if (match.Matched == 0 && !MayVanish(*search->Lhs, *search->Rhs)) return false;
  // The left side's wires must fit the cells it matches on their own.
  std::vector<TSum> sums;
  if (search->Lhs->Wired) {
    std::vector<int> wires;
    for (size_t wire = 0; wire < search->Lhs->Fixed.size(); wire++)
      wires.push_back(static_cast<int>(wire));
    AddSums(*search->Lhs, match, *search->Before, wires, &sums);
    if (!Solve(StartWidths(search->Lhs->Fixed), sums)) return false;
  }
  // Ways that bind the same, leave the same context and fix the same
  // widths are tried once.
  std::string key;
  auto add = [&key](const TCells& cells) {
    for (GlyphCode code : cells)
      key += IsPlace(code) ? std::to_string(code) + ","
                           : std::to_string(code & 0xFFFF) + GlyphCaption(code) + ",";
    key += ";";
  };
  for (const auto& bound : match.Bound) {
    key += bound.first;
    for (const TCells& part : bound.second) add(part);
  }
  add(match.Context);
  for (const TSum& sum : sums) {
    for (int wire : sum.Wires) key += std::to_string(wire) + " ";
    key += "=" + std::to_string(sum.Total) + ";";
  }
  if (!search->Tried.insert(key).second) return false;
  TMatch left = match;
  left.Context = match.Context;
  TRightSearch right{search->Lhs, search->Rhs, search->After, &left, &sums, false};
  TMatch start;
  start.Bound = match.Bound;
  TMatcher matcher(*search->Rhs, *search->After, search->Padding, RightDone, &right);
  // A side that may match nothing has no ends to hold the context to.
  if (match.Matched > 0 && !MayVanish(*search->Rhs, *search->Lhs)) matcher.Target = &left;
  matcher.Run(start);
  if (!right.Found) return false;
  search->Result = match;
  search->Found = true;
  return true;
}

size_t FixedColumns(const TPattern& pattern) {
  size_t count = 0;
  for (const TPatternColumn& column : pattern.Columns) count += column.PlainOnly ? 0 : 1;
  return count;
}

bool FindIn(const TColumns& before, const TColumns& after, const TPattern& lhs, const TPattern& rhs,
            int padding, TInstance* instance) {
  std::vector<std::vector<int>> origins, unused;
  const TColumns wiresBefore = SingleWires(before, &origins),
                 wiresAfter = SingleWires(after, &unused);
  const size_t n = before.size(), m = after.size();
  if (n == m && std::equal(before.begin(), before.end(), after.begin(), SameCells)) return false;
  // A rule of boxes and plain wires changes nothing but its columns; a
  // column beside them that only splits or joins plain wires differently
  // is left to the step's region.
  const TColumns& same = lhs.Exact ? wiresBefore : before;
  const TColumns& sameAfter = lhs.Exact ? wiresAfter : after;
  size_t prefix = 0;
  while (prefix < n && prefix < m && SameCells(same[prefix], sameAfter[prefix])) prefix++;
  size_t suffix = 0;
  while (suffix < n && suffix < m && SameCells(same[n - 1 - suffix], sameAfter[m - 1 - suffix]))
    suffix++;
  if (prefix == n && n == m) return false;
  const long shift = static_cast<long>(m) - static_cast<long>(n);
  // A box that stands for a block of columns widens the window by them.
  const size_t widest = lhs.Stretches ? n : lhs.Columns.size() + static_cast<size_t>(padding);
  const long widestAfter =
      rhs.Stretches ? static_cast<long>(m) : static_cast<long>(rhs.Columns.size()) + padding;
  for (size_t width = FixedColumns(lhs); width <= widest && width <= n; width++) {
    const long afterWidth = static_cast<long>(width) + shift;
    if (afterWidth < static_cast<long>(FixedColumns(rhs)) || afterWidth > widestAfter) continue;
    // The window must hold every changed column: everything left of it
    // is the common prefix, everything right of it the common suffix.
    for (size_t first = std::min(prefix, n - width) + 1; first-- > 0;) {
      if (n - first - width > suffix) break;
      TColumns left(wiresBefore.begin() + static_cast<long>(first),
                    wiresBefore.begin() + static_cast<long>(first + width));
      TColumns right(wiresAfter.begin() + static_cast<long>(first),
                     wiresAfter.begin() + static_cast<long>(first) + afterWidth);
      TLeftSearch search{&lhs, &rhs, &left, &right, padding, TMatch(), false, {}};
      TMatch start;
      TMatcher matcher(lhs, left, padding, LeftDone, &search);
      matcher.Run(start);
      if (search.Found) {
        instance->First = static_cast<int>(first);
        instance->Before = static_cast<int>(width);
        instance->After = static_cast<int>(afterWidth);
        instance->Cells.clear();
        for (size_t k = 0; k < search.Result.Cells.size(); k++) {
          const std::vector<int>& origin = origins[first + k];
          const std::pair<int, int> cells = search.Result.Cells[k];
          instance->Cells.push_back({origin[static_cast<size_t>(cells.first)],
                                     cells.second > cells.first
                                         ? origin[static_cast<size_t>(cells.second - 1)] + 1
                                         : origin[static_cast<size_t>(cells.first)]});
        }
        // The instance takes in every column whose text changes.
        while (instance->First > 0 && !SameCells(before[static_cast<size_t>(instance->First - 1)],
                                                 after[static_cast<size_t>(instance->First - 1)])) {
          instance->First--;
          instance->Before++;
          instance->After++;
          instance->Cells.insert(instance->Cells.begin(), {0, 0});
        }
        while (static_cast<size_t>(instance->First + instance->Before) < n &&
               !SameCells(before[static_cast<size_t>(instance->First + instance->Before)],
                          after[static_cast<size_t>(instance->First + instance->After)])) {
          instance->Before++;
          instance->After++;
          instance->Cells.push_back({0, 0});
        }
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool SameGlyph(GlyphCode a, GlyphCode b) {
  int kind = GlyphKind(a);
  if (kind != GlyphKind(b)) return false;
  // A box or node is its caption and its wires, however the parameters
  // split them.
  if (kind == gkBox || kind == gkNode)
    return GlyphInputs(a) == GlyphInputs(b) && GlyphOutputs(a) == GlyphOutputs(b) &&
           GlyphCaption(a) == GlyphCaption(b);
  return (a & 0xFFFF) == (b & 0xFFFF);
}

TShapes::TShapes(const TRuleTable& rules, const TTheories& theories)
    : FRules(rules), FTheories(theories) {}

TPattern TShapes::Pattern(const TRule& rule, const std::string& side) const {
  const TTheory* theory = FTheories.Find(rule.Theory);
  TGrid grid("rule side");
  grid.Parse(side.c_str());
  const TColumns columns = Columns(grid);
  auto wild = [&](GlyphCode code) {
    int kind = GlyphKind(code);
    if (kind != gkBox && kind != gkNode) return false;
    std::string name = kind == gkBox ? BoxName(GlyphCaption(code)) : NodeName(GlyphCaption(code));
    bool literal = FRules.Definitions().count(name) > 0;
    auto declared = rule.Generators.find(name);
    literal = literal || (declared != rule.Generators.end() && declared->second[0] == '=');
    for (size_t k = 0; theory && k < theory->Models.size(); k++)
      literal = literal || theory->Models[k].Constants.count(name) > 0;
    return !literal;
  };
  // Follow the wires through the side: plain wires and crossings carry a
  // wire on, every other glyph ends its inputs and starts its outputs. A
  // wire that meets a glyph of fixed arity is one wire; one that meets only
  // boxes that stand for any diagram, crossings and the edges is a bundle.
  TPattern pattern;
  std::vector<bool>& fixed = pattern.Fixed;
  std::vector<std::vector<std::vector<int>>> ins(columns.size()), outs(columns.size());
  std::vector<int> current;
  int inputs = 0;
  for (size_t i = 0; !columns.empty() && i < columns[0].size(); i++)
    inputs += GlyphInputs(columns[0][i]);
  for (int k = 0; k < inputs; k++) {
    current.push_back(static_cast<int>(fixed.size()));
    fixed.push_back(false);
  }
  pattern.Inputs = current;
  pattern.Wired = true;
  for (size_t j = 0; j < columns.size(); j++) {
    std::vector<int> next;
    size_t pos = 0;
    for (GlyphCode code : columns[j]) {
      size_t in = static_cast<size_t>(GlyphInputs(code));
      std::vector<int> span;
      for (size_t k = 0; k < in && pos + k < current.size(); k++) span.push_back(current[pos + k]);
      pos += in;
      pattern.Wired = pattern.Wired && span.size() == in;
      std::vector<int> out;
      int kind = GlyphKind(code);
      if (IsPlain(code)) {
        out = span;
      } else if (kind == gkCross) {
        size_t p1 = std::min(span.size(), static_cast<size_t>(GlyphP1(code)));
        out.insert(out.end(), span.begin() + static_cast<long>(p1), span.end());
        out.insert(out.end(), span.begin(), span.begin() + static_cast<long>(p1));
      } else {
        // A box with no wires stands for any column: its wires are
        // not the side's to follow.
        pattern.Wired =
            pattern.Wired && !(wild(code) && GlyphInputs(code) == 0 && GlyphOutputs(code) == 0);
        const bool arity = !wild(code);
        for (int wire : span)
          fixed[static_cast<size_t>(wire)] = fixed[static_cast<size_t>(wire)] || arity;
        for (int k = 0; k < GlyphOutputs(code); k++) {
          out.push_back(static_cast<int>(fixed.size()));
          fixed.push_back(arity);
        }
      }
      next.insert(next.end(), out.begin(), out.end());
      ins[j].push_back(span);
      outs[j].push_back(out);
    }
    pattern.Wired = pattern.Wired && pos == current.size();
    current = next;
  }
  pattern.Outputs = current;
  std::vector<bool> leaves(fixed.size(), false);
  for (int wire : current) leaves[static_cast<size_t>(wire)] = true;
  bool plainSide = true;
  for (const TCells& cells : columns)
    plainSide = plainSide && std::all_of(cells.begin(), cells.end(), IsPlain);
  for (size_t j = 0; j < columns.size(); j++) {
    const TCells& cells = columns[j];
    TPatternColumn column;
    column.PlainOnly = std::all_of(cells.begin(), cells.end(), IsPlain);
    for (size_t k = 0; k < cells.size(); k++) {
      GlyphCode code = cells[k];
      TPatternCell cell;
      cell.Code = code;
      cell.In = ins[j][k];
      cell.Out = outs[j][k];
      int kind = GlyphKind(code);
      if (IsPlain(code)) {
        cell.Kind = TPatternCell::pkPlain;
        const std::vector<int>& wires = ins[j][k];
        // Neighbouring plain wires of one glyph are one run.
        if (!column.Cells.empty() && column.Cells.back().Kind == TPatternCell::pkPlain &&
            GlyphKind(column.Cells.back().Code) == kind) {
          TPatternCell& run = column.Cells.back();
          for (int wire : wires) {
            (fixed[static_cast<size_t>(wire)] ? run.Fixed : run.Free)++;
            run.FromEdge = run.FromEdge && wire < inputs;
            run.ToEdge = run.ToEdge && leaves[static_cast<size_t>(wire)];
          }
          run.In.insert(run.In.end(), wires.begin(), wires.end());
          run.Out.insert(run.Out.end(), wires.begin(), wires.end());
          continue;
        }
        cell.Strict = plainSide;
        cell.FromEdge = cell.ToEdge = !wires.empty();
        for (int wire : wires) {
          (fixed[static_cast<size_t>(wire)] ? cell.Fixed : cell.Free)++;
          cell.FromEdge = cell.FromEdge && wire < inputs;
          cell.ToEdge = cell.ToEdge && leaves[static_cast<size_t>(wire)];
        }
      } else if (kind == gkCross) {
        cell.Kind = TPatternCell::pkCross;
        cell.Split = std::min(static_cast<int>(cell.In.size()), GlyphP1(code));
      } else if (wild(code)) {
        cell.Kind = TPatternCell::pkWild;
        cell.Name = kind == gkBox ? BoxName(GlyphCaption(code)) : NodeName(GlyphCaption(code));
      }
      column.Cells.push_back(cell);
    }
    int boxes = 0;
    bool beside = true;
    for (const TPatternCell& cell : column.Cells) {
      const int kind = GlyphKind(cell.Code);
      if (cell.Kind == TPatternCell::pkWild)
        boxes++;
      else
        beside = beside && cell.Kind != TPatternCell::pkCross &&
                 (cell.Kind != TPatternCell::pkExact || kind != gkCross);
    }
    column.Stretches = boxes > 0 && beside;
    pattern.Stretches = pattern.Stretches || column.Stretches;
    pattern.Columns.push_back(column);
  }
  return pattern;
}

bool TShapes::Find(const TGrid& before, const TGrid& after, const TRule& rule,
                   TInstance* instance) const {
  TColumns b = Columns(before), a = Columns(after);
  TPattern lhs = Pattern(rule, rule.Lhs), rhs = Pattern(rule, rule.Rhs);
  // Columns beside the instance are allowed only when it fits no other way.
  // A rule of boxes and plain wires alone lays glyphs out anew: every
  // column of it matches a column, and a column beside it holds plain
  // wires only.
  auto layout = [](const TPattern& side) {
    for (const TPatternColumn& column : side.Columns) {
      for (const TPatternCell& cell : column.Cells) {
        if (cell.Kind != TPatternCell::pkWild && cell.Kind != TPatternCell::pkPlain) return false;
      }
    }
    return true;
  };
  const bool exact = layout(lhs) && layout(rhs);
  lhs.Exact = rhs.Exact = exact;
  for (int padding : {0, kPadding}) {
    if (FindIn(b, a, lhs, rhs, padding, instance)) return true;
    // A definition may also be folded back into its symbol.
    if (rule.Definition && FindIn(b, a, rhs, lhs, padding, instance)) return true;
  }
  return false;
}

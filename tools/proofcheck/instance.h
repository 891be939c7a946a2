// Rule instances: whether one step of a proof is exactly one application of a
// rule, and where in the grid it applies. Shared by the compiler (which places
// the step's region on the instance) and the checker. Plain values; one thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "proof/glyph.h"
#include "tools/proofcheck/library.h"

class TGrid;
class TTheories;

// Where a rule applies: a window of columns that starts at the same column in
// both diagrams, everything left and right of it unchanged; within each
// window column of the diagram before, the cells the rule's left side covers.
struct TInstance {
  int First = 0;
  int Before = 0;                          // columns of the window in the diagram before
  int After = 0;                           // columns of the window in the diagram after
  std::vector<std::pair<int, int>> Cells;  // per window column before: cells [first, last)
};

// One cell of a rule's side.
struct TPatternCell {
  enum TKind {
    pkPlain,  // a run of one or more plain wires of the same glyph ('-' or '_')
    pkWild,   // a box or node that stands for any diagram: a run of one or more cells
    pkCross,  // a crossing of at least as many wires on each side (wires stand for bundles)
    pkExact,  // this glyph, parameters and caption included
  };
  TKind Kind = pkExact;
  GlyphCode Code = 0;
  std::string Name;  // pkWild: the symbol Name
  // pkPlain: how many of its wires meet a glyph of fixed arity (each is
  // exactly one wire of the step), and how many meet only boxes, crossings
  // and the edges (each stands for a bundle of any width, none included).
  int Fixed = 0;
  int Free = 0;
  bool Strict = false;    // a side of nothing but plain wires: '-' and '_' differ
  bool FromEdge = false;  // its wires come straight from the side's left edge
  bool ToEdge = false;    // its wires go straight to the side's right edge
  // The wires of the side that enter and leave the cell, top to bottom (ids
  // into TPattern::Fixed); a plain run passes its wires on, a crossing
  // passes the first Split of them below the rest.
  std::vector<int> In, Out;
  int Split = 0;
};

struct TPatternColumn {
  std::vector<TPatternCell> Cells;
  bool PlainOnly = false;  // a column of plain wires: may also match no column
  // One box that stands for any diagram, beside plain wires and frame bars
  // only: the box may stand for a block of several columns, each of which
  // carries the plain wires and bars beside it.
  bool Stretches = false;
};

// One side of a rule, and how its wires connect its cells.
struct TPattern {
  std::vector<TPatternColumn> Columns;
  std::vector<bool> Fixed;           // by wire id: the wire meets a glyph of fixed arity
  std::vector<int> Inputs, Outputs;  // the wires of the side's left and right edges
  // The side is a diagram whose wires can be followed: every column takes
  // the wires the column before gives. A box with no wires (`[c]`, any
  // column) leaves only the columns' order to check.
  bool Wired = false;
  bool Stretches = false;  // some column may match several columns
  // A rule of boxes and plain wires alone (a layout rule): a column beside
  // its instance holds plain wires only.
  bool Exact = false;
};

class TShapes {
 public:
  TShapes(const TRuleTable& rules, const TTheories& theories);

  // The instance of the rule that turns before into after, trying the
  // smallest windows first; false when the step is no single application
  // of the rule (a definition may be unfolded or folded).
  bool Find(const TGrid& before, const TGrid& after, const TRule& rule, TInstance* instance) const;
  // The pattern of one side of a rule.
  TPattern Pattern(const TRule& rule, const std::string& side) const;

 private:
  const TRuleTable& FRules;
  const TTheories& FTheories;
};

// Whether two glyphs are the same apart from their labels.
bool SameGlyph(GlyphCode a, GlyphCode b);

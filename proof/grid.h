// TGrid, one diagram of a proof step: columns of glyph codes parsed from a grid
// line, plus the wire layout (gap lists per column boundary) computed for a
// canvas. A step owns its grid; the grid owns its column and gap vectors.
#pragma once

#include <string>
#include <vector>

#include "proof/glyph.h"
#include "proof/vec.h"

class TCanvas;
struct TRect;

class TGrid {
 public:
  explicit TGrid(const std::string& name);
  virtual ~TGrid();
  TGrid(const TGrid&) = delete;
  TGrid& operator=(const TGrid&) = delete;

  void Clear();
  void Parse(const char* text);
  TVec* Column(int i) const;
  int ColumnCount() const;
  TVec* Gaps(int i) const;
  const std::string& Name() const { return FName; }

  // ---- Layout and painting: defined in render/ ----
  void Layout(TCanvas* canvas);
  void ComputeLayout(TCanvas* canvas);
  int Width(TCanvas* canvas);
  int Height();
  int ColumnWidth(TCanvas* canvas, int column, int unit);
  static int GapTotal(TVec* list, int unit);
  TVec* JoinInputGaps(int k, TVec* slots);
  TVec* JoinOutputGaps(int k, TVec* slots);
  TVec* SplitInputGaps(int k, TVec* gaps);
  void Paint(TCanvas* canvas, const TRect& rect, TSelection* selection);
  void PaintColumn(TCanvas* canvas, int j, int x, int y, int w, int h, int lo, int hi);
  std::vector<int> WirePositions(int j, int x, int y, int w, int h);
  // The deficits of one layout run: fills holds one TVec of fill records per
  // column. SumFills adds the amounts recorded for one wire of one column.
  static void AddFill(TVec* fills, int column, int wire, struct Fraction amount, bool applied);
  static void SumFills(TVec* fills, int column, int wire, struct Fraction* pending,
                       struct Fraction* total);
  // ---- end of the members defined in render/ ----

 private:
  // Pops every inner vector of list, destroys it, then destroys list.
  static void FreeNested(TVec*& list);

  std::string FName;
  TVec* FColumns;          // TVec of columns, each a TVec of GlyphCodes top to bottom
  TVec* FGaps;             // TVec of gap lists, one per column boundary; empty after Parse
  TCanvas* FLayoutCanvas;  // the canvas FGaps was computed for, or none
};

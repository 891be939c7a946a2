#include "tools/proofcheck/compile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/rewrite.h"
#include "proof/vec.h"
#include "tools/proofcheck/check.h"
#include "tools/proofcheck/instance.h"
#include "tools/proofcheck/models.h"

namespace {

bool IsIdentity(GlyphCode code) {
  return GlyphKind(code) == gkWires || GlyphKind(code) == gkThrough;
}

int TotalWires(const TGrid& grid, int column, TWireCount count) {
  TVec* cells = grid.Column(column);
  return SumWireCounts(&grid, column, cells ? cells->Count() : 0, count);
}

// The part of a run of columns on one side of a cut: its columns without
// those that hold only plain wires, and the wires it has on its left and
// right edges. A part of no columns fits any number of straight wires.
struct TPart {
  std::vector<std::vector<GlyphCode>> Columns;
  int Left = 0;
  int Right = 0;
  bool Empty = false;

  bool Matches(const TPart& other) const {
    if (Empty || other.Empty) {
      const TPart& full = Empty ? other : *this;
      return full.Columns.empty() && full.Left == full.Right;
    }
    return Columns == other.Columns && Left == other.Left && Right == other.Right;
  }
};

// The rows at which a cut crosses the columns first..last-1, entered at row
// of the column next to the starting boundary; false when it cuts a cell.
bool CutRows(const TGrid& grid, int first, int last, bool rightward, int row,
             std::vector<int>* rows) {
  TRewriteRegion region;
  region.From = rightward ? first : last;
  region.To = rightward ? last : first;
  region.Top = row;
  region.Bottom = row;
  std::unique_ptr<TSelection> selection(ComputeSelection(&grid, region));
  if (!selection) return false;
  rows->clear();
  for (int i = 0; i < selection->Count(); i++)
    rows->push_back(TSelection::RangeStart(selection->GetCode(i)));
  return true;
}

TPart Part(const TGrid& grid, int first, const std::vector<int>& rows, bool above) {
  TPart part;
  for (size_t k = 0; k < rows.size(); k++) {
    TVec* cells = grid.Column(first + static_cast<int>(k));
    int from = above ? 0 : rows[k];
    int to = above ? rows[k] : cells->Count();
    std::vector<GlyphCode> column;
    bool identity = true;
    for (int i = from; i < to; i++) {
      column.push_back(cells->GetCode(i));
      identity = identity && IsIdentity(cells->GetCode(i));
    }
    if (!identity) part.Columns.push_back(column);
  }
  int last = first + static_cast<int>(rows.size()) - 1;
  int leftAbove = SumWireCounts(&grid, first, rows.front(), GlyphInputs);
  int rightAbove = SumWireCounts(&grid, last, rows.back(), GlyphOutputs);
  part.Left = above ? leftAbove : TotalWires(grid, first, GlyphInputs) - leftAbove;
  part.Right = above ? rightAbove : TotalWires(grid, last, GlyphOutputs) - rightAbove;
  return part;
}

// Every part above (or below) a cut through columns first..last-1, entered
// from either side.
std::vector<TPart> AllParts(const TGrid& grid, int first, int last, bool above) {
  std::vector<TPart> parts;
  if (first == last) {
    parts.push_back(TPart());
    parts.back().Empty = true;
    return parts;
  }
  for (bool rightward : {true, false}) {
    int cells = grid.Column(rightward ? first : last - 1)->Count();
    for (int row = 0; row <= cells; row++) {
      std::vector<int> rows;
      if (CutRows(grid, first, last, rightward, row, &rows))
        parts.push_back(Part(grid, first, rows, above));
    }
  }
  return parts;
}

bool Fits(const TPart& part, const std::vector<TPart>& candidates) {
  for (const TPart& candidate : candidates) {
    if (part.Matches(candidate)) return true;
  }
  return false;
}

// The tightest rows (in the column next to the starting boundary) whose parts
// above and below appear unchanged in the new diagram; the number of cells the
// region then selects (0 when it cannot be mapped).
int TightRows(const TGrid& before, int first, int last, bool rightward,
              const std::vector<TPart>& above, const std::vector<TPart>& below, int* top,
              int* bottom) {
  int cells = before.Column(rightward ? first : last - 1)->Count();
  *top = 0;
  *bottom = cells;
  for (int row = cells; row > 0; row--) {
    std::vector<int> rows;
    if (CutRows(before, first, last, rightward, row, &rows) &&
        Fits(Part(before, first, rows, true), above)) {
      *top = row;
      break;
    }
  }
  for (int row = *top; row < cells; row++) {
    std::vector<int> rows;
    if (CutRows(before, first, last, rightward, row, &rows) &&
        Fits(Part(before, first, rows, false), below)) {
      *bottom = row;
      break;
    }
  }
  TRewriteRegion region;
  region.From = rightward ? first : last;
  region.To = rightward ? last : first;
  region.Top = *top;
  region.Bottom = *bottom;
  std::unique_ptr<TSelection> selection(ComputeSelection(&before, region));
  if (!selection) return 0;
  int selected = 0;
  for (int i = 0; i < selection->Count(); i++)
    selected +=
        TSelection::RangeEnd(selection->GetCode(i)) - TSelection::RangeStart(selection->GetCode(i));
  return selected;
}

std::string EscapeCell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += "\\|";
    else
      out += c;
  }
  return out;
}

std::string Code(const std::string& text) {
  return text.empty() ? "" : "`" + EscapeCell(text) + "`";
}

// The number of cells a region selects, or 0 when it cannot be mapped.
int SelectedCells(const TGrid& grid, const TRewriteRegion& region,
                  std::unique_ptr<TSelection>* selection) {
  selection->reset(ComputeSelection(&grid, region));
  if (!*selection) return 0;
  int selected = 0;
  for (int i = 0; i < (*selection)->Count(); i++)
    selected += TSelection::RangeEnd((*selection)->GetCode(i)) -
                TSelection::RangeStart((*selection)->GetCode(i));
  return selected;
}

// Whether the selection holds every glyph of the instance but plain wires.
bool Covers(const TGrid& before, const TSelection& selection, const TInstance& instance) {
  for (size_t k = 0; k < instance.Cells.size(); k++) {
    int column = instance.First + static_cast<int>(k);
    int at = column - selection.First;
    if (at < 0 || at >= selection.Count()) return false;
    int top = TSelection::RangeStart(selection.GetCode(at)),
        bottom = TSelection::RangeEnd(selection.GetCode(at));
    for (int i = instance.Cells[k].first; i < instance.Cells[k].second; i++) {
      if (!IsIdentity(before.Column(column)->GetCode(i)) && (i < top || i >= bottom)) return false;
    }
  }
  return true;
}

}  // namespace

bool FindRegion(const TGrid& before, const TGrid& after, const TInstance* instance,
                TRewriteRegion* region, std::string* error) {
  const int n = before.ColumnCount(), m = after.ColumnCount();
  int prefix = 0;
  while (prefix < n && prefix < m && SameColumn(before.Column(prefix), after.Column(prefix)))
    prefix++;
  int suffix = 0;
  while (prefix + suffix < n && prefix + suffix < m &&
         SameColumn(before.Column(n - 1 - suffix), after.Column(m - 1 - suffix)))
    suffix++;
  if (prefix == n && prefix == m) {
    *error = "the diagram does not change";
    return false;
  }
  if (instance) {
    // The rule's instance fixes the columns, where the change alone would
    // leave a choice (n.w.n becoming n).
    prefix = instance->First;
    suffix = n - instance->First - instance->Before;
  }
  // Only columns are inserted: the region takes in a neighbouring column.
  if (prefix + suffix == n) {
    if (n == 0) {
      *error = "an empty diagram has no region";
      return false;
    }
    if (suffix > 0)
      suffix--;
    else
      prefix--;
  }
  const int first = prefix, last = n - suffix, newLast = m - suffix;
  std::vector<TPart> above = AllParts(after, first, newLast, true);
  std::vector<TPart> below = AllParts(after, first, newLast, false);

  int bestSelected = 0;
  for (bool rightward : {true, false}) {
    int top = 0, bottom = 0;
    int selected = TightRows(before, first, last, rightward, above, below, &top, &bottom);
    if (selected > 0 && (bestSelected == 0 || selected < bestSelected)) {
      bestSelected = selected;
      region->From = rightward ? first : last;
      region->To = rightward ? last : first;
      region->Top = top;
      region->Bottom = bottom;
    }
  }
  if (bestSelected == 0) {
    // Nothing but plain wires changes: the whole columns are the region.
    region->From = first;
    region->To = last;
    region->Top = 0;
    region->Bottom = before.Column(first)->Count();
  }
  if (!instance) return true;
  std::unique_ptr<TSelection> selection;
  if (SelectedCells(before, *region, &selection) > 0 && Covers(before, *selection, *instance))
    return true;
  // The rows that stay the same would hide part of what the rule replaces
  // (a glyph with no wires into the region): the smallest region that
  // shows all of it instead.
  bestSelected = 0;
  for (bool rightward : {true, false}) {
    int cells = before.Column(rightward ? first : last - 1)->Count();
    for (int top = 0; top <= cells; top++) {
      for (int bottom = top; bottom <= cells; bottom++) {
        TRewriteRegion candidate;
        candidate.From = rightward ? first : last;
        candidate.To = rightward ? last : first;
        candidate.Top = top;
        candidate.Bottom = bottom;
        int selected = SelectedCells(before, candidate, &selection);
        if (selected > 0 && Covers(before, *selection, *instance) &&
            (bestSelected == 0 || selected < bestSelected)) {
          bestSelected = selected;
          *region = candidate;
        }
      }
    }
  }
  if (bestSelected == 0) {
    *error = "no region the saver can highlight shows all that the rule replaces";
    return false;
  }
  return true;
}

bool KeepsWiring(const TRule& rule, const TDefinitions& definitions) {
  TDiagram lhs, rhs;
  std::string error;
  return BuildDiagram(rule.Lhs, definitions, &lhs, &error) &&
         BuildDiagram(rule.Rhs, definitions, &rhs, &error) && Wiring(lhs) == Wiring(rhs);
}

std::string MovedWiresFault(const std::string& before, const std::string& after, const TRule& rule,
                            const TDefinitions& definitions) {
  if (!KeepsWiring(rule, definitions)) return "";
  TDiagram a, b;
  std::string error;
  if (!BuildDiagram(before, definitions, &a, &error) ||
      !BuildDiagram(after, definitions, &b, &error))
    return error;
  if (Wiring(a) == Wiring(b)) return "";
  return "the step joins glyphs by other wires, which the rule \"" + rule.Label +
         "\" never does: it only redraws wires";
}

namespace {

// A column of plain wires, frame bars carried through included.
bool PlainColumn(const TGrid& grid, int j) {
  TVec* cells = grid.Column(j);
  for (int i = 0; cells && i < cells->Count(); i++) {
    const GlyphCode code = cells->GetCode(i);
    if (!IsIdentity(code) && GlyphKind(code) != gkFrameTop && GlyphKind(code) != gkFrameBottom)
      return false;
  }
  return cells != nullptr;
}

// Whether shorter is longer without its plain column at.
bool WithoutColumn(const TGrid& longer, const TGrid& shorter, int at) {
  if (!PlainColumn(longer, at)) return false;
  for (int j = 0; j < shorter.ColumnCount(); j++) {
    if (!SameColumn(shorter.Column(j), longer.Column(j < at ? j : j + 1))) return false;
  }
  return true;
}

}  // namespace

std::string ColumnsFault(const std::string& beforeLine, const std::string& afterLine,
                         const TRule& rule, const TShapes& shapes) {
  TGrid before("before"), after("after");
  before.Parse(beforeLine.c_str());
  after.Parse(afterLine.c_str());
  const int n = before.ColumnCount(), m = after.ColumnCount();
  const std::string name = RuleName(rule.Key);
  if (name == "A1") {
    // One plain column, put in or dropped where the rule's text puts it:
    // before a column (id.col), after one (col.id), or between two.
    TGrid lhs("lhs"), rhs("rhs");
    lhs.Parse(rule.Lhs.c_str());
    rhs.Parse(rule.Rhs.c_str());
    const bool inserts = rhs.ColumnCount() > lhs.ColumnCount();
    const TGrid& side = inserts ? rhs : lhs;  // the side with the plain column
    const bool first = PlainColumn(side, 0), last = PlainColumn(side, side.ColumnCount() - 1);
    const TGrid& longer = inserts ? after : before;
    const TGrid& shorter = inserts ? before : after;
    if (longer.ColumnCount() == shorter.ColumnCount() + 1) {
      for (int at = 0; at < longer.ColumnCount(); at++) {
        const bool columnBefore = at > 0, columnAfter = at + 1 < longer.ColumnCount();
        const bool placed = first ? columnAfter : last ? columnBefore : columnBefore && columnAfter;
        if (placed && WithoutColumn(longer, shorter, at)) return "";
      }
    }
    return std::string("the step does not ") + (inserts ? "put in" : "drop") +
           " one column of plain wires where \"" + rule.Label + "\" does";
  }
  if (name == "A2" || name == "A3" || name == "A5") {
    // A column split or joined, glyphs passing each other, a wire redrawn:
    // exactly as many columns more or fewer as the rule's sides have, so
    // that an interchange does not pass for a split column.
    TGrid lhs("lhs"), rhs("rhs");
    lhs.Parse(rule.Lhs.c_str());
    rhs.Parse(rule.Rhs.c_str());
    if (m - n != rhs.ColumnCount() - lhs.ColumnCount())
      return "the step has " + std::to_string(m) + " columns after " + std::to_string(n) +
             ", which \"" + rule.Label + "\" does not make";
  }
  // Any other rule: a plain column that only one diagram has, and that the
  // rule's side has no plain column for, is no part of the rewrite when the
  // step is an instance of the rule without it as well: an A1 step folded
  // into this one.
  TGrid lhs("lhs"), rhs("rhs");
  lhs.Parse(rule.Lhs.c_str());
  rhs.Parse(rule.Rhs.c_str());
  for (bool dropped : {true, false}) {
    const TGrid& side = dropped ? lhs : rhs;
    const TGrid& longer = dropped ? before : after;
    bool sidePlain = false;
    for (int j = 0; j < side.ColumnCount(); j++) sidePlain = sidePlain || PlainColumn(side, j);
    if (sidePlain) continue;
    int prefix = 0;
    while (prefix < n && prefix < m && SameColumn(before.Column(prefix), after.Column(prefix)))
      prefix++;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix &&
           SameColumn(before.Column(n - 1 - suffix), after.Column(m - 1 - suffix)))
      suffix++;
    for (int at = prefix; at < longer.ColumnCount() - suffix; at++) {
      if (!PlainColumn(longer, at)) continue;
      const std::string line = DropColumn(dropped ? beforeLine : afterLine, at);
      TGrid without("without");
      without.Parse(line.c_str());
      TInstance instance;
      if (without.ColumnCount() > 0 &&
          shapes.Find(dropped ? without : before, dropped ? after : without, rule, &instance))
        return std::string("the step ") + (dropped ? "drops" : "puts in") + " column " +
               std::to_string(at) + " of plain wires beside \"" + rule.Label +
               "\": that is a step of its own (A1)";
    }
  }
  return "";
}

const TRule* StepRule(const TSourceStep& step, const TRuleTable& rules) {
  return step.Key.compare(0, 4, "def ") == 0 ? rules.FindDefinition(step.Key.substr(4))
                                             : rules.FindKey(step.Key);
}

bool CompileProof(const TProofSource& source, const TRuleTable& rules, const TShapes& shapes,
                  std::string* text, std::string* error) {
  *error = EscapeHatchFault(source);
  if (!error->empty()) return false;
  std::vector<std::unique_ptr<TGrid>> grids;
  for (const TSourceStep& step : source.Steps) {
    grids.push_back(std::unique_ptr<TGrid>(new TGrid("compiled grid")));
    grids.back()->Parse(step.Grid.c_str());
  }
  std::ostringstream out;
  out << source.Steps.size() << "\r\n";
  for (size_t i = 0; i < source.Steps.size(); i++) {
    const TSourceStep& step = source.Steps[i];
    std::string where = "line " + std::to_string(step.Line) + ": ";
    const TRule* rule = i > 0 ? StepRule(step, rules) : nullptr;
    if (i > 0 && !rule) {
      *error = where + "no rule has the key \"" + step.Key + "\"";
      return false;
    }
    bool flag = false;
    TRewriteRegion region;
    region.To = -1;
    if (step.FixedRegion) {
      flag = step.Flag;
      region = step.Region;
    } else if (i + 1 < source.Steps.size()) {
      const TSourceStep& next = source.Steps[i + 1];
      const TRule* nextRule = StepRule(next, rules);
      TInstance instance;
      const bool matched = nextRule && !next.Loose;
      if (matched && !shapes.Find(*grids[i], *grids[i + 1], *nextRule, &instance)) {
        *error = "line " + std::to_string(next.Line) + ": the step is not one application of " +
                 next.Key;
        return false;
      }
      if (nextRule) {
        std::string moved = MovedWiresFault(step.Grid, next.Grid, *nextRule, rules.Definitions());
        if (moved.empty() && !IsGivenText(source) && !nextRule->Definition)
          moved = ColumnsFault(step.Grid, next.Grid, *nextRule, shapes);
        if (!moved.empty()) {
          *error = "line " + std::to_string(next.Line) + ": " + moved;
          return false;
        }
      }
      if (!FindRegion(*grids[i], *grids[i + 1], matched ? &instance : nullptr, &region, error)) {
        *error = where + *error;
        return false;
      }
      flag = true;
    }
    std::string label = rule ? rule->Label : "";
    int number = rule ? rule->Number : 0;
    char header[96];
    std::snprintf(header, sizeof header, "%d,(%d,%d),%d,%d,%d", flag ? 1 : 0, region.Top,
                  region.Bottom, region.From, region.To, number);
    out << header << "\r\n" << label << "\r\n" << step.Grid << "\r\n";
  }
  *text = out.str();
  return true;
}

std::string RulesMarkdown(const TRuleTable& rules, const TTheories& theories) {
  std::ostringstream out;
  out << "# The rule table\n\n"
      << "Generated by `proofc --docs` from `resources/proofs/rules.table`; edit that file, not "
         "this one.\n\n"
      << "Every step of a proof names the rule by which its diagram follows from the one before: "
         "the label\n"
      << "below is the step's label line, and the number is the last integer of its header. A rule "
         "holds in\n"
      << "its theory and in every theory that includes it; the checker verifies both sides equal "
         "in the\n"
      << "theory's models, for boxes drawn at random. The sides are grid lines; a box such as "
         "`[f]` stands for\n"
      << "any diagram of its shape. All definitions share the number " << kDefinitionRule << ".\n";
  // Each theory's rules by number, definitions first.
  std::vector<const TRule*> sorted;
  for (const TRule& rule : rules.Rules()) sorted.push_back(&rule);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TRule* a, const TRule* b) { return a->Number < b->Number; });
  for (const TTheory& theory : theories.All()) {
    bool any = false;
    for (const TRule* entry : sorted) {
      const TRule& rule = *entry;
      if (rule.Theory != theory.Name) continue;
      if (!any) {
        out << "\n## " << theory.Name << "\n\n"
            << theory.Summary << ".\n\n"
            << "| No. | Key | Label | Left side | Right side | Note |\n"
            << "|---|---|---|---|---|---|\n";
        any = true;
      }
      out << "| " << rule.Number << " | " << Code(rule.Key) << " | " << Code(rule.Label) << " | "
          << Code(rule.Lhs) << " | " << Code(rule.Rhs) << " | " << EscapeCell(rule.Note) << " |\n";
    }
  }
  return out.str();
}

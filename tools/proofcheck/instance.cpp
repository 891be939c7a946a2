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

bool IsPlain(GlyphCode code)
{
    return GlyphKind(code) == gkWires || GlyphKind(code) == gkThrough;
}

// Plain wires and the bars of a frame, which every column inside the frame
// repeats: they say nothing about what a rewrite changes.
bool IsCarrier(GlyphCode code)
{
    return IsPlain(code) || GlyphKind(code) == gkFrameTop || GlyphKind(code) == gkFrameBottom;
}

TColumns Columns(const TGrid& grid)
{
    TColumns columns;
    for (int j = 0; j < grid.ColumnCount(); j++) {
        TVec* cells = grid.Column(j);
        TCells column;
        for (int i = 0; i < cells->Count(); i++)
            column.push_back(cells->GetCode(i));
        columns.push_back(column);
    }
    return columns;
}

bool SameCells(const TCells& a, const TCells& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (!SameGlyph(a[i], b[i]))
            return false;
    }
    return true;
}

// The state of a match: what each box of the rule stands for, and the glyphs
// outside the instance (plain wires aside) above and below it, column by
// column in reading order.
struct TMatch {
    std::map<std::string, TCells> Bound;
    // Everything outside the instance but plain wires and frame bars, and the
    // glyphs that start or end the wires of the rule's edges, in reading order.
    TCells Context;
    int Matched = 0;  // window columns that hold part of the instance
    // The wires that leave the instance's columns so far, as positions among
    // all the wires between this column and the next: [WireFirst, WireLast).
    int WireFirst = 0;
    int WireLast = 0;
    std::vector<std::pair<int, int>> Cells;
};

// Whether the first cells of whole are those of part.
bool PrefixOf(const TCells& part, const TCells& whole)
{
    return part.size() <= whole.size() && SameCells(part, TCells(whole.begin(), whole.begin() + static_cast<long>(part.size())));
}

// Carries the wires [*first, *last) through a column beside the instance:
// false when a glyph other than a plain wire lies on them or between them.
bool PassOn(const TCells& cells, int* first, int* last)
{
    int in = 0, shift = 0;
    for (GlyphCode code : cells) {
        const int inputs = GlyphInputs(code), outputs = GlyphOutputs(code);
        const bool on = inputs > 0 ? in < *last && in + inputs > *first : in > *first && in < *last;
        if (on && !IsCarrier(code))
            return false;
        if (!on && (inputs > 0 ? in + inputs <= *first : in <= *first))
            shift += outputs - inputs;
        in += inputs;
    }
    *first += shift;
    *last += shift;
    return true;
}

// Depth-first search for the ways a pattern covers a run of window columns.
// The callback returns true to stop the search.
class TMatcher {
public:
    typedef bool (*TDone)(void* context, const TMatch& match);

    TMatcher(const TPattern& pattern, const TColumns& window, int padding, TDone done, void* context)
        : FPattern(pattern), FWindow(window), FPadding(padding), FDone(done), FContext(context)
    {
    }

    bool Run(TMatch& match) { return MatchColumns(0, 0, match); }

    // The context the match must end with: the search drops every way whose
    // context already departs from it.
    const TMatch* Target = nullptr;

private:
    bool MatchColumns(size_t pc, size_t wc, TMatch& match)
    {
        if (pc == FPattern.size() && wc == FWindow.size())
            return FDone(FContext, match);
        if (pc < FPattern.size() && FPattern[pc].PlainOnly && MatchColumns(pc + 1, wc, match))
            return true;
        if (wc == FWindow.size())
            return false;
        // A window column that holds nothing of the rule but plain wires: the
        // rewrite leaves it in place, beside the instance.
        if (FPadding > 0) {
            FPadding--;
            bool found = MatchRun(pc, wc, nullptr, match);
            FPadding++;
            if (found)
                return true;
        }
        return pc < FPattern.size() && MatchRun(pc, wc, &FPattern[pc], match);
    }

    // Whether the search stands between two columns of the instance: one
    // already matched and one of glyphs still to come.
    bool Inside(size_t pc, const TMatch& match) const
    {
        if (match.Matched == 0)
            return false;
        for (size_t k = pc; k < FPattern.size(); k++) {
            if (!FPattern[k].PlainOnly)
                return true;
        }
        return false;
    }

    // Window column wc as the instance of pattern column (or of none), with
    // what lies above and below it as context.
    bool MatchRun(size_t pc, size_t wc, const TPatternColumn* column, TMatch& match)
    {
        const TCells& cells = FWindow[wc];
        for (size_t start = 0; start <= cells.size(); start++) {
            size_t aboveSize = match.Context.size();
            for (size_t i = 0; i < start; i++) {
                if (!IsCarrier(cells[i]))
                    match.Context.push_back(cells[i]);
            }
            bool found = false;
            if (Target && !PrefixOf(match.Context, Target->Context)) {
                match.Context.resize(aboveSize);
                continue;
            }
            if (column) {
                match.Matched++;
                found = MatchCells(pc, wc, 0, start, start, match);
                match.Matched--;
            } else {
                // Between two columns of the instance its wires run through
                // this one: what lies on them must be plain wires, or the
                // column would hold part of the rewrite.
                const int first = match.WireFirst, last = match.WireLast;
                if (!Inside(pc, match) || PassOn(cells, &match.WireFirst, &match.WireLast))
                    found = Close(pc, wc, start, start, match);
                match.WireFirst = first;
                match.WireLast = last;
            }
            match.Context.resize(aboveSize);
            if (found)
                return true;
        }
        return false;
    }

    // The instance in window column wc ends before cell wi: the rest is
    // context below, and the search goes on with the next column.
    bool Close(size_t pc, size_t wc, size_t wi, size_t start, TMatch& match)
    {
        const TCells& cells = FWindow[wc];
        size_t belowSize = match.Context.size();
        for (size_t i = wi; i < cells.size(); i++) {
            if (!IsCarrier(cells[i]))
                match.Context.push_back(cells[i]);
        }
        match.Cells.push_back({static_cast<int>(start), static_cast<int>(wi)});
        const int first = match.WireFirst, last = match.WireLast;
        if (wi > start) {
            // The instance's cells of this column give the wires it passes on.
            match.WireFirst = 0;
            for (size_t i = 0; i < start; i++)
                match.WireFirst += GlyphOutputs(cells[i]);
            match.WireLast = match.WireFirst;
            for (size_t i = start; i < wi; i++)
                match.WireLast += GlyphOutputs(cells[i]);
        }
        bool found = (!Target || PrefixOf(match.Context, Target->Context)) && MatchColumns(pc, wc + 1, match);
        match.WireFirst = first;
        match.WireLast = last;
        match.Cells.pop_back();
        match.Context.resize(belowSize);
        return found;
    }

    // Pattern cell qi of column pc against window cell wi of column wc; the
    // instance in this column began at cell start.
    bool MatchCells(size_t pc, size_t wc, size_t qi, size_t wi, size_t start, TMatch& match)
    {
        const std::vector<TPatternCell>& pattern = FPattern[pc].Cells;
        const TCells& cells = FWindow[wc];
        if (qi == pattern.size())
            return wi > start && Close(pc + 1, wc, wi, start, match);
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
                    MatchCells(pc, wc, qi + 1, end, start, match)) {
                    return true;
                }
                if (end == cells.size())
                    break;
                GlyphCode code = cells[end];
                bool plain = cell.Strict ? GlyphKind(code) == GlyphKind(cell.Code) : IsPlain(code);
                if (plain) {
                    wires += GlyphInputs(code);
                } else if (cell.FromEdge && GlyphInputs(code) == 0 && GlyphOutputs(code) > 0) {
                    wires += GlyphOutputs(code);
                    match.Context.push_back(code);
                } else if (cell.ToEdge && GlyphOutputs(code) == 0 && GlyphInputs(code) > 0) {
                    wires += GlyphInputs(code);
                    match.Context.push_back(code);
                } else {
                    break;
                }
            }
            match.Context.resize(endsSize);
            return false;
        }
        if (wi == cells.size())
            return false;
        switch (cell.Kind) {
        case TPatternCell::pkPlain:
            return false;
        case TPatternCell::pkWild: {
            auto bound = match.Bound.find(cell.Name);
            if (bound != match.Bound.end()) {
                const TCells& value = bound->second;
                if (wi + value.size() > cells.size() ||
                    !SameCells(value, TCells(cells.begin() + static_cast<long>(wi), cells.begin() + static_cast<long>(wi + value.size()))))
                    return false;
                return MatchCells(pc, wc, qi + 1, wi + value.size(), start, match);
            }
            for (size_t end = wi + 1; end <= cells.size(); end++) {
                match.Bound[cell.Name] = TCells(cells.begin() + static_cast<long>(wi), cells.begin() + static_cast<long>(end));
                bool found = MatchCells(pc, wc, qi + 1, end, start, match);
                if (found)
                    return true;
            }
            match.Bound.erase(cell.Name);
            return false;
        }
        case TPatternCell::pkCross:
            if (GlyphKind(cells[wi]) != gkCross || GlyphP1(cells[wi]) < GlyphP1(cell.Code) ||
                GlyphP2(cells[wi]) < GlyphP2(cell.Code))
                return false;
            return MatchCells(pc, wc, qi + 1, wi + 1, start, match);
        case TPatternCell::pkExact:
            if (!SameGlyph(cells[wi], cell.Code))
                return false;
            return MatchCells(pc, wc, qi + 1, wi + 1, start, match);
        }
        return false;
    }

    const TPattern& FPattern;
    const TColumns& FWindow;
    int FPadding;  // how many more window columns may lie beside the instance
    TDone FDone;
    void* FContext;
};

// The search of the right side, run for each match of the left side.
bool PlainSide(const TPattern& side)
{
    return std::all_of(side.begin(), side.end(), [](const TPatternColumn& column) { return column.PlainOnly; });
}

// Whether a side may match nothing of a diagram: a side of plain wires only
// (the identity, or nothing at all) opposite glyphs. Between two sides of
// plain wires (a wire redrawn across a column) both must be found.
bool MayVanish(const TPattern& side, const TPattern& other)
{
    return PlainSide(side) && !PlainSide(other);
}

struct TRightSearch {
    const TPattern* Lhs;
    const TPattern* Rhs;
    const TColumns* After;
    const TMatch* Left;
    bool Found;
};

bool RightDone(void* context, const TMatch& match)
{
    TRightSearch* search = static_cast<TRightSearch*>(context);
    if (!SameCells(match.Context, search->Left->Context) || (match.Matched == 0 && !MayVanish(*search->Rhs, *search->Lhs)))
        return false;
    // Every box the left side binds must reappear unchanged (the right side
    // may drop one, as a counit law drops a copy).
    search->Found = true;
    return true;
}

struct TLeftSearch {
    const TPattern* Lhs;
    const TPattern* Rhs;
    const TColumns* After;
    int Padding;
    TMatch Result;
    bool Found;
    std::set<std::string> Tried;
};

bool LeftDone(void* context, const TMatch& match)
{
    TLeftSearch* search = static_cast<TLeftSearch*>(context);
    // Ways that bind the same and leave the same context are tried once.
    std::string key;
    auto add = [&key](const TCells& cells) {
        for (GlyphCode code : cells)
            key += std::to_string(code & 0xFFFF) + GlyphCaption(code) + ",";
        key += ";";
    };
    for (const auto& bound : match.Bound) {
        key += bound.first;
        add(bound.second);
    }
    add(match.Context);
    if (match.Matched == 0 && !MayVanish(*search->Lhs, *search->Rhs))
        return false;
    if (!search->Tried.insert(key).second)
        return false;
    TRightSearch right{search->Lhs, search->Rhs, search->After, &match, false};
    TMatch start;
    start.Bound = match.Bound;
    TMatcher matcher(*search->Rhs, *search->After, search->Padding, RightDone, &right);
    matcher.Target = &match;
    matcher.Run(start);
    if (!right.Found)
        return false;
    search->Result = match;
    search->Found = true;
    return true;
}

size_t FixedColumns(const TPattern& pattern)
{
    size_t count = 0;
    for (const TPatternColumn& column : pattern)
        count += column.PlainOnly ? 0 : 1;
    return count;
}

bool FindIn(const TColumns& before, const TColumns& after, const TPattern& lhs, const TPattern& rhs, int padding,
            TInstance* instance)
{
    const size_t n = before.size(), m = after.size();
    size_t prefix = 0;
    while (prefix < n && prefix < m && SameCells(before[prefix], after[prefix]))
        prefix++;
    size_t suffix = 0;
    while (suffix < n && suffix < m && SameCells(before[n - 1 - suffix], after[m - 1 - suffix]))
        suffix++;
    if (prefix == n && n == m)
        return false;
    const long shift = static_cast<long>(m) - static_cast<long>(n);
    for (size_t width = FixedColumns(lhs); width <= lhs.size() + static_cast<size_t>(padding) && width <= n; width++) {
        const long afterWidth = static_cast<long>(width) + shift;
        if (afterWidth < static_cast<long>(FixedColumns(rhs)) || afterWidth > static_cast<long>(rhs.size()) + padding)
            continue;
        // The window must hold every changed column: everything left of it
        // is the common prefix, everything right of it the common suffix.
        for (size_t first = std::min(prefix, n - width) + 1; first-- > 0;) {
            if (n - first - width > suffix)
                break;
            TColumns left(before.begin() + static_cast<long>(first), before.begin() + static_cast<long>(first + width));
            TColumns right(after.begin() + static_cast<long>(first), after.begin() + static_cast<long>(first) + afterWidth);
            TLeftSearch search{&lhs, &rhs, &right, padding, TMatch(), false, {}};
            TMatch start;
            TMatcher matcher(lhs, left, padding, LeftDone, &search);
            matcher.Run(start);
            if (search.Found) {
                instance->First = static_cast<int>(first);
                instance->Before = static_cast<int>(width);
                instance->After = static_cast<int>(afterWidth);
                instance->Cells = search.Result.Cells;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool SameGlyph(GlyphCode a, GlyphCode b)
{
    int kind = GlyphKind(a);
    if (kind != GlyphKind(b))
        return false;
    // A box or node is its caption and its wires, however the parameters
    // split them.
    if (kind == gkBox || kind == gkNode)
        return GlyphInputs(a) == GlyphInputs(b) && GlyphOutputs(a) == GlyphOutputs(b) && GlyphCaption(a) == GlyphCaption(b);
    return (a & 0xFFFF) == (b & 0xFFFF);
}

TShapes::TShapes(const TRuleTable& rules, const TTheories& theories) : FRules(rules), FTheories(theories)
{
}

TPattern TShapes::Pattern(const TRule& rule, const std::string& side) const
{
    const TTheory* theory = FTheories.Find(rule.Theory);
    TGrid grid("rule side");
    grid.Parse(side.c_str());
    const TColumns columns = Columns(grid);
    // Follow the wires through the side: plain wires and crossings carry a
    // wire on, every other glyph ends its inputs and starts its outputs. A
    // wire that meets a glyph of fixed arity is one wire; one that meets only
    // boxes that stand for any diagram, crossings and the edges is a bundle.
    std::vector<bool> fixed;
    std::vector<std::vector<std::vector<int>>> plainWires(columns.size());
    std::vector<int> current;
    int inputs = 0;
    for (size_t i = 0; !columns.empty() && i < columns[0].size(); i++)
        inputs += GlyphInputs(columns[0][i]);
    for (int k = 0; k < inputs; k++) {
        current.push_back(static_cast<int>(fixed.size()));
        fixed.push_back(false);
    }
    auto wild = [&](GlyphCode code) {
        int kind = GlyphKind(code);
        if (kind != gkBox && kind != gkNode)
            return false;
        std::string name = kind == gkBox ? BoxName(GlyphCaption(code)) : NodeName(GlyphCaption(code));
        bool literal = FRules.Definitions().count(name) > 0;
        auto declared = rule.Generators.find(name);
        literal = literal || (declared != rule.Generators.end() && declared->second[0] == '=');
        for (size_t k = 0; theory && k < theory->Models.size(); k++)
            literal = literal || theory->Models[k].Constants.count(name) > 0;
        return !literal;
    };
    for (size_t j = 0; j < columns.size(); j++) {
        std::vector<int> next;
        size_t pos = 0;
        for (GlyphCode code : columns[j]) {
            size_t in = static_cast<size_t>(GlyphInputs(code));
            std::vector<int> span;
            for (size_t k = 0; k < in && pos + k < current.size(); k++)
                span.push_back(current[pos + k]);
            pos += in;
            int kind = GlyphKind(code);
            if (IsPlain(code)) {
                plainWires[j].push_back(span);
                next.insert(next.end(), span.begin(), span.end());
            } else if (kind == gkCross) {
                size_t p1 = std::min(span.size(), static_cast<size_t>(GlyphP1(code)));
                next.insert(next.end(), span.begin() + static_cast<long>(p1), span.end());
                next.insert(next.end(), span.begin(), span.begin() + static_cast<long>(p1));
            } else {
                const bool arity = !wild(code);
                for (int wire : span)
                    fixed[static_cast<size_t>(wire)] = fixed[static_cast<size_t>(wire)] || arity;
                for (int k = 0; k < GlyphOutputs(code); k++) {
                    next.push_back(static_cast<int>(fixed.size()));
                    fixed.push_back(arity);
                }
            }
        }
        current = next;
    }
    std::vector<bool> leaves(fixed.size(), false);
    for (int wire : current)
        leaves[static_cast<size_t>(wire)] = true;
    bool plainSide = true;
    for (const TCells& cells : columns)
        plainSide = plainSide && std::all_of(cells.begin(), cells.end(), IsPlain);
    TPattern pattern;
    for (size_t j = 0; j < columns.size(); j++) {
        const TCells& cells = columns[j];
        TPatternColumn column;
        column.PlainOnly = std::all_of(cells.begin(), cells.end(), IsPlain);
        size_t plain = 0;
        for (GlyphCode code : cells) {
            TPatternCell cell;
            cell.Code = code;
            int kind = GlyphKind(code);
            if (IsPlain(code)) {
                cell.Kind = TPatternCell::pkPlain;
                const std::vector<int>& wires = plainWires[j][plain++];
                // Neighbouring plain wires of one glyph are one run.
                if (!column.Cells.empty() && column.Cells.back().Kind == TPatternCell::pkPlain &&
                    GlyphKind(column.Cells.back().Code) == kind) {
                    TPatternCell& run = column.Cells.back();
                    for (int wire : wires) {
                        (fixed[static_cast<size_t>(wire)] ? run.Fixed : run.Free)++;
                        run.FromEdge = run.FromEdge && wire < inputs;
                        run.ToEdge = run.ToEdge && leaves[static_cast<size_t>(wire)];
                    }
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
            } else if (wild(code)) {
                cell.Kind = TPatternCell::pkWild;
                cell.Name = kind == gkBox ? BoxName(GlyphCaption(code)) : NodeName(GlyphCaption(code));
            }
            column.Cells.push_back(cell);
        }
        pattern.push_back(column);
    }
    return pattern;
}

bool TShapes::Find(const TGrid& before, const TGrid& after, const TRule& rule, TInstance* instance) const
{
    TColumns b = Columns(before), a = Columns(after);
    TPattern lhs = Pattern(rule, rule.Lhs), rhs = Pattern(rule, rule.Rhs);
    // Columns beside the instance are allowed only when it fits no other way.
    for (int padding : {0, kPadding}) {
        if (FindIn(b, a, lhs, rhs, padding, instance))
            return true;
        // A definition may also be folded back into its symbol.
        if (rule.Definition && FindIn(b, a, rhs, lhs, padding, instance))
            return true;
    }
    return false;
}

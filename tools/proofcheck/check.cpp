#include "tools/proofcheck/check.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "proof/vec.h"

namespace {

// The loader's line buffers hold 1000 and 2000 bytes with the line end.
const size_t kLabelLimit = 997;
const size_t kGridLimit = 1997;
// Every combination of generators is tried when there are at most this many.
const uint64_t kExhaustiveLimit = 256;
// Otherwise this many random draws: relations need many, while two polynomial
// values over a large prime field agree by chance with negligible probability.
const int kBooleanDraws = 48;
const int kLinearDraws = 2;

TCheckFault Fault(int step, const std::string& message)
{
    TCheckFault fault;
    fault.Found = true;
    fault.Step = step;
    fault.Message = message;
    return fault;
}

// The text's lines without their CR LF ends; false when a line end is not
// CR LF or the text does not end with one.
bool SplitCrLf(const std::string& text, std::vector<std::string>* lines)
{
    lines->clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string::npos || lf == start || text[lf - 1] != '\r')
            return false;
        std::string line = text.substr(start, lf - 1 - start);
        if (line.find('\r') != std::string::npos)
            return false;
        lines->push_back(line);
        start = lf + 1;
    }
    return true;
}

// A "%i" integer as the shipped texts write it: decimal, no leading zero.
bool ParseDecimal(const std::string& s, size_t* pos, int* value)
{
    size_t p = *pos;
    bool negative = p < s.size() && s[p] == '-';
    if (negative)
        p++;
    size_t digits = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9')
        p++;
    if (p == digits || p - digits > 9 || (s[digits] == '0' && p - digits > 1))
        return false;
    *value = std::stoi(s.substr(digits, p - digits)) * (negative ? -1 : 1);
    *pos = p;
    return true;
}

// Flag, Top, Bottom, From, To, Rule from "%i,(%i,%i),%i,%i,%i".
bool ParseHeader(const std::string& line, int values[6])
{
    const char* separators[6] = {"", ",(", ",", "),", ",", ","};
    size_t pos = 0;
    for (int i = 0; i < 6; i++) {
        std::string sep = separators[i];
        if (line.compare(pos, sep.size(), sep) != 0)
            return false;
        pos += sep.size();
        if (!ParseDecimal(line, &pos, &values[i]))
            return false;
    }
    return pos == line.size();
}

bool Mentions(const std::string& line, const std::string& name)
{
    TGrid grid("mentions");
    grid.Parse(line.c_str());
    for (int j = 0; j < grid.ColumnCount(); j++) {
        TVec* cells = grid.Column(j);
        for (int i = 0; i < cells->Count(); i++) {
            GlyphCode code = cells->GetCode(i);
            if ((GlyphKind(code) == gkBox && BoxName(GlyphCaption(code)) == name) ||
                (GlyphKind(code) == gkNode && NodeName(GlyphCaption(code)) == name))
                return true;
        }
    }
    return false;
}

// What is wrong with the region of a step whose next diagram is after, or "".
std::string RegionFault(const TGrid& before, const TGrid& after, const TRewriteRegion& region)
{
    if (region.From == -1)
        return "the step has no region, but a step follows";
    if (region.From == region.To)
        return "the region has no columns";
    const int n = before.ColumnCount(), m = after.ColumnCount();
    const int lo = std::min(region.From, region.To), hi = std::max(region.From, region.To);
    if (lo < 0 || hi > n)
        return "the region names columns the diagram does not have";
    std::unique_ptr<TSelection> selection(ComputeSelection(&before, region));
    if (!selection)
        return "the region's rows cannot be carried across its columns";
    if (hi + (m - n) < lo)
        return "the next diagram has fewer columns than the region leaves outside it";
    for (int j = 0; j < lo; j++) {
        if (!SameColumn(before.Column(j), after.Column(j)))
            return "column " + std::to_string(j) + ", left of the region, changes";
    }
    for (int j = hi; j < n; j++) {
        if (!SameColumn(before.Column(j), after.Column(j + m - n)))
            return "column " + std::to_string(j) + ", right of the region, changes";
    }
    return "";
}

std::string Arity(int in, int out)
{
    return std::to_string(in) + " -> " + std::to_string(out);
}

// The glyphs of a grid line in reading order (columns left to right, cells
// top to bottom) as tokens: the glyph character, or the symbol Name of a box
// or node. Plain wires and frame bars say nothing about a rewrite and are
// left out.
std::vector<std::string> ReadingTokens(const std::string& line)
{
    const char* chars = "?-x<>!n)KklL[_:w";
    std::vector<std::string> tokens;
    TGrid grid("tokens");
    grid.Parse(line.c_str());
    for (int j = 0; j < grid.ColumnCount(); j++) {
        TVec* cells = grid.Column(j);
        for (int i = 0; i < cells->Count(); i++) {
            GlyphCode code = cells->GetCode(i);
            int kind = GlyphKind(code);
            if (kind == gkWires || kind == gkThrough || kind == gkFrameTop || kind == gkFrameBottom)
                continue;
            if (kind == gkBox)
                tokens.push_back(BoxName(GlyphCaption(code)));
            else if (kind == gkNode)
                tokens.push_back(NodeName(GlyphCaption(code)));
            else
                tokens.push_back(std::string(1, chars[kind]));
        }
    }
    return tokens;
}

// Whether tokens match pattern, where "*" stands for any run of one or more
// tokens.
bool MatchTokens(const std::vector<std::string>& tokens, size_t t, const std::vector<std::string>& pattern, size_t p)
{
    if (p == pattern.size())
        return t == tokens.size();
    if (pattern[p] == "*") {
        for (size_t k = t + 1; k <= tokens.size(); k++) {
            if (MatchTokens(tokens, k, pattern, p + 1))
                return true;
        }
        return false;
    }
    return t < tokens.size() && tokens[t] == pattern[p] && MatchTokens(tokens, t + 1, pattern, p + 1);
}

uint64_t Binomial(size_t n, size_t k)
{
    uint64_t result = 1;
    for (size_t i = 1; i <= k; i++)
        result = result * (n - k + i) / i;
    return result;
}

// Whether tokens[t..] is the run kept[k..] interleaved with a run that
// matches pattern[p..].
bool MatchInterleaved(const std::vector<std::string>& tokens, size_t t, const std::vector<std::string>& kept, size_t k,
                      const std::vector<std::string>& pattern, size_t p)
{
    // A "+" marks a wildcard that has taken a token and may end.
    if (t == tokens.size())
        return k == kept.size() && (p == pattern.size() || (p + 1 == pattern.size() && pattern[p] == "+"));
    if (k < kept.size() && tokens[t] == kept[k] && MatchInterleaved(tokens, t + 1, kept, k + 1, pattern, p))
        return true;
    if (p < pattern.size() && (pattern[p] == "*" || pattern[p] == "+")) {
        std::vector<std::string> taken = pattern;
        taken[p] = "+";
        if (MatchInterleaved(tokens, t + 1, kept, k, taken, p))
            return true;
        if (pattern[p] == "+" && p + 1 < pattern.size())
            return MatchInterleaved(tokens, t, kept, k, pattern, p + 1);
        return false;
    }
    return p < pattern.size() && tokens[t] == pattern[p] && MatchInterleaved(tokens, t + 1, kept, k, pattern, p + 1);
}

// The longest run of tokens a rewrite may change, and the most choices of the
// glyphs that stay in it, as far as its shape is checked.
const size_t kShapeWindow = 24;
const uint64_t kShapeChoices = 1u << 16;

// Whether after arises from before by a rewrite of the rule's shape: a run of
// tokens is replaced, and within it the glyphs that the rule does not name
// (those on the rule's plain wires) stay in order, while the others match lhs
// before and rhs after.
bool FitsShape(const std::vector<std::string>& before, const std::vector<std::string>& after,
               const std::vector<std::string>& lhs, const std::vector<std::string>& rhs)
{
    size_t common = 0;
    while (common < before.size() && common < after.size() && before[common] == after[common])
        common++;
    for (size_t prefix = 0; prefix <= common; prefix++) {
        for (size_t suffix = 0; prefix + suffix <= before.size() && prefix + suffix <= after.size(); suffix++) {
            if (suffix > 0 && before[before.size() - suffix] != after[after.size() - suffix])
                break;
            std::vector<std::string> removed(before.begin() + static_cast<long>(prefix), before.end() - static_cast<long>(suffix));
            std::vector<std::string> inserted(after.begin() + static_cast<long>(prefix), after.end() - static_cast<long>(suffix));
            if (removed.size() > kShapeWindow || inserted.size() > kShapeWindow)
                continue;
            // Without wildcards the left side fixes how many glyphs stay.
            const bool wild = std::count(lhs.begin(), lhs.end(), "*") > 0;
            if (!wild && removed.size() < lhs.size())
                continue;
            const size_t stay = removed.size() - lhs.size();
            if (!wild && Binomial(removed.size(), stay) > kShapeChoices)
                continue;
            if (wild && (uint64_t(1) << removed.size()) > kShapeChoices)
                continue;
            // Every choice of the glyphs that stay: all subsets, or (without
            // wildcards) the subsets of the one size that fits.
            const uint32_t all = (1u << removed.size()) - 1;
            uint32_t mask = wild ? 0 : (1u << stay) - 1;
            for (;;) {
                std::vector<std::string> kept, rest;
                for (size_t k = 0; k < removed.size(); k++)
                    (mask & (1u << k) ? kept : rest).push_back(removed[k]);
                if (MatchTokens(rest, 0, lhs, 0) && MatchInterleaved(inserted, 0, kept, 0, rhs, 0))
                    return true;
                if (mask == all || (!wild && mask == 0))
                    break;
                if (wild) {
                    mask++;
                } else {
                    // The next subset of the same size (Gosper).
                    uint32_t low = mask & (0u - mask);
                    uint32_t ripple = mask + low;
                    mask = (((ripple ^ mask) >> 2) / low) | ripple;
                    if (mask > all)
                        break;
                }
            }
        }
    }
    return false;
}

// The value of a generator that a hypothesis pins down to the diagram line
// (for example "[S]100", the antipode, or "n", the unit).
bool PinnedValue(const std::string& line, const TSymbol& symbol, const TModel& model, TTensor* value, std::string* error)
{
    TDiagram diagram;
    if (!BuildDiagram(line, TDefinitions(), &diagram, error)) {
        *error = symbol.Name + " is pinned to \"" + line + "\": " + *error;
        return false;
    }
    if (diagram.InputCount() != symbol.In || diagram.OutputCount() != symbol.Out) {
        *error = symbol.Name + " has " + Arity(symbol.In, symbol.Out) + " wires, \"" + line + "\" has " +
                 Arity(diagram.InputCount(), diagram.OutputCount());
        return false;
    }
    for (const TSymbol& inner : diagram.Symbols) {
        if (!model.Constant(inner)) {
            *error = symbol.Name + " is pinned to \"" + line + "\", in which " + inner.Name + " is no constant";
            return false;
        }
    }
    return EvaluateDiagram(diagram, model, TGeneratorValues(), value, error);
}

}  // namespace

TChecker::TChecker(const TRuleTable& rules, const TTheories& theories) : FRules(rules), FTheories(theories)
{
}

std::vector<std::string> TChecker::RuleTokens(const TRule& rule, const std::string& side) const
{
    const TTheory* theory = FTheories.Find(rule.Theory);
    std::vector<std::string> tokens = ReadingTokens(side);
    for (std::string& token : tokens) {
        if (token.size() < 3 || (token[0] != '[' && token[0] != ':'))
            continue;
        bool literal = FRules.Definitions().count(token) > 0;
        auto kind = rule.Generators.find(token);
        literal = literal || (kind != rule.Generators.end() && kind->second[0] == '=');
        for (size_t k = 0; theory && k < theory->Models.size(); k++)
            literal = literal || theory->Models[k].Constants.count(token) > 0;
        if (!literal)
            token = "*";
    }
    return tokens;
}

bool TChecker::LayoutOnly(const TRule& rule) const
{
    std::vector<std::string> lhs = RuleTokens(rule, rule.Lhs), rhs = RuleTokens(rule, rule.Rhs);
    auto wild = [](const std::string& token) { return token == "*"; };
    return std::all_of(lhs.begin(), lhs.end(), wild) && std::all_of(rhs.begin(), rhs.end(), wild) && lhs.size() == rhs.size();
}

TCheckFault TChecker::CheckFormat(const std::string& text) const
{
    for (unsigned char c : text) {
        if (!(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)))
            return Fault(-1, "the text holds a byte that is not printable ASCII, CR or LF");
    }
    std::vector<std::string> lines;
    if (!SplitCrLf(text, &lines))
        return Fault(-1, "every line must end in CR LF");
    int count = 0;
    size_t pos = 0;
    if (lines.empty() || !ParseDecimal(lines[0], &pos, &count) || pos != lines[0].size() || count < 2)
        return Fault(-1, "the first line must be the number of steps, 2 or more");
    if (lines.size() != 1 + 3 * static_cast<size_t>(count))
        return Fault(-1, "the text announces " + std::to_string(count) + " steps but holds " + std::to_string(lines.size() - 1) +
                             " lines after the first");
    for (int i = 0; i < count; i++) {
        const std::string& header = lines[1 + 3 * static_cast<size_t>(i)];
        int values[6];
        if (!ParseHeader(header, values))
            return Fault(i, "the header \"" + header + "\" is not six integers \"F,(T,B),FROM,TO,RULE\"");
        if (values[0] != 0 && values[0] != 1)
            return Fault(i, "the flag is neither 0 nor 1");
        if (values[5] < 0 || values[5] > 255)
            return Fault(i, "the rule number does not fit in 8 bits");
        if (lines[2 + 3 * static_cast<size_t>(i)].size() > kLabelLimit)
            return Fault(i, "the label is longer than the loader reads");
        if (lines[3 + 3 * static_cast<size_t>(i)].size() > kGridLimit)
            return Fault(i, "the grid line is longer than the loader reads");
    }
    return TCheckFault();
}

TCheckFault TChecker::CheckProof(const std::string& path, int number, const TProofSource& source) const
{
    std::string text;
    if (!ReadFile(path, &text))
        return Fault(-1, "cannot read " + path);
    TCheckFault fault = CheckFormat(text);
    if (fault.Found)
        return fault;
    TProof proof;
    if (!proof.Load(path.c_str()))
        return Fault(-1, "the loader does not read the whole text");
    const TTheory* theory = FTheories.Find(source.Theory);
    if (!theory)
        return Fault(-1, "the source declares the unknown theory \"" + source.Theory + "\"");

    std::vector<std::string> grids;
    std::vector<std::string> lines;
    SplitCrLf(text, &lines);
    for (int i = 0; i < proof.StepCount(); i++)
        grids.push_back(lines[3 + 3 * static_cast<size_t>(i)]);

    const int last = proof.StepCount() - 1;
    for (int i = 0; i <= last; i++) {
        TStep* step = proof.Step(i);
        if (i == 0) {
            if (!step->Label.empty() || step->Rule != 0)
                return Fault(0, "the first step has an empty label and rule 0");
        } else {
            const TRule* rule = FRules.FindLabel(step->Label);
            if (!rule)
                return Fault(i, "no rule has the label \"" + step->Label + "\"");
            if (step->Rule != rule->Number)
                return Fault(i, "the rule \"" + rule->Label + "\" has the number " + std::to_string(rule->Number) +
                                    ", the header says " + std::to_string(step->Rule));
            if (!FTheories.Includes(source.Theory, rule->Theory))
                return Fault(i, "the rule \"" + rule->Label + "\" belongs to the theory " + rule->Theory +
                                    ", which " + source.Theory + " does not include");
            if (!LayoutOnly(*rule) && !FitsShape(ReadingTokens(grids[static_cast<size_t>(i - 1)]), ReadingTokens(grids[static_cast<size_t>(i)]),
                           RuleTokens(*rule, rule->Lhs), RuleTokens(*rule, rule->Rhs)))
                return Fault(i, "the step does not have the shape of the rule \"" + rule->Label + "\"");
            if (rule->Definition) {
                std::string symbol = SingleSymbol(rule->Lhs);
                if (!Mentions(grids[static_cast<size_t>(i - 1)], symbol) && !Mentions(grids[static_cast<size_t>(i)], symbol))
                    return Fault(i, "the step unfolds " + symbol + ", which neither diagram shows");
            }
        }
        if (i < last) {
            std::string message = RegionFault(*step->Grid, *proof.Step(i + 1)->Grid, step->Region);
            if (!message.empty()) {
                TCheckFault fault = Fault(i, message);
                fault.WithNext = true;
                return fault;
            }
        } else if (step->Region.From != -1) {
            return Fault(i, "the last step has a region");
        }
    }
    return CheckMeaning(grids, source.Theory, source.Generators, static_cast<uint64_t>(number));
}

TCheckFault TChecker::CheckMeaning(const std::vector<std::string>& grids, const std::string& theoryName,
                                   const TGeneratorKinds& kinds, uint64_t seed) const
{
    const TTheory* theory = FTheories.Find(theoryName);
    if (!theory)
        return Fault(-1, "unknown theory \"" + theoryName + "\"");
    std::vector<TDiagram> diagrams(grids.size());
    std::map<std::string, TSymbol> symbols;
    for (size_t i = 0; i < grids.size(); i++) {
        std::string error;
        if (!BuildDiagram(grids[i], FRules.Definitions(), &diagrams[i], &error))
            return Fault(static_cast<int>(i), error);
        if (diagrams[i].InputCount() != diagrams[0].InputCount() || diagrams[i].OutputCount() != diagrams[0].OutputCount())
            return Fault(static_cast<int>(i), "the diagram has " + Arity(diagrams[i].InputCount(), diagrams[i].OutputCount()) +
                                                  " wires, the first " +
                                                  Arity(diagrams[0].InputCount(), diagrams[0].OutputCount()));
        for (const TSymbol& symbol : diagrams[i].Symbols) {
            auto known = symbols.find(symbol.Name);
            if (known == symbols.end())
                symbols[symbol.Name] = symbol;
            else if (known->second.In != symbol.In || known->second.Out != symbol.Out)
                return Fault(static_cast<int>(i), symbol.Name + " has " + Arity(symbol.In, symbol.Out) + " wires here, " +
                                                      Arity(known->second.In, known->second.Out) + " before");
        }
    }
    for (size_t k = 0; k < theory->Models.size(); k++) {
        const TModel& model = theory->Models[k];
        // The generators of this model, with their kinds.
        std::vector<TSymbol> generators;
        std::vector<std::string> generatorKinds;
        std::map<std::string, TTensor> fixed;  // generators that a hypothesis pins down
        uint64_t combinations = 1;
        for (const auto& entry : symbols) {
            const TSymbol& symbol = entry.second;
            auto declared = kinds.find(symbol.Name);
            if (model.Constants.count(symbol.Name)) {
                if (!model.Constant(symbol))
                    return Fault(-1, symbol.Name + " is a constant of the model " + model.Name + " with other wires");
                if (declared != kinds.end())
                    return Fault(-1, symbol.Name + " is a constant of the model " + model.Name + ", not a generator");
                continue;
            }
            std::string kind = declared != kinds.end() ? declared->second : theory->DefaultKind;
            if (kind[0] == '=') {
                std::string error;
                if (!PinnedValue(kind.substr(1), symbol, model, &fixed[symbol.Name], &error))
                    return Fault(-1, error);
                continue;
            }
            if (!model.Draws(kind))
                return Fault(-1, "the model " + model.Name + " cannot draw " + symbol.Name + " as a " + kind);
            generators.push_back(symbol);
            generatorKinds.push_back(kind);
            uint64_t count = model.Count(kind, symbol.In, symbol.Out);
            combinations = count == 0 || combinations > kExhaustiveLimit ? kExhaustiveLimit + 1 : combinations * count;
        }
        const bool exhaustive = combinations <= kExhaustiveLimit;
        const uint64_t draws = exhaustive ? combinations : (model.Ring.Boolean ? kBooleanDraws : kLinearDraws);
        std::mt19937_64 random(seed * 1000003u + k);
        for (uint64_t draw = 0; draw < draws; draw++) {
            TGeneratorValues values(fixed.begin(), fixed.end());
            uint64_t rest = draw;
            for (size_t g = 0; g < generators.size(); g++) {
                const TSymbol& symbol = generators[g];
                const std::string& kind = generatorKinds[g];
                if (exhaustive) {
                    uint64_t count = model.Count(kind, symbol.In, symbol.Out);
                    values[symbol.Name] = model.Nth(kind, symbol.In, symbol.Out, rest % count);
                    rest /= count;
                } else {
                    values[symbol.Name] = model.Draw(kind, symbol.In, symbol.Out, random);
                }
            }
            TTensor previous;
            for (size_t i = 0; i < diagrams.size(); i++) {
                TTensor value;
                std::string error;
                if (!EvaluateDiagram(diagrams[i], model, values, &value, &error))
                    return Fault(static_cast<int>(i), error);
                if (i > 0 && !(value == previous))
                    return Fault(static_cast<int>(i), "the diagram differs from the one before in the model " + model.Name);
                previous = std::move(value);
            }
        }
    }
    return TCheckFault();
}

std::vector<std::string> TChecker::CheckRules() const
{
    std::vector<std::string> faults;
    for (const TRule& rule : FRules.Rules()) {
        std::string where = "rules.table line " + std::to_string(rule.Line) + " (" + rule.Label + "): ";
        if (!FTheories.Find(rule.Theory)) {
            faults.push_back(where + "unknown theory \"" + rule.Theory + "\"");
            continue;
        }
        std::vector<std::string> sides = {rule.Lhs, rule.Rhs};
        // A definition's left side unfolds into its right side, so for it this
        // checks that the body builds and has the symbol's wires.
        TCheckFault fault = CheckMeaning(sides, rule.Theory, rule.Generators, static_cast<uint64_t>(rule.Line));
        if (fault.Found)
            faults.push_back(where + (fault.Step == 1 ? "the right side differs from the left: " : "") + fault.Message);
    }
    return faults;
}

void TLibraryStats::Add(const std::string& text, const std::string& theory, int number)
{
    std::vector<std::string> lines;
    SplitCrLf(text, &lines);
    if (lines.empty())
        return;
    int steps = static_cast<int>((lines.size() - 1) / 3);
    Proofs++;
    Steps += steps;
    Bytes += text.size();
    Numbers.push_back(number);
    Theories[theory]++;
    MinSteps = Proofs == 1 ? steps : std::min(MinSteps, steps);
    MaxSteps = std::max(MaxSteps, steps);
    if (steps < 10)
        ShortProofs++;
    else if (steps < 30)
        MediumProofs++;
    else if (steps < 100)
        LongProofs++;
    else
        HugeProofs++;
    const char* chars = "?-x<>!n)KklL[_:w";
    for (int i = 0; i < steps; i++) {
        int values[6];
        if (ParseHeader(lines[1 + 3 * static_cast<size_t>(i)], values) && values[3] != -1) {
            if (values[3] < values[4])
                Rightward++;
            else
                Leftward++;
        }
        LongestLabel = std::max(LongestLabel, lines[2 + 3 * static_cast<size_t>(i)].size());
        const std::string& line = lines[3 + 3 * static_cast<size_t>(i)];
        LongestGrid = std::max(LongestGrid, line.size());
        TGrid grid("stats");
        grid.Parse(line.c_str());
        for (int j = 0; j < grid.ColumnCount(); j++) {
            TVec* cells = grid.Column(j);
            for (int c = 0; c < cells->Count(); c++) {
                GlyphCode code = cells->GetCode(c);
                int kind = GlyphKind(code);
                bool unknown = kind == gkNode && GlyphCaption(code) == "?";
                Glyphs[std::string(1, unknown ? '?' : chars[kind])]++;
                if (!GlyphLabel(code).empty())
                    Glyphs["'label'"]++;
            }
        }
    }
}

std::string TLibraryStats::Report() const
{
    std::ostringstream out;
    out << "proofs: " << Proofs;
    if (!Numbers.empty()) {
        std::vector<int> missing;
        for (int n = 1; n < Numbers.back(); n++) {
            if (!std::binary_search(Numbers.begin(), Numbers.end(), n))
                missing.push_back(n);
        }
        out << ", numbered 1 to " << Numbers.back();
        if (!missing.empty())
            out << ", " << missing.size() << " numbers missing";
    }
    out << "\nsteps: " << Steps << " in all, " << MinSteps << " to " << MaxSteps << " per proof\n"
        << "proofs by steps: 2-9: " << ShortProofs << ", 10-29: " << MediumProofs << ", 30-99: " << LongProofs
        << ", 100 or more: " << HugeProofs << "\n"
        << "bytes: " << Bytes << "; longest grid line " << LongestGrid << ", longest label " << LongestLabel << "\n"
        << "regions: " << Rightward << " rightward, " << Leftward << " leftward\n"
        << "glyphs:";
    const char* kinds[] = {"-", "x", "<", ">", "!", "n", ")", "K", "k", "l", "L", "[", "_", ":", "w", "'label'"};
    std::vector<std::string> absent;
    for (const char* kind : kinds) {
        auto found = Glyphs.find(kind);
        if (found == Glyphs.end())
            absent.push_back(kind);
        else
            out << " " << kind << " " << found->second << ";";
    }
    out << "\nglyphs absent:";
    for (const std::string& kind : absent)
        out << " " << kind;
    if (absent.empty())
        out << " none";
    if (Glyphs.count("?"))
        out << "\nunknown glyph characters: " << Glyphs.at("?");
    out << "\ntheories:";
    for (const auto& entry : Theories)
        out << " " << entry.first << " " << entry.second << ";";
    out << "\n";
    return out.str();
}

std::string DescribeFault(int number, const TCheckFault& fault, const std::string& text)
{
    std::ostringstream out;
    out << "proof " << number << ": ";
    if (fault.Step < 0) {
        out << fault.Message << "\n";
        return out.str();
    }
    std::vector<std::string> lines;
    SplitCrLf(text, &lines);
    auto grid = [&](int step) -> std::string {
        size_t at = 3 + 3 * static_cast<size_t>(step);
        return at < lines.size() ? lines[at] : "";
    };
    auto label = [&](int step) -> std::string {
        size_t at = 2 + 3 * static_cast<size_t>(step);
        return at < lines.size() ? lines[at] : "";
    };
    out << "step " << fault.Step;
    if (!label(fault.Step).empty())
        out << " (" << label(fault.Step) << ")";
    out << ": " << fault.Message << "\n";
    int first = fault.WithNext ? fault.Step : fault.Step - 1;
    for (int step = std::max(first, 0); step <= first + 1; step++)
        out << "  step " << step << ": " << grid(step) << "\n";
    return out.str();
}

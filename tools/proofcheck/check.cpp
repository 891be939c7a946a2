/*
 * Checks proof texts against a rule table and a set of theories, and gathers statistics over a
 * library of such texts. CheckFormat judges only the raw bytes and the line structure. CheckProof
 * then loads the proof and checks the source's statement, each step's cited rule, shape and
 * region, and the end diagrams. Last, CheckMeaning evaluates every diagram in the theory's models
 * and requires neighbours to agree, first with pinned generators at their pins and then drawn
 * freely. CheckUnderHypotheses repeats the comparison with other values that satisfy the stated
 * hypotheses. Grid-text helpers rewrite lines cell by cell for canonical form and mirror or
 * upside-down images, which TLibraryStats uses to find image pairs of proofs.
 */
#include "tools/proofcheck/check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "proof/vec.h"
#include "tools/proofcheck/compile.h"

namespace {

// The loader's line buffers hold 1000 and 2000 bytes with the line end.
const size_t kLabelLimit = 997;
// A 1997-byte grid line plus CR LF is 1999 bytes, one short of the 2000-byte buffer, and the same
// holds for labels against 1000.
const size_t kGridLimit = 1997;
// Every combination of generators is tried when there are at most this many.
const uint64_t kExhaustiveLimit = 256;
// Otherwise this many random draws: relations need many, while two polynomial
// values over a large prime field agree by chance with negligible probability.
const int kBooleanDraws = 400;
// Two draws serve rings that are not Boolean, unless a map generator is present, and CheckMeaning
// chooses between these counts.
const int kLinearDraws = 2;

// Step -1 marks a fault of the whole text or its source rather than of one step, and DescribeFault
// then prints the message alone.
TCheckFault Fault(int step, const std::string& message) {
  TCheckFault fault;
  fault.Found = true;
  fault.Step = step;
  fault.Message = message;
  return fault;
}

// The text's lines without their CR LF ends; false when a line end is not
// CR LF or the text does not end with one.
bool SplitCrLf(const std::string& text, std::vector<std::string>* lines) {
  lines->clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    // Rejects a missing final LF, a line that is only LF (lf == start, which also keeps text[lf -
    // 1] in range) and an LF without CR; "2\r\nab\n" fails at its second line because 'b' precedes
    // the LF.
    if (lf == std::string::npos || lf == start || text[lf - 1] != '\r') return false;
    std::string line = text.substr(start, lf - 1 - start);
    // A CR inside a line, as in "a\rb\r\n", counts as a line end that is not CR LF.
    if (line.find('\r') != std::string::npos) return false;
    lines->push_back(line);
    start = lf + 1;
  }
  // Empty text yields no lines and true, and CheckFormat then rejects the empty line list on its
  // own.
  return true;
}

// A "%i" integer as the shipped texts write it: decimal, no leading zero.
bool ParseDecimal(const std::string& s, size_t* pos, int* value) {
  size_t p = *pos;
  bool negative = p < s.size() && s[p] == '-';
  if (negative) p++;
  size_t digits = p;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') p++;
  // Rejects no digits, more than nine digits (so stoi cannot overflow, since 999999999 fits in
  // int) and a leading zero unless the number is exactly "0"; "-0" is accepted and gives 0.
  if (p == digits || p - digits > 9 || (s[digits] == '0' && p - digits > 1)) return false;
  *value = std::stoi(s.substr(digits, p - digits)) * (negative ? -1 : 1);
  *pos = p;
  return true;
}

// Flag, Top, Bottom, From, To, Rule from "%i,(%i,%i),%i,%i,%i".
bool ParseHeader(const std::string& line, int values[6]) {
  // These are the separators before each number, so "1,(0,2),3,5,7" gives Flag 1, Top 0, Bottom 2,
  // From 3, To 5, Rule 7.
  const char* separators[6] = {"", ",(", ",", "),", ",", ","};
  size_t pos = 0;
  for (int i = 0; i < 6; i++) {
    std::string sep = separators[i];
    if (line.compare(pos, sep.size(), sep) != 0) return false;
    pos += sep.size();
    if (!ParseDecimal(line, &pos, &values[i])) return false;
  }
  // Any text after the sixth number fails the whole header.
  return pos == line.size();
}

// True when some box or node cell of the parsed line has name as the BoxName or NodeName of its
// caption; other glyph kinds are ignored.
bool Mentions(const std::string& line, const std::string& name) {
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
std::string RegionFault(const TGrid& before, const TGrid& after, const TRewriteRegion& region) {
  // From -1 marks a step without a region, and CheckProof requires it of the last step only.
  if (region.From == -1) return "the step has no region, but a step follows";
  if (region.From == region.To) return "the region has no columns";
  const int n = before.ColumnCount(), m = after.ColumnCount();
  // From and To may come in either order, and lo and hi are column boundaries, so hi may equal n.
  const int lo = std::min(region.From, region.To), hi = std::max(region.From, region.To);
  if (lo < 0 || hi > n) return "the region names columns the diagram does not have";
  if (region.Top > region.Bottom) return "the region's top row lies below its bottom row";
  // Rows are counted in the region's first column in its direction, so From 5, To 2 gives column
  // 4, the column just left of boundary 5.
  const int entry = region.From < region.To ? region.From : region.From - 1;
  if (region.Top < 0 || region.Bottom > before.Column(entry)->Count())
    return "the region's rows " + std::to_string(region.Top) + " to " +
           std::to_string(region.Bottom) + " are not rows of column " + std::to_string(entry) +
           ", which has " + std::to_string(before.Column(entry)->Count());
  // Only whether ComputeSelection returns a selection matters here, and the unique_ptr frees it on
  // every return.
  std::unique_ptr<TSelection> selection(ComputeSelection(&before, region));
  if (!selection) return "the region's rows cannot be carried across its columns";
  // The region spans hi - lo columns before and hi - lo + m - n after, so this rejects a negative
  // width; with n 6, m 2, lo 1 and hi 3, 3 - 4 = -1 is below 1.
  if (hi + (m - n) < lo)
    return "the next diagram has fewer columns than the region leaves outside it";
  for (int j = 0; j < lo; j++) {
    if (!SameColumn(before.Column(j), after.Column(j)))
      return "column " + std::to_string(j) + ", left of the region, changes";
  }
  // Columns right of the region are compared by their distance from the right end, so with n 6, m
  // 8 and hi 4, column 5 is compared with column 7.
  for (int j = hi; j < n; j++) {
    if (!SameColumn(before.Column(j), after.Column(j + m - n)))
      return "column " + std::to_string(j) + ", right of the region, changes";
  }
  return "";
}

// Gives the first four header fields in the text's own form, e.g. "1,(0,2),3,5", for messages.
std::string RegionText(bool flag, const TRewriteRegion& region) {
  return std::to_string(flag ? 1 : 0) + ",(" + std::to_string(region.Top) + "," +
         std::to_string(region.Bottom) + ")," + std::to_string(region.From) + "," +
         std::to_string(region.To);
}

// What is wrong with the header of the step before a rewrite, or "": its
// region must be the one the compiler computes for the rule's instance.
std::string RegionMismatch(const TStep& step, const TGrid& after, const TInstance* instance) {
  if (step.Region.From == -1) return "the step has no region, but a step follows";
  if (step.Region.Top > step.Region.Bottom) return "the region's top row lies below its bottom row";
  TRewriteRegion expected;
  std::string error;
  // FindRegion derives the changed region from both grids and the instance, which is null for a
  // loose step, and its error is returned unchanged.
  if (!FindRegion(*step.Grid, after, instance, &expected, &error)) return error;
  // The flag must be set and all four bounds must equal the derived ones, and the message shows
  // both in header form.
  if (!step.Flag || expected.From != step.Region.From || expected.To != step.Region.To ||
      expected.Top != step.Region.Top || expected.Bottom != step.Region.Bottom)
    return "the region " + RegionText(step.Flag, step.Region) +
           " is not what the rewrite changes, " + RegionText(true, expected);
  return "";
}

// Arity(2, 1) gives "2 -> 1".
std::string Arity(int in, int out) { return std::to_string(in) + " -> " + std::to_string(out); }

// The value of a generator that a hypothesis pins down to the diagram line
// (for example "[S]100", the antipode, or "n", the unit).
bool PinnedValue(const std::string& line, const TSymbol& symbol, const TModel& model,
                 TTensor* value, std::string* error) {
  TDiagram diagram;
  // The pin is built with no definitions, and every symbol in it must be a model constant, so it
  // evaluates with no generator values.
  if (!BuildDiagram(line, TDefinitions(), &diagram, error)) {
    *error = symbol.Name + " is pinned to \"" + line + "\": " + *error;
    return false;
  }
  if (diagram.InputCount() != symbol.In || diagram.OutputCount() != symbol.Out) {
    *error = symbol.Name + " has " + Arity(symbol.In, symbol.Out) + " wires, \"" + line +
             "\" has " + Arity(diagram.InputCount(), diagram.OutputCount());
    return false;
  }
  // Symbols that are not constants of this model fail, even when another model would know them.
  for (const TSymbol& inner : diagram.Symbols) {
    if (!model.Constant(inner)) {
      *error = symbol.Name + " is pinned to \"" + line + "\", in which " + inner.Name +
               " is no constant";
      return false;
    }
  }
  return EvaluateDiagram(diagram, model, TGeneratorValues(), value, error);
}

// The words of a text, split at every character that is not a letter or digit.
std::vector<std::string> Words(const std::string& text) {
  // Starts with one empty word that collects letters and digits, and a separator opens a new word
  // only after a nonempty one, so "a map, f" gives a, map, f with no empty words.
  std::vector<std::string> words(1);
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      words.back() += c;
    else if (!words.back().empty())
      words.emplace_back();
  }
  // A trailing empty word is dropped, so empty or all-separator text gives no words.
  if (words.back().empty()) words.pop_back();
  return words;
}

// Values a generator pinned by a hypothesis may take besides its pin, to be
// kept where they satisfy the hypotheses: every basis vector (an element such
// as a group element), every basis covector, and every permutation of the
// basis (a map such as an automorphism of a group) when there are few.
std::vector<TTensor> Candidates(const TModel& model, const TSymbol& symbol) {
  std::vector<TTensor> out;
  const int d = model.Dim;
  // Builds a tensor of dimension d with legs 0 to legs - 1 through MakeTensor, and the branches
  // below set single entries of its Data to 1.
  auto base = [&](int legs) {
    std::vector<int> positions;
    for (int k = 0; k < legs; k++) positions.push_back(k);
    return MakeTensor(d, positions, 0);
  };
  // A generator with one wire in all gets d candidates, the k-th with only Data[k] set.
  if (symbol.In + symbol.Out == 1) {
    for (int k = 0; k < d; k++) {
      TTensor t = base(1);
      t.Data[static_cast<size_t>(k)] = 1;
      out.push_back(t);
    }
  } else if (symbol.In == 1 && symbol.Out == 1) {
    std::vector<int> perm(static_cast<size_t>(d));
    for (int k = 0; k < d; k++) perm[static_cast<size_t>(k)] = k;
    // Above dimension 6 the do loop runs once, giving only the identity permutation, and at 6 it
    // gives all 720.
    const bool all = d <= 6;
    do {
      TTensor t = base(2);
      for (int k = 0; k < d; k++)
        t.Data[static_cast<size_t>(k * d + perm[static_cast<size_t>(k)])] = 1;
      out.push_back(t);
    } while (all && std::next_permutation(perm.begin(), perm.end()));
  }
  // Any other arity gets no candidates, so only the pin is tried for it.
  return out;
}

}  // namespace

// FShapes is built from the same rule table and theories that the checker keeps.
TChecker::TChecker(const TRuleTable& rules, const TTheories& theories)
    : FRules(rules), FTheories(theories), FShapes(rules, theories) {}

// Works on the raw text with no grid parsing, and per-step faults name the step index.
TCheckFault TChecker::CheckFormat(const std::string& text) const {
  // Only bytes 0x20 to 0x7E, CR and LF pass, so a tab or byte 0x80 is rejected.
  for (unsigned char c : text) {
    if (!(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)))
      return Fault(-1, "the text holds a byte that is not printable ASCII, CR or LF");
  }
  std::vector<std::string> lines;
  if (!SplitCrLf(text, &lines)) return Fault(-1, "every line must end in CR LF");
  int count = 0;
  size_t pos = 0;
  // The first line must be only a decimal count of at least 2, so "3" passes while "03" and "3 "
  // fail.
  if (lines.empty() || !ParseDecimal(lines[0], &pos, &count) || pos != lines[0].size() || count < 2)
    return Fault(-1, "the first line must be the number of steps, 2 or more");
  // Each step takes three lines, header, label and grid, so 3 steps need 10 lines in all.
  if (lines.size() != 1 + 3 * static_cast<size_t>(count))
    return Fault(-1, "the text announces " + std::to_string(count) + " steps but holds " +
                         std::to_string(lines.size() - 1) + " lines after the first");
  for (int i = 0; i < count; i++) {
    const std::string& header = lines[1 + 3 * static_cast<size_t>(i)];
    int values[6];
    if (!ParseHeader(header, values))
      return Fault(i, "the header \"" + header + "\" is not six integers \"F,(T,B),FROM,TO,RULE\"");
    if (values[0] != 0 && values[0] != 1) return Fault(i, "the flag is neither 0 nor 1");
    // values holds Flag, Top, Bottom, From, To, Rule in that order, so values[5] is the rule
    // number.
    if (values[5] < 0 || values[5] > 255) return Fault(i, "the rule number does not fit in 8 bits");
    if (lines[2 + 3 * static_cast<size_t>(i)].size() > kLabelLimit)
      return Fault(i, "the label is longer than the loader reads");
    if (lines[3 + 3 * static_cast<size_t>(i)].size() > kGridLimit)
      return Fault(i, "the grid line is longer than the loader reads");
  }
  // A default TCheckFault means no fault was found.
  return TCheckFault();
}

// Checks run in order: format, loader, theory, escape hatches, the theorem's statement, each step,
// the end diagrams and then meaning; the first fault found is returned.
TCheckFault TChecker::CheckProof(const std::string& path, int number,
                                 const TProofSource& source) const {
  std::string text;
  if (!ReadFile(path, &text)) return Fault(-1, "cannot read " + path);
  TCheckFault fault = CheckFormat(text);
  if (fault.Found) return fault;
  TProof proof;
  // Load reads the file by its path rather than from text.
  if (!proof.Load(path.c_str())) return Fault(-1, "the loader does not read the whole text");
  const TTheory* theory = FTheories.Find(source.Theory);
  if (!theory) return Fault(-1, "the source declares the unknown theory \"" + source.Theory + "\"");
  // Unless FEscapeHatches is set, EscapeHatchFault judges a copy of the source with the proof
  // number filled in.
  if (!FEscapeHatches) {
    TProofSource numbered = source;
    numbered.Number = number;
    std::string hatch = EscapeHatchFault(numbered);
    if (!hatch.empty()) return Fault(-1, "the source, " + hatch);
  }
  // What the theorem states: every hypothesis it assumes names hypotheses of
  // the rule table, and every generator drawn more narrowly than the theory
  // draws it is named with its kind in the title or theorem ("a map f").
  for (const std::string& name : source.Assumptions) {
    bool known = false;
    // An assumption is known when some hypothesis rule that is not a definition has that name and
    // a theory included by the source's theory.
    for (const TRule& rule : FRules.Rules())
      known = known || (!rule.Definition && HypothesisName(rule.Key) == name &&
                        IsHypothesis(rule) && FTheories.Includes(source.Theory, rule.Theory));
    if (!known)
      return Fault(-1, "the theorem assumes " + name + ", which is no hypothesis of the theory " +
                           source.Theory);
  }
  const std::vector<std::string> words = Words(source.Title + " " + source.Theorem);
  for (const auto& kind : source.Generators) {
    // Generators pinned by a hypothesis (kind starting with '=') and those of the theory's default
    // kind need no mention.
    if (kind.second[0] == '=' || kind.second == theory->DefaultKind) continue;
    // Drops the key's first and last characters, so a key such as "[f]" gives "f".
    const std::string name = kind.first.substr(1, kind.first.size() - 2);
    auto has = [&](const std::string& word) {
      return std::find(words.begin(), words.end(), word) != words.end();
    };
    // The name must be a whole word of the title or theorem, and so must the kind or the kind with
    // "s" added, so "maps f and g" serves kind map for f.
    if (!has(name) || !(has(kind.second) || has(kind.second + "s")))
      return Fault(-1, "the generator " + kind.first + " is drawn as a " + kind.second +
                           " only, which the title and theorem do not say (name it as in \"a " +
                           kind.second + " " + name + "\")");
  }

  std::vector<std::string> grids;
  std::vector<std::string> lines;
  SplitCrLf(text, &lines);
  for (int i = 0; i < proof.StepCount(); i++)
    grids.push_back(lines[3 + 3 * static_cast<size_t>(i)]);

  const int last = proof.StepCount() - 1;
  // The counts must agree before source.Steps is indexed by step below.
  if (static_cast<size_t>(proof.StepCount()) != source.Steps.size())
    return Fault(-1, "the text has " + std::to_string(proof.StepCount()) + " steps, its source " +
                         std::to_string(source.Steps.size()));
  TStep* first = proof.Step(0);
  // The message states what the first step must carry: an empty label and rule 0.
  if (!first->Label.empty() || first->Rule != 0)
    return Fault(0, "the first step has an empty label and rule 0");
  for (int i = 1; i <= last; i++) {
    TStep* step = proof.Step(i);
    TStep* previous = proof.Step(i - 1);
    // The rule is found by the step's label, and the header's rule number must then equal that
    // rule's number.
    const TRule* rule = FRules.FindLabel(step->Label);
    if (!rule) return Fault(i, "no rule has the label \"" + step->Label + "\"");
    if (step->Rule != rule->Number)
      return Fault(i, "the rule \"" + rule->Label + "\" has the number " +
                          std::to_string(rule->Number) + ", the header says " +
                          std::to_string(step->Rule));
    if (!FTheories.Includes(source.Theory, rule->Theory))
      return Fault(i, "the rule \"" + rule->Label + "\" belongs to the theory " + rule->Theory +
                          ", which " + source.Theory + " does not include");
    // Citing a hypothesis rule requires its name among the theorem's assumptions, as do the
    // assumptions that the cited rule was itself proved under.
    if (IsHypothesis(*rule) && std::find(source.Assumptions.begin(), source.Assumptions.end(),
                                         HypothesisName(rule->Key)) == source.Assumptions.end())
      return Fault(i, "the step cites the hypothesis " + HypothesisName(rule->Key) +
                          ", which the theorem does not state (\"assuming " +
                          HypothesisName(rule->Key) + "\")");
    for (const std::string& name : rule->Assumptions) {
      if (std::find(source.Assumptions.begin(), source.Assumptions.end(), name) ==
          source.Assumptions.end())
        return Fault(i, "the step cites " + rule->Key + ", which the library proves assuming " +
                            name + ", and the theorem does not state it (\"assuming " + name +
                            "\")");
    }
    // Grids are compared as written text, so a step that only rewrites the same grid in another
    // form is not caught here.
    if (grids[static_cast<size_t>(i - 1)] == grids[static_cast<size_t>(i)])
      return Fault(i, "the step changes nothing");
    TInstance instance;
    const bool loose = source.Steps[static_cast<size_t>(i)].Loose;
    // A loose step skips the shape match, which leaves instance unused, and null is passed to
    // RegionMismatch below.
    if (!loose && !FShapes.Find(*previous->Grid, *step->Grid, *rule, &instance))
      return Fault(i, "the step is not one application of the rule \"" + rule->Label + "\"");
    // MovedWiresFault runs for every step, while ColumnsFault runs only when that passed, the rule
    // is no definition and IsGivenText is false for the numbered source.
    std::string moved = MovedWiresFault(grids[static_cast<size_t>(i - 1)],
                                        grids[static_cast<size_t>(i)], *rule, FRules.Definitions());
    if (moved.empty() && !rule->Definition) {
      TProofSource numbered = source;
      numbered.Number = number;
      if (!IsGivenText(numbered))
        moved = ColumnsFault(grids[static_cast<size_t>(i - 1)], grids[static_cast<size_t>(i)],
                             *rule, FShapes);
    }
    if (!moved.empty()) return Fault(i, moved);
    // A definition step must unfold a symbol that at least one of its two diagrams shows.
    if (rule->Definition) {
      std::string symbol = SingleSymbol(rule->Lhs);
      if (!Mentions(grids[static_cast<size_t>(i - 1)], symbol) &&
          !Mentions(grids[static_cast<size_t>(i)], symbol))
        return Fault(i, "the step unfolds " + symbol + ", which neither diagram shows");
    }
    // The region of the step before: where this rewrite applies.
    std::string message;
    // The region sits in the header of the step before the rewrite: a fixed region is tested by
    // RegionFault for consistency, and any other must equal the one FindRegion derives.
    if (source.Steps[static_cast<size_t>(i - 1)].FixedRegion)
      message = RegionFault(*previous->Grid, *step->Grid, previous->Region);
    else
      message = RegionMismatch(*previous, *step->Grid, loose ? nullptr : &instance);
    if (!message.empty()) {
      TCheckFault fault = Fault(i - 1, message);
      // WithNext makes DescribeFault show the faulty step's grid and the next one's rather than
      // the previous one's.
      fault.WithNext = true;
      return fault;
    }
  }
  // Every step before the last was required above to carry a region, and the last must carry none.
  if (proof.Step(last)->Region.From != -1) return Fault(last, "the last step has a region");
  if (grids.front() != source.Left)
    return Fault(0, "the first diagram is not the left side of the equation the proof states, " +
                        source.Left);
  if (grids.back() != source.Right)
    return Fault(last, "the last diagram is not the right side of the equation the proof states, " +
                           source.Right);
  // First pass: in each applicable model, every diagram must evaluate equal to the one before,
  // with pinned generators at their pins; fault, set earlier by CheckFormat, is reused.
  fault = CheckMeaning(grids, source.Theory, source.Generators, static_cast<uint64_t>(number));
  if (fault.Found) return fault;
  // A generator pinned by a hypothesis is checked above only at the one
  // value that satisfies it. Every step but those citing a hypothesis must
  // hold for any value: drawn freely, only those steps may differ.
  TGeneratorKinds free;
  for (const auto& kind : source.Generators) {
    if (kind.second[0] != '=') free.insert(kind);
  }
  // Without pinned generators no further pass is needed.
  if (free.size() == source.Generators.size()) return fault;
  // hypothesis[i] marks a step whose cited rule has a pinned generator; such steps may change the
  // value once pins are drawn freely, so CheckMeaning skips their comparison.
  std::vector<bool> hypothesis(grids.size(), false);
  for (int i = 1; i <= last; i++) {
    // The step loop above returned on any unknown label, so rule is found here for every step.
    const TRule* rule = FRules.FindLabel(proof.Step(i)->Label);
    for (const auto& kind : rule->Generators)
      hypothesis[static_cast<size_t>(i)] =
          hypothesis[static_cast<size_t>(i)] || kind.second[0] == '=';
  }
  // The seed differs from the first pass's, so the random draws differ from it.
  fault =
      CheckMeaning(grids, source.Theory, free, static_cast<uint64_t>(number) + 7919, &hypothesis);
  if (fault.Found) {
    fault.Message = "with the hypothesis's generators drawn freely, " + fault.Message;
    return fault;
  }
  // Last, values other than the pins that still satisfy the stated hypotheses must leave every
  // diagram equal to the one before.
  return CheckUnderHypotheses(grids, source, static_cast<uint64_t>(number) + 104729);
}

TCheckFault TChecker::CheckUnderHypotheses(const std::vector<std::string>& grids,
                                           const TProofSource& source, uint64_t seed) const {
  const TTheory* theory = FTheories.Find(source.Theory);
  std::vector<TDiagram> diagrams(grids.size());
  std::string error;
  for (size_t i = 0; i < grids.size(); i++) {
    if (!BuildDiagram(grids[i], FRules.Definitions(), &diagrams[i], &error))
      return Fault(static_cast<int>(i), error);
  }
  // The stated hypotheses, each as the two sides of its rule.
  struct THypothesis {
    std::string Label;
    TDiagram Lhs, Rhs;
  };
  std::vector<THypothesis> hypotheses;
  // Only hypothesis rules that are not definitions and whose name the theorem assumes are
  // collected, and with none there is nothing to check.
  for (const TRule& rule : FRules.Rules()) {
    if (rule.Definition || !IsHypothesis(rule) ||
        std::find(source.Assumptions.begin(), source.Assumptions.end(), HypothesisName(rule.Key)) ==
            source.Assumptions.end())
      continue;
    hypotheses.push_back(THypothesis{rule.Label, TDiagram(), TDiagram()});
    if (!BuildDiagram(rule.Lhs, FRules.Definitions(), &hypotheses.back().Lhs, &error) ||
        !BuildDiagram(rule.Rhs, FRules.Definitions(), &hypotheses.back().Rhs, &error))
      return Fault(-1, rule.Label + ": " + error);
  }
  if (hypotheses.empty()) return TCheckFault();
  std::map<std::string, TSymbol> symbols;
  for (const TDiagram& d : diagrams) {
    // The proof's symbols are stored first, and insert below keeps existing entries, so a
    // hypothesis side never replaces a proof symbol of the same name.
    for (const TSymbol& symbol : d.Symbols) symbols[symbol.Name] = symbol;
  }
  for (const THypothesis& h : hypotheses) {
    for (const TDiagram* d : {&h.Lhs, &h.Rhs}) {
      for (const TSymbol& symbol : d->Symbols) symbols.insert({symbol.Name, symbol});
    }
  }
  for (size_t k = 0; k < theory->Models.size(); k++) {
    const TModel& model = theory->Models[k];
    // A model with OnlyWith is used only when some symbol has that name or some declared kind
    // contains that text.
    if (!model.OnlyWith.empty()) {
      bool uses = symbols.count(model.OnlyWith) > 0;
      for (const auto& kind : source.Generators)
        uses = uses || kind.second.find(model.OnlyWith) != std::string::npos;
      if (!uses) continue;
    }
    // Models with an OnlyKind are skipped entirely in this pass.
    if (!model.OnlyKind.empty()) continue;  // kept for maps, which hypotheses do not pin
    // The pinned generators with their pins first, then the other values.
    std::vector<std::string> pinned;
    std::vector<std::vector<TTensor>> values;
    std::vector<std::pair<TSymbol, std::string>> drawn;
    for (const auto& entry : symbols) {
      const TSymbol& symbol = entry.second;
      // Model constants are neither pinned nor drawn.
      if (model.Constants.count(symbol.Name)) continue;
      auto declared = source.Generators.find(symbol.Name);
      std::string kind =
          declared != source.Generators.end() ? declared->second : theory->DefaultKind;
      if (kind[0] != '=') {
        if (!model.Draws(kind))
          return Fault(-1,
                       "the model " + model.Name + " cannot draw " + symbol.Name + " as a " + kind);
        // Generators that are not pinned get a fresh random draw for every combination.
        drawn.push_back({symbol, kind});
        continue;
      }
      TTensor pin;
      // Each pinned generator's list holds its pin first and then each candidate that differs from
      // it, so combination 0 puts every generator at its pin.
      if (!PinnedValue(kind.substr(1), symbol, model, &pin, &error)) return Fault(-1, error);
      pinned.push_back(symbol.Name);
      values.push_back({pin});
      for (TTensor& candidate : Candidates(model, symbol)) {
        if (!(candidate == pin)) values.back().push_back(candidate);
      }
    }
    // Seeded per model index k, so each model has its own sequence, reproducible for a given seed.
    std::mt19937_64 random(seed * 1000003u + k);
    // Every combination of the pinned generators' values, up to a bound.
    const uint64_t kCombinations = 4096;
    const int kSatisfyingChecks = 24;
    std::vector<size_t> at(pinned.size(), 0);
    int checked = 0;
    // At most 4096 combinations are visited, and the loop stops early after 24 of them satisfy
    // every hypothesis.
    for (uint64_t combination = 0; combination < kCombinations && checked < kSatisfyingChecks;
         combination++) {
      if (combination > 0) {
        // Advances at like an odometer, with the first index fastest: for lists of sizes 2 and 3
        // it goes (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); a carry out of the last index ends the
        // loop, which with no pinned generators happens at combination 1.
        size_t g = 0;
        while (g < at.size() && ++at[g] == values[g].size()) at[g++] = 0;
        if (g == at.size()) break;
      }
      TGeneratorValues generators;
      for (size_t g = 0; g < pinned.size(); g++) generators[pinned[g]] = values[g][at[g]];
      for (const auto& entry : drawn)
        generators[entry.first.Name] =
            model.Draw(entry.second, entry.first.In, entry.first.Out, random);
      bool satisfied = true;
      for (const THypothesis& h : hypotheses) {
        TTensor lhs, rhs;
        if (!EvaluateDiagram(h.Lhs, model, generators, &lhs, &error) ||
            !EvaluateDiagram(h.Rhs, model, generators, &rhs, &error))
          return Fault(-1, h.Label + ": " + error);
        satisfied = satisfied && lhs == rhs;
        if (!satisfied) break;
      }
      // Combination 0 is all pins, and if it fails the hypotheses the stated pins contradict them
      // in this model.
      if (combination == 0 && !satisfied)
        return Fault(-1,
                     "the pinned generators do not satisfy the stated hypotheses in the model " +
                         model.Name);
      // Combination 0 was already compared by CheckMeaning, and other combinations count only when
      // they satisfy every hypothesis.
      if (!satisfied || combination == 0) continue;  // the pins are checked already
      checked++;
      TTensor previous;
      for (size_t i = 0; i < diagrams.size(); i++) {
        TTensor value;
        if (!EvaluateDiagram(diagrams[i], model, generators, &value, &error))
          return Fault(static_cast<int>(i), error);
        // No step is skipped here, so with satisfying values every adjacent pair must agree.
        if (i > 0 && !(value == previous))
          return Fault(static_cast<int>(i),
                       "with other values that satisfy the stated hypotheses, the diagram "
                       "differs from the one before in the model " +
                           model.Name);
        previous = std::move(value);
      }
    }
  }
  return TCheckFault();
}

TCheckFault TChecker::CheckMeaning(const std::vector<std::string>& grids,
                                   const std::string& theoryName, const TGeneratorKinds& kinds,
                                   uint64_t seed, const std::vector<bool>* skip) const {
  // skip, when given, holds one flag per diagram, and a set flag lets that diagram differ from the
  // one before.
  const TTheory* theory = FTheories.Find(theoryName);
  if (!theory) return Fault(-1, "unknown theory \"" + theoryName + "\"");
  std::vector<TDiagram> diagrams(grids.size());
  std::map<std::string, TSymbol> symbols;
  for (size_t i = 0; i < grids.size(); i++) {
    std::string error;
    if (!BuildDiagram(grids[i], FRules.Definitions(), &diagrams[i], &error))
      return Fault(static_cast<int>(i), error);
    // Every diagram must have the first diagram's numbers of inputs and outputs.
    if (diagrams[i].InputCount() != diagrams[0].InputCount() ||
        diagrams[i].OutputCount() != diagrams[0].OutputCount())
      return Fault(static_cast<int>(i),
                   "the diagram has " + Arity(diagrams[i].InputCount(), diagrams[i].OutputCount()) +
                       " wires, the first " +
                       Arity(diagrams[0].InputCount(), diagrams[0].OutputCount()));
    // A symbol must keep the same arity in all diagrams, and its first occurrence is the
    // reference.
    for (const TSymbol& symbol : diagrams[i].Symbols) {
      auto known = symbols.find(symbol.Name);
      if (known == symbols.end())
        symbols[symbol.Name] = symbol;
      else if (known->second.In != symbol.In || known->second.Out != symbol.Out)
        return Fault(static_cast<int>(i),
                     symbol.Name + " has " + Arity(symbol.In, symbol.Out) + " wires here, " +
                         Arity(known->second.In, known->second.Out) + " before");
    }
  }
  for (size_t k = 0; k < theory->Models.size(); k++) {
    const TModel& model = theory->Models[k];
    // A declared kind counts toward OnlyWith only for a symbol that the diagrams use.
    if (!model.OnlyWith.empty()) {
      bool uses = symbols.count(model.OnlyWith) > 0;
      for (const auto& kind : kinds)
        uses = uses ||
               (symbols.count(kind.first) && kind.second.find(model.OnlyWith) != std::string::npos);
      if (!uses) continue;
    }
    // OnlyKind is a space-separated list, and padding both sides with spaces matches whole
    // entries, so kind "map" matches "rel map" but not "maps".
    if (!model.OnlyKind.empty()) {
      bool uses = false;
      for (const auto& entry : symbols) {
        auto declared = kinds.find(entry.first);
        const std::string kind = declared != kinds.end() ? declared->second : theory->DefaultKind;
        uses = uses || (" " + model.OnlyKind + " ").find(" " + kind + " ") != std::string::npos;
      }
      if (!uses) continue;
    }
    // The generators of this model, with their kinds.
    std::vector<TSymbol> generators;
    std::vector<std::string> generatorKinds;
    std::map<std::string, TTensor> fixed;  // generators that a hypothesis pins down
    uint64_t combinations = 1;
    for (const auto& entry : symbols) {
      const TSymbol& symbol = entry.second;
      auto declared = kinds.find(symbol.Name);
      // A model constant must have the constant's wires and must not be declared as a generator.
      if (model.Constants.count(symbol.Name)) {
        if (!model.Constant(symbol))
          return Fault(
              -1, symbol.Name + " is a constant of the model " + model.Name + " with other wires");
        if (declared != kinds.end())
          return Fault(
              -1, symbol.Name + " is a constant of the model " + model.Name + ", not a generator");
        continue;
      }
      std::string kind = declared != kinds.end() ? declared->second : theory->DefaultKind;
      if (kind[0] == '=') {
        std::string error;
        // fixed[symbol.Name] creates the entry that PinnedValue fills, and every draw starts from
        // a copy of fixed.
        if (!PinnedValue(kind.substr(1), symbol, model, &fixed[symbol.Name], &error))
          return Fault(-1, error);
        continue;
      }
      if (!model.Draws(kind))
        return Fault(-1,
                     "the model " + model.Name + " cannot draw " + symbol.Name + " as a " + kind);
      generators.push_back(symbol);
      generatorKinds.push_back(kind);
      uint64_t count = model.Count(kind, symbol.In, symbol.Out);
      // A count of 0, or a product already above the limit, sets combinations to kExhaustiveLimit
      // + 1; counts 4, 4, 4 give 64 and exhaustive checking, while five counts of 4 reach 1024 and
      // random draws.
      combinations = count == 0 || combinations > kExhaustiveLimit ? kExhaustiveLimit + 1
                                                                   : combinations * count;
    }
    // Exhaustive mode visits each combination once, and otherwise Boolean rings or map generators
    // get 400 random draws and other cases 2.
    const bool exhaustive = combinations <= kExhaustiveLimit;
    // Maps are discrete even in a linear model: they need as many draws as
    // relations do.
    const bool maps =
        std::find(generatorKinds.begin(), generatorKinds.end(), "map") != generatorKinds.end();
    const uint64_t draws =
        exhaustive ? combinations : (model.Ring.Boolean || maps ? kBooleanDraws : kLinearDraws);
    std::mt19937_64 random(seed * 1000003u + k);
    for (uint64_t draw = 0; draw < draws; draw++) {
      TGeneratorValues values(fixed.begin(), fixed.end());
      // draw is read as a mixed-radix number with one digit per generator, so counts 2 and 3 with
      // draw 5 give the values at indices 1 and 2.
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
        // previous is updated even for a skipped step, so the next diagram is compared against the
        // skipped one's value.
        if (i > 0 && !(value == previous) && !(skip && (*skip)[i]))
          return Fault(static_cast<int>(i),
                       "the diagram differs from the one before in the model " + model.Name);
        previous = std::move(value);
      }
    }
  }
  return TCheckFault();
}

std::vector<std::string> TChecker::CheckRules() const {
  std::vector<std::string> faults;
  for (const TRule& rule : FRules.Rules()) {
    // Each fault is prefixed with the rule's line in rules.table and its label, and a rule with an
    // unknown theory is not evaluated.
    std::string where = "rules.table line " + std::to_string(rule.Line) + " (" + rule.Label + "): ";
    if (!FTheories.Find(rule.Theory)) {
      faults.push_back(where + "unknown theory \"" + rule.Theory + "\"");
      continue;
    }
    // Both sides go through CheckMeaning as a two-step proof, seeded by the rule's line number so
    // that each rule's draws repeat.
    std::vector<std::string> sides = {rule.Lhs, rule.Rhs};
    // A definition's left side unfolds into its right side, so for it this
    // checks that the body builds and has the symbol's wires.
    TCheckFault fault =
        CheckMeaning(sides, rule.Theory, rule.Generators, static_cast<uint64_t>(rule.Line));
    // A fault at step 1, the right side, gets the prefix.
    if (fault.Found)
      faults.push_back(where + (fault.Step == 1 ? "the right side differs from the left: " : "") +
                       fault.Message);
  }
  return faults;
}

namespace {

// One cell of a grid line as written: its glyph character, its parameters
// (every one written out), its caption and its label.
struct TCellText {
  // A default cell holds '-'.
  char Glyph = '-';
  // Digits holds every parameter as written, each one digit, with missing ones filled in by
  // ReadGridText.
  std::string Digits, Caption, Label;
};

typedef std::vector<std::vector<TCellText>> TGridText;

// How many parameters a glyph character takes.
size_t ParameterCount(char glyph) {
  // Glyphs not listed here take one parameter, and 'k' and 'l' take none.
  switch (glyph) {
    case 'x':
    case 'K':
    case 'L':
    case ':':
      return 2;
    case '[':
      return 3;
    case 'k':
    case 'l':
      return 0;
    default:
      return 1;
  }
}

TGridText ReadGridText(const std::string& line) {
  TGridText columns(1);
  size_t i = 0;
  // Reads up to count single digits and pads with '1', so every parameter is written out: 'x'
  // followed by "3" gives Digits "31".
  auto digits = [&](size_t count) {
    std::string out;
    while (out.size() < count && i < line.size() && line[i] >= '0' && line[i] <= '9')
      out += line[i++];
    while (out.size() < count) out += '1';
    return out;
  };
  // Reads up to close and steps past it, and at the end of the line i passes line.size(), which
  // ends the main loop.
  auto delimited = [&](char close) {
    std::string out;
    while (i < line.size() && line[i] != close) out += line[i++];
    i++;
    return out;
  };
  // A '.' starts a new column, so "a.b" gives two columns and an empty line gives one empty
  // column.
  while (i < line.size()) {
    if (line[i] == '.') {
      columns.push_back({});
      i++;
      continue;
    }
    TCellText cell;
    cell.Glyph = line[i++];
    // '[' reads its caption up to ']' and then three digits, while ':' reads its digits first and
    // then a caption up to the next ':'.
    if (cell.Glyph == '[') {
      cell.Caption = delimited(']');
      cell.Digits = digits(3);
    } else {
      cell.Digits = digits(ParameterCount(cell.Glyph));
      if (cell.Glyph == ':') cell.Caption = delimited(':');
    }
    // Any cell may be followed by a label between single quotes.
    if (i < line.size() && line[i] == '\'') {
      i++;
      cell.Label = delimited('\'');
    }
    columns.back().push_back(cell);
  }
  return columns;
}

// Writes cells in the layout ReadGridText reads, so CanonicalGrid's round trip keeps the cells and
// fills in every omitted parameter.
std::string WriteGridText(const TGridText& columns) {
  std::string out;
  for (size_t j = 0; j < columns.size(); j++) {
    out += j ? "." : "";
    for (const TCellText& cell : columns[j]) {
      out += cell.Glyph;
      if (cell.Glyph == '[')
        out += cell.Caption + "]" + cell.Digits;
      else if (cell.Glyph == ':')
        out += cell.Digits + cell.Caption + ":";
      else
        out += cell.Digits;
      if (!cell.Label.empty()) out += "'" + cell.Label + "'";
    }
  }
  return out;
}

}  // namespace

std::string CanonicalGrid(const std::string& line) { return WriteGridText(ReadGridText(line)); }

// A column index out of range changes only the form of the line, to canonical.
std::string DropColumn(const std::string& line, int column) {
  TGridText columns = ReadGridText(line);
  if (column >= 0 && static_cast<size_t>(column) < columns.size())
    columns.erase(columns.begin() + column);
  return WriteGridText(columns);
}

// With mirror the column order is reversed and the characters "<>", "nw", "!)" and "KL" swap
// within each pair by index xor 1; otherwise each column's cells are reversed and 'k' swaps with
// 'l'.
std::string ImageGrid(const std::string& line, bool mirror) {
  TGridText columns = ReadGridText(line);
  if (mirror) std::reverse(columns.begin(), columns.end());
  for (std::vector<TCellText>& column : columns) {
    if (!mirror) std::reverse(column.begin(), column.end());
    for (TCellText& cell : column) {
      const std::string pairs = mirror ? "<>nw!)KL" : "kl";
      size_t at = pairs.find(cell.Glyph);
      if (at != std::string::npos) cell.Glyph = pairs[at ^ 1];
      // A crossing's bundles trade places either way; a box or node
      // read from the right has its inputs and outputs exchanged.
      if (cell.Glyph == 'x' || (mirror && cell.Glyph == ':'))
        std::swap(cell.Digits[0], cell.Digits[1]);
      // A mirrored box's second and third digits trade places, so "[f]123" becomes "[f]132".
      if (mirror && cell.Glyph == '[') std::swap(cell.Digits[1], cell.Digits[2]);
    }
  }
  return WriteGridText(columns);
}

std::vector<std::string> TLibraryStats::ImagePairs(bool mirror) const {
  // Each rule's image: the rule whose sides are the images of its sides;
  // a rule without one (a definition) is its own.
  std::map<std::string, std::string> images;
  for (size_t k = 0; Rules && k < Rules->Rules().size(); k++) {
    const TRule& rule = Rules->Rules()[k];
    const std::string lhs = ImageGrid(rule.Lhs, mirror), rhs = ImageGrid(rule.Rhs, mirror);
    images[rule.Label] = rule.Label;
    for (const TRule& other : Rules->Rules()) {
      // The first rule whose canonical sides equal the image sides is taken, and a rule with no
      // match maps to itself.
      if (CanonicalGrid(other.Lhs) == lhs && CanonicalGrid(other.Rhs) == rhs) {
        images[rule.Label] = other.Label;
        break;
      }
    }
  }
  // Images and canonical forms are computed once per grid rather than once per pair.
  std::vector<std::vector<std::string>> imaged(Texts.size()), canonical(Texts.size());
  for (size_t p = 0; p < Texts.size(); p++) {
    for (const std::string& grid : Texts[p].Grids) {
      imaged[p].push_back(ImageGrid(grid, mirror));
      canonical[p].push_back(CanonicalGrid(grid));
    }
  }
  std::vector<std::string> pairs;
  // Each unordered pair a < b is tested: b must have as many steps, each of b's grids must equal
  // the image of a's grid, and b must cite the image of a's rule at each step, with labels not in
  // images compared as they are.
  for (size_t a = 0; a < Texts.size(); a++) {
    for (size_t b = a + 1; b < Texts.size(); b++) {
      bool same = Texts[a].Grids.size() == Texts[b].Grids.size();
      for (size_t i = 0; same && i < Texts[a].Grids.size(); i++) {
        auto image = images.find(Texts[a].Labels[i]);
        const std::string label = image == images.end() ? Texts[a].Labels[i] : image->second;
        same = imaged[a][i] == canonical[b][i] && label == Texts[b].Labels[i];
      }
      // Each pair is written as "a/b" with the two proof numbers.
      if (same)
        pairs.push_back(std::to_string(Texts[a].Number) + "/" + std::to_string(Texts[b].Number));
    }
  }
  return pairs;
}

void TLibraryStats::Add(const std::string& text, const std::string& theory, int number) {
  std::vector<std::string> lines;
  // Add does not check the format, and on a malformed text it uses the lines SplitCrLf gathered
  // before it stopped.
  SplitCrLf(text, &lines);
  if (lines.empty()) return;
  // Three lines per step follow the count line, so 10 lines give 3 steps.
  int steps = static_cast<int>((lines.size() - 1) / 3);
  Proofs++;
  Steps += steps;
  Bytes += text.size();
  Numbers.push_back(number);
  Theories[theory]++;
  // The first proof sets MinSteps whatever it held before.
  MinSteps = Proofs == 1 ? steps : std::min(MinSteps, steps);
  MaxSteps = std::max(MaxSteps, steps);
  // Buckets are below 10, 10 to 29, 30 to 99, and 100 or more.
  if (steps < 10)
    ShortProofs++;
  else if (steps < 30)
    MediumProofs++;
  else if (steps < 100)
    LongProofs++;
  else
    HugeProofs++;
  // Each cell is counted under the character at its GlyphKind index in chars, and a node captioned
  // "?" under "?".
  const char* chars = "?-x<>!n)KklL[_:w";
  TSteps record;
  record.Number = number;
  for (int i = 0; i < steps; i++) {
    const std::string& label = lines[2 + 3 * static_cast<size_t>(i)];
    record.Labels.push_back(label);
    record.Grids.push_back(lines[3 + 3 * static_cast<size_t>(i)]);
    if (i > 0) {
      // By the kind of the rule the label names, whatever the label reads.
      const TRule* rule = Rules ? Rules->FindLabel(label) : nullptr;
      // Step 0 cites no rule and is not counted, and a label no rule has counts as algebraic.
      const std::string name = rule && !rule->Definition ? RuleName(rule->Key) : "";
      // Rule names that start with 'A' or 'B' and a digit, such as A3 or B12, count as layout or
      // crossing steps.
      if (rule && rule->Definition)
        DefinitionSteps++;
      else if (name.size() > 1 && name[0] == 'A' && name[1] >= '0' && name[1] <= '9')
        LayoutSteps++;
      else if (name.size() > 1 && name[0] == 'B' && name[1] >= '0' && name[1] <= '9')
        CrossingSteps++;
      else
        AlgebraicSteps++;
    }
    int values[6];
    // values[3] is From and values[4] is To; a step without a region (From -1) counts in neither
    // direction, and From < To counts as rightward.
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
        if (!GlyphLabel(code).empty()) Glyphs["'label'"]++;
      }
    }
  }
  // The per-proof record of labels and grids that ImagePairs compares.
  Texts.push_back(record);
}

std::string TLibraryStats::Report() const {
  std::ostringstream out;
  out << "proofs: " << Proofs;
  if (!Numbers.empty()) {
    std::vector<int> missing;
    // binary_search requires Numbers to be sorted, so Add must be called in increasing number
    // order.
    for (int n = 1; n < Numbers.back(); n++) {
      if (!std::binary_search(Numbers.begin(), Numbers.end(), n)) missing.push_back(n);
    }
    // The reported range runs to the last number added.
    out << ", numbered 1 to " << Numbers.back();
    if (!missing.empty()) out << ", " << missing.size() << " numbers missing";
  }
  out << "\nsteps: " << Steps << " in all, " << MinSteps << " to " << MaxSteps << " per proof\n"
      << "proofs by steps: 2-9: " << ShortProofs << ", 10-29: " << MediumProofs
      << ", 30-99: " << LongProofs << ", 100 or more: " << HugeProofs << "\n"
      << "bytes: " << Bytes << "; longest grid line " << LongestGrid << ", longest label "
      << LongestLabel << "\n"
      << "regions: " << Rightward << " rightward, " << Leftward << " leftward\n"
      << "glyphs:";
  // Kinds print in this fixed order, and any kind never counted is listed as absent instead.
  const char* kinds[] = {"-", "x", "<", ">", "!", "n", ")", "K",
                         "k", "l", "L", "[", "_", ":", "w", "'label'"};
  std::vector<std::string> absent;
  for (const char* kind : kinds) {
    auto found = Glyphs.find(kind);
    if (found == Glyphs.end())
      absent.push_back(kind);
    else
      out << " " << kind << " " << found->second << ";";
  }
  out << "\nglyphs absent:";
  for (const std::string& kind : absent) out << " " << kind;
  if (absent.empty()) out << " none";
  // The "?" count holds nodes whose caption is "?".
  if (Glyphs.count("?")) out << "\nunknown glyph characters: " << Glyphs.at("?");
  out << "\ntheories:";
  for (const auto& entry : Theories) out << " " << entry.first << " " << entry.second << ";";
  const int rewrites = LayoutSteps + CrossingSteps + DefinitionSteps + AlgebraicSteps;
  char share[32];
  // Algebraic share rounded to a whole percent, 0 when no rewrites were counted, so 30 of 120
  // gives "25 %".
  std::snprintf(share, sizeof share, "%.0f %%", rewrites ? 100.0 * AlgebraicSteps / rewrites : 0.0);
  out << "\nsteps by kind: layout (A) " << LayoutSteps << ", crossing (B) " << CrossingSteps
      << ", definitions " << DefinitionSteps << ", algebraic " << AlgebraicSteps << " (" << share
      << ")\n";
  out << "theorems with conditions: " << Conditions.size() << "\n";
  for (const std::string& line : Conditions) out << "  " << line << "\n";
  // Mirror pairs are reported first, then upside-down pairs.
  for (bool mirror : {true, false}) {
    const std::vector<std::string> pairs = ImagePairs(mirror);
    out << (mirror ? "mirror pairs: " : "upside-down pairs: ") << pairs.size();
    for (size_t k = 0; k < pairs.size(); k++) out << (k ? ", " : " (") << pairs[k];
    out << (pairs.empty() ? "\n" : ")\n");
  }
  return out.str();
}

std::string DescribeFault(int number, const TCheckFault& fault, const std::string& text) {
  std::ostringstream out;
  out << "proof " << number << ": ";
  // Whole-text faults (step -1) print the message alone, with no step or grids.
  if (fault.Step < 0) {
    out << fault.Message << "\n";
    return out.str();
  }
  std::vector<std::string> lines;
  SplitCrLf(text, &lines);
  // Steps outside the text give empty strings, so the next grid after the last step prints as
  // empty.
  auto grid = [&](int step) -> std::string {
    size_t at = 3 + 3 * static_cast<size_t>(step);
    return at < lines.size() ? lines[at] : "";
  };
  auto label = [&](int step) -> std::string {
    size_t at = 2 + 3 * static_cast<size_t>(step);
    return at < lines.size() ? lines[at] : "";
  };
  out << "step " << fault.Step;
  if (!label(fault.Step).empty()) out << " (" << label(fault.Step) << ")";
  out << ": " << fault.Message << "\n";
  // Without WithNext the step before the fault and the faulty step are shown; for step 0, first is
  // -1, and the loop shows step 0 only.
  int first = fault.WithNext ? fault.Step : fault.Step - 1;
  for (int step = std::max(first, 0); step <= first + 1; step++)
    out << "  step " << step << ": " << grid(step) << "\n";
  return out.str();
}

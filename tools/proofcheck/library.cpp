/*
 * Reads the proof library's text formats: a rule table of rules and definitions, and proof sources
 * of headed fields and steps. It also runs the checks that tie lemmas to the proofs that prove
 * them. Both formats go through WordLines, which numbers every physical line and drops blank and
 * '#' lines. TRuleTable::Parse gathers indented fields under an unindented header and hands each
 * finished rule to Add, which validates it against every earlier rule. RuleName and HypothesisName
 * turn rule keys into the names that labels and "assuming" lines use, so the parsers, LemmaFaults
 * and FillAssumptionLabels all agree on them.
 */
#include "tools/proofcheck/library.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/vec.h"
#include "tools/proofcheck/check.h"

const char* const kDefinitionPrefix = "Definition of ";

namespace {

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF endings parse like
// LF ones; an all-blank string gives "".
std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Splits a line into its first word and the rest, trimmed.
void SplitWord(const std::string& line, std::string* word, std::string* rest) {
  std::string t = Trim(line);
  // With no space or tab the whole trimmed line is the word and rest is cleared, so a stale value
  // in the caller's string cannot survive.
  size_t space = t.find_first_of(" \t");
  if (space == std::string::npos) {
    *word = t;
    rest->clear();
    return;
  }
  *word = t.substr(0, space);
  *rest = Trim(t.substr(space));
}

// Always returns false, so a parser can report and fail in one "return LineError(...)".
bool LineError(int line, const std::string& message, std::string* error) {
  *error = "line " + std::to_string(line) + ": " + message;
  return false;
}

bool ParseInt(const std::string& text, int* value) {
  // Only digits and '-' get through; std::stoi still throws for text such as "-" alone or a value
  // outside int's range, and that becomes false.
  if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
  try {
    *value = std::stoi(text);
  } catch (...) {
    return false;
  }
  return true;
}

// "NAME KIND" of a generator line.
bool ParseGenerator(const std::string& rest, TGeneratorKinds* kinds) {
  std::string name, kind;
  SplitWord(rest, &name, &kind);
  // The name must be at least three characters and wrapped in [..] or :..:, so "[]" is too short;
  // the kind must be a single word.
  if (name.size() < 3 || kind.empty() || kind.find_first_of(" \t") != std::string::npos)
    return false;
  if (!((name.front() == '[' && name.back() == ']') || (name.front() == ':' && name.back() == ':')))
    return false;
  (*kinds)[name] = kind;
  return true;
}

// A line that is neither blank nor a comment: its first word and the rest.
struct TWordLine {
  int Number;
  // Taken from the raw line before trimming, so a leading space or tab is what makes a line a
  // field rather than a header.
  bool Indented;
  std::string Word;
  std::string Rest;
};

std::vector<TWordLine> WordLines(const std::string& text) {
  std::vector<TWordLine> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so Number is the line in the file that error
    // messages refer to.
    number++;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    TWordLine w{number, line[0] == ' ' || line[0] == '\t', "", ""};
    SplitWord(t, &w.Word, &w.Rest);
    lines.push_back(w);
  }
  return lines;
}

}  // namespace

bool ReadFile(const std::string& path, std::string* text) {
  // Binary mode keeps the bytes exactly as stored; Trim removes the '\r' of CRLF endings later.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *text = out.str();
  return true;
}

std::vector<int> NumberedFiles(const std::string& folder, const std::string& extension) {
  std::vector<int> numbers;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return numbers;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    std::string suffix = "." + extension;
    // The name must be longer than ".extension", so the stem is never empty and stem[0] can be
    // read below.
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string stem = name.substr(0, name.size() - suffix.size());
    // Only stems of plain digits without a leading zero count: "12.proof" gives 12, while
    // "012.proof" and "a1.proof" are skipped.
    if (stem.find_first_not_of("0123456789") == std::string::npos && stem[0] != '0')
      numbers.push_back(std::stoi(stem));
  }
  closedir(dir);
  // readdir returns entries in no set order, so the numbers are sorted to make the result
  // ascending.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string SingleSymbol(const std::string& line) {
  TGrid grid("definition side");
  grid.Parse(line.c_str());
  // Anything but a single column holding a single glyph is rejected, so an empty line or two
  // symbols side by side give "".
  if (grid.ColumnCount() != 1 || grid.Column(0)->Count() != 1) return "";
  GlyphCode code = grid.Column(0)->GetCode(0);
  if (GlyphKind(code) == gkBox) return BoxName(GlyphCaption(code));
  // A node captioned "?" has no name, so it cannot be the symbol a definition defines.
  if (GlyphKind(code) == gkNode && GlyphCaption(code) != "?") return NodeName(GlyphCaption(code));
  return "";
}

bool SameColumn(const TVec* a, const TVec* b) {
  // Equal counts first, then code by code in order; the header explains why equal codes mean equal
  // glyphs.
  if (a->Count() != b->Count()) return false;
  for (int i = 0; i < a->Count(); i++) {
    if (a->GetCode(i) != b->GetCode(i)) return false;
  }
  return true;
}

bool TRuleTable::Load(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadFile(path, &text)) {
    *error = path + ": cannot be read";
    return false;
  }
  if (!Parse(text, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool TRuleTable::Parse(const std::string& text, std::string* error) {
  FRules.clear();
  FDefinitions.clear();
  // Becomes true at the first header; until then an indented field has no rule to belong to.
  bool open = false;
  TRule rule;
  for (const TWordLine& w : WordLines(text)) {
    const int number = w.Number;
    const std::string& word = w.Word;
    const std::string& rest = w.Rest;
    bool indented = w.Indented;
    if (!indented) {
      // A new header closes the rule gathered so far, and Add must accept it before parsing goes
      // on.
      if (open && !Add(rule, error)) return false;
      rule = TRule();
      rule.Line = number;
      open = true;
      if (word == "rule") {
        std::string n, key;
        SplitWord(rest, &n, &key);
        // Rule numbers run from 2 to 255 because 1 is kDefinitionRule, shared by every definition.
        if (!ParseInt(n, &rule.Number) || rule.Number < 2 || rule.Number > 255 || key.empty() ||
            key.find_first_of(" \t") != std::string::npos)
          return LineError(number, "expected \"rule NUMBER KEY\" with a number from 2 to 255",
                           error);
        rule.Key = key;
      } else if (word == "define") {
        if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
          return LineError(number, "expected \"define NAME\"", error);
        rule.Definition = true;
        rule.Number = kDefinitionRule;
        rule.Key = rest;
        // A definition's label is fixed as kDefinitionPrefix plus its name, which is why a "label"
        // field is refused for definitions below.
        rule.Label = kDefinitionPrefix + rest;
      } else {
        return LineError(number, "expected \"rule\" or \"define\"", error);
      }
      continue;
    }
    if (!open) return LineError(number, "a field outside any rule", error);
    // Repeating theory, lhs, rhs or (for a rule) label keeps only the last value; "note" lines are
    // joined with a space instead.
    if (word == "theory")
      rule.Theory = rest;
    else if (word == "label" && !rule.Definition)
      rule.Label = rest;
    else if (word == "lhs")
      rule.Lhs = rest;
    else if (word == "rhs")
      rule.Rhs = rest;
    else if (word == "note")
      rule.Note = rule.Note.empty() ? rest : rule.Note + " " + rest;
    else if (word == "generator") {
      if (!ParseGenerator(rest, &rule.Generators))
        return LineError(number, "expected \"generator [NAME] KIND\"", error);
    } else if (word == "proved" && !rule.Definition) {
      std::string first, title;
      SplitWord(rest, &first, &title);
      // "proved mirror T" sets ProofMirror with title "T"; "proved mirror" on its own is read as a
      // plain proof whose title is "mirror".
      rule.ProofMirror = first == "mirror" && !title.empty();
      rule.Proof = rule.ProofMirror ? title : rest;
      if (rule.Proof.empty()) return LineError(number, "expected \"proved [mirror] TITLE\"", error);
    } else if (word == "assuming" && !rule.Definition) {
      std::istringstream names(rest);
      std::string name;
      while (names >> name) {
        // A name must already be in hypothesis form: "H6'" passes, while "H6'r" fails because
        // HypothesisName turns it into "H6'".
        if (HypothesisName(name) != name)
          return LineError(number, "expected \"assuming NAME...\", names of hypotheses", error);
        rule.Assumptions.push_back(name);
      }
    } else
      return LineError(number, "unknown field \"" + word + "\"", error);
  }
  // The last rule has no following header to close it, so it is added here.
  if (open && !Add(rule, error)) return false;
  return true;
}

bool TRuleTable::Add(const TRule& rule, std::string* error) {
  if (rule.Theory.empty() || rule.Label.empty() || rule.Lhs.empty())
    return LineError(rule.Line, rule.Key + " needs a theory, a label and a left side", error);
  if (!rule.Definition) {
    // A label begins with its rule's name: the key's letters and number
    // ("C2." for C2'r), so that what a step shows names the rule it applies.
    const std::string name = RuleName(rule.Key);
    // Example: key "C2'r" gives the name "C2", so the label must start with "C2."; a label shorter
    // than that compares unequal and is rejected.
    if (name.empty() || rule.Label.compare(0, name.size() + 1, name + ".") != 0)
      return LineError(rule.Line,
                       "the label \"" + rule.Label + "\" does not begin with \"" + name +
                           ".\", the name of the rule " + rule.Key,
                       error);
  }
  // Keys and labels must be unique across rules and definitions alike; numbers are compared only
  // for rules, since every definition carries kDefinitionRule.
  for (const TRule& other : FRules) {
    if (other.Key == rule.Key)
      return LineError(
          rule.Line,
          "the key " + rule.Key + " is already used on line " + std::to_string(other.Line), error);
    if (other.Label == rule.Label)
      return LineError(
          rule.Line,
          "the label \"" + rule.Label + "\" is already used on line " + std::to_string(other.Line),
          error);
    if (!rule.Definition && other.Number == rule.Number)
      return LineError(rule.Line,
                       "the number " + std::to_string(rule.Number) + " is already used on line " +
                           std::to_string(other.Line),
                       error);
  }
  if (rule.Definition) {
    std::string symbol = SingleSymbol(rule.Lhs);
    if (symbol.empty())
      return LineError(rule.Line, "the left side of a definition is one box or named node", error);
    if (FDefinitions.count(symbol))
      return LineError(rule.Line, symbol + " is defined twice", error);
    // Definitions are stored by the symbol that SingleSymbol reads from the left side, not by the
    // key written after "define".
    FDefinitions[symbol] = rule.Rhs;
  }
  FRules.push_back(rule);
  return true;
}

std::string RuleName(const std::string& key) {
  size_t letters = 0;
  while (letters < key.size() && key[letters] >= 'A' && key[letters] <= 'Z') letters++;
  size_t digits = letters;
  while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') digits++;
  return letters > 0 && digits > letters ? key.substr(0, digits) : "";
}

std::string HypothesisName(const std::string& key) {
  const std::string name = RuleName(key);
  if (name.empty()) return "";
  std::string rest = key.substr(name.size());
  // At most one trailing 'r' is dropped, and what remains after the name may only be empty or a
  // single prime: "C21r" gives "C21", "B4>" gives "".
  if (!rest.empty() && rest.back() == 'r') rest.pop_back();
  return rest.empty() || rest == "'" ? name + rest : "";
}

const TRule* TRuleTable::FindKey(const std::string& key) const {
  for (const TRule& rule : FRules) {
    // Definitions are skipped, so a defined name can never be taken for a rule key; each of these
    // lookups scans in table order and returns the first match.
    if (!rule.Definition && rule.Key == key) return &rule;
  }
  return nullptr;
}

const TRule* TRuleTable::FindDefinition(const std::string& name) const {
  for (const TRule& rule : FRules) {
    if (rule.Definition && rule.Key == name) return &rule;
  }
  return nullptr;
}

const TRule* TRuleTable::FindLabel(const std::string& label) const {
  for (const TRule& rule : FRules) {
    if (rule.Label == label) return &rule;
  }
  return nullptr;
}

bool ParseProofSource(const std::string& text, TProofSource* source, std::string* error) {
  *source = TProofSource();
  // Holds the number of the last non-blank line, so the checks after the loop report where the
  // text ends.
  int number = 0;
  for (const TWordLine& w : WordLines(text)) {
    number = w.Number;
    const std::string& word = w.Word;
    const std::string& rest = w.Rest;
    if (word == "title") {
      source->Title = rest;
    } else if (word == "theorem") {
      source->Theorem = source->Theorem.empty() ? rest : source->Theorem + " " + rest;
    } else if (word == "theory") {
      source->Theory = rest;
    } else if (word == "proves") {
      // The split needs exactly one " = " with spaces on both sides, so "A = B" gives Left "A" and
      // Right "B", while "A = B = C" or a second "proves" line is rejected.
      size_t equals = rest.find(" = ");
      if (equals == std::string::npos || rest.find(" = ", equals + 1) != std::string::npos ||
          !source->Left.empty())
        return LineError(number, "expected \"proves LEFT = RIGHT\" once, two grid lines", error);
      source->Left = Trim(rest.substr(0, equals));
      source->Right = Trim(rest.substr(equals + 3));
      if (source->Left.empty() || source->Right.empty())
        return LineError(number, "expected \"proves LEFT = RIGHT\" once, two grid lines", error);
    } else if (word == "dual") {
      std::string image, title;
      SplitWord(rest, &image, &title);
      // Only the words "mirror" and "upside-down" are accepted, and a title must follow;
      // DualMirror records which one it was.
      if ((image != "mirror" && image != "upside-down") || title.empty() || !source->Dual.empty())
        return LineError(number,
                         "expected \"dual mirror TITLE\" or \"dual upside-down TITLE\" once, "
                         "the title of another proof",
                         error);
      source->Dual = title;
      source->DualMirror = image == "mirror";
      source->DualLine = number;
    } else if (word == "family") {
      if (rest.empty() || !source->Family.empty())
        return LineError(number, "expected \"family NAME\" once", error);
      source->Family = rest;
    } else if (word == "notable") {
      if (!rest.empty() || source->Notable)
        return LineError(number, "expected \"notable\" once, alone on its line", error);
      source->Notable = true;
    } else if (word == "generator") {
      if (!ParseGenerator(rest, &source->Generators))
        return LineError(number, "expected \"generator [NAME] KIND\"", error);
    } else if (word == "assuming") {
      std::istringstream names(rest);
      std::string name;
      bool any = false;
      while (names >> name) {
        if (HypothesisName(name) != name ||
            std::find(source->Assumptions.begin(), source->Assumptions.end(), name) !=
                source->Assumptions.end())
          return LineError(number, "expected \"assuming NAME...\", names of hypotheses such as H15",
                           error);
        source->Assumptions.push_back(name);
        any = true;
      }
      if (!any)
        return LineError(number, "expected \"assuming NAME...\", names of hypotheses such as H15",
                         error);
    } else if (word == "region") {
      if (source->Steps.empty())
        return LineError(number, "a region belongs to the step before it", error);
      TSourceStep& step = source->Steps.back();
      int flag = 0;
      char tail = 0;
      // Example: "1,(0,2),3,4" fills five values and passes; anything after it fills tail, which
      // raises the count to six, and the line is rejected.
      if (std::sscanf(rest.c_str(), "%d,(%d,%d),%d,%d%c", &flag, &step.Region.Top,
                      &step.Region.Bottom, &step.Region.From, &step.Region.To, &tail) != 5)
        return LineError(number, "expected \"region FLAG,(TOP,BOTTOM),FROM,TO\"", error);
      // A region line changes the step before it, so it must come after a step.
      step.FixedRegion = true;
      step.RegionLine = number;
      step.Flag = flag != 0;
    } else {
      TSourceStep step;
      step.Line = number;
      // Indentation is ignored in proof sources: any word that is not a header field starts a
      // step, and "start" may only be the first step.
      if (word == "start") {
        if (!source->Steps.empty())
          return LineError(number, "\"start\" gives the first diagram only", error);
        step.Grid = rest;
      } else {
        if (source->Steps.empty())
          return LineError(number, "the first diagram comes with \"start\"", error);
        std::string key = word, grid = rest;
        if (word == "loose") {
          step.Loose = true;
          // "loose KEY GRID" marks the step loose and then reads its key from the rest of the
          // line.
          SplitWord(rest, &key, &grid);
        }
        step.Key = key;
        if (key == "def") {
          std::string name;
          SplitWord(grid, &name, &step.Grid);
          // "def NAME GRID" is stored under the key "def NAME", which keeps the defined symbol in
          // the step's key.
          step.Key = "def " + name;
        } else {
          step.Grid = grid;
        }
      }
      if (step.Grid.empty()) return LineError(number, "a step without a diagram", error);
      source->Steps.push_back(step);
    }
  }
  if (source->Title.empty() || source->Theory.empty() || source->Left.empty())
    return LineError(number, "a proof needs a title, a theory and the equation it proves", error);
  // At least two diagrams are needed because a proof runs from its start diagram through one or
  // more rule steps.
  if (source->Steps.size() < 2)
    return LineError(number, "a proof has at least two diagrams", error);
  return true;
}

bool IsGivenText(const TProofSource& source) {
  // Matches the exact number and title; ParseProofSource leaves Number at 0, so the caller must
  // set it before this can succeed.
  return (source.Number == 2 &&
          source.Title == "A crossing of one wire over two is two single crossings") ||
         (source.Number == 131 && source.Title == "The barred identity is the identity");
}

std::string EscapeHatchFault(const TProofSource& source) {
  // Steps are checked in order, and a loose step is reported before a region line on the same
  // step.
  for (const TSourceStep& step : source.Steps) {
    if (step.Loose)
      return "line " + std::to_string(step.Line) +
             ": a loose step is not checked against its rule; write the step as one "
             "application of it";
    if (step.FixedRegion && !IsGivenText(source))
      return "line " + std::to_string(step.RegionLine) +
             ": a region line is kept for the texts given word for word (resources 2 and 131); "
             "the compiler computes every other region";
  }
  return "";
}

bool IsHypothesis(const TRule& rule) {
  // A rule with a proof is a lemma, not a hypothesis, even if it pins a generator.
  if (!rule.Proof.empty()) return false;
  for (const auto& kind : rule.Generators) {
    // Kinds come only from ParseGenerator, which rejects an empty kind, so kind.second[0] always
    // exists; '=' marks a pinned generator.
    if (kind.second[0] == '=') return true;
  }
  return false;
}

namespace {

// A grid line with every parameter written out, or its mirror image.
std::string SideText(const std::string& line, bool mirror) {
  // The proof's side is brought to the same written form as the rule's sides, or to its mirror
  // image when the rule says "proved mirror".
  return mirror ? ImageGrid(line, true) : CanonicalGrid(line);
}

}  // namespace

std::vector<std::string> LemmaFaults(const TRuleTable& rules,
                                     const std::vector<TProofSource>& sources, bool wholeLibrary) {
  std::vector<std::string> faults;
  for (const TRule& rule : rules.Rules()) {
    if (rule.Proof.empty()) continue;
    std::string where = "rules.table line " + std::to_string(rule.Line) + " (" + rule.Key + "): ";
    const TProofSource* proof = nullptr;
    for (const TProofSource& source : sources) {
      // The loop does not stop at the first match, so with repeated titles the last source in the
      // list is the one compared.
      if (source.Title == rule.Proof) proof = &source;
    }
    if (!proof) {
      // A missing proof is reported only when the whole library is checked, since a folder of a
      // few proofs may not hold it.
      if (wholeLibrary) faults.push_back(where + "no proof has the title \"" + rule.Proof + "\"");
      continue;
    }
    const std::string lhs = CanonicalGrid(rule.Lhs), rhs = CanonicalGrid(rule.Rhs);
    const std::string left = SideText(proof->Left, rule.ProofMirror),
                      right = SideText(proof->Right, rule.ProofMirror);
    // The proof may prove the rule either way round: lhs = rhs or rhs = lhs.
    if (!(lhs == left && rhs == right) && !(lhs == right && rhs == left))
      faults.push_back(where + "the proof \"" + rule.Proof + "\" proves " + proof->Left + " = " +
                       proof->Right + (rule.ProofMirror ? ", whose mirror image" : ", which") +
                       " is not the rule " + rule.Lhs + " = " + rule.Rhs);
    std::vector<std::string> stated = rule.Assumptions, assumed = proof->Assumptions;
    // Both lists are sorted before comparing, so order does not matter, but a name listed twice
    // counts twice.
    std::sort(stated.begin(), stated.end());
    std::sort(assumed.begin(), assumed.end());
    if (stated != assumed)
      faults.push_back(where + "the proof \"" + rule.Proof +
                       "\" assumes other hypotheses than the rule says");
  }
  return faults;
}

void FillAssumptionLabels(const TRuleTable& rules, TProofSource* source) {
  source->AssumptionLabels.clear();
  for (const std::string& name : source->Assumptions) {
    std::string label = name;
    for (const TRule& rule : rules.Rules()) {
      // H15 and H15r both have the hypothesis name "H15", so the label comes from whichever rule
      // the table lists first.
      if (!rule.Definition && HypothesisName(rule.Key) == name) {
        label = rule.Label;
        break;
      }
    }
    // A name that matches no rule is shown as the bare name.
    source->AssumptionLabels.push_back(label);
  }
}

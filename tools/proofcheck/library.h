// The rule table and the proof sources, as text files in resources/proofs:
// rules.table names every rule a proof step may cite (number, label, both
// sides, theory) and every defined symbol; N.proof is the source of proof N.
// Parsed into plain values; one thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "proof/proof.h"
#include "tools/proofcheck/diagram.h"

class TVec;

// The label of every definition step begins with this; all of them carry the
// rule number kDefinitionRule.
extern const char* const kDefinitionPrefix;
const int kDefinitionRule = 1;

// How the generators that a rule or proof names are drawn: by symbol Name,
// "relation", "map", "linear", or "=GRID": the value of that grid line, for a
// generator that a hypothesis pins down.
typedef std::map<std::string, std::string> TGeneratorKinds;

struct TRule {
  int Number = 0;
  std::string Key;    // what a source writes: "B4>", or the defined name
  std::string Label;  // what the proof text writes
  std::string Theory;
  std::string Lhs, Rhs;  // grid lines
  std::string Note;
  bool Definition = false;  // Lhs is one box or node, Rhs what it stands for
  TGeneratorKinds Generators;
  // A lemma: the title of the proof in the library that proves it (its
  // theorem is the rule, either way round, or the mirror image of it when
  // ProofMirror is set), and the hypotheses that proof assumes, which every
  // proof citing the lemma must state too.
  std::string Proof;
  bool ProofMirror = false;
  std::vector<std::string> Assumptions;
  int Line = 0;
};

class TRuleTable {
 public:
  bool Load(const std::string& path, std::string* error);
  bool Parse(const std::string& text, std::string* error);

  const TRule* FindKey(const std::string& key) const;
  const TRule* FindDefinition(const std::string& name) const;
  const TRule* FindLabel(const std::string& label) const;
  // Defined symbols by symbol Name, for building diagrams.
  const TDefinitions& Definitions() const { return FDefinitions; }
  const std::vector<TRule>& Rules() const { return FRules; }

 private:
  bool Add(const TRule& rule, std::string* error);

  std::vector<TRule> FRules;
  TDefinitions FDefinitions;
};

// The name of a rule by its key: its capital letters and its number ("C2"
// for "C2'r"), or "" when the key has no such start.
std::string RuleName(const std::string& key);
// The name by which a theorem assumes a hypothesis: its key without the "r"
// of the rule read backwards ("H6'" for H6'r, "C21" for C21r), or "" when
// the key has no such form.
std::string HypothesisName(const std::string& key);

// The symbol Name of a grid line that is exactly one box or named node, or "".
std::string SingleSymbol(const std::string& line);
// Whether two columns hold the same glyphs (texts are interned, so equal codes
// are equal glyphs).
bool SameColumn(const TVec* a, const TVec* b);

struct TSourceStep {
  std::string Key;  // rule key, empty for the first step
  // The step is not matched against its rule's sides, for a step that the
  // matcher cannot take apart (no shipped proof has one). Checked for its
  // label, theory and meaning only.
  bool Loose = false;
  std::string Grid;
  bool FixedRegion = false;  // the header's Flag and region are given
  int RegionLine = 0;
  bool Flag = false;
  TRewriteRegion Region;
  int Line = 0;
};

struct TProofSource {
  int Number = 0;
  std::string Title;
  std::string Theorem;
  // The theorem as an equation of two grid lines: the first diagram of the
  // proof and its last.
  std::string Left, Right;
  std::string Theory;
  // The title of the proof whose mirror or upside-down image this one is,
  // kept because it is a theorem in its own right; empty for none.
  std::string Dual;
  bool DualMirror = true;  // the mirror image of that proof; otherwise upside down
  int DualLine = 0;
  // The family this proof is a member of (such as "reversal"), or empty.
  std::string Family;
  bool Notable = false;  // listed among the notable theorems
  TGeneratorKinds Generators;
  // The hypotheses the theorem assumes, by rule name ("H15" for H15 and H15r):
  // the only rules with a pinned generator that its steps may cite.
  std::vector<std::string> Assumptions;
  // The labels of those hypotheses' rules, for showing them (filled from the
  // rule table by FillAssumptionLabels).
  std::vector<std::string> AssumptionLabels;
  std::vector<TSourceStep> Steps;
};

bool ParseProofSource(const std::string& text, TProofSource* source, std::string* error);

// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string* text);
// The proof numbers N of the files N.<extension> in a folder, ascending.
std::vector<int> NumberedFiles(const std::string& folder, const std::string& extension);

// Whether the source is one of the two proof texts given word for word
// (resources 2 and 131), whose regions are written in their sources.
bool IsGivenText(const TProofSource& source);
// The first line of a source that uses a way around the checks (a loose
// step, or a region line outside the given texts), as a message; "" for none.
std::string EscapeHatchFault(const TProofSource& source);

// Whether a rule is a hypothesis: it pins a generator (holds only for the
// value a theorem assumes) and is no lemma that a proof of the library proves.
bool IsHypothesis(const TRule& rule);
// What is wrong with the lemmas of the rule table: the proof each names is in
// the library (checked for the whole library only: a folder of a few proofs
// may lack it), proves the rule and assumes what the rule says. One message
// per fault.
std::vector<std::string> LemmaFaults(const TRuleTable& rules,
                                     const std::vector<TProofSource>& sources, bool wholeLibrary);
// Fills the source's AssumptionLabels from the rule table: for each assumed
// name, the label of its first rule.
void FillAssumptionLabels(const TRuleTable& rules, TProofSource* source);

// The proof checker: verifies a compiled proof text against the rule table and
// the theory its source declares (format, regions, meaning of every step,
// rule labels and numbers), checks the rule table itself, and gathers the
// figures of a library. Owns nothing beyond its results; one thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/proofcheck/instance.h"
#include "tools/proofcheck/library.h"
#include "tools/proofcheck/models.h"

// The first fault found in a proof, or none.
struct TCheckFault {
  bool Found = false;
  int Step = -1;          // the step at fault, or -1 for the text as a whole
  bool WithNext = false;  // the fault lies between Step and the step after it
  std::string Message;
};

class TChecker {
 public:
  TChecker(const TRuleTable& rules, const TTheories& theories);

  // Checks the proof text in the file at path (its number is number) with
  // the declarations of its source.
  TCheckFault CheckProof(const std::string& path, int number, const TProofSource& source) const;
  // Every rule and definition: both sides build and are equal in the models
  // of the rule's theory. One message per faulty rule.
  std::vector<std::string> CheckRules() const;
  // Lets CheckProof read loose steps and region lines in any source, as it
  // does in the two given texts: for fixtures that test the checks behind
  // them. A library source may use neither.
  void AllowEscapeHatches() { FEscapeHatches = true; }

  // Checks that the diagrams are equal in every model of the theory, with
  // the generators drawn as declared; seed makes the draws repeatable.
  // On a fault, step is the first diagram that differs from the one before.
  // Steps marked in skip are not compared with the one before.
  TCheckFault CheckMeaning(const std::vector<std::string>& grids, const std::string& theory,
                           const TGeneratorKinds& kinds, uint64_t seed,
                           const std::vector<bool>* skip = nullptr) const;

 private:
  TCheckFault CheckFormat(const std::string& text) const;
  // Checks every step, those citing hypotheses included, with the generators
  // that hypotheses pin drawn as other values that satisfy every hypothesis
  // the source states (a group element for a group-like, an automorphism
  // for a bialgebra map), and the pins themselves against the hypotheses.
  TCheckFault CheckUnderHypotheses(const std::vector<std::string>& grids,
                                   const TProofSource& source, uint64_t seed) const;
  const TRuleTable& FRules;
  const TTheories& FTheories;
  TShapes FShapes;
  bool FEscapeHatches = false;
};

// The figures of a set of proof texts.
struct TLibraryStats {
  int Proofs = 0;
  int Steps = 0;
  int ShortProofs = 0;   // 2 to 9 steps
  int MediumProofs = 0;  // 10 to 29
  int LongProofs = 0;    // 30 to 99
  int HugeProofs = 0;    // 100 or more
  int MinSteps = 0, MaxSteps = 0;
  size_t Bytes = 0;
  size_t LongestGrid = 0, LongestLabel = 0;
  int Rightward = 0, Leftward = 0;
  std::map<std::string, int>
      Glyphs;  // occurrences by glyph character, "'label'" for labelled glyphs
  std::map<std::string, int> Theories;
  std::vector<int> Numbers;
  // Steps by the kind of their rule: layout (A), crossing (B), definitions,
  // and algebraic, every other rule.
  int LayoutSteps = 0, CrossingSteps = 0, DefinitionSteps = 0, AlgebraicSteps = 0;
  // The labels and grid lines of every proof, for the images of one
  // another; the rule table gives each rule's mirror and upside-down image.
  struct TSteps {
    int Number = 0;
    std::vector<std::string> Labels, Grids;
  };
  std::vector<TSteps> Texts;
  const TRuleTable* Rules = nullptr;
  // "N: CONDITIONS" for every theorem that assumes more than its theory.
  std::vector<std::string> Conditions;

  void Add(const std::string& text, const std::string& theory, int number);
  std::string Report() const;
  // The pairs "a/b" of proofs, a < b, whose every diagram is the image of
  // the other's (mirror: columns reversed and inputs and outputs exchanged;
  // otherwise upside down: each column read bottom to top), step for step
  // under the image of each rule.
  std::vector<std::string> ImagePairs(bool mirror) const;
};

// The image of a grid line: its mirror (columns reversed, inputs and outputs
// exchanged) or upside down (each column read bottom to top), written with
// every parameter of every glyph.
std::string ImageGrid(const std::string& line, bool mirror);
// The grid line with every parameter of every glyph written out.
std::string CanonicalGrid(const std::string& line);
// The grid line without the given column (written out as CanonicalGrid).
std::string DropColumn(const std::string& line, int column);

// Formats a fault for people, with the grid lines of the step and the one
// before it.
std::string DescribeFault(int number, const TCheckFault& fault, const std::string& text);

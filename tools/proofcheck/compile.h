// The proof compiler: turns a proof source into the proof text that the saver
// embeds, computing each step's region from the change to the next diagram,
// and writes the generated documentation. Pure functions; one thread.
#pragma once

#include <string>
#include <vector>

#include "proof/proof.h"
#include "tools/proofcheck/instance.h"
#include "tools/proofcheck/library.h"

class TGrid;
class TTheories;

// The region of before that the rewrite into after changes: the columns that
// differ (those of the rule's instance, when one is given), and within them
// the rows between the parts above and below that both diagrams share,
// widened where needed to show every glyph the instance replaces. False, with
// a message, when nothing changes or no region shows the instance.
bool FindRegion(const TGrid& before, const TGrid& after, const TInstance* instance,
                TRewriteRegion* region, std::string* error);

// Whether a rule only redraws wires: both sides have the same wiring (layout,
// crossings, and the like).
bool KeepsWiring(const TRule& rule, const TDefinitions& definitions);
// What is wrong with a step from before to after under such a rule that joins
// glyphs by other wires, or "" (also for a rule that changes the wiring).
std::string MovedWiresFault(const std::string& before, const std::string& after, const TRule& rule,
                            const TDefinitions& definitions);

// What is wrong with the columns a step puts in or drops under a rule, or "":
// an A1 rule puts in or drops one plain column where its text does; any
// other rule puts in or drops no plain column that the step needs not.
std::string ColumnsFault(const std::string& before, const std::string& after, const TRule& rule,
                         const TShapes& shapes);

// The rule a source step cites, or null.
const TRule* StepRule(const TSourceStep& step, const TRuleTable& rules);

// The proof text (CR LF line ends) of a source.
bool CompileProof(const TProofSource& source, const TRuleTable& rules, const TShapes& shapes,
                  std::string* text, std::string* error);

// The generated documentation of the rule table (the index of the proofs is
// written by gallery.h).
std::string RulesMarkdown(const TRuleTable& rules, const TTheories& theories);

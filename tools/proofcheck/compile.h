// The proof compiler: turns a proof source into the proof text that the saver
// embeds, computing each step's region from the change to the next diagram,
// and writes the generated documentation. Pure functions; one thread.
#pragma once

#include <string>
#include <vector>

#include "proof/proof.h"
#include "tools/proofcheck/library.h"

class TGrid;
class TTheories;

// The region of before that the rewrite into after changes: the columns that
// differ, and within them the rows between the parts above and below that
// both diagrams share. False, with a message, when nothing changes.
bool FindRegion(const TGrid& before, const TGrid& after, TRewriteRegion* region, std::string* error);

// The proof text (CR LF line ends) of a source.
bool CompileProof(const TProofSource& source, const TRuleTable& rules, std::string* text, std::string* error);

// The generated documentation: the rule table, and the list of proofs.
std::string RulesMarkdown(const TRuleTable& rules, const TTheories& theories);
std::string ProofsMarkdown(const std::vector<TProofSource>& sources, const TTheories& theories);

// A diagram as the checker sees it: the grid of a proof step turned into
// tensor networks (one for the whole diagram and one inside each frame), built
// once and then evaluated in any model. Plain values; one thread.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/proofcheck/tensor.h"

class TGrid;
class TModel;

// A box or named node that is not expanded by a definition: a generator of
// the proof, or a constant of the model. Name is "[caption]" or ":caption:".
struct TSymbol {
  std::string Name;
  int In = 0;
  int Out = 0;
};

// Defined symbols: the grid line that a box or node stands for, by Name.
typedef std::map<std::string, std::string> TDefinitions;

enum TNodeKind {
  nkCopy,    // '<': one wire in, two out
  nkMerge,   // '>': two wires in, one out
  nkUnit,    // 'n': one wire out
  nkCounit,  // 'w': one wire in
  nkSpider,  // '!' or ')': all legs equal
  nkSymbol,  // a generator or constant
  nkFrame,   // a frame: the complement of the network inside it
  nkKindCount
};

struct TNetNode {
  TNodeKind Kind = nkCopy;
  std::vector<int> Legs;  // wire ids: inputs, then outputs
  int Symbol = -1;        // nkSymbol: index into TDiagram::Symbols
  int Child = -1;         // nkFrame: index of the inner network
  int In = 0;             // how many of the legs are inputs
};

struct TNetwork {
  std::vector<TNetNode> Nodes;
  std::vector<int> Inputs;   // wire ids on the left edge, top to bottom
  std::vector<int> Outputs;  // wire ids on the right edge
  // The order of pairwise contractions: each pair (i, j) of positions in the
  // working list replaces i by the contraction of i and j and removes j.
  std::vector<std::pair<int, int>> Plan;
};

struct TDiagram {
  std::vector<TNetwork> Networks;  // 0 is the whole diagram; frames' insides follow
  std::vector<TSymbol> Symbols;    // distinct generators and constants, by first use
  bool Uses[nkKindCount] = {};     // which node kinds occur

  int InputCount() const {
    return Networks.empty() ? 0 : static_cast<int>(Networks[0].Inputs.size());
  }
  int OutputCount() const {
    return Networks.empty() ? 0 : static_cast<int>(Networks[0].Outputs.size());
  }
};

std::string BoxName(const std::string& caption);
std::string NodeName(const std::string& caption);

// Builds the networks of a parsed grid, expanding defined symbols. False, with
// a message, when the grid is not a well-formed diagram.
bool BuildDiagram(const TGrid& grid, const TDefinitions& definitions, TDiagram* diagram,
                  std::string* error);
// The same from a grid line.
bool BuildDiagram(const std::string& line, const TDefinitions& definitions, TDiagram* diagram,
                  std::string* error);

// The wiring of a diagram, written so that two diagrams have the same text
// exactly when they have the same nodes joined by the same wires: plain
// wires, crossings and the cut into columns do not show, nor does the order
// of parts joined to nothing else.
std::string Wiring(const TDiagram& diagram);

// The tensors that the generators stand for in one draw, by symbol Name; legs
// are the inputs then the outputs.
typedef std::map<std::string, TTensor> TGeneratorValues;

// The value of the diagram in the model: a tensor whose legs are the diagram's
// inputs then its outputs (leg ids 0, 1, ...). False, with a message, when the
// model gives some part no meaning or the value is too large to compute.
bool EvaluateDiagram(const TDiagram& diagram, const TModel& model,
                     const TGeneratorValues& generators, TTensor* value, std::string* error);

// The semantics of the proofs: models (a scalar ring, the dimension of a wire,
// the meaning of the structural glyphs and of the model's constants) and the
// theories that proofs declare, each checked in one or more models. Built once
// by the tool that checks; read-only afterwards; one thread.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tools/proofcheck/diagram.h"
#include "tools/proofcheck/tensor.h"

class TModel {
 public:
  TModel(const std::string& name, const TRing& ring, int dim);

  std::string Name;
  TRing Ring;
  int Dim;
  // One-wire structure, legs inputs then outputs; empty Data when the model
  // gives the glyph no meaning.
  TTensor Copy;                              // 1 -> 2
  TTensor Merge;                             // 2 -> 1
  TTensor Unit;                              // 0 -> 1
  TTensor Counit;                            // 1 -> 0
  bool Spiders = false;                      // '!' and ')' are the diagonal spiders
  bool Frames = false;                       // a frame is the complement (Boolean models only)
  std::map<std::string, TTensor> Constants;  // by symbol Name, legs inputs then outputs
  std::map<std::string, int> ConstantInputs;
  // When set, the model checks only diagrams that use this constant (or a
  // generator pinned to a diagram that does): a large model kept for the
  // laws of that constant, too large for the widest diagrams of the theory.
  std::string OnlyWith;
  // When set, the model checks only diagrams with a generator drawn as this
  // kind: a large model kept for maps with long cycles.
  std::string OnlyKind;

  // The tensor of a structural node with the given number of legs, or false.
  bool Structure(TNodeKind kind, int legs, TTensor* tensor) const;
  const TTensor* Constant(const TSymbol& symbol) const;
  // Whether generators of the kind ("relation", "map", "linear") can be drawn.
  bool Draws(const std::string& kind) const;
  // How many interpretations of the kind there are for in -> out (0 when
  // there are too many to count), and the one with the given index.
  uint64_t Count(const std::string& kind, int in, int out) const;
  TTensor Nth(const std::string& kind, int in, int out, uint64_t index) const;
  TTensor Draw(const std::string& kind, int in, int out, std::mt19937_64& random) const;
};

struct TTheory {
  std::string Name;
  std::string Summary;                // one line, for the documentation
  std::vector<std::string> Includes;  // theories whose rules hold here too
  std::string DefaultKind;            // how an undeclared generator is drawn
  std::vector<TModel> Models;
};

// Every theory a proof can declare.
class TTheories {
 public:
  TTheories();
  const TTheory* Find(const std::string& name) const;
  // Whether every rule of theory inner holds in theory outer.
  bool Includes(const std::string& outer, const std::string& inner) const;
  const std::vector<TTheory>& All() const { return FTheories; }

 private:
  std::vector<TTheory> FTheories;
};

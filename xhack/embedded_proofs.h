// The proof texts built into the program (resources/proofs/N.txt, stored as a
// text-mode read gives them), and the proofs loaded from them. The table is
// constant data; loading gives the caller a proof of its own.
#pragma once

#include <cstddef>

class TProof;

struct TEmbeddedProof {
  int Number;
  const char* Text;
  size_t Size;
};

// In ascending order of Number; written at build time.
extern const TEmbeddedProof kEmbeddedProofs[];
extern const int kEmbeddedProofTexts;

// How many proofs the program plays: 1, 2, ... up to the number before the
// first missing one after 1, as the saver counts its resources.
int EmbeddedProofCount();

// A new proof loaded from text number, owned by the caller; null when there
// is no such text or it holds no step.
TProof* LoadEmbeddedProof(int number);

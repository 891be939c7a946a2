// The proof texts built into the program (resources/proofs/N.txt, stored as a
// text-mode read gives them). The table is constant data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TEmbeddedProof {
  int Number;
  const char* Text;
  size_t Size;
};

// In ascending order of Number; written at build time.
extern const TEmbeddedProof kEmbeddedProofs[];
extern const int kEmbeddedProofTexts;

// The texts of the proofs the program plays, proof n at index n - 1: 1, 2,
// ... up to the number before the first missing one after 1, as the saver
// counts its resources.
std::vector<std::string> EmbeddedProofTexts();

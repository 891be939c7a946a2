#include "xhack/embedded_proofs.h"

#include <memory>
#include <string>

#include "proof/proof.h"

namespace {

const TEmbeddedProof* Find(int number) {
  for (int i = 0; i < kEmbeddedProofTexts; ++i)
    if (kEmbeddedProofs[i].Number == number) return &kEmbeddedProofs[i];
  return nullptr;
}

}  // namespace

// Proof 1 itself is not looked for; counting stops at the first gap.
int EmbeddedProofCount() {
  int n = 1;
  while (Find(n + 1) != nullptr) ++n;
  return n;
}

TProof* LoadEmbeddedProof(int number) {
  const TEmbeddedProof* text = Find(number);
  if (text == nullptr) return nullptr;
  auto proof = std::make_unique<TProof>();
  proof->LoadText(std::string(text->Text, text->Size));
  // A text without a single step has nothing to show: the proof is skipped.
  if (proof->StepCount() == 0) return nullptr;
  return proof.release();
}

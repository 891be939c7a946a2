#include "xhack/embedded_proofs.h"

namespace {

const TEmbeddedProof* Find(int number) {
  for (int i = 0; i < kEmbeddedProofTexts; ++i)
    if (kEmbeddedProofs[i].Number == number) return &kEmbeddedProofs[i];
  return nullptr;
}

}  // namespace

std::vector<std::string> EmbeddedProofTexts() {
  std::vector<std::string> texts;
  // Proof 1 itself is not looked for; counting stops at the first gap after
  // it. A missing proof 1 is an empty text, which loads as nothing.
  for (int n = 1; n == 1 || Find(n) != nullptr; ++n) {
    const TEmbeddedProof* text = Find(n);
    texts.push_back(text ? std::string(text->Text, text->Size) : std::string());
  }
  return texts;
}

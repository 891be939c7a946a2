#include "app/proofresource.h"

#include <windows.h>

#include <memory>

#include "proof/proof.h"

std::string TextModeContent(const char* data, size_t size) {
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < size; i++) {
    // Ctrl+Z marks the end of a text file.
    if (data[i] == '\x1a') break;
    if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
    text += data[i];
  }
  return text;
}

TProof* LoadProofResource(int number) {
  // RCDATA (type 10), looked up in the module of the running program. The
  // text is read where the module holds it: no file is written, so loading
  // never waits on the file system and nothing can swap the text.
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number & 0xFFFF), MAKEINTRESOURCEA(10));
  if (!resource) return nullptr;
  DWORD size = SizeofResource(nullptr, resource);
  HGLOBAL loaded = size > 0 ? LoadResource(nullptr, resource) : nullptr;
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return nullptr;
  auto proof = std::make_unique<TProof>();
  proof->LoadText(TextModeContent(data, size));
  // A text without a single step has nothing to show: the proof is skipped.
  if (proof->StepCount() == 0) return nullptr;
  return proof.release();
}

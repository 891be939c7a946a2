// libFuzzer target for TProof::Load: each input is written to a file of this
// process and loaded, and every loaded region is mapped to a selection.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "proof/vec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = "/tmp/zanthe_fuzz_proof_" + std::to_string(getpid()) + ".txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  InitGlyphTexts();
  {
    TProof proof;
    proof.Load(path.c_str());
    for (int i = 0; i < proof.StepCount(); i++) {
      const TStep* step = proof.Step(i);
      if (step->Label.size() > 999 || !step->Grid) __builtin_trap();
      std::unique_ptr<TSelection> selection(ComputeSelection(step->Grid, step->Region));
    }
  }
  FreeGlyphTexts();
  std::remove(path.c_str());
  return 0;
}

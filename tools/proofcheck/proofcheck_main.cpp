#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tools/proofcheck/cli.h"

int main(int argc, char* argv[]) {
#if defined(__GLIBC__)
  // The models' tensors run to a few megabytes and are built and dropped
  // thousands of times. By default glibc maps each such block fresh and
  // returns it on free, so every evaluation pays the page faults again;
  // keeping them on the heap halves the time of the whole library.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  return RunProofCheck(argc, argv, std::cout, std::cerr);
}

/*
 * Hands the command line and the standard streams to the proof compiler's entry point.
 */
#include <iostream>

#include "tools/proofcheck/cli.h"

int main(int argc, char* argv[]) { return RunProofCompile(argc, argv, std::cout, std::cerr); }

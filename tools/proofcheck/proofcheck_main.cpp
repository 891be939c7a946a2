#include <iostream>

#include "tools/proofcheck/cli.h"

int main(int argc, char* argv[])
{
    return RunProofCheck(argc, argv, std::cout, std::cerr);
}

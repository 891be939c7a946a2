/*
 * Entry point that hands argv and the standard streams to RunGridTool and exits with its code.
 */
#include <iostream>

#include "tools/gridtool/gridtool.h"

int main(int argc, char* argv[]) { return RunGridTool(argc, argv, std::cout, std::cerr); }

// The command lines of the proof tools: proofcheck (check proof texts against
// the rule table and their sources) and proofc (compile sources into texts and
// write the generated documents). Each returns the process exit code: 0 done,
// 1 a proof or file is at fault, 2 bad arguments.
#pragma once

#include <iosfwd>

int RunProofCheck(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
int RunProofCompile(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

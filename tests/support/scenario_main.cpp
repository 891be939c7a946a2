// The main of test executables with scenarios: a child started by
// RunScenario runs its scenario; otherwise the tests run.
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (const char* scenario = std::getenv("ZANTHE_SCENARIO")) return RunScenarioInProcess(scenario);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Golden files of the render tests: recordings of painting kept under
// tests/render/golden/. A missing golden fails. With ZANTHE_UPDATE_GOLDENS=1
// in the environment (scripts/update-goldens) the test writes it instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline void ExpectMatchesGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(ZANTHE_GOLDEN_DIR) + "/" + name + ".txt";
  const char* update = std::getenv("ZANTHE_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path << " (scripts/update-goldens writes it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

/*
 * Checks LoadProofResource, which builds a proof from a numbered resource of the executable, and
 * TextModeContent, which turns bytes into what a text-mode read of them returns. The fixture pairs
 * InitGlyphTexts with FreeGlyphTexts around each test. It also records the "scp" files in the
 * temporary folder first and compares them again afterwards, so any loader that leaves such a file
 * behind fails its test.
 */
#include "app/proofresource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/vec.h"

namespace {

// The names of the "scp" files in the temporary folder.
std::set<std::string> ScpFiles() {
  char folder[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, folder);
  EXPECT_TRUE(length > 0 && length < MAX_PATH);
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  // GetTempPathA's result ends in a backslash, so appending "scp*" matches names inside that
  // folder; no match gives an empty set.
  HANDLE search = FindFirstFileA((std::string(folder) + "scp*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.insert(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class LoadProofResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlyphTexts();
    FBefore = ScpFiles();
  }
  void TearDown() override {
    // Whole sets are compared, so a file that appeared or one that vanished both fail.
    EXPECT_EQ(ScpFiles(), FBefore) << "a temporary file was left behind";
    FreeGlyphTexts();
  }

  std::set<std::string> FBefore;
};

TEST_F(LoadProofResourceTest, LoadsTheEmbeddedProofs) {
  struct Case {
    int number;
    int steps;
    int lastColumns;
    const char* secondLabel;
  };
  // Each case checks the step count, the label of the second step, and the last step's column
  // count with its Region.From of -1.
  const Case cases[] = {
      {2, 11, 2, "A1.  col = id.col"},
      {131, 3, 1, "Definition of |id|"},
      // Identifiers are 16 bits wide.
      {65536 + 131, 3, 1, "Definition of |id|"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TProof> proof(LoadProofResource(c.number));
    ASSERT_NE(proof, nullptr) << c.number;
    ASSERT_EQ(proof->StepCount(), c.steps) << c.number;
    EXPECT_EQ(proof->Step(1)->Label, c.secondLabel) << c.number;
    EXPECT_EQ(proof->Step(c.steps - 1)->Grid->ColumnCount(), c.lastColumns) << c.number;
    EXPECT_EQ(proof->Step(c.steps - 1)->Region.From, -1) << c.number;
  }
}

TEST_F(LoadProofResourceTest, AMissingResourceGivesNull) {
  // None of these numbers has a resource, so each must give null rather than an empty proof.
  for (int number : {0, 999, 65535}) EXPECT_EQ(LoadProofResource(number), nullptr) << number;
}

// A temporary file with the given bytes, written in binary; gone with it.
class TBytesFile {
 public:
  explicit TBytesFile(const std::string& bytes) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // The name is fixed, so only one such file exists at a time. "wb" writes the bytes unchanged,
    // with no line-ending translation.
    FPath = std::string(folder) + "zanthe-proofresource-test.txt";
    std::FILE* file = std::fopen(FPath.c_str(), "wb");
    if (file) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
  ~TBytesFile() { DeleteFileA(FPath.c_str()); }
  const char* Path() const { return FPath.c_str(); }

 private:
  std::string FPath;
};

// Everything of a proof that playing it reads, one step a line.
std::string Describe(const TProof& proof) {
  std::string text;
  for (int i = 0; i < proof.StepCount(); i++) {
    const TStep* step = proof.Step(i);
    text += std::to_string(step->Flag) + " " + std::to_string(step->Region.From) + " " +
            std::to_string(step->Region.To) + " " + std::to_string(step->Region.Top) + " " +
            std::to_string(step->Region.Bottom) + " " + std::to_string(step->Rule) + " [" +
            step->Label + "]";
    for (int j = 0; j < step->Grid->ColumnCount(); j++) {
      text += j ? " |" : " :";
      TVec* column = step->Grid->Column(j);
      for (int k = 0; k < column->Count(); k++) text += " " + std::to_string(column->GetCode(k));
    }
    text += "\n";
  }
  return text;
}

TEST_F(LoadProofResourceTest, EveryProofLoadsAsACopyInAFileLoads) {
  // A copy of the resource read in text mode was how proofs were loaded;
  // reading the module's memory must give every shipped proof unchanged.
  int compared = 0;
  for (int number = 1;; number++) {
    // MAKEINTRESOURCEA(10) is RT_RCDATA. The loop stops at the first number without a resource, so
    // numbering is taken to run from 1 without gaps.
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), MAKEINTRESOURCEA(10));
    if (!resource) break;
    const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    TBytesFile copy(std::string(data, SizeofResource(nullptr, resource)));
    TProof fromFile;
    fromFile.Load(copy.Path());
    std::unique_ptr<TProof> fromResource(LoadProofResource(number));
    ASSERT_NE(fromResource, nullptr) << number;
    EXPECT_EQ(Describe(*fromResource), Describe(fromFile)) << number;
    compared++;
  }
  // More than 100 proofs must have been compared, so an empty or early-stopped loop fails.
  EXPECT_GT(compared, 100);
}

TEST_F(LoadProofResourceTest, NeedsNoTemporaryFolder) {
  // A temporary folder that is missing, full or slow plays no part.
  char tmp[MAX_PATH] = {}, temp[MAX_PATH] = {};
  GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
  GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
  SetEnvironmentVariableA("TMP", "C:\\no\\such\\folder");
  SetEnvironmentVariableA("TEMP", "C:\\no\\such\\folder");
  std::unique_ptr<TProof> proof(LoadProofResource(2));
  // Restored before any ASSERT can return early. A null value deletes a variable that was unset
  // before.
  SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
  SetEnvironmentVariableA("TEMP", temp[0] ? temp : nullptr);
  ASSERT_NE(proof, nullptr);
  EXPECT_EQ(proof->StepCount(), 11);
}

TEST(TextModeContentTest, ReadsAsTheRuntimesTextModeReadsAFile) {
  // The expected text comes from fopen's own "rt" read of the same bytes, so these cases need no
  // stated rules. They cover lone and trailing CRs, Ctrl-Z bytes, an embedded NUL and high bytes.
  const std::string cases[] = {
      "",
      "a\r\nb\r\n",
      "a\rb",
      "a\r",
      "\r",
      "\r\r\n",
      "\n\r",
      "\r\n\r\n\n",
      "a\x1a"
      "b\r\n",
      "\x1a",
      "a\r\x1a\n",
      std::string("a\0b\r\nc", 7),
      "\xff\xfe\r\n\x80",
  };
  for (const std::string& bytes : cases) {
    TBytesFile file(bytes);
    std::string read;
    std::FILE* stream = std::fopen(file.Path(), "rt");
    ASSERT_NE(stream, nullptr);
    int c;
    while ((c = std::fgetc(stream)) != EOF) read += static_cast<char>(c);
    std::fclose(stream);
    std::string shown;
    // Decimal byte values make control characters readable in a failure message.
    for (unsigned char b : bytes) shown += std::to_string(b) + " ";
    EXPECT_EQ(TextModeContent(bytes.data(), bytes.size()), read) << shown;
  }
}

}  // namespace

/*
 * Checks that the proof texts built into the program equal the numbered .txt files in
 * ZANTHE_PROOFS_DIR once each CR LF becomes LF, and that loading a proof from its text or from its
 * file gives the same steps, labels, region starts and grid widths.
 */
#include "xhack/embedded_proofs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/proof.h"

namespace {

// The program carries every proof text of the source tree, each as the
// Windows saver reads its resource: the same steps, labels and regions.
TEST(EmbeddedProofsTest, EveryProofAsTheSaverReadsIt) {
  // Glyph texts are set up before any proof is loaded and freed only after the last check.
  InitGlyphTexts();
  std::vector<std::string> texts = EmbeddedProofTexts();
  int files = 0;
  // Files are counted by opening 1.txt, 2.txt and so on until one fails, so a gap in the numbering
  // ends the count early.
  while (std::ifstream(std::string(ZANTHE_PROOFS_DIR) + "/" + std::to_string(files + 1) + ".txt"))
    ++files;
  ASSERT_GT(files, 100);
  ASSERT_EQ(static_cast<int>(texts.size()), files);
  for (int n = 1; n <= files; ++n) {
    SCOPED_TRACE("proof " + std::to_string(n));
    const std::string& text = texts[n - 1];
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::ifstream in(std::string(ZANTHE_PROOFS_DIR) + "/" + std::to_string(n) + ".txt",
                     std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    std::string file = raw.str();
    // The file less the CR of each CR LF.
    std::string expected;
    // Only a CR directly followed by LF is dropped: "a\r\nb\r" becomes "a\nb\r", keeping a lone or
    // final CR.
    for (size_t i = 0; i < file.size(); ++i)
      if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) expected += file[i];
    EXPECT_EQ(text, expected);
    TProof fromText, fromFile;
    EXPECT_TRUE(fromText.LoadText(text));
    std::string path = std::string(ZANTHE_PROOFS_DIR) + "/" + std::to_string(n) + ".txt";
    EXPECT_TRUE(fromFile.Load(path.c_str()));
    ASSERT_GE(fromText.StepCount(), 2);
    ASSERT_EQ(fromText.StepCount(), fromFile.StepCount());
    for (int s = 0; s < fromText.StepCount(); ++s) {
      EXPECT_EQ(fromText.Step(s)->Label, fromFile.Step(s)->Label);
      EXPECT_EQ(fromText.Step(s)->Region.From, fromFile.Step(s)->Region.From);
      EXPECT_EQ(fromText.Step(s)->Grid->ColumnCount(), fromFile.Step(s)->Grid->ColumnCount());
    }
  }
  FreeGlyphTexts();
}

}  // namespace

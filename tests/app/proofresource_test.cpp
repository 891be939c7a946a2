#include "app/proofresource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/vec.h"

namespace {

// The names of the "scp" files in the temporary folder.
std::set<std::string> ScpFiles()
{
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    EXPECT_TRUE(length > 0 && length < MAX_PATH);
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "scp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

class LoadProofResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlyphTexts();
        FBefore = ScpFiles();
    }
    void TearDown() override
    {
        EXPECT_EQ(ScpFiles(), FBefore) << "a temporary file was left behind";
        FreeGlyphTexts();
    }

    std::set<std::string> FBefore;
};

TEST_F(LoadProofResourceTest, LoadsTheEmbeddedProofs)
{
    struct Case { int number; int steps; int lastColumns; const char* secondLabel; };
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

TEST_F(LoadProofResourceTest, AMissingResourceGivesNull)
{
    for (int number : {0, 999, 65535})
        EXPECT_EQ(LoadProofResource(number), nullptr) << number;
}

}  // namespace

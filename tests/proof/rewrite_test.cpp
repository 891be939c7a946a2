/*
 * Tests ComputeSelection, which turns a rewrite region of a grid (column bounds From and To, row
 * bounds Top and Bottom) into a TSelection. The selection holds First and one packed row range for
 * each column between the bounds, or is null when the region cannot be mapped. Describe renders a
 * selection as text so that each case compares as one string. The file also tests SumWireCounts
 * and FindCellAtWire, which walk a column's cells through a wire-count function such as
 * GlyphInputs or GlyphOutputs.
 */
#include "proof/rewrite.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "proof/grid.h"
#include "proof/vec.h"

namespace {

// "null", or First followed by each item as (first row, end row).
std::string Describe(const TSelection* selection) {
  if (!selection) return "null";
  std::ostringstream out;
  out << selection->First << ':';
  for (int i = 0; i < selection->Count(); i++) {
    // Each item packs a start row and an end row, which RangeStart and RangeEnd unpack.
    uint32_t item = selection->GetCode(i);
    out << " (" << TSelection::RangeStart(item) << ',' << TSelection::RangeEnd(item) << ')';
  }
  return out.str();
}

class RewriteSelection : public ::testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override { FreeGlyphTexts(); }

  std::string Select(const char* gridLine, int from, int to, int top, int bottom) {
    FGrid.Parse(gridLine);
    TRewriteRegion region;
    region.From = from;
    region.To = to;
    region.Top = top;
    region.Bottom = bottom;
    // The caller owns the returned selection, so unique_ptr deletes it once it has been described.
    std::unique_ptr<TSelection> selection(ComputeSelection(&FGrid, region));
    return Describe(selection.get());
  }

  TGrid FGrid{"selection grid"};
};

TEST_F(RewriteSelection, CarriesTheRowRangeAlongTheWires) {
  struct Case {
    const char* what;
    const char* grid;
    int from, to, top, bottom;
    const char* selection;
  };
  // From and To may come in either order, and First is the smaller one. The item count is their
  // distance: "one column leftwards" on "-.-" with From 2 and To 1 gives First 1 and the single
  // range (0,1).
  const Case cases[] = {
      {"resource 2, step 2", "---.---.x12", 0, 2, 0, 2, "0: (0,2) (0,2)"},
      {"resource 4, step 4", "-----.n-----.--x--.[t{z/x}]511'zabcd'.------.w-----.-x--", 7, 4, 1, 2,
       "4: (2,4) (2,4) (1,2)"},
      {"no region", "---.---", -1, 2, 0, 1, "null"},
      {"no end", "---.---", 0, -1, 0, 1, "null"},
      {"one column needs no other", "-", 0, 1, 5, 9, "0: (5,9)"},
      {"one column leftwards", "-.-", 2, 1, 0, 1, "1: (0,1)"},
      {"an empty region is not null", "---.---", 1, 1, 0, 3, "1:"},
      {"bottom at the total maps to the end", "x.--", 0, 2, 0, 1, "0: (0,1) (0,2)"},
      {"wireless cell at the top edge is left out", "-.n-", 0, 2, 0, 1, "0: (0,1) (1,2)"},
      {"wireless cell at the bottom edge is taken in", "-.-n", 0, 2, 0, 1, "0: (0,1) (0,2)"},
      {"wireless cell leftwards", "-w.-", 2, 0, 0, 1, "0: (0,2) (0,1)"},
      {"edge inside a crossing", "--.x", 0, 2, 1, 2, "null"},
      {"edge inside a crossing leftwards", "x.--", 2, 0, 1, 2, "null"},
      {"rows beyond the column", "-.-", 0, 2, 3, 4, "0: (3,4) (1,1)"},
      // Regions that leave the grid highlight nothing.
      {"columns beyond the right edge", "-.-", 1, 3, 0, 1, "null"},
      {"columns beyond the right edge leftwards", "-.-", 3, 1, 0, 1, "null"},
      {"negative boundary", "-.-", -2, 1, 0, 1, "null"},
      {"empty region outside", "-.-", 5, 5, 0, 1, "null"},
      // Rows are packed into 16 bits each.
      {"negative row", "-.-", 0, 1, -1, 1, "null"},
      {"row beyond 16 bits", "-.-", 0, 1, 0, 65536, "null"},
      {"largest row", "-.-", 0, 1, 0, 65535, "0: (0,65535)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Select(c.grid, c.from, c.to, c.top, c.bottom), c.selection) << c.what;
}

// Steps with From -1 carry no region and are skipped. Every other step of both proofs must map to
// a selection.
TEST_F(RewriteSelection, MapsEveryRegionOfTheShippedProofs) {
  for (int number : {2, 131}) {
    TProof proof;
    ASSERT_TRUE(proof.Load(
        (std::string(ZANTHE_PROOF_DIR) + "/" + std::to_string(number) + ".txt").c_str()));
    for (int i = 0; i < proof.StepCount(); i++) {
      const TStep* step = proof.Step(i);
      if (step->Region.From == -1) continue;
      std::unique_ptr<TSelection> selection(ComputeSelection(step->Grid, step->Region));
      EXPECT_NE(selection, nullptr) << "proof " << number << ", step " << i;
    }
  }
}

TEST(WireCounts, SumAndFindTreatMissingCellsAsWireless) {
  // A plain TEST, so the table is taken and given back here. Only EXPECTs follow, so the
  // FreeGlyphTexts at the end is always reached.
  InitGlyphTexts();
  TGrid grid("wire grid");
  grid.Parse("x21-.<");
  // The third argument limits how many cells are summed. In column 0, "x21" has 3 outputs and "-"
  // has 1, so a limit of 1 gives 3 and an unbounded one gives 4. A missing column gives 0.
  EXPECT_EQ(SumWireCounts(&grid, 0, 0, GlyphOutputs), 0);
  EXPECT_EQ(SumWireCounts(&grid, 0, 1, GlyphOutputs), 3);
  EXPECT_EQ(SumWireCounts(&grid, 0, 2147483647, GlyphOutputs), 4);
  EXPECT_EQ(SumWireCounts(&grid, 1, 1, GlyphOutputs), 2);
  EXPECT_EQ(SumWireCounts(&grid, 7, 3, GlyphOutputs), 0);

  struct Case {
    int column, position;
    int cell;
    bool ok;
  };
  // In column 0, "x21" takes input positions 0 to 2 and "-" takes position 3. Position 1 falls
  // inside the first cell, so Ok is false. A position past the last wire yields the cell count, 2,
  // with Ok true.
  const Case cases[] = {
      {0, 0, 0, true}, {0, 1, 0, false}, {0, 3, 1, true}, {0, 4, 2, true},
      {0, 9, 2, true}, {1, 1, 1, true},  // '<' has one input: position 1 is past it
      {5, 0, 0, true},
  };
  for (const Case& c : cases) {
    TCellAtWire found = FindCellAtWire(&grid, c.column, c.position, GlyphInputs);
    EXPECT_EQ(found.Cell, c.cell) << c.column << "," << c.position;
    EXPECT_EQ(found.Ok, c.ok) << c.column << "," << c.position;
  }
  FreeGlyphTexts();
}

}  // namespace

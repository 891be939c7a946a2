#include <gtest/gtest.h>

#include "render/fraction.h"
#include "render/layout.h"
#include "render/recording_canvas.h"
#include "render/standin_canvas.h"
#include "tests/render/grid_fixture.h"

namespace {

class LayoutTest : public GridFixture {
 protected:
  std::string Layout(const std::string& line) {
    TGrid* grid = Parse(line);
    grid->Layout(&FCanvas);
    return BoundaryText(grid);
  }

  // A slot or gap list from fractions written as text, "1/2 1 0".
  static std::unique_ptr<TVec> List(std::initializer_list<Fraction> items) {
    auto list = std::make_unique<TVec>();
    for (Fraction f : items) list->PushCode(PackFraction(f));
    return list;
  }

  TStandInCanvas FCanvas;
};

struct LayoutCase {
  const char* line;
  const char* boundaries;
  int height;
};

TEST_F(LayoutTest, BoundariesOfGrids) {
  const LayoutCase cases[] = {
      // Back-propagation grows the cup's boundary 0 from 2 to 3.
      {"!._<.)-.!-._>.)",
       "3 | 1/2, 3/2, 1 | 1/2, 1, 1, 1/2 | 5/2, 1/2 | 1/2, 1, 1, 1/2 | 1/2, 3/2, 1 | 3", 3},
      {"---", "1/2, 1, 1, 1/2 | 1/2, 1, 1, 1/2", 3},
      // Wires arriving farther apart: the two-wire glyph keeps the spacing 2
      // and shares the excess between its right margins.
      {"-w-.-2", "1/2, 1, 1, 1/2 | 1/2, 2, 1/2 | 1, 1, 1", 3},
      // Wires arriving closer: the deficit passes back through the glyph.
      {"-2.-n-", "1, 1, 1 | 1/2, 2, 1/2 | 1/2, 1, 1, 1/2", 3},
      // A discard keeps its height on the right side.
      {"-w", "1/2, 1, 1/2 | 1/2, 3/2", 2},
      {"w", "1/2, 1/2 | 1", 1},
      {"", "", 0},
      // An empty column is one unit tall and adds what arrives below that.
      // The natural height is that of the tallest boundary, here the last
      // two: every boundary is stretched to the card, so a lower one would
      // squash them.
      {"-..-", "1/2, 1/2 | 1, 1/2 | 3/2, 1/2 | 3/2, 1/2", 2},
      {":01e:.-n.>", "1 | 1/2, 3/2, 0 | 1/2, 1, 1/2 | 1, 1", 2},
      {".", "1 | 1", 1},
      // A frame around one wire, closed again.
      {"K11.k-l.L11", "1, 1 | 1/4, 3/4, 3/4, 1/4 | 1/4, 3/4, 3/4, 1/4 | 1, 1", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Layout(c.line), c.boundaries);
    EXPECT_EQ(Parse(c.line)->Height(), 0) << "not laid out yet";
    TGrid* grid = Parse(c.line);
    grid->Layout(&FCanvas);
    EXPECT_EQ(grid->Height(), c.height);
  }
}

TEST_F(LayoutTest, MismatchedNeighboursStayInBounds) {
  // Column counts that disagree read missing slots as 0 and drop writes past
  // a list's end; the sanitizers watch the rest.
  EXPECT_EQ(Layout("-.-2"), "1/2, 1 | 1/2, 1, 1/2 | 1/2, 1, 1/2");
  EXPECT_EQ(Layout("-3.-"), "1/2, 1, 1, 1/2 | 1/2, 1, 1, 1/2 | 1/2, 1");
  EXPECT_EQ(Layout("!2.)"), "3 | 1/2, 1, 1, 1/2 | 5/2");
}

TEST_F(LayoutTest, FramesWithAnEmptyBundleKeepTheirHeight) {
  // The surplus port gaps of a frame side join its last slot.
  EXPECT_EQ(Layout("K02"), "2 | 1/4, 3/4, 1, 3/4, 1/4");
  EXPECT_EQ(Layout("L20"), "1/4, 3/4, 1 | 1, 1, 1");
  EXPECT_EQ(Layout("L20-"), "1/4, 3/4, 3/2, 1/2 | 1, 1, 3/2, 1/2");
}

TEST_F(LayoutTest, JoinAndSplit) {
  TGrid* grid = Parse("-2w-");  // inputs 2, 1, 1; outputs 2, 0, 1
  // Slots: lead, top, inner, bottom for the two-wire glyph, then lead, top,
  // bottom for each one-wire glyph, then the trailing slot.
  auto inSlots = List(
      {{1, 4}, {1, 2}, {1, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 2}, {0, 1}, {1, 2}, {1, 2}, {1, 1}});
  std::unique_ptr<TVec> gaps(grid->JoinInputGaps(0, inSlots.get()));
  EXPECT_EQ(GapText(gaps.get()), "3/4, 1, 2, 1, 3/2");

  auto outSlots = List({{0, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 2}, {2, 1}, {7, 1}});
  std::unique_ptr<TVec> outGaps(grid->JoinOutputGaps(0, outSlots.get()));
  EXPECT_EQ(GapText(outGaps.get()), "1/2, 1, 2, 5/2, 7") << "extra slots are copied";

  auto arriving = List({{1, 2}, {1, 1}, {3, 2}, {1, 1}, {1, 4}, {5, 1}});
  std::unique_ptr<TVec> slots(grid->SplitInputGaps(0, arriving.get()));
  EXPECT_EQ(GapText(slots.get()), "1/2, 0, 1, 0, 3/2, 0, 0, 1, 0, 0, 1/4, 5");

  auto shortList = List({{1, 2}});
  std::unique_ptr<TVec> shortSlots(grid->SplitInputGaps(0, shortList.get()));
  EXPECT_EQ(GapText(shortSlots.get()), "1/2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0")
      << "gaps missing from the end read as 0";

  TGrid* empty = Parse(".-");
  auto copied = List({{1, 3}, {2, 3}});
  std::unique_ptr<TVec> same(empty->SplitInputGaps(0, copied.get()));
  EXPECT_EQ(GapText(same.get()), "1/3, 2/3");
  std::unique_ptr<TVec> joined(empty->JoinInputGaps(0, copied.get()));
  EXPECT_EQ(GapText(joined.get()), "1/3, 2/3");
}

TEST_F(LayoutTest, Fills) {
  std::unique_ptr<TVec, void (*)(TVec*)> fills(NewFillLists(2), FreeFillLists);
  TGrid::AddFill(fills.get(), 1, 2, MakeFraction(1, 2), true);
  TGrid::AddFill(fills.get(), 1, 2, MakeFraction(1, 4), false);
  TGrid::AddFill(fills.get(), 1, 3, MakeFraction(5, 1), false);
  TGrid::AddFill(fills.get(), 7, 2, MakeFraction(5, 1), false);  // no such column: dropped
  Fraction pending, total;
  TGrid::SumFills(fills.get(), 1, 2, &pending, &total);
  EXPECT_EQ(FractionText(pending), "1/4");
  EXPECT_EQ(FractionText(total), "3/4");
  TGrid::SumFills(fills.get(), 0, 2, &pending, &total);
  EXPECT_EQ(FractionText(total), "0");
  TGrid::SumFills(fills.get(), 7, 2, &pending, &total);
  EXPECT_EQ(FractionText(total), "0");
  EXPECT_EQ(static_cast<TVec*>(fills->Get(1))->Count(), 3);
}

TEST_F(LayoutTest, LaysOutOncePerCanvas) {
  TRecordingCanvas first, second;
  TGrid* grid = Parse("[a]");  // a box measures its caption while laid out
  grid->Layout(&first);
  EXPECT_NE(first.Text(), "");
  first.Clear();
  grid->Layout(&first);
  EXPECT_EQ(first.Text(), "") << "the same canvas again: nothing is measured";
  grid->Layout(&second);
  EXPECT_NE(second.Text(), "");
  grid->Parse("[b]");
  EXPECT_EQ(grid->Height(), 0);
  grid->Layout(&second);
  EXPECT_EQ(BoundaryText(grid), "1/2, 1, 1/2 | 1/2, 1, 1/2");
}

TEST_F(LayoutTest, ClearedGridLaysOutAsEmpty) {
  TGrid* grid = Parse("-");
  grid->Clear();
  grid->Layout(&FCanvas);
  EXPECT_EQ(BoundaryText(grid), "");
  EXPECT_EQ(grid->Height(), 0);
  EXPECT_EQ(grid->Width(&FCanvas), 0);
}

}  // namespace

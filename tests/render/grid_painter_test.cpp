/*
 * Tests the grid painter by parsing a one-line grid, laying it out and painting it into a
 * recording canvas, then reading the recorded text back. Tests count recorded lines, pull the x
 * edges of highlighted bands, or compare whole recordings with golden files. Layout must run
 * before painting, and its own recording is cleared so only the paint calls remain. Selections
 * come from a static helper that keeps only the latest one alive.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "render/recording_canvas.h"
#include "tests/render/golden.h"
#include "tests/render/grid_fixture.h"

namespace {

class GridPainterTest : public GridFixture {
 protected:
  // Lays out and paints a grid into rect, returning the recording.
  std::string Paint(const std::string& line, const TRect& rect, TSelection* selection = nullptr) {
    TGrid* grid = Parse(line);
    TRecordingCanvas canvas;
    grid->Layout(&canvas);
    // Drops whatever Layout recorded, so the returned text holds only the calls made by Paint.
    canvas.Clear();
    grid->Paint(&canvas, rect, selection);
    return canvas.Text();
  }

  static int Count(const std::string& text, const std::string& line) {
    int n = 0;
    // Searching again from at + 1 also counts occurrences that overlap.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  }

  // The x of the left and right edges of every highlighted band.
  static std::string HighlightEdges(const std::string& text) {
    std::istringstream lines(text);
    std::string line, edges, previous;
    while (std::getline(lines, line)) {
      // A highlighted band is the polygon recorded right after the white outline pen; the x of its
      // first and second points are its left and right edges, e.g. "polygon 0,102 100,102 ..."
      // gives "0-100".
      if (previous == "pen 255,255,255" && line.rfind("polygon ", 0) == 0) {
        int x0, y0, x1;
        std::sscanf(line.c_str(), "polygon %d,%d %d", &x0, &y0, &x1);
        edges += std::to_string(x0) + "-" + std::to_string(x1) + " ";
      }
      previous = line;
    }
    return edges;
  }

  // Each call replaces the stored selection and frees the previous one, so only the pointer from
  // the latest call stays valid; each range is one item in the column at first plus its index.
  static TSelection* Selection(int first, std::initializer_list<std::pair<int, int>> ranges) {
    FSelection = std::make_unique<TSelection>();
    FSelection->First = first;
    for (auto range : ranges)
      FSelection->PushCode(TSelection::PackRange(range.first, range.second));
    return FSelection.get();
  }

  static std::unique_ptr<TSelection> FSelection;
};

std::unique_ptr<TSelection> GridPainterTest::FSelection;

TEST_F(GridPainterTest, ColumnsShareTheWidthInProportion) {
  // Widths 1, 3 (a box with a 30-pixel caption) and 1 units in 100 pixels.
  std::string text =
      Paint("-2.[abcd].-2", TRect{0, 0, 100, 50}, Selection(0, {{0, 1}, {0, 1}, {0, 1}}));
  // Worked: 1 + 3 + 1 = 5 units over 100 pixels gives 20, 60 and 20 pixels, hence edges 0-20,
  // 20-80, 80-100.
  EXPECT_EQ(HighlightEdges(text), "0-20 20-80 80-100 ");
  // Moving the rectangle 7 pixels right moves every edge by 7.
  text = Paint("-2.[abcd].-2", TRect{7, 0, 107, 50}, Selection(0, {{0, 1}, {0, 1}, {0, 1}}));
  EXPECT_EQ(HighlightEdges(text), "7-27 27-87 87-107 ");
}

TEST_F(GridPainterTest, EmptyColumnTakesItsShare) {
  std::string text = Paint("-..-", TRect{0, 0, 90, 30});
  // Three 30-pixel columns; each wire starts a tenth of its column in, at 3 and 63, so the empty
  // middle column still holds 30 to 60.
  EXPECT_EQ(Count(text, "move "), 2);
  EXPECT_NE(text.find("move 3,"), std::string::npos) << text;
  EXPECT_NE(text.find("move 63,"), std::string::npos) << text;
}

TEST_F(GridPainterTest, WireRows) {
  TGrid* grid = Parse("-2");  // boundary 0: 1/2, 1, 1/2
  TRecordingCanvas canvas;
  grid->Layout(&canvas);
  EXPECT_EQ(grid->WirePositions(0, 0, 0, 100, 200), (std::vector<int>{51, 153, 204}));
  EXPECT_EQ(grid->WirePositions(0, 0, 10, 100, 200), (std::vector<int>{61, 163, 214}));
  // With a height of 0 every wire collapses onto the top.
  EXPECT_EQ(grid->WirePositions(0, 0, 10, 100, 0), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(grid->WirePositions(2, 0, 10, 100, 200), std::vector<int>{}) << "no such boundary";
}

TEST_F(GridPainterTest, WithoutSelectionEverythingIsBlack) {
  std::string text = Paint("!._<.)-.!-._>.)", TRect{0, 0, 300, 100});
  EXPECT_EQ(Count(text, "brush 200,230,230"), 0);
  EXPECT_EQ(Count(text, "pen "), Count(text, "pen 0,0,0\n"));
  // The line holds ten glyphs, each with its own pen call.
  EXPECT_EQ(Count(text, "pen 0,0,0\n"), 10);  // one per glyph
}

TEST_F(GridPainterTest, SelectionHighlightsItsRange) {
  // First 2, one item (3 << 16) | 1: glyphs 1 and 2 of column 2.
  std::string text = Paint("-4.-4.----", TRect{0, 0, 300, 400}, Selection(2, {{1, 3}}));
  // Glyphs 1 and 2 of the third column each get a band spanning that column, 200 to 300.
  EXPECT_EQ(HighlightEdges(text), "200-300 200-300 ");
  EXPECT_EQ(Count(text, "pen 120,80,80\nbrush 120,80,80\n"), 2);
  EXPECT_EQ(Count(text, "pen 0,0,0\nbrush 0,0,0\n"), 4);
  // The band of glyph 1 reaches halfway to the wires above and below it
  // (rows 51, 153 and 256).
  EXPECT_NE(
      text.find("brush 200,230,230\npen 255,255,255\npolygon 200,102 300,102 300,204 200,204\n"
                "pen 120,80,80\nbrush 120,80,80\nmove 210,153\nline 290,153\n"),
      std::string::npos)
      << text;
}

TEST_F(GridPainterTest, SelectionBeyondTheColumnsIsIgnored) {
  // Column 3 lies past the three columns; with first 2, the second range would fall on column 3
  // and is skipped.
  EXPECT_EQ(HighlightEdges(Paint("-.-.-", TRect{0, 0, 90, 30}, Selection(3, {{0, 1}}))), "");
  EXPECT_EQ(HighlightEdges(Paint("-.-.-", TRect{0, 0, 90, 30}, Selection(2, {{0, 1}, {0, 1}}))),
            "60-90 ");
  EXPECT_EQ(HighlightEdges(Paint("-.-.-", TRect{0, 0, 90, 30}, Selection(-1, {{0, 1}}))), "");
}

TEST_F(GridPainterTest, NothingToPaint) { EXPECT_EQ(Paint("", TRect{0, 0, 90, 30}), ""); }

struct GoldenCase {
  const char* name;
  const char* line;
  int first;  // selected column, or -1
  int start, end;
};

// Together these use every glyph kind, bundles, labels, and the highlight.
TEST_F(GridPainterTest, MatchesGoldenRecordings) {
  const GoldenCase cases[] = {
      {"cups_splits_caps", "!._<.)-.!-._>.)", 1, 0, 1},
      {"frames_and_box", "-.K12.k[f]'g'l.L12.-", 2, 1, 3},
      {"nodes_and_dots", "nn.x.:21mu:.#.w'end'", -1, 0, 0},
      {"bundles", "!2'c'.x21.<2-.>2-._2-2.)2')'", 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A negative first column means painting with no selection.
    TSelection* selection = c.first < 0 ? nullptr : Selection(c.first, {{c.start, c.end}});
    ExpectMatchesGolden(c.name, Paint(c.line, TRect{10, 20, 410, 220}, selection));
  }
}

}  // namespace

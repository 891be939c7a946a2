// A fixture for the render tests: the glyph text table for the test's
// lifetime, grids parsed from their lines, and gap lists written as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/vec.h"
#include "render/fraction.h"

class GridFixture : public testing::Test {
 protected:
  void SetUp() override { InitGlyphTexts(); }
  void TearDown() override {
    FGrids.clear();
    FreeGlyphTexts();
  }

  TGrid* Parse(const std::string& line) {
    FGrids.push_back(std::make_unique<TGrid>("test grid"));
    FGrids.back()->Parse(line.c_str());
    return FGrids.back().get();
  }

  // "1/2, 1, 1/2"
  static std::string GapText(const TVec* list) {
    if (list == nullptr) return "(none)";
    std::string text;
    for (int i = 0; i < list->Count(); ++i) {
      if (i > 0) text += ", ";
      text += FractionText(UnpackFraction(list->GetCode(i)));
    }
    return text;
  }

  // Every boundary of a laid-out grid: "3 | 1/2, 3/2, 1 | ..."
  static std::string BoundaryText(const TGrid* grid) {
    std::string text;
    for (int k = 0; grid->Gaps(k) != nullptr; ++k) {
      if (k > 0) text += " | ";
      text += GapText(grid->Gaps(k));
    }
    return text;
  }

  // The first glyph of a one-glyph line.
  GlyphCode Glyph(const std::string& line) { return Parse(line)->Column(0)->GetCode(0); }

 private:
  std::vector<std::unique_ptr<TGrid>> FGrids;
};

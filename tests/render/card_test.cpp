#include "render/card.h"

#include <gtest/gtest.h>

namespace {

struct CardCase {
  int cardWidth, cardHeight, gridWidth, gridHeight;
  TRect want;
};

TEST(CardTest, TargetRect) {
  const CardCase cases[] = {
      // The width limits: scale 800 / 16 = 50, so 3 units are 150 pixels.
      {1000, 500, 16, 3, {100, 175, 900, 325}},
      // The height limits: scale 400 / 8 = 50.
      {1000, 500, 4, 8, {400, 50, 600, 450}},
      // A tiny diagram on a large card is magnified at most 100 times.
      {1920, 1080, 2, 1, {860, 490, 1060, 590}},
      // Odd sizes truncate: W8 = 80, H8 = 40, scale 40 / 3 gives 40 x 40.
      {101, 51, 3, 3, {30, 5, 70, 45}},
  };
  for (const auto& c : cases) {
    TRect r;
    ASSERT_TRUE(CardTargetRect(c.cardWidth, c.cardHeight, c.gridWidth, c.gridHeight, &r));
    EXPECT_EQ(r.Left, c.want.Left);
    EXPECT_EQ(r.Top, c.want.Top);
    EXPECT_EQ(r.Right, c.want.Right);
    EXPECT_EQ(r.Bottom, c.want.Bottom);
  }
}

TEST(CardTest, NothingToDraw) {
  TRect r{1, 2, 3, 4};
  EXPECT_FALSE(CardTargetRect(100, 100, 0, 3, &r));
  EXPECT_FALSE(CardTargetRect(100, 100, 3, 0, &r));
  EXPECT_EQ(r.Left, 1);
}

}  // namespace

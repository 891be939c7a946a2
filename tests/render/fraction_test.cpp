/*
 * Checks the Fraction helpers by their results. MakeFraction cancels only the factors 2, 3 and 5,
 * and only when both terms are positive; a zero numerator or denominator becomes 0/1. Arithmetic
 * results are normalised the same way, and a zero divisor or a zero denominator yields 0/1. Packed
 * codes keep the low four bits clear and round-trip sign and terms. GapExtent scales a packed
 * fraction by a length.
 */
#include "render/fraction.h"

#include <gtest/gtest.h>

// Found by argument-dependent lookup, so it lives beside Fraction.
std::ostream& operator<<(std::ostream& os, const Fraction& f) {
  // Lets EXPECT messages and traces print a fraction as Num/Den.
  return os << f.Num << "/" << f.Den;
}

namespace {

struct FractionCase {
  int32_t num, den;
  int32_t wantNum, wantDen;
};

void ExpectFraction(Fraction got, int32_t num, int32_t den) {
  EXPECT_EQ(got.Num, num) << got;
  EXPECT_EQ(got.Den, den) << got;
}

TEST(FractionTest, NormalisingCancelsOnlyTwoThreeFiveBetweenPositiveTerms) {
  // Traced: 12/18 loses 2 and 3 to give 2/3, while 14/49 keeps its common factor 7, and -2/4 and
  // 9/-3 stay as given because a term is negative.
  const FractionCase cases[] = {
      {12, 18, 2, 3},     {7, 14, 7, 14}, {14, 49, 14, 49},   {0, 5, 0, 1},
      {3, 0, 0, 1},       {-2, 4, -2, 4}, {7, 7, 7, 7},       {30, 60, 1, 2},
      {9000, 2, 4500, 1}, {9, -3, 9, -3}, {8192, 8192, 1, 1}, {0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.num << "/" << c.den);
    ExpectFraction(MakeFraction(c.num, c.den), c.wantNum, c.wantDen);
  }
}

TEST(FractionTest, FromIntegerIsNotNormalised) {
  ExpectFraction(FractionFromInt(0), 0, 1);
  ExpectFraction(FractionFromInt(9000), 9000, 1);
  ExpectFraction(FractionZero(), 0, 1);
}

struct BinaryCase {
  const char* op;
  Fraction a, b;
  int32_t wantNum, wantDen;
};

TEST(FractionTest, Arithmetic) {
  const BinaryCase cases[] = {
      {"add", {1, 2}, {1, 4}, 3, 4},
      {"add", {1, 2}, {1, 3}, 5, 6},
      {"add", {1, 6}, {1, 4}, 5, 12},  // common denominator 24, not 12
      {"add", {1, 2}, {1, 0}, 0, 1},
      {"add", {1, 0}, {1, 2}, 0, 1},
      {"sub", {3, 2}, {1, 2}, 1, 1},
      {"sub", {1, 2}, {3, 2}, -2, 2},  // a negative result is not cancelled
      {"sub", {1, 3}, {1, 2}, -1, 6},
      {"mul", {2, 3}, {3, 4}, 1, 2},
      {"mul", {-1, 2}, {1, 2}, -1, 4},
      {"div", {1, 2}, {1, 4}, 2, 1},
      {"div", {1, 2}, {0, 1}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.op << " " << c.b);
    // The operation is chosen by the first letter of its name.
    Fraction got = c.op[0] == 'a'   ? FractionAdd(c.a, c.b)
                   : c.op[0] == 's' ? FractionSub(c.a, c.b)
                   : c.op[0] == 'm' ? FractionMul(c.a, c.b)
                                    : FractionDiv(c.a, c.b);
    ExpectFraction(got, c.wantNum, c.wantDen);
  }
}

TEST(FractionTest, UnaryOperationsAndComparisons) {
  // 3/2 divided by 3 is 3/6, which cancels to 1/2.
  ExpectFraction(FractionDivInt(Fraction{3, 2}, 3), 1, 2);
  ExpectFraction(FractionNeg(Fraction{3, 2}), -3, 2);
  // Negating -2/4 gives positive terms, so the result is cancelled to 1/2.
  ExpectFraction(FractionNeg(Fraction{-2, 4}), 1, 2);

  Fraction a{2, 4};  // not normalised: add-to normalises it first
  // 2/4 becomes 1/2, and adding 1/4 gives 3/4.
  FractionAddTo(a, Fraction{1, 4});
  ExpectFraction(a, 3, 4);

  EXPECT_DOUBLE_EQ(FractionToDouble(Fraction{-2, 2}), -1.0);
  EXPECT_TRUE(FractionLess(Fraction{1, 3}, Fraction{1, 2}));
  // Comparison is by value, so the equal 1/2 and 2/4 are not less.
  EXPECT_FALSE(FractionLess(Fraction{1, 2}, Fraction{2, 4}));
  EXPECT_TRUE(FractionLessInt(Fraction{-1, 2}, 0));
  EXPECT_FALSE(FractionLessInt(Fraction{0, 1}, 0));
  EXPECT_TRUE(FractionGreaterInt(Fraction{3, 2}, 1));
  // 2/2 equals 1, so it is not greater.
  EXPECT_FALSE(FractionGreaterInt(Fraction{2, 2}, 1));
}

TEST(FractionTest, LargeProductsStayWithin32Bits) {
  // The rule halves only positive terms above 8191; a growing negative
  // product must still not overflow.
  Fraction f = MakeFraction(-8191, 1);
  for (int i = 0; i < 4; ++i) f = FractionMul(f, MakeFraction(8191, 1));
  EXPECT_LE(f.Num, 0);
  // The exact denominator 8191*8190 is far above 8191, so the sum must be brought back into the
  // range tested below.
  Fraction sum = FractionAdd(MakeFraction(1, 8191), MakeFraction(1, 8190));
  EXPECT_LE(sum.Den, 8191);
  EXPECT_GT(sum.Den, 0);
}

TEST(PackedFractionTest, RoundTrips) {
  const FractionCase cases[] = {
      {-3, 2, -3, 2}, {3, -2, -3, 2},     {-3, -2, 3, 2}, {9000, 2, 4500, 1},   {0, 7, 0, 1},
      {1, 0, 0, 1},   {8191, 3, 8191, 3}, {6, 4, 3, 2},   {20000, 16000, 5, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.num << "/" << c.den);
    uint32_t code = PackFraction(c.num, c.den);
    // Every packed code keeps its low four bits zero.
    EXPECT_EQ(code & 15u, 0u);
    ExpectFraction(UnpackFraction(code), c.wantNum, c.wantDen);
  }
}

TEST(PackedFractionTest, BitLayout) {
  // By these layouts, the numerator's magnitude starts at bit 4, its sign is bit 17, and the
  // denominator starts at bit 18; 0/5 packs as 0/1.
  EXPECT_EQ(PackFraction(1, 2), (1u << 4) | (2u << 18));
  EXPECT_EQ(PackFraction(-3, 2), (3u << 4) | (1u << 17) | (2u << 18));
  EXPECT_EQ(PackFraction(0, 5), 1u << 18);
}

TEST(PackedFractionTest, GapExtent) {
  // 3/2 of 1024 is 1536, and -1/3 of 1024 is -341.33, truncated toward zero to -341.
  EXPECT_EQ(GapExtent(PackFraction(3, 2), 1024), 1536);
  EXPECT_EQ(GapExtent(PackFraction(-1, 3), 1024), -341);
  EXPECT_EQ(GapExtent(0, 1024), 0);  // denominator 0
  // The extent reads the terms as stored, without normalising.
  EXPECT_EQ(GapExtent((2u << 4) | (4u << 18), 1024), 512);
  // 1/3 of 30 is exactly 10.
  EXPECT_EQ(GapExtent(PackFraction(1, 3), 30), 10);
}

}  // namespace

#include "tools/proofcheck/tensor.h"

#include <gtest/gtest.h>

namespace {

const TRing kBoolean{true, 2};
const TRing kMod7{false, 7};

// A tensor whose entries count up from 1 in index order.
TTensor Counting(int dim, const std::vector<int>& legs) {
  TTensor t = MakeTensor(dim, legs, 0);
  for (size_t i = 0; i < t.Data.size(); i++) t.Data[i] = static_cast<uint32_t>(i + 1);
  return t;
}

TEST(Tensor, PermutingLegsKeepsEveryEntryAtItsLegValues) {
  const TTensor t = Counting(3, {10, 20, 30});
  const std::vector<std::vector<int>> orders = {
      {10, 20, 30}, {30, 20, 10}, {20, 30, 10}, {10, 30, 20}};
  for (const auto& order : orders) {
    TTensor p = PermuteLegs(t, order);
    ASSERT_EQ(p.Legs, order);
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++)
        for (int c = 0; c < 3; c++) {
          std::vector<int> values = {a, b, c};  // for legs 10, 20, 30
          std::vector<int> permuted;
          for (int leg : order) permuted.push_back(values[static_cast<size_t>(leg / 10 - 1)]);
          EXPECT_EQ(TensorAt(p, permuted), TensorAt(t, values));
        }
  }
}

TEST(Tensor, ContractingOneSharedLegMultipliesMatrices) {
  // [[1,2],[3,4]] times [[5,6],[0,1]] modulo 7 is [[5,8],[15,22]] = [[5,1],[1,1]].
  TTensor a = MakeTensor(2, {1, 2});
  a.Data = {1, 2, 3, 4};
  TTensor b = MakeTensor(2, {2, 3});
  b.Data = {5, 6, 0, 1};
  TTensor c;
  ASSERT_TRUE(ContractPair(kMod7, a, b, 1 << 10, &c));
  EXPECT_EQ(c.Legs, (std::vector<int>{1, 3}));
  EXPECT_EQ(c.Data, (std::vector<uint32_t>{5, 1, 1, 1}));
}

TEST(Tensor, BooleanContractionIsRelationalComposition) {
  // R = {(0,1), (1,1)}, S = {(1,0)}: R;S = {(0,0), (1,0)}. The shared leg
  // comes first in S, last in R, and in the other order below too.
  TTensor r = MakeTensor(2, {1, 2});
  r.Data = {0, 1, 0, 1};
  TTensor s = MakeTensor(2, {3, 2});
  s.Data = {0, 1, 0, 0};
  TTensor c;
  ASSERT_TRUE(ContractPair(kBoolean, r, s, 1 << 10, &c));
  EXPECT_EQ(c.Legs, (std::vector<int>{1, 3}));
  EXPECT_EQ(c.Data, (std::vector<uint32_t>{1, 0, 1, 0}));
}

TEST(Tensor, ContractionOverTwoLegsAndOverNone) {
  // Two shared legs: the sum of the entrywise products.
  TTensor a = Counting(2, {1, 2});
  TTensor b = Counting(2, {2, 1});  // transposed naming: b[x2, x1]
  TTensor c;
  ASSERT_TRUE(ContractPair(kMod7, a, b, 1 << 10, &c));
  EXPECT_TRUE(c.Legs.empty());
  // a = 1 2 / 3 4 by (x1, x2); b(x2, x1) = 1 2 / 3 4, so b at (x1, x2) = 1 3 / 2 4.
  EXPECT_EQ(c.Data, (std::vector<uint32_t>{(1 * 1 + 2 * 3 + 3 * 2 + 4 * 4) % 7}));
  // No shared leg: the outer product.
  TTensor u = Counting(2, {1});
  TTensor v = Counting(2, {2});
  ASSERT_TRUE(ContractPair(kMod7, u, v, 1 << 10, &c));
  EXPECT_EQ(c.Data, (std::vector<uint32_t>{1, 2, 2, 4}));
}

TEST(Tensor, ContractionRefusesResultsBeyondTheLimit) {
  TTensor a = MakeTensor(2, {1, 2, 3, 4, 5}, 1);
  TTensor b = MakeTensor(2, {6, 7, 8, 9, 10}, 1);
  TTensor c;
  EXPECT_FALSE(ContractPair(kBoolean, a, b, 512, &c));
  EXPECT_TRUE(ContractPair(kBoolean, a, b, 1024, &c));
  EXPECT_EQ(c.Size(), 1024u);
}

TEST(Tensor, RingsTurnIntegersIntoScalars) {
  EXPECT_EQ(kMod7.FromInt(-1), 6u);
  EXPECT_EQ(kMod7.FromInt(15), 1u);
  EXPECT_EQ(kBoolean.FromInt(-3), 1u);
  EXPECT_EQ(kBoolean.FromInt(0), 0u);
  EXPECT_EQ(kBoolean.Add(1, 1), 1u);
  EXPECT_EQ(kMod7.Add(4, 5), 2u);
}

}  // namespace

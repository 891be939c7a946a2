/*
 * Exercises TVec only through its public calls. Item slots grow as twice the old capacity plus
 * four, and out-of-range reads give null or zero instead of failing. Insert shifts later items up.
 * Count changes keep leading items and clear new slots, and destroying the vector leaves items
 * alive. TSelection's range check is then driven by its First column and one pushed code.
 */
#include "proof/vec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes a distinct fake pointer from an integer so items can be compared without allocating; none
// is ever dereferenced.
void* Item(uintptr_t value) { return reinterpret_cast<void*>(value); }

TEST(TVec, CapacityGrowsAsTwiceTheOldPlusFour) {
  struct Case {
    int pushes;
    int capacity;
  };
  // Traced: capacity 0 becomes 0*2+4=4 on the first push, 4*2+4=12 on the fifth, 28 on the
  // thirteenth, 60 on the 29th, 124 on the 61st; a push that exactly fills capacity does not grow.
  const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 12}, {12, 12}, {13, 28}, {29, 60}, {61, 124}};
  for (const Case& c : cases) {
    TVec vec;
    for (int i = 0; i < c.pushes; i++) vec.Push(Item(100 + i));
    EXPECT_EQ(vec.Capacity(), c.capacity) << c.pushes << " pushes";
    EXPECT_EQ(vec.Count(), c.pushes);
    // ASSERT stops the case at the first wrong item rather than reporting every later one.
    for (int i = 0; i < c.pushes; i++)
      ASSERT_EQ(vec.Get(i), Item(100 + i)) << "item " << i << " after " << c.pushes << " pushes";
  }
}

TEST(TVec, PopReturnsTheLastItemAndNullWhenEmpty) {
  TVec vec;
  EXPECT_EQ(vec.Pop(), nullptr);
  EXPECT_EQ(vec.Count(), 0);
  EXPECT_EQ(vec.Capacity(), 0);

  vec.Push(Item(1));
  vec.Push(Item(2));
  EXPECT_EQ(vec.Pop(), Item(2));
  EXPECT_EQ(vec.Pop(), Item(1));
  // Because Pop returns nullptr when empty, a caller cannot tell a popped null item from an empty
  // vector by the result alone.
  EXPECT_EQ(vec.Pop(), nullptr);
  EXPECT_EQ(vec.Count(), 0);
}

TEST(TVec, GetAndSetOutsideTheItemsDoNothing) {
  TVec vec;
  vec.Push(Item(1));
  vec.Push(Item(2));
  // Index 2 equals Count and 3 lies inside the capacity of 4, yet both are outside the items, so
  // Set must neither write nor raise Count.
  for (int index : {-1, 2, 3, 1000}) {
    vec.Set(index, Item(9));
    EXPECT_EQ(vec.Get(index), nullptr) << index;
  }
  EXPECT_EQ(vec.Count(), 2);
  EXPECT_EQ(vec.Get(0), Item(1));
  EXPECT_EQ(vec.Get(1), Item(2));
  vec.Set(1, Item(7));
  EXPECT_EQ(vec.Get(1), Item(7));
}

TEST(TVec, InsertShiftsTheLaterItemsUp) {
  struct Case {
    int index;
    std::vector<uintptr_t> expected;
  };
  const Case cases[] = {
      {0, {9, 1, 2, 3, 4}},
      {2, {1, 2, 9, 3, 4}},
      {4, {1, 2, 3, 4, 9}},
  };
  for (const Case& c : cases) {
    // Four items fill the first allocation, so every insert here also grows.
    TVec vec;
    for (uintptr_t v = 1; v <= 4; v++) vec.Push(Item(v));
    // Index 4 equals Count, so this insert appends.
    vec.Insert(c.index, Item(9));
    ASSERT_EQ(vec.Count(), 5) << "insert at " << c.index;
    // Growing from the full capacity 4 gives 4*2+4=12.
    EXPECT_EQ(vec.Capacity(), 12);
    for (int i = 0; i < 5; i++)
      EXPECT_EQ(vec.Get(i), Item(c.expected[i])) << "insert at " << c.index << ", item " << i;
  }
}

TEST(TVec, CodesRoundTripThroughTheItemSlots) {
  TVec vec;
  // The top bit is set in both codes, so they must survive the trip through pointer-sized slots
  // unchanged.
  vec.PushCode(0xFFFFFFFFu);
  vec.InsertCode(0, 0x80000001u);
  EXPECT_EQ(vec.GetCode(0), 0x80000001u);
  EXPECT_EQ(vec.GetCode(1), 0xFFFFFFFFu);
  EXPECT_EQ(vec.GetCode(2), 0u);
}

TEST(TVec, SetCountKeepsTheLeadingItemsAndClearsNewSlots) {
  TVec vec;
  for (uintptr_t v = 1; v <= 5; v++) vec.Push(Item(v));
  vec.SetCount(2);
  // Shrinking also cuts the capacity to exactly the new count.
  EXPECT_EQ(vec.Capacity(), 2);
  EXPECT_EQ(vec.Get(1), Item(2));
  EXPECT_EQ(vec.Get(2), nullptr);
  vec.SetCount(4);
  EXPECT_EQ(vec.Get(0), Item(1));
  EXPECT_EQ(vec.Get(1), Item(2));
  EXPECT_EQ(vec.Get(2), nullptr);
  EXPECT_EQ(vec.Get(3), nullptr);

  // Popped items must not come back when the count grows again in place.
  vec.Pop();
  vec.Pop();
  vec.SetCount(4);
  EXPECT_EQ(vec.Get(2), nullptr);
}

TEST(TVec, DestroyingTheVectorLeavesItsItemsAlive) {
  int* owned = new int(42);
  TVec* vec = new TVec;
  vec->Push(owned);
  delete vec;
  // Under AddressSanitizer a vector that freed its items fails right here.
  EXPECT_EQ(*owned, 42);
  delete owned;
}

TEST(TSelection, SelectsTheRangeOfItsColumnsOnly) {
  TSelection selection;
  EXPECT_EQ(selection.First, -1);
  EXPECT_FALSE(selection.Selects(0, 0));

  selection.First = 2;
  // With First 2, the cases show only positions 1 and 2 of column 2 selected: the low half 1 is
  // included, the high half 3 is not.
  selection.PushCode((3u << 16) | 1u);
  struct Case {
    int column;
    int position;
    bool selected;
  };
  const Case cases[] = {
      {2, 0, false}, {2, 1, true},  {2, 2, true},   {2, 3, false},
      {1, 1, false}, {3, 1, false}, {-1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(selection.Selects(c.column, c.position), c.selected) << c.column << "," << c.position;
}

}  // namespace

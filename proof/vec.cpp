/*
 * Implements the growable pointer array and the per-column range lookup of TSelection. Insert
 * grows storage through SetCount, which both reallocates and zero-fills new slots; out-of-range
 * indices are ignored or read as null.
 */
#include "proof/vec.h"

TVec::TVec() : FCapacity(0), FItems(nullptr), FCount(0) {}

TVec::~TVec() {
  delete[] FItems;
  FItems = nullptr;
  FCapacity = 0;
  FCount = 0;
}

void TVec::Push(void* item) { Insert(FCount, item); }

void* TVec::Pop() {
  if (FCount == 0) return nullptr;
  FCount--;
  return FItems[FCount];
}

void TVec::Insert(int index, void* item) {
  if (index < 0 || index > FCount) return;
  // Capacity grows 0, 4, 12, 28. SetCount also raises the count to the new capacity, so the old
  // count is restored: from 4 items, SetCount(12) copies 4 and clears slots 4 to 11.
  if (FCount == FCapacity) {
    int count = FCount;
    SetCount(2 * FCapacity + 4);
    FCount = count;
  }
  for (int i = FCount; i > index; i--) FItems[i] = FItems[i - 1];
  FItems[index] = item;
  FCount++;
}

void* TVec::Get(int index) const {
  if (index < 0 || index >= FCount) return nullptr;
  return FItems[index];
}

void TVec::Set(int index, void* item) {
  if (index < 0 || index >= FCount) return;
  FItems[index] = item;
}

void TVec::SetCount(int n) {
  if (n < 0) n = 0;
  if (n != FCapacity) {
    void** items = n > 0 ? new void*[n]() : nullptr;
    int kept = n < FCount ? n : FCount;
    for (int i = 0; i < kept; i++) items[i] = FItems[i];
    delete[] FItems;
    FItems = items;
    FCapacity = n;
  }
  // Slots that come into use read as zero rather than as whatever an
  // earlier Pop left behind.
  for (int i = FCount; i < n; i++) FItems[i] = nullptr;
  FCount = n;
}

TSelection::TSelection() : First(-1) {}

bool TSelection::Range(int column, int* start, int* end) const {
  // First below zero marks a selection that covers nothing.
  if (First < 0 || column < First || column - First >= Count()) return false;
  uint32_t item = GetCode(column - First);
  *start = RangeStart(item);
  *end = RangeEnd(item);
  return true;
}

bool TSelection::Selects(int column, int position) const {
  int start, end;
  return Range(column, &start, &end) && start <= position && position < end;
}

// The records of one run of the wire layout (TGrid::ComputeLayout, layout.cpp):
// the deficits found at each column's left boundary. The run owns them; they
// live in one TVec per column inside a TVec of columns.
#pragma once

#include <cstdint>

#include "render/fraction.h"

class TVec;

// The gap above wire Wire on a column's left boundary (Wire = the wire count:
// the gap below the last wire) must grow by Amount; Applied tells whether the
// boundary's gap list holds that growth already.
struct tagFillItem {
  int32_t Wire;
  Fraction Amount;
  bool Applied;
};

// One empty fill list per column, and their release with every record.
TVec* NewFillLists(int columns);
void FreeFillLists(TVec* fills);

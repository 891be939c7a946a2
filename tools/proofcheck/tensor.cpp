/*
 * Builds tensors, reads and writes their entries, reorders their legs and contracts two of them
 * over the legs they share. Entries are stored row-major with leg 0 slowest, so reordering walks
 * the target in order and moves the source offset by strides instead of recomputing each index.
 * Contraction sizes its result with TensorSize before allocating anything, puts the shared legs
 * last in a and first in b, and then runs an ordinary matrix product. The TRing passed in picks
 * Boolean or modular arithmetic for each call.
 */
#include "tools/proofcheck/tensor.h"

#include <algorithm>

uint32_t TRing::FromInt(long long v) const {
  if (Boolean) return v != 0 ? 1 : 0;
  long long m = static_cast<long long>(Modulus);
  // Lands in 0..Modulus-1 even for negative v: with Modulus 5, -7 % 5 is -2, plus 5 is 3.
  return static_cast<uint32_t>(((v % m) + m) % m);
}

size_t TensorSize(int dim, size_t legs, size_t limit) {
  size_t size = 1;
  for (size_t i = 0; i < legs; i++) {
    // Tests before multiplying so size cannot overflow; dim 3, three legs and limit 20 return 0 at
    // the third leg, since 9 > 20 / 3.
    if (size > limit / static_cast<size_t>(dim)) return 0;
    size *= static_cast<size_t>(dim);
  }
  return size;
}

TTensor MakeTensor(int dim, const std::vector<int>& legs, uint32_t fill) {
  TTensor t;
  t.Dim = dim;
  t.Legs = legs;
  size_t size = 1;
  for (size_t i = 0; i < legs.size(); i++) size *= static_cast<size_t>(dim);
  t.Data.assign(size, fill);
  return t;
}

namespace {

size_t IndexOf(const TTensor& t, const std::vector<int>& values) {
  size_t index = 0;
  // Horner form of the row-major index: Dim 2 and values {1,0,1} give 5.
  for (int v : values) index = index * static_cast<size_t>(t.Dim) + static_cast<size_t>(v);
  return index;
}

}  // namespace

uint32_t TensorAt(const TTensor& t, const std::vector<int>& values) {
  return t.Data[IndexOf(t, values)];
}

void TensorSet(TTensor& t, const std::vector<int>& values, uint32_t value) {
  t.Data[IndexOf(t, values)] = value;
}

TTensor PermuteLegs(const TTensor& t, const std::vector<int>& order) {
  const size_t n = t.Legs.size();
  if (order == t.Legs) return t;
  // Stride of each source leg, then the source stride of each target leg.
  std::vector<size_t> sourceStride(n);
  size_t stride = 1;
  // The last leg has stride 1 and each earlier leg's stride is Dim times the next one's.
  for (size_t k = n; k-- > 0;) {
    sourceStride[k] = stride;
    stride *= static_cast<size_t>(t.Dim);
  }
  std::vector<size_t> strides(n);
  for (size_t k = 0; k < n; k++) {
    // order[k] must occur in t.Legs, as the header requires.
    size_t from =
        static_cast<size_t>(std::find(t.Legs.begin(), t.Legs.end(), order[k]) - t.Legs.begin());
    strides[k] = sourceStride[from];
  }
  TTensor result;
  result.Dim = t.Dim;
  result.Legs = order;
  result.Data.resize(t.Data.size());
  // An odometer over the target's values that keeps the source index.
  std::vector<int> digits(n, 0);
  size_t source = 0;
  for (size_t target = 0; target < result.Data.size(); target++) {
    result.Data[target] = t.Data[source];
    // When a digit wraps, its Dim-1 steps are taken back from source before the carry reaches the
    // next slower digit.
    for (size_t k = n; k-- > 0;) {
      if (++digits[k] < t.Dim) {
        source += strides[k];
        break;
      }
      digits[k] = 0;
      source -= strides[k] * static_cast<size_t>(t.Dim - 1);
    }
  }
  return result;
}

bool ContractPair(const TRing& ring, const TTensor& a, const TTensor& b, size_t limit,
                  TTensor* result) {
  std::vector<int> freeA, shared, freeB;
  for (int leg : a.Legs) {
    if (std::find(b.Legs.begin(), b.Legs.end(), leg) != b.Legs.end())
      shared.push_back(leg);
    else
      freeA.push_back(leg);
  }
  for (int leg : b.Legs) {
    if (std::find(a.Legs.begin(), a.Legs.end(), leg) == a.Legs.end()) freeB.push_back(leg);
  }
  const int dim = a.Dim;
  size_t rows = TensorSize(dim, freeA.size(), limit);
  // With no shared legs inner is 1 and the result is the outer product.
  size_t inner = TensorSize(dim, shared.size(), limit);
  size_t cols = TensorSize(dim, freeB.size(), limit);
  // rows > limit / cols tests rows * cols > limit without overflowing.
  if (rows == 0 || inner == 0 || cols == 0 || rows > limit / cols) return false;

  std::vector<int> orderA = freeA;
  orderA.insert(orderA.end(), shared.begin(), shared.end());
  std::vector<int> orderB = shared;
  orderB.insert(orderB.end(), freeB.begin(), freeB.end());
  TTensor pa = PermuteLegs(a, orderA);
  TTensor pb = PermuteLegs(b, orderB);

  result->Dim = dim;
  result->Legs = freeA;
  result->Legs.insert(result->Legs.end(), freeB.begin(), freeB.end());
  result->Data.assign(rows * cols, 0);
  for (size_t i = 0; i < rows; i++) {
    uint32_t* out = &result->Data[i * cols];
    for (size_t k = 0; k < inner; k++) {
      uint32_t x = pa.Data[i * inner + k];
      // A zero entry adds nothing in either ring, so that whole row of pb is skipped.
      if (x == 0) continue;
      const uint32_t* row = &pb.Data[k * cols];
      if (ring.Boolean) {
        for (size_t j = 0; j < cols; j++) out[j] |= row[j];
      } else {
        for (size_t j = 0; j < cols; j++)
          out[j] = static_cast<uint32_t>((out[j] + uint64_t(x) * row[j]) % ring.Modulus);
      }
    }
  }
  return true;
}

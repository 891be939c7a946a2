// Tensors over a small scalar ring, the values of string diagrams in the proof
// checker: relations (the Boolean semiring) or linear maps (integers modulo a
// prime). Plain values owned by whoever holds them; used on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The scalars. Boolean: addition is "or", multiplication "and". Otherwise the
// integers modulo the prime Modulus.
struct TRing {
  bool Boolean = true;
  uint64_t Modulus = 2;

  uint32_t Add(uint32_t a, uint32_t b) const {
    return Boolean ? (a | b) : static_cast<uint32_t>((uint64_t(a) + b) % Modulus);
  }
  uint32_t Mul(uint32_t a, uint32_t b) const {
    return Boolean ? (a & b) : static_cast<uint32_t>((uint64_t(a) * b) % Modulus);
  }
  uint32_t Neg(uint32_t a) const {
    return Boolean ? a : static_cast<uint32_t>((Modulus - a) % Modulus);
  }
  // An integer (possibly negative) as a scalar; in the Boolean ring nonzero is true.
  uint32_t FromInt(long long v) const;
};

// A tensor whose legs are named by wire ids; every leg ranges over 0..Dim-1.
// Data is row-major: leg 0 varies slowest.
struct TTensor {
  int Dim = 2;
  std::vector<int> Legs;
  std::vector<uint32_t> Data;

  size_t Size() const { return Data.size(); }
  bool operator==(const TTensor& other) const {
    return Dim == other.Dim && Legs == other.Legs && Data == other.Data;
  }
};

// Dim to the power n, or 0 when it exceeds limit.
size_t TensorSize(int dim, size_t legs, size_t limit);

// A tensor of the given legs, every entry fill.
TTensor MakeTensor(int dim, const std::vector<int>& legs, uint32_t fill = 0);

// The entry of t at the values of its legs, one value per leg.
uint32_t TensorAt(const TTensor& t, const std::vector<int>& values);
void TensorSet(TTensor& t, const std::vector<int>& values, uint32_t value);

// The same tensor with its legs in the given order (a permutation of t.Legs).
TTensor PermuteLegs(const TTensor& t, const std::vector<int>& order);

// Sums over the legs that a and b share; the result has a's other legs, then
// b's. Returns false when the result would have more than limit entries.
bool ContractPair(const TRing& ring, const TTensor& a, const TTensor& b, size_t limit,
                  TTensor* result);

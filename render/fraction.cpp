// Exact fractions of the wire layout. Intermediate products are formed in 64
// bits so that no step overflows; every result is normalised back into 32 bits.
#include "render/fraction.h"

#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int64_t kTermLimit = 8191;

// Cancels the factors 2, 3 and 5 while both terms are positive and share them.
void CancelSmallFactors(int64_t& num, int64_t& den) {
  for (int64_t factor : {2, 3, 5}) {
    while (num > 0 && den > 0 && num % factor == 0 && den % factor == 0) {
      num /= factor;
      den /= factor;
    }
  }
}

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

Fraction Normalize64(int64_t num, int64_t den) {
  if (den == 0) return Fraction{0, 1};
  if (num == 0) den = 1;
  while (den > kTermLimit || num > kTermLimit) {
    num /= 2;
    den /= 2;
  }
  // Negative terms are not bounded by the rule above; a product of two large
  // fractions can leave the 32-bit range, so such terms are halved until they
  // fit rather than being cut off.
  while (!FitsInt32(num) || !FitsInt32(den)) {
    num /= 2;
    den /= 2;
  }
  CancelSmallFactors(num, den);
  return Fraction{static_cast<int32_t>(num), static_cast<int32_t>(den)};
}

}  // namespace

Fraction NormalizeFraction(Fraction f) { return Normalize64(f.Num, f.Den); }

std::string FractionText(Fraction f) {
  if (f.Den == 1) return std::to_string(f.Num);
  return std::to_string(f.Num) + "/" + std::to_string(f.Den);
}

Fraction MakeFraction(int32_t num, int32_t den) { return Normalize64(num, den); }

Fraction FractionZero() { return Fraction{0, 1}; }

Fraction FractionFromInt(int32_t k) { return Fraction{k, 1}; }

namespace {

Fraction AddSigned(Fraction a, Fraction b, int sign) {
  if (a.Den == 0 || b.Den == 0) return FractionZero();
  int64_t e;
  if (b.Den % a.Den == 0) {
    e = b.Den;
  } else if (a.Den % b.Den == 0) {
    e = a.Den;
  } else {
    e = static_cast<int64_t>(a.Den) * b.Den;
  }
  int64_t num = a.Num * e / a.Den + sign * (b.Num * e / b.Den);
  return Normalize64(num, e);
}

}  // namespace

Fraction FractionAdd(Fraction a, Fraction b) { return AddSigned(a, b, +1); }

Fraction FractionSub(Fraction a, Fraction b) { return AddSigned(a, b, -1); }

void FractionAddTo(Fraction& a, Fraction b) { a = FractionAdd(NormalizeFraction(a), b); }

Fraction FractionMul(Fraction a, Fraction b) {
  return Normalize64(static_cast<int64_t>(a.Num) * b.Num, static_cast<int64_t>(a.Den) * b.Den);
}

Fraction FractionDiv(Fraction a, Fraction b) {
  return Normalize64(static_cast<int64_t>(a.Num) * b.Den, static_cast<int64_t>(a.Den) * b.Num);
}

Fraction FractionDivInt(Fraction a, int32_t k) {
  return Normalize64(a.Num, static_cast<int64_t>(a.Den) * k);
}

Fraction FractionNeg(Fraction a) { return Normalize64(-static_cast<int64_t>(a.Num), a.Den); }

double FractionToDouble(Fraction a) {
  // Halving can leave a huge fraction with the denominator 0; like a gap with
  // that denominator it counts as nothing.
  if (a.Den == 0) return 0.0;
  return static_cast<double>(a.Num) / a.Den;
}

bool FractionLess(Fraction a, Fraction b) { return FractionToDouble(a) < FractionToDouble(b); }

bool FractionLessInt(Fraction a, int32_t k) { return FractionToDouble(a) < k; }

bool FractionGreaterInt(Fraction a, int32_t k) { return FractionToDouble(a) > k; }

uint32_t PackFraction(int32_t num, int32_t den) {
  int64_t n = std::llabs(num);
  int64_t d = std::llabs(den);
  while (d > kTermLimit || n > kTermLimit) {
    n /= 2;
    d /= 2;
  }
  if (d == 0) {
    n = 0;
    d = 1;
  }
  if (n == 0) d = 1;
  CancelSmallFactors(n, d);
  if ((num < 0) != (den < 0)) n |= 1 << 13;
  return (static_cast<uint32_t>(n & 0x3FFF) << 4) + (static_cast<uint32_t>(d & 0x3FFF) << 18);
}

namespace {

void ReadPacked(uint32_t code, int64_t& num, int64_t& den) {
  num = (code >> 4) & 0x1FFF;
  if (code & (1u << 17)) num = -num;
  den = code >> 18;
}

}  // namespace

Fraction UnpackFraction(uint32_t code) {
  int64_t num, den;
  ReadPacked(code, num, den);
  return Normalize64(num, den);
}

int32_t GapExtent(uint32_t code, int32_t unit) {
  int64_t num, den;
  ReadPacked(code, num, den);
  if (den == 0) return 0;
  return static_cast<int32_t>(unit * num / den);
}

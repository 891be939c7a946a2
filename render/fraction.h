// Fraction: the exact numbers of the wire layout, and the packed form in which
// a fraction is kept as a kind-0 glyph code in a gap list. Plain values; no
// state, callable from any thread.
#pragma once

#include <cstdint>
#include <string>

struct Fraction {
  int32_t Num = 0;
  int32_t Den = 1;
};

// Brings a fraction to its stored form: a zero denominator gives 0/1, a zero
// numerator gets the denominator 1, terms above 8191 are halved together, and
// the common factors 2, 3 and 5 are cancelled while both terms are positive.
// No other factor is cancelled, so 7/14 stays 7/14.
Fraction NormalizeFraction(Fraction f);

// "n/d", or "n" when the denominator is 1.
std::string FractionText(Fraction f);

Fraction MakeFraction(int32_t num, int32_t den);  // normalised
Fraction FractionZero();                          // 0/1
Fraction FractionFromInt(int32_t k);              // k/1, as it is

Fraction FractionAdd(Fraction a, Fraction b);
Fraction FractionSub(Fraction a, Fraction b);
void FractionAddTo(Fraction& a, Fraction b);
Fraction FractionMul(Fraction a, Fraction b);
Fraction FractionDiv(Fraction a, Fraction b);
Fraction FractionDivInt(Fraction a, int32_t k);
Fraction FractionNeg(Fraction a);
double FractionToDouble(Fraction a);
bool FractionLess(Fraction a, Fraction b);
bool FractionLessInt(Fraction a, int32_t k);
bool FractionGreaterInt(Fraction a, int32_t k);

// The packed form: bits 4-16 the numerator's magnitude, bit 17 its sign,
// bits 18-31 the denominator; bits 0-3 stay 0, the gap kind.
uint32_t PackFraction(int32_t num, int32_t den);
inline uint32_t PackFraction(Fraction f) { return PackFraction(f.Num, f.Den); }
Fraction UnpackFraction(uint32_t code);

// unit x num / den of a packed gap, truncated; 0 when the denominator is 0.
int32_t GapExtent(uint32_t code, int32_t unit);

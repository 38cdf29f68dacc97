#pragma once
// The value of every expression: a list of extended-precision numbers, usually of one element. The
// operations follow one rule set: element-wise where both sides are lists, and reduced to the sum of
// the right operand where a single number is needed.

#include <cstdint>
#include <string>
#include <vector>

#include "text/uOutputFormat.h"

using TVector = std::vector<long double>;

// The first element, 0 for the empty vector.
long double Scalar(const TVector& v);
TVector VectorFrom(long double v);
long double Sum(const TVector& v);
TVector Negate(const TVector& a);
TVector Add(const TVector& a, const TVector& b);
TVector Subtract(const TVector& a, const TVector& b);
TVector Multiply(const TVector& a, const TVector& b);
// A zero divisor gives +infinity, -infinity or 0 by the sign of each element.
TVector Divide(const TVector& a, const TVector& b);
TVector Modulo(const TVector& a, const TVector& b);
TVector Square(const TVector& a);
TVector SquareRoot(const TVector& a);
TVector Power(const TVector& a, const TVector& b);
// Logarithm of Scalar(b) to the base Scalar(a).
TVector Logarithm(const TVector& a, const TVector& b);
TVector ShiftLeft(const TVector& a, const TVector& b);
TVector ShiftRight(const TVector& a, const TVector& b);
TVector And(const TVector& a, const TVector& b);
TVector Or(const TVector& a, const TVector& b);
TVector Xor(const TVector& a, const TVector& b);
TVector Xnor(const TVector& a, const TVector& b);
// sum(a) - sum(b)
long double Compare(const TVector& a, const TVector& b);

// Rounds halves away from zero, saturated to the int64 range; not-a-number gives 0.
std::int64_t RoundToInt64(long double v);

// "" for the empty vector, the number for one element, "(a; b; c)" for more.
std::string VectorToText(const TVector& v, TOutputForm form);

/*
 * Implements the arithmetic on vectors of long double behind the expression functions. Operands
 * are not treated alike: Add and Subtract pair elements by index, Multiply, Divide and Modulo
 * reduce the second operand to the sum of its elements, and the bitwise operations use only its
 * first element. Power and Logarithm read the first element of both sides and return one element.
 */
#include "evaluator/uVector.h"

#include <cmath>
#include <limits>

namespace {

// Rounds halves to even, saturated like RoundToInt64.
std::int64_t RoundEvenToInt64(long double v) {
  if (std::isnan(v)) return 0;
  // Follows the current rounding mode, which by default sends ties to the even neighbour: 2.5
  // becomes 2, where RoundToInt64 gives 3.
  v = std::nearbyintl(v);
  if (v >= 9223372036854775807.0L) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0L) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// The operation works on unsigned values, which keeps shifts free of signed overflow; a result
// with the top bit set then reads as negative. The result has the length of a.
template <class Op> TVector Bitwise(const TVector& a, std::int64_t b, Op op) {
  TVector r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    r[i] = static_cast<long double>(op(static_cast<std::uint64_t>(RoundToInt64(a[i])), static_cast<std::uint64_t>(b)));
  return r;
}

// Defines division by zero without relying on the sign of the zero: 5 gives infinity, -5 minus
// infinity, and both 0 and NaN give 0.
long double DivideOne(long double x, long double s) {
  if (s != 0) return x / s;
  if (x > 0) return std::numeric_limits<long double>::infinity();
  if (x < 0) return -std::numeric_limits<long double>::infinity();
  return 0;
}

} // namespace

std::int64_t RoundToInt64(long double v) {
  // NaN would pass both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  v = std::roundl(v);
  // Saturates before the cast, since converting a value outside the 64-bit range is undefined.
  if (v >= 9223372036854775807.0L) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0L) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

long double Scalar(const TVector& v) { return v.empty() ? 0 : v[0]; }

TVector VectorFrom(long double v) { return TVector{v}; }

long double Sum(const TVector& v) {
  long double s = 0;
  for (long double x : v) s += x;
  return s;
}

TVector Negate(const TVector& a) {
  TVector r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = -a[i];
  return r;
}

TVector Add(const TVector& a, const TVector& b) {
  // Starts with zeros in the longer length, so missing elements count as 0: (1; 2) + (10) is (11;
  // 2).
  TVector r(std::max(a.size(), b.size()), 0);
  for (std::size_t i = 0; i < a.size(); ++i) r[i] += a[i];
  for (std::size_t i = 0; i < b.size(); ++i) r[i] += b[i];
  return r;
}

TVector Subtract(const TVector& a, const TVector& b) { return Add(a, Negate(b)); }

// Operand order matters: (1; 2) times (3; 4) is (7; 14), but (3; 4) times (1; 2) is (9; 12). An
// empty b has the sum 0 and turns every element into zero.
TVector Multiply(const TVector& a, const TVector& b) {
  const long double s = Sum(b);
  TVector r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] * s;
  return r;
}

TVector Divide(const TVector& a, const TVector& b) {
  const long double s = Sum(b);
  TVector r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = DivideOne(a[i], s);
  return r;
}

TVector Modulo(const TVector& a, const TVector& b) {
  const long double s = Sum(b);
  TVector r(a.size());
  // Flooring gives the remainder the sign of the divisor: -7 modulo 3 is -7 - 3 * (-3) = 2. A zero
  // divisor follows DivideOne, so 5 modulo 0 is infinity.
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = s == 0 ? DivideOne(a[i], s) : a[i] - s * std::floor(a[i] / s);
  return r;
}

TVector Square(const TVector& a) {
  TVector r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] * a[i];
  return r;
}

TVector SquareRoot(const TVector& a) {
  TVector r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::sqrt(a[i]);
  return r;
}

TVector Power(const TVector& a, const TVector& b) { return {std::pow(Scalar(a), Scalar(b))}; }

// The base comes first: for a = 2 and b = 8 this is ln 8 / ln 2 = 3.
TVector Logarithm(const TVector& a, const TVector& b) { return {std::log(Scalar(b)) / std::log(Scalar(a))}; }

TVector ShiftLeft(const TVector& a, const TVector& b) {
  // Only the low 8 bits of the rounded count are used, so 256 shifts by 0 and -1 by 255. Counts
  // from 64 up need the explicit 0 below, because C++ leaves such a shift of a 64-bit value
  // undefined.
  const unsigned n = static_cast<unsigned>(static_cast<std::uint64_t>(RoundToInt64(Scalar(b))) & 255u);
  return Bitwise(a, 0, [n](std::uint64_t x, std::uint64_t) -> std::int64_t {
    return n >= 64 ? 0 : static_cast<std::int64_t>(x << n);
  });
}

TVector ShiftRight(const TVector& a, const TVector& b) {
  const unsigned n = static_cast<unsigned>(static_cast<std::uint64_t>(RoundToInt64(Scalar(b))) & 255u);
  return Bitwise(a, 0, [n](std::uint64_t x, std::uint64_t) -> std::int64_t {
    // x is unsigned, so zeros enter from the left and the sign is not kept: -1 shifted right by 63
    // gives 1.
    return n >= 64 ? 0 : static_cast<std::int64_t>(x >> n);
  });
}

TVector And(const TVector& a, const TVector& b) {
  return Bitwise(a, RoundToInt64(Scalar(b)), [](std::uint64_t x, std::uint64_t y) { return static_cast<std::int64_t>(x & y); });
}

TVector Or(const TVector& a, const TVector& b) {
  return Bitwise(a, RoundToInt64(Scalar(b)), [](std::uint64_t x, std::uint64_t y) { return static_cast<std::int64_t>(x | y); });
}

TVector Xor(const TVector& a, const TVector& b) {
  return Bitwise(a, RoundToInt64(Scalar(b)), [](std::uint64_t x, std::uint64_t y) { return static_cast<std::int64_t>(x ^ y); });
}

TVector Xnor(const TVector& a, const TVector& b) {
  // b is rounded half to even, while Bitwise rounds the elements of a with halves away from zero.
  // For 5 and 3 the result is ~(5 ^ 3) = ~6 = -7.
  return Bitwise(a, RoundEvenToInt64(Scalar(b)),
                 [](std::uint64_t x, std::uint64_t y) { return static_cast<std::int64_t>(~(x ^ y)); });
}

// Callers use only the sign. NaN in either operand, or equal infinities, gives NaN, for which
// every ordered test against 0 is false.
long double Compare(const TVector& a, const TVector& b) { return Sum(a) - Sum(b); }

std::string VectorToText(const TVector& v, TOutputForm form) {
  if (v.empty()) return "";
  if (v.size() == 1) return RealToText(v[0], form);
  std::string text = "(";
  // Brackets and separators appear only from two elements up, as in "(1; 2)"; a single value was
  // already returned bare.
  for (std::size_t i = 0; i < v.size(); ++i) text += (i > 0 ? "; " : "") + RealToText(v[i], form);
  return text + ")";
}

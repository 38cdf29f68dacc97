/*
 * Adapts the vector operations and <cmath> to the function shapes of the registry and registers
 * them under the names used in expressions. Some adapters forward whole vectors to the vector
 * operations; others reduce their arguments with Scalar to the first element and return a
 * one-element vector. Gamma and Factorial do the work for two of the entries and can also be
 * called directly.
 */
#include "evaluator/uMathFunctions.h"

#include <cmath>
#include <limits>

#include "evaluator/uNamespace.h"

namespace {

const char* const Wiki = "https://en.wikipedia.org/wiki/";

std::string Article(const char* title) { return std::string(Wiki) + title; }

TVector Bool(bool b) { return {b ? 1.0L : 0.0L}; }

// Returns a copy of the shared variable. While that is still empty, functions that read it through
// Scalar see 0.
TVector FX() { return VariableX; }
// Only the first element of the condition decides; zero, NaN and an empty vector all choose c.
// Both alternatives are already computed when they arrive here, and the chosen one is returned
// whole, with all its elements.
TVector FIfElse(const TVector& a, const TVector& b, const TVector& c) {
  const long double s = Scalar(a);
  return !std::isnan(s) && s != 0 ? b : c;
}
// Equal means neither smaller nor greater. This differs from x == y for NaN: both comparisons are
// then false and the result is 1.
TVector FEqual(const TVector& a, const TVector& b) {
  const long double x = Scalar(a), y = Scalar(b);
  return Bool(!(x < y) && !(x > y));
}
// The four ordered tests look at first elements only and yield 0 as soon as one side is NaN.
TVector FGreater(const TVector& a, const TVector& b) { return Bool(Scalar(a) > Scalar(b)); }
TVector FLess(const TVector& a, const TVector& b) { return Bool(Scalar(a) < Scalar(b)); }
TVector FGreaterOrEqual(const TVector& a, const TVector& b) { return Bool(Scalar(a) >= Scalar(b)); }
TVector FLessOrEqual(const TVector& a, const TVector& b) { return Bool(Scalar(a) <= Scalar(b)); }
TVector FE() { return {2.7182818284590452354L}; }
TVector FC() { return {299792458.0L}; }
TVector FNeg(const TVector& a) { return Negate(a); }
// Divide reduces a to the sum of its elements, so the result has one element: the inverse of (2;
// 2) is 0.25. A sum of zero gives infinity.
TVector FInv(const TVector& a) { return Divide({1}, a); }
TVector FPlus(const TVector& a, const TVector& b) { return Add(a, b); }
TVector FMinus(const TVector& a, const TVector& b) { return Subtract(a, b); }
TVector FMul(const TVector& a, const TVector& b) { return Multiply(a, b); }
TVector FDiv(const TVector& a, const TVector& b) { return Divide(a, b); }
TVector FMod(const TVector& a, const TVector& b) { return Modulo(a, b); }
TVector FPower(const TVector& a, const TVector& b) { return Power(a, b); }
TVector FLog(const TVector& a, const TVector& b) { return Logarithm(a, b); }
// Zero gives minus infinity and a negative number NaN; neither is reported as an error.
TVector FLn(const TVector& a) { return {std::log(Scalar(a))}; }
TVector FSqr(const TVector& a) { return Square(a); }
TVector FSqrt(const TVector& a) { return SquareRoot(a); }
TVector FTrunc(const TVector& a) { return {std::trunc(Scalar(a))}; }
TVector FFloor(const TVector& a) { return {std::floor(Scalar(a))}; }
TVector FRound(const TVector& a) { return {std::round(Scalar(a))}; }
TVector FCeil(const TVector& a) { return {std::ceil(Scalar(a))}; }
// The fraction keeps the sign of x: for -2.75 it is -2.75 - (-2) = -0.75.
TVector FFrac(const TVector& a) {
  const long double x = Scalar(a);
  return {x - std::trunc(x)};
}
TVector FAbs(const TVector& a) { return {std::fabs(Scalar(a))}; }
// Rounds to a 64-bit integer and flips every bit, so this is no logical negation: not(0) is -1 and
// not(5) is -6.
TVector FNot(const TVector& a) { return {static_cast<long double>(~RoundToInt64(Scalar(a)))}; }
// Add pads the shorter operand with zeros, so only the first element changes: (3; 4) becomes (4;
// 4). An empty vector becomes {1}.
TVector FInc(const TVector& a) { return Add(a, {1}); }
TVector FDec(const TVector& a) { return Add(a, {-1}); }
TVector FExp(const TVector& a) { return {std::exp(Scalar(a))}; }
TVector FFact(const TVector& a) { return {Factorial(Scalar(a))}; }
TVector FGamma(const TVector& a) { return {Gamma(Scalar(a))}; }

} // namespace

long double Gamma(long double x) { return std::tgamma(x); }

long double Factorial(long double x) {
  // Fractions use n! = Gamma(n + 1), so 0.5 gives Gamma(1.5), about 0.886. NaN is unequal to
  // itself and therefore also leaves here, still as NaN.
  if (x != std::trunc(x)) return Gamma(x + 1);
  if (x < 0) return 1;
  // In the 80-bit extended format 1754! is the last factorial that fits. The test must also stay
  // ahead of the cast below, because converting an infinite or huge value to int is undefined.
  if (x > 1754) return std::numeric_limits<long double>::infinity();
  long double r = 1;
  const auto n = static_cast<int>(x);
  // Starting at 2 leaves r at 1 for 0! and 1!.
  for (int i = 2; i <= n; ++i) r *= i;
  return r;
}

// The parameter count of each adapter selects the AddFunction overload and with it the stored
// ArgCount. Changing an adapter's signature therefore changes how many arguments an expression has
// to pass.
void RegisterMathFunctions() {
  AddFunction("Variable", "x", FX, "Variable X.");
  AddFunction("Conditional Tests", "IfElse", FIfElse, Article("Conditional_(computer_programming)"));
  AddFunction("Conditional Tests", "Equal", FEqual, Article("Equality_(mathematics)"));
  AddFunction("Conditional Tests", "Greater", FGreater, Article("Inequality_(mathematics)"));
  AddFunction("Conditional Tests", "Less", FLess, Article("Inequality_(mathematics)"));
  AddFunction("Conditional Tests", "GreaterOrEqual", FGreaterOrEqual, Article("Inequality_(mathematics)"));
  AddFunction("Conditional Tests", "LessOrEqual", FLessOrEqual, Article("Inequality_(mathematics)"));
  AddFunction("Arithmetic", "E", FE, Article("E_(mathematical_constant)"));
  AddFunction("Physics", "C", FC, Article("Speed_of_light"));
  AddFunction("Arithmetic", "neg", FNeg, Article("Additive_inverse"));
  AddFunction("Arithmetic", "inv", FInv, Article("Multiplicative_inverse"));
  AddFunction("Arithmetic", "plus", FPlus, Article("Addition"));
  AddFunction("Arithmetic", "minus", FMinus, Article("Subtraction"));
  AddFunction("Arithmetic", "mul", FMul, Article("Multiplication"));
  AddFunction("Arithmetic", "div", FDiv, "(Dividend;Divisor) " + Article("Division_(mathematics)"));
  AddFunction("Arithmetic", "mod", FMod, "(Dividend;Divisor) " + Article("Modulo_operation"));
  AddFunction("Arithmetic", "power", FPower, "(Base;Exponent) " + Article("Exponentiation"));
  AddFunction("Arithmetic", "log", FLog, "(Base;Exponent) " + Article("Logarithm"));
  AddFunction("Arithmetic", "ln", FLn, Article("Natural_logarithm"));
  AddFunction("Arithmetic", "sqr", FSqr, Article("Square_(algebra)"));
  AddFunction("Arithmetic", "sqrt", FSqrt, Article("Square_root"));
  AddFunction("Arithmetic", "trunc", FTrunc, Article("Truncation"));
  AddFunction("Arithmetic", "floor", FFloor, Article("Floor_and_ceiling_functions"));
  AddFunction("Arithmetic", "round", FRound, Article("Rounding"));
  AddFunction("Arithmetic", "ceil", FCeil, Article("Floor_and_ceiling_functions"));
  AddFunction("Arithmetic", "frac", FFrac, Article("Fractional_part"));
  AddFunction("Arithmetic", "abs", FAbs, Article("Absolute_value"));
  AddFunction("Arithmetic", "not", FNot, Article("Bitwise_operation#NOT"));
  AddFunction("Arithmetic", "inc", FInc, Article("Increment_and_decrement_operators"));
  AddFunction("Arithmetic", "dec", FDec, Article("Increment_and_decrement_operators"));
  AddFunction("Arithmetic", "exp", FExp, Article("Exponential_function"));
  AddFunction("Arithmetic", "fact", FFact, Article("Factorial"));
  AddFunction("Arithmetic", "gamma", FGamma, Article("Gamma_function"));
}

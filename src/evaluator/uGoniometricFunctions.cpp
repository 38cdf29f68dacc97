/*
 * Makes the constant PI and a set of one-argument <cmath> functions callable from expressions.
 * Apply adapts each long double wrapper to the vector signature of the registry, and the register
 * function then stores the resulting pointers with their help links.
 */
#include "evaluator/uGoniometricFunctions.h"

#include <cmath>
#include <string>

#include "evaluator/uNamespace.h"

namespace {

// A std::string constructed at run time, so registration must not run from another unit's static
// initializer, where it might not exist yet.
const std::string Wiki = "https://en.wikipedia.org/wiki/";

// F is a template parameter, so every instantiation is an ordinary function whose pointer fits
// TFunction1. Only the first element counts and an empty vector reads as 0, so Apply<Cos> of an
// empty vector gives {1}. Input outside the domain, such as ArcSin of 2, gives NaN.
template <long double (*F)(long double)> TVector Apply(const TVector& a) { return {F(Scalar(a))}; }

long double Sin(long double x) { return std::sin(x); }
long double Cos(long double x) { return std::cos(x); }
long double Tan(long double x) { return std::tan(x); }
long double ArcSin(long double x) { return std::asin(x); }
long double ArcCos(long double x) { return std::acos(x); }
long double Sinh(long double x) { return std::sinh(x); }
long double Cosh(long double x) { return std::cosh(x); }
long double Tanh(long double x) { return std::tanh(x); }
long double ArcSinh(long double x) { return std::asinh(x); }
long double ArcCosh(long double x) { return std::acosh(x); }
long double ArcTanh(long double x) { return std::atanh(x); }

TVector FPI() { return {3.1415926535897932385L}; }

} // namespace

void RegisterGoniometricFunctions() {
  const char* ns = "Goniometic";
  AddFunction(ns, "PI", FPI, Wiki + "Pi");
  AddFunction(ns, "Sin", Apply<Sin>, Wiki + "Sine_and_cosine");
  AddFunction(ns, "Cos", Apply<Cos>, Wiki + "Sine_and_cosine");
  AddFunction(ns, "Tan", Apply<Tan>, Wiki + "Trigonometric_functions#Tangent");
  AddFunction(ns, "ArcSin", Apply<ArcSin>, Wiki + "Inverse_trigonometric_functions");
  AddFunction(ns, "ArcCos", Apply<ArcCos>, Wiki + "Inverse_trigonometric_functions");
  AddFunction(ns, "Sinh", Apply<Sinh>, Wiki + "Hyperbolic_functions");
  AddFunction(ns, "Cosh", Apply<Cosh>, Wiki + "Hyperbolic_functions");
  AddFunction(ns, "Tanh", Apply<Tanh>, Wiki + "Hyperbolic_functions");
  AddFunction(ns, "ArcSinh", Apply<ArcSinh>, Wiki + "Inverse_hyperbolic_functions");
  AddFunction(ns, "ArcCosh", Apply<ArcCosh>, Wiki + "Inverse_hyperbolic_functions");
  AddFunction(ns, "ArcTanh", Apply<ArcTanh>, Wiki + "Inverse_hyperbolic_functions");
}

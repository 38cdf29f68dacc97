#pragma once
// Arithmetic, the conditional tests, the variable "x" and the constants E and C of expressions; the
// parser's operators ("Plus", "Mul", "Less", ...) are served by these entries.

#include "evaluator/uVector.h"

void RegisterMathFunctions();

long double Factorial(long double x);
long double Gamma(long double x);

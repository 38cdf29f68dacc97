/*
 * Computes statistics over a span of vectors, registers them for expressions and owns the shared
 * random generator. The functions build on each other: Avg uses Sum, Variance0 and dx use Avg, ex
 * uses Variance0, and Skew uses both Avg and ex. Where there are too few values the result is an
 * empty vector, which Scalar later reads as 0.
 */
#include "evaluator/uStatisticsFunctions.h"

#include <cmath>
#include <string>

#include "evaluator/uNamespace.h"

namespace {

// Created and seeded on the first call, so SetRandomSeed also constructs it before replacing its
// state. Drawing changes that state without a lock, so threads must not use it concurrently.
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

TVector N(std::span<const TVector> x) { return {static_cast<long double>(x.size())}; }

} // namespace

std::mt19937& RandomGenerator() { return Generator(); }
void SetRandomSeed(std::uint32_t seed) { Generator().seed(seed); }

namespace Statistics {

// Add pads with zeros, so the result is as long as the longest argument. No arguments give an
// empty vector, not {0}.
TVector Sum(std::span<const TVector> x) {
  TVector r;
  for (const TVector& v : x) r = Add(r, v);
  return r;
}

TVector Avg(std::span<const TVector> x) {
  if (x.empty()) return {};
  // The count is a one-element vector, so each element of the sum is divided by it: Avg(1800;1900)
  // is 3700 / 2 = 1850.
  return Divide(Sum(x), N(x));
}

TVector AvgG(std::span<const TVector> x) {
  if (x.empty()) return {};
  TVector r = x[0];
  for (std::size_t i = 1; i < x.size(); ++i) r = Multiply(r, x[i]);
  // The root is taken of the first element of the product only: AvgG(2;8) is 16 to the power 1/2 =
  // 4.
  return {std::pow(Scalar(r), 1.0L / static_cast<long double>(x.size()))};
}

TVector AvgH(std::span<const TVector> x) {
  if (x.empty()) return {};
  TVector r = Divide({1}, x[0]);
  for (std::size_t i = 1; i < x.size(); ++i) r = Add(r, Divide({1}, x[i]));
  // The qualifier selects the sum over one vector's elements, which Statistics::Sum would
  // otherwise hide. AvgH(2;6) adds 1/2 + 1/6 = 2/3 and returns 2 / (2/3) = 3.
  return Divide(N(x), {::Sum(r)});
}

TVector Count(std::span<const TVector> x) { return N(x); }

TVector Min(std::span<const TVector> x) {
  if (x.empty()) return {};
  // Points into x, so only the winner is copied. Vectors are ranked by the sum of their elements,
  // and on a tie the earlier one stays.
  const TVector* best = &x[0];
  for (std::size_t i = 1; i < x.size(); ++i)
    if (Compare(*best, x[i]) > 0) best = &x[i];
  return *best;
}

TVector Max(std::span<const TVector> x) {
  if (x.empty()) return {};
  const TVector* best = &x[0];
  for (std::size_t i = 1; i < x.size(); ++i)
    if (!(Compare(*best, x[i]) >= 0)) best = &x[i];
  return *best;
}

TVector Variance0(std::span<const TVector> x) {
  if (x.size() < 2) return {};
  const TVector a = Avg(x);
  TVector total{0};
  for (const TVector& v : x) total = Add(total, Square(Subtract(v, a)));
  // Divides by n, not n - 1: for 2 and 4 the mean is 3 and the result (1 + 1) / 2 = 1.
  return Divide(total, N(x));
}

TVector dx(std::span<const TVector> x) {
  if (x.size() < 2) return {};
  const TVector a = Avg(x);
  TVector total{0};
  // Takes the first element of each deviation, so the total keeps one element: dx(1;5) is (2 + 2)
  // / 2 = 2.
  for (const TVector& v : x) total = Add(total, {std::fabs(Scalar(Subtract(v, a)))});
  return Divide(total, N(x));
}

TVector ex(std::span<const TVector> x) { return SquareRoot(Variance0(x)); }

TVector VarianceCoef(std::span<const TVector> x) {
  if (x.size() < 2) return {};
  return SquareRoot(Divide(Variance0(x), Avg(x)));
}

TVector Skew(std::span<const TVector> x) {
  if (x.empty()) return {};
  const TVector a = Avg(x);
  TVector m3{0};
  for (const TVector& v : x) {
    TVector d = Subtract(v, a);
    for (long double& e : d) e = e * e * e;
    m3 = Add(m3, d);
  }
  m3 = Divide(m3, N(x));
  // For a single value ex is empty and s becomes 0; m3 is 0 too, and Divide defines 0 / 0 as 0.
  const long double s = Scalar(ex(x));
  return Divide(m3, {s * s * s});
}

TVector Random(std::span<const TVector> x) {
  if (x.empty()) {
    // Both bounds are inclusive and the divisor is one above the largest draw, so the quotient can
    // be 0 but stays below 1.
    std::uniform_int_distribution<std::int64_t> draw(0, 2147483646);
    return {static_cast<long double>(draw(Generator())) / 2147483647.0L};
  }
  const std::int64_t k = RoundToInt64(Scalar(x[0]));
  // The distribution needs an upper bound not below its lower one, which k - 1 would break for k
  // below 1. Random(6) draws from 0 to 5.
  if (k <= 1) return {0};
  std::uniform_int_distribution<std::int64_t> draw(0, k - 1);
  return {static_cast<long double>(draw(Generator()))};
}

} // namespace Statistics

void RegisterStatisticsFunctions() {
  const std::string wiki = "https://en.wikipedia.org/wiki/";
  const char* ns = "Statistics";
  AddFunction(ns, "Avg", Statistics::Avg, wiki + "Arithmetic_mean");
  AddFunction(ns, "AvgG", Statistics::AvgG, wiki + "Geometric_mean");
  AddFunction(ns, "AvgH", Statistics::AvgH, wiki + "Harmonic_mean");
  AddFunction(ns, "Count", Statistics::Count, wiki + "Counting");
  AddFunction(ns, "Min", Statistics::Min, wiki + "Maximum_and_minimum");
  AddFunction(ns, "Max", Statistics::Max, wiki + "Maximum_and_minimum");
  AddFunction(ns, "Skew", Statistics::Skew, wiki + "Skewness");
  AddFunction(ns, "Sum", Statistics::Sum, wiki + "Summation");
  AddFunction(ns, "dx", Statistics::dx, wiki + "Average_absolute_deviation");
  AddFunction(ns, "Variance0", Statistics::Variance0, wiki + "Variance");
  AddFunction(ns, "ex", Statistics::ex, wiki + "Standard_deviation");
  AddFunction(ns, "VarianceCoef", Statistics::VarianceCoef, "");
  AddFunction(ns, "Random", Statistics::Random, wiki + "Random_number_generation");
}

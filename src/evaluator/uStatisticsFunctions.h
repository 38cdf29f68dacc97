#pragma once
// Descriptive statistics over any number of values, for expressions («Avg(1800; 1900)») and for the
// player statistics, which call them directly on a column.

#include <cstdint>
#include <random>
#include <span>

#include "evaluator/uVector.h"

void RegisterStatisticsFunctions();

namespace Statistics {
TVector Avg(std::span<const TVector> x);
TVector AvgG(std::span<const TVector> x);
TVector AvgH(std::span<const TVector> x);
TVector Count(std::span<const TVector> x);
TVector Min(std::span<const TVector> x);
TVector Max(std::span<const TVector> x);
TVector Skew(std::span<const TVector> x);
TVector Sum(std::span<const TVector> x);
TVector dx(std::span<const TVector> x);
TVector Variance0(std::span<const TVector> x);
TVector ex(std::span<const TVector> x);
TVector VarianceCoef(std::span<const TVector> x);
TVector Random(std::span<const TVector> x);
} // namespace Statistics

// The program's shared pseudo-random generator (random lots use it too); seeded from the system at
// first use unless SetRandomSeed was called.
std::mt19937& RandomGenerator();
void SetRandomSeed(std::uint32_t seed);

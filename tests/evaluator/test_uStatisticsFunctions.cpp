/*
 * Checks the statistics functions on small samples whose results can be worked out by hand. Each
 * argument is itself a vector and so is the result, with an empty vector meaning that there is no
 * answer. Random is reached by name through the function registry, the others directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "evaluator/uNamespace.h"
#include "evaluator/uStatisticsFunctions.h"

namespace {

using Args = std::vector<TVector>;

// Not a number compares unequal to everything, so a result without exactly one element fails the
// check instead of passing by chance.
long double One(TVector v) { return v.size() == 1 ? v[0] : std::nanl(""); }

TEST(Statistics, MeansAndSums) {
  EXPECT_EQ(One(Statistics::Avg(Args{{1800}, {1900}, {2000}})), 1900);
  EXPECT_NEAR(static_cast<double>(One(Statistics::AvgG(Args{{2}, {8}}))), 4, 1e-15);
  // 3 / (1 + 1/4 + 1/4) = 2. A zero among the values gives 0.
  EXPECT_NEAR(static_cast<double>(One(Statistics::AvgH(Args{{1}, {4}, {4}}))), 2, 1e-15);
  EXPECT_EQ(One(Statistics::AvgH(Args{{0}, {4}})), 0);
  EXPECT_EQ(One(Statistics::Count(Args{})), 0);
  EXPECT_EQ(One(Statistics::Sum(Args{{1}, {2}})), 3);
  for (auto f : {Statistics::Avg, Statistics::AvgG, Statistics::AvgH, Statistics::Sum, Statistics::Min,
                 Statistics::Max, Statistics::Skew})
    EXPECT_TRUE(f(Args{}).empty());
}

TEST(Statistics, MinAndMaxKeepTheEarlierOfEqualValues) {
  // {1} and {1, 0} have equal sums but different lengths, which reveals which of them was kept.
  const Args min{{3}, {1}, {1, 0}};
  EXPECT_EQ(Statistics::Min(min), (TVector{1}));
  const Args max{{2}, {5}, {5, 0}};
  EXPECT_EQ(Statistics::Max(max), (TVector{5}));
}

TEST(Statistics, Dispersion) {
  const Args x{{1}, {2}, {3}, {4}};
  // The mean is 2.5 and the squared deviations add up to 5, so 5 / 4 = 1.25.
  EXPECT_EQ(One(Statistics::Variance0(x)), 1.25L);
  EXPECT_NEAR(static_cast<double>(One(Statistics::ex(x))), std::sqrt(1.25), 1e-15);
  EXPECT_EQ(One(Statistics::dx(x)), 1);
  // The root of variance over mean: 1.25 / 2.5 = 0.5.
  EXPECT_NEAR(static_cast<double>(One(Statistics::VarianceCoef(x))), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(One(Statistics::Skew(x)), 0);
  // Deviations -1, -1 and 2 give a second and a third moment of 2, and 2 / 2^1.5 is about 0.7071.
  EXPECT_NEAR(static_cast<double>(One(Statistics::Skew(Args{{0}, {0}, {3}}))), 0.70710678, 1e-8);
  EXPECT_EQ(One(Statistics::Skew(Args{{5}})), 0);
  for (auto f : {Statistics::Variance0, Statistics::dx, Statistics::ex, Statistics::VarianceCoef})
    EXPECT_TRUE(f(Args{{7}}).empty());
}

TEST(Statistics, RandomIsSeedableAndInRange) {
  SetRandomSeed(42);
  std::vector<long double> first;
  for (int i = 0; i < 50; ++i) {
    const long double r = One(CallFunction("Random", Args{{6}}));
    EXPECT_TRUE(r >= 0 && r <= 5 && r == std::floor(r)) << r;
    first.push_back(r);
  }
  // The same seed must replay the same sequence.
  SetRandomSeed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(One(CallFunction("Random", Args{{6}})), first[static_cast<std::size_t>(i)]);
  const long double u = One(CallFunction("Random", Args{}));
  EXPECT_TRUE(u >= 0 && u < 1);
}

} // namespace

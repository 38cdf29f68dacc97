/*
 * Covers the vector arithmetic behind the evaluator and the registry that finds functions by name.
 * Operators take whole vectors, and an empty one counts as zero. Registry calls return an empty
 * vector when there is no result, so tests that care about this look at the vector itself and not
 * at its scalar value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "evaluator/uNamespace.h"
#include "evaluator/uVector.h"

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();

TEST(TVector, ElementWiseAndSumReducedOperations) {
  // The shorter operand is padded with zeros: 1 + 10 and 2 + 0.
  EXPECT_EQ(Add({1, 2}, {10}), (TVector{11, 2}));
  EXPECT_EQ(Subtract({}, {5}), (TVector{-5}));
  // The right operand is first reduced to its sum: 3 + 4 = 7, then 1 * 7 and 2 * 7.
  EXPECT_EQ(Multiply({1, 2}, {3, 4}), (TVector{7, 14}));
  EXPECT_EQ(Divide({1, 2}, {0}), (TVector{Inf, Inf}));
  // Zero divided by zero is defined as 0, while other values give an infinity with their own sign.
  EXPECT_EQ(Divide({0}, {0}), (TVector{0}));
  EXPECT_EQ(Divide({-3}, {}), (TVector{-Inf}));
  EXPECT_EQ(Modulo({7}, {3}), (TVector{1}));
  // The result takes the sign of the divisor, unlike % in C++: -7 + 9 = 2, and 7 - 9 = -2 below.
  EXPECT_EQ(Modulo({-7}, {3}), (TVector{2}));
  EXPECT_EQ(Modulo({7}, {-3}), (TVector{-2}));
  EXPECT_EQ(Compare({1, 2}, {4}), -1);
  EXPECT_EQ(Scalar({}), 0);
}

TEST(TVector, BitwiseOperationsRoundAndSaturate) {
  EXPECT_EQ(ShiftLeft({1}, {10}), (TVector{1024}));
  // C++ leaves a 64-bit shift by 64 undefined, so this count needs handling of its own.
  EXPECT_EQ(ShiftLeft({1}, {64}), (TVector{0}));
  EXPECT_EQ(ShiftRight({1024, 8}, {3}), (TVector{128, 1}));
  EXPECT_EQ(And({6.4L}, {2.5L}), (TVector{2})); // 2.5 rounds away from zero to 3
  EXPECT_EQ(Xnor({0}, {2.5L}), (TVector{-3}));  // ...but to even here: ~(0 ^ 2)
  // Values beyond the 64-bit range stop at its limit, and not a number becomes 0.
  EXPECT_EQ(RoundToInt64(1e30L), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RoundToInt64(std::nanl("")), 0);
  EXPECT_EQ(RoundToInt64(-2.5L), -3);
}

TEST(TVector, Text) {
  EXPECT_EQ(VectorToText({}, ofFile), "");
  EXPECT_EQ(VectorToText({1.5L}, ofFile), "1.5");
  EXPECT_EQ(VectorToText({1, -2}, ofFile), "(1; -2)");
}

// Scalar turns an empty vector into 0, so checks for "no result" have to use CallFunction
// directly.
long double Call(std::string_view name, std::vector<TVector> args) { return Scalar(CallFunction(name, args)); }

TEST(FunctionRegistry, BuiltInNamespacesAnswerWithoutExplicitRegistration) {
  EXPECT_EQ(Call("NOT", {{0}}), -1);
  EXPECT_EQ(Call("fact", {{5}}), 120);
  // Fractions follow the gamma function: 0.5! is gamma(1.5). Negative whole numbers give 1, as the
  // check with -3 shows.
  EXPECT_NEAR(static_cast<double>(Call("fact", {{0.5L}})), 0.886226925, 1e-9);
  EXPECT_EQ(Call("fact", {{2000}}), Inf);
  EXPECT_EQ(Call("fact", {{-3}}), 1);
  EXPECT_EQ(Call("and", {{6}, {3}}), 2);
  EXPECT_EQ(Call("or", {{4}, {1}, {2}}), 7);
  EXPECT_EQ(Call("shl", {{1}, {10}}), 1024);
  EXPECT_EQ(Call("nor", {{0}, {0}}), -1);
  EXPECT_EQ(Call("IfElse", {{0}, {1}, {2}}), 2);
  // A condition that is not a number counts as false.
  EXPECT_EQ(Call("IfElse", {{std::nanl("")}, {1}, {2}}), 2);
  EXPECT_EQ(Call("Equal", {{1}, {1}}), 1);
  EXPECT_EQ(Call("Gravity", {}), 9.80665L);
  EXPECT_EQ(Call("Gravity", {{6378000}}), 9.80665L);
  EXPECT_TRUE(CallFunction("Gravity", std::vector<TVector>{{0}}).empty());
  EXPECT_TRUE(CallFunction("x", {}).empty());
  EXPECT_EQ(Call("PI", {}), 3.1415926535897932385L);
  EXPECT_EQ(Call("C", {}), 299792458);
  // The base comes first: 2^10 = 1024.
  EXPECT_NEAR(static_cast<double>(Call("log", {{2}, {1024}})), 10, 1e-12);
  EXPECT_TRUE(std::isnan(Call("sqrt", {{-1}})));
}

TEST(FunctionRegistry, LookupChecksArgumentCount) {
  EXPECT_NE(FindFunction("sqrt", 1), nullptr);
  // The second argument is the number of call arguments, and a mismatch finds nothing. Leaving it
  // out skips that check.
  EXPECT_EQ(FindFunction("sqrt", 2), nullptr);
  EXPECT_NE(FindFunction("SQRT"), nullptr);
  EXPECT_NE(FindFunction("avg", 7), nullptr);
  EXPECT_EQ(FindFunction("nosuch"), nullptr);
  EXPECT_TRUE(CallFunction("sqrt", std::vector<TVector>{{4}, {9}}).empty());
  EXPECT_EQ(FindFunction("Sin")->Namespace, "Goniometic");
}

TVector Twice(const TVector& a) { return Multiply(a, {2}); }
TVector Thrice(const TVector& a) { return Multiply(a, {3}); }

TEST(FunctionRegistry, LaterRegistrationReplacesEntry) {
  // Registered entries outlast this test, so the name must not match a built-in function.
  AddFunction("Test", "TwiceForTest", Twice, "doubles");
  EXPECT_EQ(Call("twiceForTest", {{4}}), 8);
  // Names match without regard to case, so this replaces both the function and its description.
  AddFunction("Test", "TWICEFORTEST", Thrice, "triples");
  EXPECT_EQ(Call("TwiceForTest", {{4}}), 12);
  EXPECT_EQ(FindFunction("TwiceForTest")->Description, "triples");
}

} // namespace

/*
 * Pins the rating arithmetic that standings and evaluator formulas rest on. A table turns a score
 * fraction into a rating difference, a nearest-match search goes back from difference to fraction,
 * and expected percentages, rating changes and performances follow from the two. Results are
 * mostly compared exactly, so a change in rounding or tie-breaking shows up here. The closing test
 * reaches the same functions by name through the evaluator's registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/uEloFunctions.h"
#include "engine/uTour.h"

namespace {

const TOutputForm kFile = ofFile, kHtml = ofHtml, kDisplay = ofDisplay;

// Fractions round to whole percents, so 0.996 already gives the 765 of 1.0 while 0.99 gives 677.
// Input outside 0 to 1 takes the nearer end, and NaN the lower one.
TEST(Elo, RatingDifferenceFromTable) {
  struct Case {
    long double p;
    int d;
  } cases[] = {{0.7L, 149}, {0.3L, -149}, {0.5L, 0},  {0.996L, 765}, {0.004L, -765}, {1.0L, 765}, {3, 765},
               {0, -765},   {-1, -765},   {0.51L, 7}, {0.49L, -7},   {0.75L, 193},   {0.99L, 677}};
  for (const Case& c : cases) EXPECT_EQ(RatingDifference(c.p), c.d) << static_cast<double>(c.p);
  EXPECT_EQ(RatingDifference(std::nanl("")), -765);
}

// 3.5 lies midway between 0 (50 percent) and 7 (51 percent), so the smaller fraction, 50, wins;
// -3.5 likewise gives 49 rather than 50.
TEST(Elo, ScoreForDifferenceNearestWithTiesToSmaller) {
  struct Case {
    long double d;
    int percent;
  } cases[] = {{0, 50},    {100, 64},  {3.5L, 50},  {-3.5L, 49}, {1000, 100}, {-1000, 0}, {765, 100},
               {5000, 100}, {300, 85}, {61, 58},    {-61, 41},   {1001, 100}, {-1001, 0}, {-0.0L, 50},
               {2100, 100}, {-3000, 0}, {0x1p40L, 100}, {1000.5L, 100}, {-1000.5L, 0},
               // Where no distance can be told from another, the first fraction is as near as any.
               {1e30L, 0}, {std::numeric_limits<long double>::infinity(), 0}, {std::nanl(""), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ScoreForDifference(c.d), c.percent / 100.0L) << static_cast<double>(c.d);
  // Every whole difference, as the standings ask: the nearest fraction, the first of equally near.
  for (int d = -1100; d <= 1100; ++d) {
    const long double got = ScoreForDifference(d);
    const int best = static_cast<int>(std::lround(static_cast<double>(got * 100)));
    // The result must be exactly a whole percent, otherwise the search below would measure
    // distances from another fraction.
    ASSERT_EQ(got, best / 100.0L) << d;
    const int distance = std::abs(RatingDifference(best / 100.0L) - d);
    for (int i = 0; i <= 100; ++i) {
      const int other = std::abs(RatingDifference(i / 100.0L) - d);
      // Strictly greater below best, but equal allowed above it: this is what proves that the
      // first of several equally near fractions is returned.
      ASSERT_TRUE(i < best ? other > distance : other >= distance) << d << " " << i;
    }
  }
}

TEST(Elo, ExpectedPercent) {
  EXPECT_EQ(ExpectedPercent(0, 0, 0, false), 50);
  // With the last argument true only 100, 50 or 0 come out. The step is at 193, the difference for
  // 0.75: 2000 - 1807 reaches it, 2000 - 1808 does not, and 1942 - 1808 = 134 does with the 59 for
  // white.
  EXPECT_EQ(ExpectedPercent(2000, 1807, 0, true), 100);
  EXPECT_EQ(ExpectedPercent(2000, 1808, 0, true), 50);
  EXPECT_EQ(ExpectedPercent(1942, 1808, 1, true), 100);
  EXPECT_EQ(ExpectedPercent(1807, 2000, 0, true), 0);
  EXPECT_EQ(ExpectedPercent(1808, 2000, 0, true), 50);
  EXPECT_EQ(ExpectedPercent(2100, 2000, 0, false), 64);
  EXPECT_EQ(ExpectedPercent(2041, 2000, -1, false), 47); // -18 with the 59 of the opponent's white
}

TEST(Elo, RatingChangeCoefficients) {
  // Scores are in hundredths: 1.5 points from two even games is 0.5 above expectation, times K 15
  // gives 7.5. The last argument is the age in days.
  EXPECT_EQ(RatingChange(2100, 2100, 150, 2, 9000), 7.5L);
  EXPECT_EQ(RatingChange(2100, 2100, 150, 2, 7000), 12.5L); // K 25 under 20 years
  EXPECT_EQ(RatingChange(2450, 2100, 100, 1, 7000), 10 * (1.0L - 0.89L));
  EXPECT_EQ(RatingChange(2250, 2250, 0, 1, 100), -7.5L); // K 15 from 2200 whatever the age
  EXPECT_EQ(RatingChange(2000, 2000, 0, 0, 9000), 0);
}

// Values are hundredths of a point. HTML drops the decimals of whole scores and uses entities for
// quarters; plain text keeps two decimals, and a zero before the comma is left out.
TEST(Elo, ScoreTextForms) {
  struct Case {
    int value;
    bool html;
    const char* text;
  } cases[] = {{-1, true, "?"},          {0, true, "0"},           {50, true, "&frac12;"},
               {150, true, "1&frac12;"}, {125, true, "1&frac14;"}, {75, true, "&frac34;"},
               {200, true, "2"},         {130, true, "1,30"},      {30, true, ",30"},
               {200, false, "2,00"},     {50, false, ",50"},       {-1, false, "?"},
               {5, false, ",05"}};
  for (const Case& c : cases) EXPECT_EQ(ScoreText(c.value, c.html), c.text) << c.value;
}

TEST(Elo, RatingTextForms) {
  EXPECT_EQ(RatingText(0, kDisplay), "");
  EXPECT_EQ(RatingText(0, kFile), "0");
  EXPECT_EQ(RatingText(0, kHtml), "&nbsp;");
  EXPECT_EQ(RatingText(12345, kDisplay), "12345");
  EXPECT_EQ(RatingText(-7, kFile), "-7");
}

TEST(Elo, ChessFunctions) {
  using V = std::vector<long double>;
  // The vector parameter lets the calls pass brace lists; the span only views it, for the length
  // of the call.
  auto call = [](auto f, V args) { return f(std::span<const long double>(args)); };
  EXPECT_FALSE(call(ChessElo, {}).has_value());
  EXPECT_EQ(*call(ChessElo, {0.75L}), 193);
  EXPECT_EQ(*call(ChessElo, {2000, 2100, 0.75L}), (2000 + 2100 + 193) / 2.0L);
  EXPECT_EQ(*call(ChessArcElo, {}), 0.5L);
  EXPECT_EQ(*call(ChessArcElo, {100}), 0.64L);
  // Two arguments are added: 60 + 40 = 100, hence the same 0.64.
  EXPECT_EQ(*call(ChessArcElo, {60, 40}), 0.64L);
  // Opponents average 2000 and 1.5 of 2 is 0.75, so 2000 + 193.
  EXPECT_EQ(*call(ChessEloCalc, {2000, 2100, 1, 1900, 0.5L}), 2193);     // performance
  EXPECT_EQ(*call(ChessEloCalc, {15, 2000, 1500, 1}), 15 * (1 - 0.85L)); // opponent raised to 1700
  EXPECT_FALSE(call(ChessEloCalc, {2000, 2100}).has_value());
  EXPECT_FALSE(call(ChessEloCalc, {2000, 0, 1}).has_value()); // unrated opponent not counted
  EXPECT_EQ(*call(ChessEloCalc, {2000, 0, 1, 1800, 0.5L}), 1800);
  for (const TChessFunction& f : ChessFunctions) EXPECT_NE(f.Compute, nullptr) << f.Name;
  EXPECT_STREQ(ChessFunctions[2].Name, "EloC");
}

TEST(Rounding, RoundDivAndHalfAway) {
  EXPECT_EQ(RoundDiv(5, 2), 3);
  EXPECT_EQ(RoundDiv(-5, 2), -3);
  EXPECT_EQ(RoundDiv(4, 3), 1);
  EXPECT_EQ(RoundDiv(-4, 3), -1);
  EXPECT_EQ(RoundDiv(0, 7), 0);
  EXPECT_EQ(RoundHalfAway(2.5L), 3);
  EXPECT_EQ(RoundHalfAway(-2.5L), -3);
  EXPECT_EQ(RoundHalfAway(2.4999L), 2);
  // NaN needs its own answer, since converting it to an integer is undefined in C++.
  EXPECT_EQ(RoundHalfAway(std::nanl("")), 0);
}

} // namespace

#include "evaluator/uNamespace.h"

namespace {

TEST(Elo, ChessFunctionsInTheEvaluatorRegistry) {
  RegisterChessFunctions();
  std::vector<TVector> args = {{2000}, {2100}, {1}, {1900}, {0.5L}};
  EXPECT_EQ(CallFunction("EloPerfo", args), TVector{2193});
  // A function that yields no value comes back from the registry as an empty vector.
  EXPECT_EQ(CallFunction("Elo", std::vector<TVector>{}), TVector{});
  EXPECT_EQ(CallFunction("ArcElo", std::vector<TVector>{{100}}), TVector{0.64L});
  const TFunction* f = FindFunction("EloC");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ArgCount, -1);
}

} // namespace

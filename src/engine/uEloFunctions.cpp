// Rating arithmetic, score and rating texts, and the evaluator's "Chess" functions.

#include "engine/uEloFunctions.h"

#include <array>
#include <cmath>

#include "engine/uTour.h"
#include "evaluator/uNamespace.h"

const std::int32_t DifferenceTable[DifferenceTableSize] = {
    765, 677, 589, 538, 501, 470, 444, 422, 401, 383, 368, 351, 336, 322, 309, 296, 284,
    273, 262, 251, 240, 230, 220, 211, 202, 193, 184, 175, 166, 158, 149, 141, 133, 125,
    117, 110, 102, 95,  87,  80,  72,  65,  57,  50,  43,  36,  29,  21,  14,  7,   0};

std::int32_t RatingDifference(long double p) {
  if (!(p > 0)) return -DifferenceTable[0];
  if (p >= 1) return DifferenceTable[0];
  if (p < 0.5L) return -DifferenceTable[RoundHalfAway(p * 100)];
  return DifferenceTable[100 - RoundHalfAway(p * 100)];
}

namespace {

// The fraction (in hundredths) whose rating difference lies nearest to d; the first on a tie.
int NearestFraction(long double d) {
  // The differences of the 101 fractions never change.
  static const std::array<std::int32_t, 101> differences = [] {
    std::array<std::int32_t, 101> table{};
    for (int i = 0; i <= 100; ++i) table[static_cast<std::size_t>(i)] = RatingDifference(i / 100.0L);
    return table;
  }();
  int best = 0;
  long double bestDistance = 0;
  for (int i = 0; i <= 100; ++i) {
    long double distance = std::fabs(static_cast<long double>(differences[static_cast<std::size_t>(i)]) - d);
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Whole-number differences, which the standings ask about for every player and game, are looked
// up in a table of the answers instead of searched.
constexpr int WholeDifferences = 1000;

} // namespace

long double ScoreForDifference(long double d) {
  static const std::array<std::int8_t, 2 * WholeDifferences + 1> whole = [] {
    std::array<std::int8_t, 2 * WholeDifferences + 1> table{};
    for (int k = -WholeDifferences; k <= WholeDifferences; ++k)
      table[static_cast<std::size_t>(k + WholeDifferences)] = static_cast<std::int8_t>(NearestFraction(k));
    return table;
  }();
  if (d >= -WholeDifferences && d <= WholeDifferences) {
    const int k = static_cast<int>(d);
    if (k == d) return whole[static_cast<std::size_t>(k + WholeDifferences)] / 100.0L;
  } else if (std::fabs(d) <= 0x1p40L && d == std::trunc(d)) {
    // Beyond the table every distance is still an exact whole number: an end of the table is nearest.
    return d > 0 ? 1.0L : 0.0L;
  }
  return NearestFraction(d) / 100.0L;
}

std::int32_t ExpectedPercent(std::int32_t own, std::int32_t opponent, std::int32_t colour, bool threeWay) {
  std::int64_t a = own == 0 ? 1350 : own;
  std::int64_t b = opponent == 0 ? 1350 : opponent;
  if (colour < 0) b += 59;
  if (colour > 0) a += 59;
  if (threeWay) {
    if (a >= b + 193) return 100;
    if (b >= a + 193) return 0;
    return 50;
  }
  return static_cast<std::int32_t>(RoundHalfAway(ScoreForDifference(static_cast<long double>(a - b)) * 100));
}

long double RatingChange(std::int32_t own, std::int32_t opponentAverage, std::int32_t score,
                         std::int32_t games, double age) {
  long double k = own >= 2400 ? 10 : (age >= 7300.0 || own >= 2200 ? 15 : 25);
  long double fraction =
      ScoreForDifference(static_cast<long double>(static_cast<std::int64_t>(own) - opponentAverage));
  std::int64_t expected = RoundHalfAway(fraction * games * 100);
  return (score / 100.0L - expected / 100.0L) * k;
}

std::string ScoreText(std::int64_t value, bool html) {
  if (value == -1) return "?";
  const std::int64_t q = value / 100;
  const auto r = static_cast<std::int32_t>(value % 100);
  std::string text;
  if (q > 0 || r == 0) text = NumberToText(q, 0, ofDisplay);
  if (html) {
    if (r == 0) return text;
    if (r == 50) return text + "&frac12;";
    if (r == 25) return text + "&frac14;";
    if (r == 75) return text + "&frac34;";
  }
  return text + "," + MaskNumber("00", r);
}

std::string RatingText(std::int32_t value, TOutputForm form) {
  if (value != 0) return std::to_string(value);
  switch (form) {
  case ofFile:
    return "0";
  case ofHtml:
    return "&nbsp;";
  default:
    return "";
  }
}

std::optional<long double> ChessElo(std::span<const long double> args) {
  if (args.empty()) return std::nullopt;
  if (args.size() == 1) return RatingDifference(args[0]);
  long double sum = 0;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) sum += args[i];
  return (sum + RatingDifference(args.back())) / static_cast<long double>(args.size() - 1);
}

std::optional<long double> ChessArcElo(std::span<const long double> args) {
  long double sum = 0;
  for (long double a : args) sum += a;
  return ScoreForDifference(sum);
}

std::optional<long double> ChessEloCalc(std::span<const long double> args) {
  std::size_t n = args.size();
  if (n < 3) return std::nullopt;
  bool change = n % 2 == 0;
  std::size_t at = 0;
  long double k = change ? args[at++] : 0;
  long double own = args[at++];
  std::int64_t counted = 0;
  long double ratingSum = 0, resultSum = 0;
  for (; at + 1 < n; at += 2) {
    long double rating = args[at];
    if (!(rating > 0)) continue;
    if (change && rating < own - 300) rating = own - 300;
    ++counted;
    ratingSum += rating;
    resultSum += args[at + 1];
  }
  if (counted == 0) return std::nullopt;
  long double average = static_cast<long double>(RoundHalfAway(ratingSum / counted));
  if (!change) return average + RatingDifference(resultSum / counted);
  std::int64_t expected = RoundHalfAway(ScoreForDifference(own - average) * counted * 100);
  return static_cast<long double>(RoundHalfAway(k)) * (resultSum - expected / 100.0L);
}

#define ZENDRIK_ELO_ARTICLE " https://en.wikipedia.org/wiki/Elo_rating_system#Performance_rating"
const TChessFunction ChessFunctions[ChessFunctionCount] = {
    {"Elo", "Probably Elo difference for result <0..1>." ZENDRIK_ELO_ARTICLE, ChessElo},
    {"ArcElo", "Probably result <0..1> for Elo difference." ZENDRIK_ELO_ARTICLE, ChessArcElo},
    {"EloC",
     "([Coef.]; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd opponent result...)",
     ChessEloCalc},
    {"EloDif",
     "Return elo difference (Coef.; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd "
     "opponent result...)" ZENDRIK_ELO_ARTICLE,
     ChessEloCalc},
    {"EloPerfo",
     "Return Elo performance (Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd "
     "opponent "
     "result...)" ZENDRIK_ELO_ARTICLE,
     ChessEloCalc},
};

namespace {

// The registry's variadic form: every argument read as one floating number, no value as the
// empty vector.
template <std::optional<long double> (*Compute)(std::span<const long double>)>
TVector Registered(std::span<const TVector> args) {
  std::vector<long double> values;
  values.reserve(args.size());
  for (const TVector& a : args) values.push_back(Scalar(a));
  std::optional<long double> result = Compute(values);
  return result ? VectorFrom(*result) : TVector{};
}

} // namespace

void RegisterChessFunctions() {
  AddFunction("Chess", ChessFunctions[0].Name, Registered<ChessElo>, ChessFunctions[0].Description);
  AddFunction("Chess", ChessFunctions[1].Name, Registered<ChessArcElo>, ChessFunctions[1].Description);
  for (int i = 2; i < ChessFunctionCount; ++i)
    AddFunction("Chess", ChessFunctions[i].Name, Registered<ChessEloCalc>, ChessFunctions[i].Description);
}

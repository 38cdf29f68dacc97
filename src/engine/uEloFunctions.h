#pragma once
// Rating arithmetic from a fixed table of rating differences (never a logistic formula), the
// text forms of scores and ratings, and the rating functions offered to the expression evaluator.
// Floating steps run in long double: which halves round up depends on that precision.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "text/uOutputFormat.h"

inline constexpr int DifferenceTableSize = 51;
extern const std::int32_t DifferenceTable[DifferenceTableSize];

std::int32_t RatingDifference(long double p);
long double ScoreForDifference(long double d);
std::int32_t ExpectedPercent(std::int32_t own, std::int32_t opponent, std::int32_t colour, bool threeWay);
long double RatingChange(std::int32_t own, std::int32_t opponentAverage, std::int32_t score,
                         std::int32_t games, double age);
// value in hundredths of a point; -1 is "?". Wide, since a score in tenths times ten may pass 2^31.
std::string ScoreText(std::int64_t value, bool html);
std::string RatingText(std::int32_t value, TOutputForm form);

// The "Chess" namespace of the evaluator: each takes any number of arguments and gives one value,
// or none.
std::optional<long double> ChessElo(std::span<const long double> args);
std::optional<long double> ChessArcElo(std::span<const long double> args);
// Shared by "EloC", "EloDif" and "EloPerfo".
std::optional<long double> ChessEloCalc(std::span<const long double> args);

struct TChessFunction {
  const char* Name;
  const char* Description;
  std::optional<long double> (*Compute)(std::span<const long double>);
};
inline constexpr int ChessFunctionCount = 5;
extern const TChessFunction ChessFunctions[ChessFunctionCount];
// Adds the five functions to the evaluator's registry under "Chess"; call once at start.
void RegisterChessFunctions();

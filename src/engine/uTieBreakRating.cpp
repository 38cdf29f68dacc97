// The FIDE rating tables and the performance tie-breaks built on them.

#include "engine/uTieBreakRating.h"

#include <algorithm>
#include <array>

#include "engine/uTour.h"

namespace {

constexpr std::array<std::int16_t, 101> Differences = {
    -800, -677, -589, -538, -501, -470, -444, -422, -401, -383, -366, -351, -336, -322, -309, -296, -284,
    -273, -262, -251, -240, -230, -220, -211, -202, -193, -184, -175, -166, -158, -149, -141, -133, -125,
    -117, -110, -102, -95,  -87,  -80,  -72,  -65,  -57,  -50,  -43,  -36,  -29,  -21,  -14,  -7,   0,
    7,    14,   21,   29,   36,   43,   50,   57,   65,   72,   80,   87,   95,   102,  110,  117,  125,
    133,  141,  149,  158,  166,  175,  184,  193,  202,  211,  220,  230,  240,  251,  262,  273,  284,
    296,  309,  322,  336,  351,  366,  383,  401,  422,  444,  470,  501,  538,  589,  677,  800};

// The highest difference of each expected score from 0.50 up; beyond the last one it is 1.00.
constexpr std::array<std::int16_t, 50> ScoreLimits = {
    3,   10,  17,  25,  32,  39,  46,  53,  61,  68,  76,  83,  91,  98,  106, 113, 121,
    129, 137, 145, 153, 162, 170, 179, 188, 197, 206, 215, 225, 235, 245, 256, 267, 278,
    290, 302, 315, 328, 344, 357, 374, 391, 411, 432, 456, 484, 517, 559, 619, 735};

// The expected score for every difference from -736 to 736 (beyond, it stays 0 or 1): the perfect
// performance asks for it a dozen times per game, so it is looked up without a branch.
constexpr std::int32_t Reach = 736;
constexpr std::array<std::int8_t, 2 * Reach + 1> ExpectedByDifference = [] {
  std::array<std::int8_t, 2 * Reach + 1> t{};
  std::size_t limit = 0;
  for (std::int32_t d = 0; d <= Reach; ++d) {
    while (limit < ScoreLimits.size() && d > ScoreLimits[limit]) ++limit;
    const auto higher = static_cast<std::int8_t>(50 + limit);
    t[static_cast<std::size_t>(Reach + d)] = higher;
    t[static_cast<std::size_t>(Reach - d)] = static_cast<std::int8_t>(100 - higher);
  }
  return t;
}();

inline std::int32_t Expected(std::int64_t difference) {
  return ExpectedByDifference[static_cast<std::size_t>(std::clamp<std::int64_t>(difference, -Reach, Reach) + Reach)];
}

std::int64_t PointsOf(std::span<const TRatedGame> games) {
  std::int64_t points = 0;
  for (const TRatedGame& game : games) points += game.Points;
  return points;
}

} // namespace

std::int32_t FideRatingDifference(std::int32_t percent) {
  return Differences[static_cast<std::size_t>(std::clamp(percent, 0, 100))];
}

std::int32_t FideExpectedScore(std::int64_t difference) {
  return Expected(difference);
}

std::int64_t AverageOpponentRating(std::span<const TRatedGame> games) {
  std::int64_t sum = 0;
  for (const TRatedGame& game : games) sum += game.Rating;
  return RoundDiv(sum, static_cast<std::int64_t>(games.size()));
}

std::int64_t PerformanceRating(std::span<const TRatedGame> games, std::int32_t winPoints) {
  const std::int64_t possible = static_cast<std::int64_t>(games.size()) * winPoints;
  const std::int64_t percent = RoundDiv(PointsOf(games) * 100, possible);
  return AverageOpponentRating(games) + FideRatingDifference(static_cast<std::int32_t>(std::min<std::int64_t>(percent, 100)));
}

std::int64_t PerfectPerformance(std::span<const TRatedGame> games, std::int32_t winPoints) {
  std::int64_t lowest = games.front().Rating, highest = lowest;
  for (const TRatedGame& game : games) {
    lowest = std::min<std::int64_t>(lowest, game.Rating);
    highest = std::max<std::int64_t>(highest, game.Rating);
  }
  const std::int64_t points = PointsOf(games);
  if (points <= 0) return lowest - 800;
  // The expected score only grows with the rating: the lowest rating that reaches the points is
  // found by halving, the expected score in hundredths of a game against the points in tenths.
  const std::int64_t target = points * 100;
  auto reaches = [&](std::int64_t rating) {
    std::int64_t expected = 0;
    for (const TRatedGame& game : games) expected += Expected(rating - game.Rating);
    return expected * winPoints >= target;
  };
  std::int64_t low = lowest - 800, high = highest + 800; // reaches(low) is false: it scores nothing
  if (!reaches(high)) return high;
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (reaches(middle) ? high : low) = middle;
  }
  return high;
}

#pragma once
// The rating-based tie-breaks of the FIDE regulations: the average rating of the opponents, the
// tournament performance rating and the perfect tournament performance, from the FIDE rating
// tables (the rating difference for a share of the points, and the expected score for a rating
// difference). These tables are FIDE's and differ from the program's own Elo table in places.

#include <cstdint>
#include <span>

// The rating difference for a share of the points in whole per cent (0 to 100).
std::int32_t FideRatingDifference(std::int32_t percent);
// The expected score, in hundredths of a game, of a player rated difference points above the
// opponent (a negative difference: below).
std::int32_t FideExpectedScore(std::int64_t difference);

// A game over the board against a rated opponent: the opponent's rating and the points scored.
struct TRatedGame {
  std::int32_t Rating = 0;
  std::int32_t Points = 0; // tenths
};

// The regulations round these averages to the nearest integer, halves up. None without games is
// the caller's to show; these take at least one game.
std::int64_t AverageOpponentRating(std::span<const TRatedGame> games);
// The average opponent rating plus the rating difference for the share of the points, the share
// rounded to whole per cent (halves up); winPoints > 0.
std::int64_t PerformanceRating(std::span<const TRatedGame> games, std::int32_t winPoints);
// The lowest rating whose expected score against these opponents reaches the points scored;
// without any point, 800 below the lowest-rated opponent; winPoints > 0.
std::int64_t PerfectPerformance(std::span<const TRatedGame> games, std::int32_t winPoints);

#pragma once
// The values of a tournament's tie-break columns for every player, as the FIDE regulations define
// each tie-break (with its modifier and the rules for unplayed rounds), and the program's own
// Buchholz, median Buchholz and Sonneborn-Berger as the standings hold them. Direct encounter is
// the exception: it compares the players of one tie, so the ranking works it out
// (uDirectEncounter).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/uTieBreakRounds.h"
#include "engine/uTieBreaks.h"
#include "engine/uTour.h"

// Values of the columns over the first `rounds` rounds, player i's value of column k at
// [i * columns.size() + k]; TieBreakNone where a column gives no value (direct encounter always).
// The program's own columns are read from the players, so the standings are computed first.
// When field is given, the rounds are read into it (into the same lists when nothing else holds
// it) and it keeps them, for direct encounter.
void ComputeTieBreakValues(const TTour& tour, std::int32_t rounds, const std::vector<TTieBreak>& columns,
                           std::vector<std::int64_t>& values, std::shared_ptr<TTieBreakField>* field = nullptr);

// Whether the rating-based tie-breaks are left out of the tournament: the rule says so and a
// player is unrated.
bool RatingTieBreaksLeftOut(const TTour& tour);

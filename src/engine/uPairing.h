#pragma once
// The search that seats a new Swiss or single-elimination round: who meets whom and who has white.

#include <cstdint>
#include <vector>

class TTour;

// Seats round `round` of the tournament, whose `desks` empty desks and players' entries (all
// NotPaired) the caller has prepared: exactly the round the depth-first search over the pairing
// order finds first. False, with nothing seated, when there is no such round or the user cancelled.
// With mustNotMeet the pairs the tournament keeps apart (uMustNotMeet) count as having met.
bool SeatNextRound(TTour& tour, const std::vector<std::int32_t>& order, std::int32_t round,
                   std::int32_t desks, const std::vector<char>& eligible, bool mustNotMeet = true);

#pragma once
// Players who must not be paired with each other: a list of pairs kept per tournament (family
// members, team-mates) and the option to avoid pairing players of the same club in the first
// rounds. The Swiss and single-elimination searches treat such a pair as if the two had met; with
// no pair and the option off (the default) every pairing is what it always was.

#include <cstdint>
#include <string>
#include <vector>

class TTour;

// Two players (indices in the player list), First below Second.
struct TForbiddenPair {
  std::int32_t First = 0;
  std::int32_t Second = 0;
  bool operator==(const TForbiddenPair&) const = default;
  auto operator<=>(const TForbiddenPair&) const = default;
};

struct TMustNotMeet {
  std::vector<TForbiddenPair> Pairs; // sorted, each pair once
  // Players of the same club are not paired in rounds 1 to this number (0: the option is off).
  std::int32_t SameClubRounds = 0;
  bool Empty() const { return Pairs.empty() && SameClubRounds == 0; }
  bool operator==(const TMustNotMeet&) const = default;
};

// Whether the two may not be paired in the round (0-based): a forbidden pair, or two players of
// one club (the same text without regard to case; no club is no club) while the option covers
// the round.
bool MustNotMeet(const TTour& tour, std::int32_t a, std::int32_t b, std::int32_t round);
// Whether the option keeps club-mates apart in the round.
bool AvoidsSameClub(const TTour& tour, std::int32_t round);
// Whether anything keeps players apart in the round (a pair, or the option).
bool RestrictsRound(const TTour& tour, std::int32_t round);
// For each player, the players it must not meet in the round (each list sorted, complete in both
// directions); empty lists when nothing applies, so callers can skip the work.
std::vector<std::vector<std::int32_t>> MustNotMeetLists(const TTour& tour, std::int32_t round);

// "" when done; otherwise why not, translated with the names filled in.
std::string Forbid(TTour& tour, std::int32_t a, std::int32_t b);
std::string Allow(TTour& tour, std::int32_t a, std::int32_t b);

// After the player list was reordered or thinned (newIndex[i]: the new index of player i, -1 for
// a removed player, whose pairs go).
void RenumberMustNotMeet(TMustNotMeet& rules, const std::vector<std::int32_t>& newIndex);
// Sorts the pairs (each with its lower index first) and drops repeats (a loader's list).
void SortMustNotMeet(TMustNotMeet& rules);
// One translated line for each pair that names a player who does not exist.
std::vector<std::string> MustNotMeetProblems(const TTour& tour);

#pragma once
// Direct encounter: players tied so far are ordered by the points they scored against each other,
// as the FIDE regulations lay it down. When all of them met, the separate standings decide, and a
// part still tied is looked at again by its own games. When some never met, a player goes ahead
// only if no result of the missing games could catch them up; the rest are looked at again.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/uTieBreakRounds.h"
#include "engine/uTour.h"

// One per ranking: it keeps its working lists from one group to the next.
class TDirectEncounter {
public:
  // Over the field's rounds; forfeits count as games only when the settings say so.
  TDirectEncounter(const TTour& tour, const TTieBreakField& field);

  // Orders the group (player indices). key gets, per member, a number that is higher the better
  // the member placed (equal for members left tied); points gets what the member scored against
  // the rest of the group, in hundredths (the average where two met more than once).
  void Order(std::span<const std::int32_t> group, std::span<std::int64_t> key, std::span<std::int64_t> points);

  struct TPair {
    std::int32_t A = 0, B = 0; // members of the group
    std::int64_t Points = 0;   // A's tenths against B, then A's scaled average
    std::int32_t Games = 0;
  };

private:
  std::vector<std::vector<std::int32_t>> Places(const std::vector<std::int32_t>& members);
  void Separate(const std::vector<std::int32_t>& members);

  // The games that count: over the board, and forfeits when the settings say so.
  bool Counts(std::size_t at) const { return (Field.Flags[at] & CountedGames) != 0; }

  const TTieBreakField& Field;
  std::uint16_t CountedGames;
  std::int32_t Rounds;
  std::int64_t Lowest = 0, Highest = 0; // the least and most one game can bring, scaled
  std::vector<std::int32_t> MemberOf; // per player: the place in the group, or -1
  std::vector<TPair> Pairs;
  std::vector<char> In;
  std::vector<std::int64_t> Worst, Best, Points;
  std::vector<std::int32_t> Met;
};

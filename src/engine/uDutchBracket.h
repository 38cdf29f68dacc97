#pragma once
// One bracket of a Dutch round: its players (the players moved down into it, then its own
// score group), what lies below it, and the pairing chosen for it.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/uDutchRound.h"

namespace dutch {

struct TBracket {
  std::vector<std::int32_t> Mdps;      // moved-down players, best first (state indices)
  std::vector<std::int32_t> Residents; // the score group, best first
  // Everybody still to pair below the bracket, best first; the first NextCount of them are the
  // next bracket's own score group.
  std::vector<std::int32_t> Lower;
  std::int32_t NextCount = 0;
  // With an odd number of players the bye goes to an eligible player of this pairing score (the
  // lowest any complete pairing allows).
  bool Bye = false;
  TPoints ByeScore = 0;
};

struct TBracketPairing {
  std::vector<std::pair<std::int32_t, std::int32_t>> Pairs; // state indices
  std::vector<std::int32_t> Floaters;                       // moved down to the next bracket, best first
  // The last bracket only: the pairing-allocated bye, and pairs of two moved-down players that
  // only the completion of the round made (no bracket pairs them).
  std::int32_t Bye = -1;
  std::vector<std::pair<std::int32_t, std::int32_t>> Completion;
};

// The bracket paired by the criteria in their order and the order of the candidates, over every
// player still to pair (their completion and the next bracket are part of the weights).
TBracketPairing PairBracketExactly(const TRoundState& round, const TBracket& bracket, const TCancelHook* cancel);

} // namespace dutch

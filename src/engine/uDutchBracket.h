#pragma once
// One bracket of a Dutch round: its players (the players moved down into it, then its own
// score group), what lies below it, and the pairing chosen for it.

#include <cstdint>
#include <optional>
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
  // Pair the bracket alone: the players below and the next bracket are left out (the caller
  // checks afterwards that the round can be completed as the criteria want), and the bye, if
  // any, can only go to a bracket player.
  bool Local = false;
  // With Local: the next bracket's score group takes part too (the pairs it can make, C8), and
  // the completion is left to the players below it.
  bool WithNext = false;
};

struct TBracketPairing {
  std::vector<std::pair<std::int32_t, std::int32_t>> Pairs; // state indices
  std::vector<std::int32_t> Floaters;                       // moved down to the next bracket, best first
  // The last bracket only: the pairing-allocated bye, and pairs of two moved-down players that
  // only the completion of the round made (no bracket pairs them).
  std::int32_t Bye = -1;
  std::vector<std::pair<std::int32_t, std::int32_t>> Completion;
  // With WithNext: the players the next bracket leaves over in the pairing found with it.
  std::vector<std::int32_t> NextFloaters;
  bool ByeTaken = false; // by a player of the bracket or of the next score group
};

// The bracket paired by the criteria in their order and the order of the candidates, over every
// player still to pair (their completion and the next bracket are part of the weights).
TBracketPairing PairBracketExactly(const TRoundState& round, const TBracket& bracket, const TCancelHook* cancel);

// A large bracket paired alone by counting (every moved-down player paired, the remainder paired
// but for one player when odd), when the count proves the result best; nothing when it cannot.
std::optional<TBracketPairing> PairBracketFast(const TRoundState& round, const TBracket& bracket);

// Whether a bracket paired alone (`paired`) is also the bracket's best pairing over the round:
// the round can still be completed, with the bye as low as it can go, and the next bracket can
// make the most pairs any pairing of this bracket leaves it, with the lowest floaters.
bool CompletesAsBest(const TRoundState& round, const TBracket& bracket, const TBracketPairing& paired);
// For a pairing found with the next score group (WithNext): whether the players it leaves over
// and everybody further down can all be paired.
bool CompletesBelow(const TRoundState& round, const TBracket& bracket, const TBracketPairing& paired);

} // namespace dutch

// The check that a bracket paired alone is its best pairing over the whole round (see
// CompletesAsBest in the header and the method in uDutch.cpp).
//
// A bracket paired alone ignores the players below it. Its pairing is the best over the round
// when the players below can still all be paired (C4) with the bye at the lowest score (C5), and
// the next bracket can do as well as any pairing of this bracket could let it (C8): every player
// moved down paired there, its own score group paired but for the parity, and the bye where it
// must go. That is the most the next bracket can make of the same number of floaters with the same
// scores (every best pairing of this bracket has those), so a pairing that allows it is as good on
// C8 as any. The next bracket and the players further down are checked apart: a perfect matching
// of each, or, when their sizes are odd, one player of the next score group who can be left over
// by the first and taken in by the second.

#include <algorithm>

#include "engine/uDutchBracket.h"
#include "engine/uDutchComplete.h"

namespace dutch {

bool CompletesAsBest(const TRoundState& round, const TBracket& bracket, const TBracketPairing& paired) {
  if (bracket.Lower.empty()) {
    // The last bracket: nobody left over but the bye.
    if (!bracket.Bye) return paired.Floaters.empty();
    return paired.Floaters.size() == 1 && paired.Bye == paired.Floaters.front();
  }
  const std::vector<std::int32_t> next(bracket.Lower.begin(), bracket.Lower.begin() + bracket.NextCount);
  const std::vector<std::int32_t> rest(bracket.Lower.begin() + bracket.NextCount, bracket.Lower.end());
  const TPoints nextScore = round.At(next.front()).PairScore;
  const TPoints thisScore = round.At(bracket.Residents.front()).PairScore;
  // Where the bye goes: to this bracket's floater (a player of its score, or one moved down
  // with the bye's score on its way to it), into the next score group, or below it.
  const bool byeHere = bracket.Bye && bracket.ByeScore >= thisScore;
  const bool byeNext = bracket.Bye && bracket.ByeScore == nextScore;
  const bool byeBelow = bracket.Bye && bracket.ByeScore < nextScore;
  if (bracket.Bye && !byeHere && !byeNext && !byeBelow) return false;
  std::vector<std::int32_t> floaters = paired.Floaters;
  if (byeHere) {
    if (paired.Bye < 0) return false;
    floaters.erase(std::remove(floaters.begin(), floaters.end(), paired.Bye), floaters.end());
  }
  if (floaters.size() > next.size()) return false;
  for (std::int32_t p : floaters)
    if (bracket.Bye && round.At(p).PairScore == bracket.ByeScore && round.At(p).PabEligible) return false;

  std::vector<std::int32_t> first = floaters;
  first.insert(first.end(), next.begin(), next.end());
  std::vector<std::pair<std::int32_t, std::int32_t>> apart;
  for (std::size_t a = 0; a < floaters.size(); ++a)
    for (std::size_t b = a + 1; b < floaters.size(); ++b) apart.emplace_back(floaters[a], floaters[b]);
  TCompletion nextBracket(round, first, byeNext, bracket.ByeScore, false, apart);
  TCompletion below(round, rest, byeBelow, bracket.ByeScore);
  const std::size_t size = first.size() + (byeNext ? 1 : 0);
  if (size % 2 == 0) return nextBracket.Perfect() && below.Perfect();
  // One player of the next score group goes further down.
  below.Perfect();
  if (below.Unpaired().size() != 1) return false;
  const std::vector<std::int32_t> takers = below.Exposable();
  nextBracket.Perfect();
  if (nextBracket.Unpaired().size() != 1) return false;
  for (std::int32_t f : nextBracket.Exposable())
    if (f >= 0 && std::find(next.begin(), next.end(), f) != next.end() && below.JoinsAny(f, takers)) return true;
  return false;
}

} // namespace dutch

namespace dutch {

bool CompletesBelow(const TRoundState& round, const TBracket& bracket, const TBracketPairing& paired) {
  // The bye goes below the next score group when neither it nor this bracket has its score.
  const bool byeBelow = bracket.Bye && bracket.ByeScore < round.At(bracket.Lower.front()).PairScore;
  if (bracket.Bye && !byeBelow && !paired.ByeTaken) return false;
  std::vector<std::int32_t> players = paired.NextFloaters;
  players.insert(players.end(), bracket.Lower.begin() + bracket.NextCount, bracket.Lower.end());
  return TCompletion(round, players, byeBelow, bracket.ByeScore).Perfect();
}

} // namespace dutch

#pragma once
// Whether the players still to pair can all be paired (the completion criterion), on the implicit
// graph of the players that may meet: maximum matchings of the pairing graph (uPairingMatcher),
// with the bye as one more vertex joined to the players who may take it.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/uDutchRound.h"
#include "engine/uPairingMatcher.h"

namespace dutch {

class TCompletion {
public:
  // The players (state indices) and, with `bye`, the bye joined to the eligible players of
  // exactly `byeScore` (or of at most it, with `byeAtMost`). `apart` lists pairs of players that
  // may not be paired here although the rules would let them meet.
  TCompletion(const TRoundState& round, const std::vector<std::int32_t>& players, bool bye, TPoints byeScore,
              bool byeAtMost = false, const std::vector<std::pair<std::int32_t, std::int32_t>>& apart = {});
  ~TCompletion();

  // Maximum matching; true when it leaves nobody (the bye included) unpaired.
  bool Perfect();
  // With a maximum matching that leaves exactly one vertex unpaired: every vertex that some
  // maximum matching leaves unpaired instead, as state indices (-1 for the bye).
  std::vector<std::int32_t> Exposable();
  // The unpaired vertices of the maximum matching, as state indices (-1 for the bye).
  std::vector<std::int32_t> Unpaired() const;
  // Whether a player outside the graph could take an Exposable() place: may meet one of them.
  bool JoinsAny(std::int32_t player, const std::vector<std::int32_t>& exposable) const;

private:
  const TRoundState& R;
  std::vector<std::int32_t> Players; // vertex -> state index, -1 for the bye
  bool Bye;
  TPoints ByeScore;
  bool ByeAtMost;
  std::unique_ptr<pairing::TMatcher> Graph;
  std::int32_t Pairs = -1;
  bool TakesBye(std::int32_t player) const;
};

} // namespace dutch

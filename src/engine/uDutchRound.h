#pragma once
// The round being paired, as the Dutch rules see it: the players to pair in their order (pairing
// score, then pairing number), each with the colour preference, float history, bye eligibility
// and meetings the criteria ask about; who may meet whom; and how a pair's colours are allocated.

#include <cstdint>
#include <vector>

#include "engine/uDutch.h"

namespace dutch {

enum TStrength : std::uint8_t { stNone, stMild, stStrong, stAbsolute };

struct TState {
  std::int32_t Input = 0; // index in the input
  std::int32_t Tpn = 0;
  // The pairing number among the players taken into account so far (paired in an earlier round
  // or to be paired now): a player not yet arrived has none, and the initial colour alternates
  // over the numbered players.
  std::int32_t Number = 0;
  TPoints Score = 0;     // standings points
  TPoints PairScore = 0; // standings points and acceleration points: what brackets are made of
  std::int32_t Cd = 0;   // colour difference: games with white minus games with black
  TColour Pref = clNone;
  TStrength Strength = stNone;
  std::vector<TColour> Colours; // the colours of the played games, oldest first
  bool Down1 = false, Up1 = false; // floats of the previous round
  bool Down2 = false, Up2 = false; // floats of the round before it
  bool PabEligible = true;
  std::int32_t Unplayed = 0; // rounds without a played game
  bool Top = false;          // a topscorer (last round only)
  // State indices of the players met over the board or to be kept apart this round, sorted.
  std::vector<std::int32_t> Met;
};

// The colour criteria of one pair: how many of the two miss what the criteria count.
struct TColourCost {
  std::int8_t Beyond = 0;    // topscorer pairs: a colour difference beyond 2 (C10)
  std::int8_t Third = 0;     // topscorer pairs: a third colour in a row (C11)
  std::int8_t Missed = 0;    // a colour preference not granted (C12)
  std::int8_t MissedStrong = 0; // a strong or absolute preference not granted (C13)
};

class TRoundState {
public:
  explicit TRoundState(const TRoundInput& input);

  // The players to pair, best first.
  std::vector<TState> Players;
  TColour Initial = clWhite;
  TScoring Scoring;
  std::int32_t Round = 1; // the round being paired, from 1

  const TState& At(std::int32_t i) const { return Players[static_cast<std::size_t>(i)]; }
  std::int32_t Count() const { return static_cast<std::int32_t>(Players.size()); }
  bool Met(std::int32_t a, std::int32_t b) const;
  // The absolute criteria between two players: not met before, and not two players (neither a
  // topscorer) who must both have the same colour.
  bool MayMeet(std::int32_t a, std::int32_t b) const;
  // The colour player a gets against b by the allocation rules.
  TColour Allocate(std::int32_t a, std::int32_t b) const;
  TColourCost Cost(std::int32_t a, std::int32_t b) const;
};

} // namespace dutch

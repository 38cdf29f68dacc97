#pragma once
// The FIDE Dutch System in a tournament: the engine's input made from the tournament's rounds,
// the new round seated from its output, the initial ranking of the players, and the check that
// every round is the one the rules give.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uDutch.h"
#include "engine/uTour.h"

// What a player's round `round` (from 0) was, as the pairing rules count it (games, forfeits,
// byes and absences). The one place that knows how the tournament keeps unplayed rounds.
dutch::TRoundRecord DutchRecord(const TTour& tour, std::int32_t player, std::int32_t round);
// Whether a player is (or was) to be paired in round `round` (from 0): not for a requested bye,
// a withdrawal or a late entry's missed round, nor at a desk without a black player (a bye known
// in advance, as report files bring them). The one place that knows who is absent.
bool DutchPresent(const TTour& tour, std::int32_t player, std::int32_t round);
// The number of rounds the tournament is to have (the last one pairs topscorers apart): the
// planned rounds (the option "Rounds"), 0 when none are declared.
std::int32_t DutchPlannedRounds(const TTour& tour);
// The initial colour of round 1 (for a draw: the colour it gave, or fcDrawn before it was made).
dutch::TColour DutchInitialColour(const TTour& tour);

// The pairing number of every player (from 1): the place in the order of the lots (the list
// order among equal lots).
std::vector<std::int32_t> DutchPairingNumbers(const TTour& tour);

// The Baku acceleration's virtual points of every player by pairing number (position 0 = number
// 1) for the first `rounds` rounds; empty for none. Group A is the first half of
// the players who were there before round 1, rounded up to an even number; a late entry ranked
// above its last player joins it.
std::vector<std::vector<dutch::TPoints>> DutchVirtualPoints(const TTour& tour, std::int32_t rounds);

// The pairing problem of round `round` (from 0): the rounds before it, who is to be paired, and
// (with keepApart) the players who must not meet in it.
dutch::TRoundInput DutchInput(const TTour& tour, std::int32_t round, bool keepApart = true);

// Before the first round: the lots renumbered 1, 2, ... in the order of the initial ranking
// (rating, then title in FIDE's order GM, IM, WGM, FM, WIM, CM, WFM, WCM, then name), as the
// pairing numbers; the list keeps its order.
void DutchInitialRanking(TTour& tour);

// Before a later round: the late entries who join in it get the pairing number their place in the
// initial ranking gives (each before the first player, in number order, ranked below it), the
// numbers after it move down one, and players still to join keep the last numbers.
void DutchNumberLateEntries(TTour& tour, std::int32_t round);

// The first board's colour that round 1 shows (the colour of the highest pairing number with a
// game given colours, for an odd number; the other for an even one); fcDrawn without such a game.
TFirstColour DutchFirstColourPlayed(const TTour& tour);

// The Swiss round of CreateNextRound for the Dutch method; same contract.
bool CreateDutchRound(TTour& tour);

// A desk of a round that the rules pair otherwise. A desk is a white and a black player (player
// indices); a black of FreeOpponent is the free round of the white one; a white of -1 is no desk.
struct TPairingDesk {
  std::int32_t White = -1, Black = -1;
  bool operator==(const TPairingDesk&) const = default;
};
struct TPairingDifference {
  std::int32_t Round = 0; // from 0
  std::int32_t Desk = -1; // the played desk, from 0; -1: a free round
  TPairingDesk Played, Rules;
};
// Every round paired again from the rounds before it and compared with the desks played: each
// played desk the rules do not give (with the rules' desk of its white player), each free round
// the rules give to somebody else (with the rules' desk of that player), and a round the rules
// cannot pair at all (Desk -1, Played and Rules empty). The hook is asked between rounds and inside long pairings; a cancelled check
// returns what it found so far and sets `cancelled`.
std::vector<TPairingDifference> CheckDutchPairings(const TTour& tour, const dutch::TCancelHook& cancel, bool& cancelled);
// "Name - Name", "Name: free round" or "" for a desk of a difference.
std::string PairingDeskText(const TTour& tour, const TPairingDesk& desk);

#pragma once
// Byes asked for a round that is still to be paired. Pairing programs write them in the column of
// that round ("0000 - H", "0000 - Z", "0000 - F", sometimes "0000 - U"), or in the records "XXZ"
// and "240"; such a column is no round played. The tournament keeps them as requested byes of
// that round; a pairing-allocated bye ("U") given before the round is paired it cannot keep (the
// pairing gives it), and the reader names those in its summary.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uTour.h"

struct TTrfPendingBye {
  std::int32_t StartRank = 0;
  char Kind = 'Z'; // H half point, F full point, Z zero (absent), U the pairing's bye
};

struct TTrfPendingRound {
  std::int32_t Round = -1; // from 0: the round after the last one played
  std::vector<TTrfPendingBye> Byes;
  void Add(std::int32_t startRank, char kind);
  bool Empty() const { return Byes.empty(); }
};

// Gives the byes to the tournament as requested byes of the round (players[k] is the player of
// start rank k, -1 for none); a player the tournament's records already leave out of the round
// keeps those. Returns what the summary says of the byes not kept: "" when it keeps them all.
std::string KeepPendingByes(TTour& tour, const TTrfPendingRound& pending, const std::vector<std::int32_t>& players);

// The points a pending bye may already count in the file's points column (H and F do, as the
// extensions of pairing programs ask).
std::int32_t PendingByePoints(const TTour& tour, char kind);

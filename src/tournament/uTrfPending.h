#pragma once
// Byes asked for a round that is still to be paired. Pairing programs write them in the column of
// that round ("0000 - H", "0000 - Z", "0000 - F", sometimes "0000 - U"), or in the records "XXZ"
// and "240"; such a column is no round played. The tournament keeps requested byes of its own
// once it has them; until then the reader names them in its summary.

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

// Gives the byes to the tournament (players[k] is the player of start rank k, -1 for none) and
// returns what the summary says of them: "" when the tournament keeps them all.
std::string KeepPendingByes(TTour& tour, const TTrfPendingRound& pending, const std::vector<std::int32_t>& players);

// The points a pending bye may already count in the file's points column (H and F do, as the
// extensions of pairing programs ask).
std::int32_t PendingByePoints(const TTour& tour, char kind);

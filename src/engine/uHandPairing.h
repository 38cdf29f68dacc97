#pragma once
// Pairing by hand: the arbiter changes the last round while none of its games has a result yet.
// Two players exchange their seats (any seats, on one desk or two), two players left without an
// opponent sit down at a new desk, a desk is taken apart, or a player takes the free round. Each
// change is checked first: what cannot be done is refused with its reason, and what breaks a rule
// the search keeps (a second meeting, a colour rule, a pair kept apart) is a warning the arbiter is
// asked about. Desks and round entries change together; the next pairing takes the round as it is.

#include <cstdint>
#include <string>
#include <vector>

class TTour;

// A seat of the round being changed: the desk (from 0) and white (0) or black (1).
struct TSeat {
  std::int32_t Desk = 0;
  std::int32_t Side = 0;
};

struct THandCheck {
  std::string Refusal;               // translated; not empty: the change cannot be made
  std::vector<std::string> Warnings; // translated; the arbiter is asked before the change
  bool Allowed() const { return Refusal.empty(); }
  // The question: the warnings, one a line, and "Change the pairing anyway?".
  std::string Question() const;
};

// "" when the round can be changed by hand; otherwise why not (translated).
std::string HandPairingRefusal(const TTour& tour, std::int32_t round);
// The players at no desk of the round who are to play in it (not absent, not out).
std::vector<std::int32_t> PlayersWithoutOpponent(const TTour& tour, std::int32_t round);
// The seat of a player, or Desk -1.
TSeat SeatOf(const TTour& tour, std::int32_t round, std::int32_t player);

THandCheck CheckExchange(const TTour& tour, std::int32_t round, TSeat a, TSeat b);
void Exchange(TTour& tour, std::int32_t round, TSeat a, TSeat b);
// white and black sit down at a new desk after the others.
THandCheck CheckPairByHand(const TTour& tour, std::int32_t round, std::int32_t white, std::int32_t black);
void PairByHand(TTour& tour, std::int32_t round, std::int32_t white, std::int32_t black);
// Both players of the desk are left without an opponent; the desks after it move up.
THandCheck CheckTakeApart(const TTour& tour, std::int32_t round, std::int32_t desk);
void TakeApart(TTour& tour, std::int32_t round, std::int32_t desk);
// The player takes the free round. The player who had it (when one player of the round was left
// without an opponent) takes the seat; otherwise the desk is taken apart.
THandCheck CheckMoveToFree(const TTour& tour, std::int32_t round, std::int32_t player);
void MoveToFree(TTour& tour, std::int32_t round, std::int32_t player);

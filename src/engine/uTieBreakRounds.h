#pragma once
// How each round of each player enters the tie-breaks: what kind of round it was for the player
// (a game, a forfeit, a bye of some kind, an absence) and, from that, the regulations' rules for
// unplayed rounds: which are voluntary, the score a player shows to the opponents' tie-breaks,
// and the score of the stand-in opponent of a player's own unplayed round. The tournament model
// is read in one place only, TieBreakRoundKind; everything else works on its records.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/uAbsences.h"
#include "engine/uTour.h"

enum TRoundKind : std::uint8_t {
  rkPlayed,      // a game over the board with a result
  rkPending,     // a game without a result yet: it counts nowhere
  rkForfeitWin,  // the opponent did not come
  rkForfeitLoss, // the player did not come (both, in an aborted game)
  rkPairingBye,  // the free round the pairing gave the odd player out
  rkFullBye,     // a full-point bye
  rkHalfBye,     // a half-point bye
  rkZeroBye,     // a zero-point bye: a known absence
  rkAbsent       // a round after the player withdrew, or before they joined
};

struct TRoundRecord {
  std::int32_t Opponent = -1; // the (scheduled) opponent, -1 without one
  std::int32_t Points = 0;    // awarded, in tenths
  TRoundKind Kind = rkPending;
  TResult Result = rsNone; // of a game, from the player's side
  std::int8_t Colour = 0;
};

// A round the player chose not to play: a half- or zero-point bye, an absence, a forfeit loss.
inline bool IsVoluntaryUnplayed(TRoundKind kind) {
  return kind == rkHalfBye || kind == rkZeroBye || kind == rkAbsent || kind == rkForfeitLoss;
}

// The kind of the round (0-based) of the player, from the player's entry for it. This is where
// the tournament model is read; everything below works on kinds.
inline TRoundKind TieBreakRoundKind(const TTour& tour, std::int32_t player, std::int32_t round,
                                    const TRoundEntry& e) {
  // In single elimination a player who is out no longer takes part.
  if (tour.TourType == ttKnockOut && tour.OutBefore(player, round)) return rkAbsent;
  if (e.Opponent >= 0 && e.Opponent < tour.PlayerCount) {
    // A desk with an opponent, by its result (looked up: results come in no order a branch could
    // guess).
    static constexpr TRoundKind ByResult[ResultCount] = {rkPending,     rkPlayed,      rkPlayed,
                                                         rkPlayed,      rkForfeitWin,  rkForfeitLoss,
                                                         rkForfeitLoss, rkPending,     rkPairingBye};
    return e.Result < ResultCount ? ByResult[e.Result] : rkPending;
  }
  if (e.Opponent == FreeOpponent) {
    // At no desk: the pairing's free round unless the arbiter's records say why.
    if (tour.Absences.Empty()) return rkPairingBye;
    static constexpr TRoundKind ByAbsence[] = {rkPending,  rkPairingBye, rkZeroBye, rkHalfBye, rkFullBye,
                                               rkAbsent,   rkAbsent,     rkHalfBye, rkPairingBye};
    const TAbsence absence = RoundAbsence(tour, player, round);
    return absence <= abLateFree ? ByAbsence[absence] : rkPending;
  }
  if (e.Opponent >= 0) return rkPending; // not paired yet, or no such player
  // A desk without a black player: what a report file calls a bye of some kind.
  switch (e.Result) {
  case rsFree:
    return rkPairingBye;
  case rsWin:
  case rsWinForfeit:
    return rkFullBye;
  case rsDraw:
    return rkHalfBye;
  default:
    return rkZeroBye;
  }
}

// The round (0-based) of the player as the tie-breaks see it. Inline and put together in one go:
// the standings ask for every round of every player.
inline TRoundRecord TieBreakRound(const TTour& tour, std::int32_t player, std::int32_t round) {
  const std::vector<TRoundEntry>& entries = tour.Players[static_cast<std::size_t>(player)].Entries;
  if (round < 0 || static_cast<std::size_t>(round) >= entries.size()) return {};
  const TRoundEntry& e = entries[static_cast<std::size_t>(round)];
  const TRoundKind kind = TieBreakRoundKind(tour, player, round, e);
  const bool opponent = e.Opponent >= 0 && e.Opponent < tour.PlayerCount &&
                        (kind == rkPlayed || kind == rkPending || kind == rkForfeitWin || kind == rkForfeitLoss);
  const std::int32_t points = e.Opponent == FreeOpponent ? tour.EntryScore(player, round)
                              : e.Result < ResultCount   ? tour.Scores[e.Result]
                                                         : 0;
  return {opponent ? e.Opponent : -1, points, kind, e.Result, opponent ? e.Colour : std::int8_t{0}};
}

// The counted rounds of every player in compact lists (per record: player * Rounds + round), with
// the scores the unplayed-round rules derive from them. Capped chooses the capped stand-in scores
// (TUnplayedRule); lastRoundDrawn takes every paired game of the last counted round as a draw (Fore
// Buchholz).
class TTieBreakField {
public:
  TTieBreakField(const TTour& tour, std::int32_t rounds, bool capped, bool lastRoundDrawn = false) {
    Build(tour, rounds, capped, lastRoundDrawn);
  }
  // Reads the tournament again into the same lists (a large field then needs no new memory).
  void Build(const TTour& tour, std::int32_t rounds, bool capped, bool lastRoundDrawn = false);

  std::int32_t Players = 0;
  std::int32_t Rounds = 0;
  bool RoundRobin = false;
  std::int32_t WinPoints = 0, DrawPoints = 0, LosePoints = 0;

  std::size_t At(std::int32_t player, std::int32_t round) const {
    return static_cast<std::size_t>(player) * static_cast<std::size_t>(Rounds) + static_cast<std::size_t>(round);
  }

  // What each round is, for every tie-break that sums over the rounds.
  enum : std::uint16_t {
    rfCounted = 1,     // in Buchholz and Sonneborn-Berger (a game or a stand-in)
    rfGame = 2,        // a game with the opponent: over the board, and in a round robin a forfeit too
    rfVoluntary = 4,   // a stand-in for a voluntary unplayed round
    rfPlayed = 8,      // a game over the board
    rfWon = 16,        // a game won over the board
    rfBlack = 32,      // a game over the board with black
    rfWin = 64,        // a win's points, played or not (WIN)
    rfElected = 128,   // not a voluntary unplayed round of the player's own (REP)
    rfForfeit = 256    // a forfeit, won or lost, with its scheduled opponent
  };
  std::vector<std::uint16_t> Flags;
  std::vector<std::int32_t> Opponent; // the (scheduled) opponent, -1 without one
  std::vector<std::int32_t> Points;   // awarded, in tenths
  // The score counted against the round in Buchholz and Sonneborn-Berger: the opponent's seen score
  // for a game, the stand-in's for an unplayed round, 0 for a game without a result.
  std::vector<std::int64_t> Against;

  // The player's rating (0: unrated), here for the rating tie-breaks' many lookups.
  std::vector<std::int32_t> Rating;
  // The player's score over the counted rounds.
  std::vector<std::int32_t> Score; // (32 bits, as the standings hold it: the opponents' are looked up often)
  // The score the player's opponents count: a requested bye followed only by voluntary unplayed
  // rounds, or in the last round (a withdrawal), counts as a draw.
  std::vector<std::int32_t> SeenScore;

private:
  bool Capped = false;
};

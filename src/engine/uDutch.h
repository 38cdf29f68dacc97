#pragma once
// The FIDE (Dutch) system: one round of a Swiss tournament paired from the rounds before it. The
// input is plain data (who played whom with which colour, the unplayed rounds and their kind, who
// is to be paired); the output is the boards and the pairing-allocated bye. It knows nothing of the
// tournament files or windows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dutch {

// Points in tenths (10 = one point), as everywhere in the program.
using TPoints = std::int32_t;

enum TColour : std::int8_t { clBlack = -1, clNone = 0, clWhite = 1 };

// What a player's round was.
enum TRoundKind : std::uint8_t {
  rkGame,        // a game was played (whatever its result, also one shorter than a move)
  rkForfeitWin,  // the opponent did not come to the game
  rkForfeitLoss, // did not come to a scheduled game (both players of a double forfeit)
  rkPairingBye,  // the pairing-allocated bye
  rkFullBye,     // a bye worth a win
  rkHalfBye,     // a bye worth a draw
  rkZeroBye,     // absent: a zero-point bye, a round before a late entry or after a withdrawal
};

struct TRoundRecord {
  TRoundKind Kind = rkZeroBye;
  std::int32_t Opponent = -1; // the opponent's index in the input, for games and forfeits
  TColour Colour = clNone;    // the colour of a game; forfeits and byes have none
  TPoints Points = 0;         // what the round scored
};

struct TPlayerInput {
  std::int32_t Tpn = 0;             // pairing number, 1 is the highest ranked
  std::vector<TRoundRecord> Rounds; // one per round before the round to pair
  bool Present = true;              // false: absent this round, withdrawn, or not entered yet
  // Players (input indices) this one must not be paired with in the round: kept apart as if the
  // two had met.
  std::vector<std::int32_t> Apart;
  // Acceleration points for pairing purposes, per round from the first (missing rounds: 0); the
  // entry of the round to pair counts for its brackets, earlier ones for the float history.
  std::vector<TPoints> Virtual;
};

struct TScoring {
  TPoints Win = 10, Draw = 5, Loss = 0;
};

struct TRoundInput {
  std::vector<TPlayerInput> Players;
  std::int32_t TotalRounds = 0; // the planned number of rounds; the last one has topscorers
  TColour InitialColour = clWhite;
  TScoring Scoring;
};

struct TPair {
  std::int32_t White = -1, Black = -1; // input indices
  bool operator==(const TPair&) const = default;
};

enum TPairingStatus : std::uint8_t { psPaired, psImpossible, psCancelled };

// How the brackets of a round were paired, for tests and benchmarks.
struct TRoundStats {
  std::int32_t Brackets = 0;
  std::int32_t Exact = 0;    // exactly over every player still to pair (small rounds)
  std::int32_t Counted = 0;  // alone by counting, and the rest of the round confirmed it
  std::int32_t Alone = 0;    // alone exactly, and the rest of the round confirmed it
  std::int32_t WithNext = 0; // exactly with the next score group, and the players below confirmed it
  std::int32_t Fallback = 0; // exactly over every player still to pair after the rest refused
};

struct TRoundOutput {
  TPairingStatus Status = psImpossible;
  std::vector<TPair> Pairs; // in board order
  std::int32_t Bye = -1;    // the player with the pairing-allocated bye, or -1
  TRoundStats Stats;
};

// Asked at regular points of the search; true stops it (psCancelled).
using TCancelHook = std::function<bool()>;

TRoundOutput PairRound(const TRoundInput& input, const TCancelHook& cancel = {});

// Which of the bracket solvers a round may use (tests compare them; the program uses tsAuto).
enum TSolverChoice : std::uint8_t {
  tsAuto,  // the fast paths where they can prove their answer, the exact method otherwise
  tsExact, // every bracket by the exact method over all players still to pair
};
TRoundOutput PairRound(const TRoundInput& input, TSolverChoice solver, const TCancelHook& cancel = {});

// The Baku acceleration: the virtual points of each player for the accelerated rounds, the
// players given by pairing number (position 0 = number 1). Group A is the first 2 * ceil(n / 4);
// it gets a win in the first half (rounded up) of the accelerated rounds and half a win in the
// rest. (The rules accelerate the first half of the rounds, rounded up.)
std::vector<std::vector<TPoints>> BakuVirtualPoints(std::int32_t players, std::int32_t acceleratedRounds,
                                                    const TScoring& scoring);
// The same with group A given: the first groupA pairing numbers (late entries ranked above the
// last player of the original group A join it).
std::vector<std::vector<TPoints>> BakuVirtualPoints(std::int32_t players, std::int32_t acceleratedRounds,
                                                    const TScoring& scoring, std::int32_t groupA);

} // namespace dutch

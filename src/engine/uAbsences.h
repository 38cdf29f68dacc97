#pragma once
// Who does not play a round, and why. The arbiter records requested byes (a player known to miss a
// round, with the points the regulations give), withdrawals (from a round on, or for one round
// only) and, for a player who joined after rounds existed, the points of the rounds missed. These
// records are plain data of the tournament (TTour::Absences); the queries below give every round
// a player spends at no desk its kind, which the standings score, the pairing leaves out, the views
// show and the report file writes.
//
// Players are referred to by their index in the player list, rounds by their 0-based index, as
// everywhere in the engine. A record may name a round that is not paired yet; it is kept when that
// round is paired, so the queries answer for any round.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class TTour;

// The points of a requested bye.
enum TByeKind : std::uint8_t {
  bkZero, // nothing
  bkHalf, // a draw's points
  bkFull  // a win's points
};
inline constexpr int ByeKindCount = 3;
// The points of each round a late entry missed.
enum TMissedPoints : std::uint8_t {
  mpZero, // nothing: what the regulations of rated events give, and the default
  mpHalf, // a draw's points
  mpFree  // the free round's points
};
inline constexpr int MissedPointsCount = 3;

// What a player's round is, seen from the desks and the records.
enum TAbsence : std::uint8_t {
  abNone,       // the player sits at a desk of the round, or is to be paired in it
  abPairingBye, // at no desk of a paired round without a record: the free round (FreeRoundScore)
  abZeroBye,    // a requested bye for nothing
  abHalfBye,    // a requested bye for a draw's points
  abFullBye,    // a requested bye for a win's points
  abWithdrawn,  // withdrawn for the round: nothing
  abLateZero,   // a round before a late entry's first: nothing
  abLateHalf,   // ... a draw's points
  abLateFree    // ... the free round's points
};

// A requested bye of one player for one round.
struct TRequestedBye {
  std::int32_t Player = 0;
  std::int32_t Round = 0;
  TByeKind Kind = bkZero;
  bool operator==(const TRequestedBye&) const = default;
};
// No end: a withdrawal for every round from its first on.
inline constexpr std::int32_t OpenEnd = std::numeric_limits<std::int32_t>::max();
// A withdrawal for the rounds From to To (both included).
struct TWithdrawal {
  std::int32_t Player = 0;
  std::int32_t From = 0;
  std::int32_t To = OpenEnd;
  bool operator==(const TWithdrawal&) const = default;
};
// A player who joined when rounds existed: the rounds before FirstRound were missed.
struct TLateEntry {
  std::int32_t Player = 0;
  std::int32_t FirstRound = 0;
  TMissedPoints Missed = mpZero;
  bool operator==(const TLateEntry&) const = default;
};

// The records. The lists are kept sorted by player (byes then by round, withdrawals by their first
// round), with at most one bye per player and round, withdrawals of one player that neither overlap
// nor touch, and one late entry per player; the operations below keep it so, and a loader that
// fills the lists calls SortAbsences.
struct TAbsences {
  std::vector<TRequestedBye> Byes;
  std::vector<TWithdrawal> Withdrawals;
  std::vector<TLateEntry> LateEntries;
  bool Empty() const { return Byes.empty() && Withdrawals.empty() && LateEntries.empty(); }
  bool operator==(const TAbsences&) const = default;
};

// ---- Queries ----

// The absence the records give the player for a round, whatever the desks say: a late entry's
// missed round first, then a requested bye, then a withdrawal; abNone when there is none. This is
// "absent this round" for every pairing: a player with anything but abNone is not paired.
TAbsence PlannedAbsence(const TTour& tour, std::int32_t player, std::int32_t round);
bool IsAbsent(const TTour& tour, std::int32_t player, std::int32_t round);
// The kind of the player's round: abNone at a desk (also when a record says otherwise: the desk
// was set up after it, and check reports the clash); otherwise the planned absence; otherwise
// abPairingBye in a paired round and abNone in one still to be paired.
TAbsence RoundAbsence(const TTour& tour, std::int32_t player, std::int32_t round);
// The points of a round spent at no desk, in tenths, from the tournament's point settings.
std::int32_t AbsencePoints(const TTour& tour, TAbsence absence);
// The report file's code of such a round: 'U' the pairing's free round, 'F' a full point without
// playing (full-point bye; a late entry's missed round with the free round's points), 'H' a half-
// point bye (requested, or a late entry's), 'Z' nothing (zero-point bye, withdrawn, a late entry's
// missed round for nothing); ' ' for abNone. The byes of 'H' and 'Z' are the voluntary ones.
char AbsenceCode(TAbsence absence);
// The text of such a round in the cross table, the desks window, the page and the printed tables:
// "F", "1 bye", "½ bye", "0 bye", "wd" (translated); "" for abNone.
std::string AbsenceText(TAbsence absence);
// The same as a desks window's result: "Free", "1 bye", "½ bye", "0 bye", "Withdrawn" (translated).
std::string AbsenceResultText(TAbsence absence);

// Whether the player is withdrawn for good after the round: a withdrawal without end whose first
// round is round + 1 or earlier. The standings mark such a player (round -1 is the presentation).
bool WithdrawnAfter(const TTour& tour, std::int32_t player, std::int32_t round);
// The first round of the player's withdrawal without end, -1 when there is none.
std::int32_t WithdrawnFrom(const TTour& tour, std::int32_t player);
// The player's late entry, nullptr for a player who was there from the start.
const TLateEntry* LateEntryOf(const TTour& tour, std::int32_t player);
// The player's requested bye for the round, nullptr when there is none.
const TRequestedBye* ByeOf(const TTour& tour, std::int32_t player, std::int32_t round);

// ---- Changes ----
// Each returns "" when done; otherwise the reason it was refused, translated and with the player's
// name filled in, and nothing changed. Rounds are 0-based; the texts name them from 1.

// A bye for a round at which the player sits at no desk (a round still to be paired, or one where
// the player has no game); a bye already there changes its kind. Refused for a round the player
// missed as a late entry or is withdrawn from.
std::string RequestBye(TTour& tour, std::int32_t player, std::int32_t round, TByeKind kind);
std::string RemoveBye(TTour& tour, std::int32_t player, std::int32_t round);
// Withdraws the player from round `from` to round `to` (OpenEnd: for good). Refused while the
// player has a game in one of those rounds (a no-show at a paired desk is a forfeit result). The
// player's byes in those rounds give way to it.
std::string Withdraw(TTour& tour, std::int32_t player, std::int32_t from, std::int32_t to = OpenEnd);
// The player plays again from round `from` on, which must not be paired yet; the rounds before
// stay as they were.
std::string Reinstate(TTour& tour, std::int32_t player, std::int32_t from);
// Records that the player joined for round firstRound (0 removes the record).
void SetLateEntry(TTour& tour, std::int32_t player, std::int32_t firstRound, TMissedPoints missed);

// Restores the sort order and merges what overlaps (a loader's lists).
void SortAbsences(TAbsences& absences);
// The player list was reordered or thinned: newIndex[i] is the new index of player i, -1 for a
// player removed (whose records go).
void RenumberAbsences(TAbsences& absences, const std::vector<std::int32_t>& newIndex);
// Rounds from `count` on were deleted: a late entry for a deleted round plays from the next one.
void TruncateAbsences(TAbsences& absences, std::int32_t count);

// What is inconsistent, one translated line each: a record of a player who does not exist, a bye
// or withdrawal for a round in which the player sits at a desk.
std::vector<std::string> AbsenceProblems(const TTour& tour);

// The names the command line and the files use: "zero", "half", "full" and "zero", "half", "free".
extern const char* const ByeKindNames[ByeKindCount];
extern const char* const MissedPointsNames[MissedPointsCount];

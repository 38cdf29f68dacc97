#pragma once
// The tie-breaks a tournament's standings can be ordered by: the FIDE catalogue (Buchholz and its
// relatives, Sonneborn-Berger, Koya, direct encounter, the own-record counts, progressive scores and
// the rating-based ones) with their acronyms and modifiers, and the program's own Buchholz, median
// Buchholz and Sonneborn-Berger. A tournament keeps an ordered list of them with the choices the
// regulations leave to the organiser; this unit names, reads and writes such lists. The values are
// computed by uTieBreakValues, the ranking by them in uTour.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text/uOutputFormat.h"

enum TTourType : std::uint8_t;

enum TTieBreakKind : std::uint8_t {
  tbBH,   // Buchholz
  tbFB,   // Fore Buchholz: the last round's paired games taken as draws
  tbAOB,  // average of the opponents' Buchholz
  tbSB,   // Sonneborn-Berger
  tbKS,   // Koya: points against the players with at least half the possible score
  tbDE,   // direct encounter among the tied players
  tbWIN,  // rounds won, played or not
  tbWON,  // games won over the board
  tbBPG,  // games played with black
  tbBWG,  // games won with black
  tbPS,   // progressive scores
  tbREP,  // rounds one elected to play
  tbARO,  // average rating of the opponents
  tbTPR,  // tournament performance rating
  tbPTP,  // perfect tournament performance
  tbAPRO, // average performance rating of the opponents
  tbAPPO, // average perfect performance of the opponents
  // The program's own forms, counted over the decided games against players only (forfeits
  // included, byes left out) with the opponents' plain scores.
  tbBuchholz,
  tbMedianBuchholz,
  tbSonnebornBerger
};
inline constexpr int TieBreakKindCount = 20;

enum TTieBreakModifier : std::uint8_t { tmNone, tmCut1, tmCut2, tmMedian1, tmMedian2 };
inline constexpr int TieBreakModifierCount = 5;

// One entry of a list: a tie-break with its modifier; Limit moves the Koya threshold by that many
// half points (KS/L+2 asks for one point more than half the possible score).
struct TTieBreak {
  TTieBreakKind Kind = tbBH;
  TTieBreakModifier Modifier = tmNone;
  std::int32_t Limit = 0;
  bool operator==(const TTieBreak&) const = default;
};

struct TTieBreakInfo {
  const char* Acronym; // as the regulations write it ("BH"); the program's own: "Buch.", ...
  const char* Name;    // English (the dialog and the page translate it)
  std::uint8_t Decimals;
  bool Cuts;   // takes Cut-1, Cut-2, Median-1 and Median-2
  bool Limit;  // takes the Koya limit
  bool Rating; // computed from ratings: subject to the rule for unrated opponents
};
const TTieBreakInfo& TieBreakInfo(TTieBreakKind kind);

// How games against unrated opponents enter the rating-based tie-breaks. The regulations leave
// these tie-breaks out of the ranking as soon as an unrated player takes part, unless the
// tournament's rules say otherwise (as the other two choices do).
enum TUnratedRule : std::uint8_t { urLeaveOut, urSkipGames, urFixedRating };
// The rating given to unrated opponents under urFixedRating by default: the lowest FIDE rating.
inline constexpr std::int32_t DefaultUnratedRating = 1400;
// What a player's own unplayed round counts as in Buchholz and Sonneborn-Berger: a game against an
// opponent with the player's own score (regulations of 2024), or the same capped (2026: a forfeit by
// the scheduled opponent's score, any other round by a draw in every round); by default the
// regulations in force at the tournament's start.
enum TUnplayedRule : std::uint8_t { upByStartDate, upOwnScore, upCappedScore };
// 1 March 2026, from which the capped rule applies.
inline constexpr double CappedUnplayedFrom = 46082;

struct TTieBreakSettings {
  bool ForfeitsInDirectEncounter = false; // forfeited games count among the tied players
  TUnratedRule Unrated = urLeaveOut;
  std::int32_t UnratedRating = DefaultUnratedRating;
  TUnplayedRule Unplayed = upByStartDate;
  bool operator==(const TTieBreakSettings&) const = default;
};

// A tournament's list. The default is the program's order of old, kept so every tournament made
// before lists existed ranks as it did: columns Buch., M-Buch. and SB; ties broken by Buch. (not in
// a round robin), then SB; M-Buch. shown only.
struct TTieBreakList {
  bool Default = true;
  std::vector<TTieBreak> Items; // the list when not Default
  TTieBreakSettings Settings;
  bool operator==(const TTieBreakList&) const = default;
};

// The columns the standings show for the list, in order.
std::vector<TTieBreak> TieBreakColumns(const TTieBreakList& list);
// Whether column k of TieBreakColumns breaks ties in a tournament of that type.
bool TieBreakRanks(const TTieBreakList& list, TTourType type, std::size_t k);

// The code of one entry as the regulations' files write it: "BH/C1", "KS/L+2", "DE".
std::string TieBreakCode(const TTieBreak& tieBreak);
// The English name with its modifier, "Buchholz Cut-1"; translated when translate is set.
std::string TieBreakName(const TTieBreak& tieBreak, bool translate);
// The column caption: the acronym with its modifier; the program's own take the table's captions.
std::string TieBreakCaption(const TTieBreak& tieBreak);

// "default", "none" (no tie-break at all) or the codes joined by commas.
std::string TieBreakListText(const TTieBreakList& list);
// Reads one code: the acronym in any case, "/" or "-" before the modifier ("BH-C1" and "bh/c1"
// both read), the former name GE for REP. False for anything else.
bool ParseTieBreak(std::string_view text, TTieBreak& tieBreak);
// Reads TieBreakListText's forms, codes separated by commas (blanks around them ignored). On a
// code that is none, false with the message naming it and the known ones; the list is unchanged.
bool ParseTieBreakList(std::string_view text, TTieBreakList& list, std::string& message);
// "Unknown tie-break %1. ..." with the known codes and modifiers, translated.
std::string UnknownTieBreakMessage(std::string_view code);

// The lists the dialog offers ready-made. The FIDE regulations in force recommend no list; these
// follow the long-standing recommendations for individual events, with a rating tie-break last
// (left out by default when unrated players take part).
enum TTieBreakPreset : std::uint8_t { tpDefault, tpSwiss, tpRoundRobin };
inline constexpr int TieBreakPresetCount = 3;
extern const char* const TieBreakPresetNames[TieBreakPresetCount]; // English
// The preset's entries; the settings are the caller's.
TTieBreakList TieBreakPresetList(TTieBreakPreset preset);

// Whether the capped rule for unplayed rounds applies to a tournament that starts then.
bool CappedUnplayedRounds(const TTieBreakSettings& settings, double startTime);

// A value no player has: a tie-break that does not apply (an average without games, a rating
// tie-break left out, direct encounter for a player not tied). Its text is empty and it ranks
// below every value.
inline constexpr std::int64_t TieBreakNone = std::numeric_limits<std::int64_t>::min();
// A value as text: points with their decimals, ratings and counts as whole numbers; "" for none.
std::string TieBreakValueText(const TTieBreak& tieBreak, std::int64_t value, TOutputForm form);
// The same for the page: points with halves and quarters as fractions, an empty cell as "&nbsp;".
std::string TieBreakValueHtml(const TTieBreak& tieBreak, std::int64_t value);

#pragma once
// The tournament in memory: players, rounds, desks and results, the standings derived from them,
// and the making of new rounds (round robin schedule, Swiss and single-elimination search).
// Everything here is plain data plus the operations that keep its invariants; windows only read
// and write these fields.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uAbsences.h"
#include "engine/uMustNotMeet.h"
#include "engine/uTieBreaks.h"

enum TTourType : std::uint8_t { ttSwiss, ttEvery, ttKnockOut };
class TTieBreakField;
enum TPairingType : std::uint8_t { ptOld, ptFIDE, ptDutch };
// The Dutch system's colour of the first board in round 1 (the initial colour), or a draw for it.
enum TFirstColour : std::uint8_t { fcWhite, fcBlack, fcDrawn };
// The values of the first seven titles are those of every file written before CM and WCM came.
enum TFIDETitle : std::uint8_t { ft, ftWFM, ftFM, ftWIM, ftIM, ftWGM, ftGM, ftCM, ftWCM };
enum TSex : std::uint8_t { sxNone, sxMan, sxWoman };

inline constexpr int TourTypeCount = 3;
inline constexpr int PairingTypeCount = 3;
inline constexpr int FirstColourCount = 3;
inline constexpr int FIDETitleCount = 9;
inline constexpr int SexCount = 3;
extern const std::array<const char*, TourTypeCount> TourTypeNames;       // "Swiss", ...
extern const std::array<const char*, PairingTypeCount> PairingTypeNames; // "Order (Based on Rank)", ...
extern const std::array<const char*, FirstColourCount> FirstColourNames; // "White", "Black", "Drawn"
extern const std::array<const char*, FIDETitleCount> FIDETitleNames;     // "", "WFM", ... "GM", "CM", "WCM"
extern const std::array<const char*, SexCount> SexNames;                 // "", "m", "w"
// The titles as FIDE lists them (GM, IM, FM, CM, WGM, WIM, WFM, WCM), after no title: the order of
// the player dialog's list.
extern const std::array<TFIDETitle, FIDETitleCount> FIDETitleListOrder;
// The rank of a title among the titles where the ranking compares them: no title lowest, then WCM,
// CM, WFM, FM, WIM, IM, WGM and GM. The seven older titles keep the order they always ranked in.
std::int32_t TitleStrength(TFIDETitle title);

// A result code, always seen from its holder's side (a desk holds white's view).
using TResult = std::uint8_t;
inline constexpr int ResultCount = 9;
inline constexpr TResult rsNone = 0, rsWin = 1, rsDraw = 2, rsLoss = 3, rsWinForfeit = 4, rsLossForfeit = 5,
                         rsAborted = 6, rsUnknown = 7, rsFree = 8;

extern const std::array<const char*, ResultCount> ResultDeskTexts;  // "  -  ", "1 - 0", ...
extern const std::array<const char*, ResultCount> ResultShortTexts; // "", "+", "=", ...
extern const std::array<const char*, ResultCount> ResultPlayerHtml; // "&nbsp;", "1", ...
extern const std::array<const char*, ResultCount> ResultDeskHtml;   // "&nbsp;&nbsp;-&nbsp;&nbsp;", ...

// Score slots: indexes into TTour::Scores.
inline constexpr int WinScore = 1, DrawScore = 2, LoseScore = 3, WinCScore = 4, LoseCScore = 5,
                     AbortScore = 6, FreeRoundScore = 8;
// The most a result may be worth, in tenths (100 points): every point setting lies in 0 .. this, so
// scores, Buchholz and Sonneborn-Berger of any real tournament stay exact.
inline constexpr std::int32_t MaxResultPoints = 1000;
// The most rounds the Dutch system's acceleration may cover.
inline constexpr std::int32_t MaxAcceleratedRounds = 999;

// The most rounds a tournament may plan (the option "Rounds").
inline constexpr std::int32_t MaxPlannedRounds = 999;

// Opponent and seat values that are not players.
inline constexpr std::int32_t FreeOpponent = 0x7FFFFFFE;
inline constexpr std::int32_t NotPaired = 0x7FFFFFFF;
inline constexpr std::int32_t NoOpponent = -1;

struct TRoundEntry {
  std::int32_t Opponent = FreeOpponent;
  std::int8_t Colour = 0;
  TResult Result = 0;
  bool operator==(const TRoundEntry&) const = default;
};

struct TDesk {
  std::int32_t White = NotPaired;
  std::int32_t Black = NotPaired;
  TResult Result = 0;
  std::string Comment;
};

struct TRound {
  std::vector<TDesk> Desks;
  std::int32_t DeskCount = 0;
};

struct TPlayer {
  std::int32_t Lot = 0;
  std::string Name;
  TFIDETitle Title = ft;
  double BornDate = 0; // with BornYearOnly: 1 January of the year
  std::int32_t Rating = 0;
  std::string Club;
  bool BornYearOnly = false;
  std::string Federation; // three capital letters, or empty
  std::string FideId;     // digits, or empty
  TSex Sex = sxNone;
  std::int32_t OpponentRating = 0;
  std::int32_t ExpectedScore = 0;
  std::int32_t Performance = 0;
  std::int32_t DeltaRating = 0;
  std::int32_t Score = 0;
  std::int32_t MedianBuchholz = 0;
  std::int32_t Buchholz = 0;
  std::int32_t SonnebornBerger = 0;
  std::int32_t First = 0;
  std::int32_t Rank = 0;
  std::vector<TRoundEntry> Entries;
  std::int32_t EliminatedIn = -1;
};

// What a program keeps with one tournament object that is no part of the tournament itself (the
// desktop program's undo history). A copy of the tournament starts without it, and a tournament
// given another's content by copy assignment loses it (the content it described is gone); a move
// takes it along.
class TTourAttachment {
public:
  virtual ~TTourAttachment() = default;
};
class TAttachmentSlot {
public:
  TAttachmentSlot() = default;
  TAttachmentSlot(const TAttachmentSlot&) {}
  TAttachmentSlot& operator=(const TAttachmentSlot&) {
    Value.reset();
    return *this;
  }
  TAttachmentSlot(TAttachmentSlot&&) noexcept = default;
  TAttachmentSlot& operator=(TAttachmentSlot&&) noexcept = default;
  std::unique_ptr<TTourAttachment> Value;
};

// What a tournament report file held that the program has no field of its own for, kept with the
// tournament so that the next report file gives it back.
struct TReportDesk {
  std::int32_t Round = 0;          // from 0
  std::int32_t White = 0, Black = 0; // player indices
  bool Colourless = false;         // a forfeit the file gave no colours
  bool Unrated = false;            // a game of less than one move ("W", "D", "L")
  bool operator==(const TReportDesk&) const = default;
};
struct TReportFacts {
  std::vector<std::string> Records;       // header records, each line as it was read
  std::vector<std::string> PlayerRecords; // records that name players by their start ranks
  std::string Players;                    // the start ranks those meant: see the report file units
  std::vector<TReportDesk> Desks;         // marks of single games
  bool operator==(const TReportFacts&) const = default;
};

TResult InverseResult(TResult code);
// The code whose short text equals the text exactly; otherwise warns "Unknown result %1." and gives 0.
TResult ResultFromShortText(std::string_view text);

// Integer quotient rounded to nearest, halves away from zero; b > 0.
std::int64_t RoundDiv(std::int64_t a, std::int64_t b);
// Nearest integer, halves away from zero.
std::int64_t RoundHalfAway(long double x);

class TTour {
public:
  TTour();
  virtual ~TTour() = default;
  TTour(const TTour&) = default;
  TTour& operator=(const TTour&) = default;
  TTour(TTour&&) = default;
  TTour& operator=(TTour&&) = default;

  double StartTime = 0;
  std::string Name;
  std::string Site;
  std::uint32_t MaxLoses = 1;
  std::int32_t CurrentRound = -1;
  std::int32_t RoundCount = 0;
  std::array<std::int32_t, ResultCount> Scores{};
  TTourType TourType = ttEvery;
  TPairingType PairingType = ptFIDE;
  std::vector<TPlayer> Players;
  std::int32_t PlayerCount = 0;
  std::vector<TRound> Rounds;
  std::vector<std::string> RoundDescriptions;
  std::int32_t AverageRating = 0;
  // The number of rounds planned (the option "Rounds"); 0 takes it from the field (TotalRounds).
  std::int32_t PlannedRounds = 0;
  TReportFacts Report;
  // The FIDE Dutch System's options: the colour of the first board in round 1 (with fcDrawn the
  // colour the draw gave, kept in DrawnColour once round 1 is paired), and the Baku acceleration
  // of the first AcceleratedRounds rounds (0: none).
  TFirstColour FirstColour = fcWhite;
  TFirstColour DrawnColour = fcDrawn; // fcDrawn: not drawn yet
  std::int32_t AcceleratedRounds = 0;
  // The standings order of the last Recompute (player indices, first place first).
  std::vector<std::int32_t> StandingsOrder;
  // The tie-breaks of the standings, in order, with the choices the regulations leave open.
  TTieBreakList TieBreaks;
  // Their values after the last Recompute: column k of TieBreakColumns for player i at
  // [i * columns + k] (direct encounter filled in by the ranking); TieBreakNone for none.
  std::vector<std::int64_t> TieBreakValues;
  std::int32_t TieBreakRounds = 0; // the rounds they count
  // Their rounds as read then: for direct encounter, and read into again by the next Recompute.
  std::shared_ptr<TTieBreakField> TieBreakField;
  std::int64_t TieBreakValue(std::int32_t player, std::size_t column) const;
  // Requested byes, withdrawals and late entries (uAbsences), and who must not be paired together.
  TAbsences Absences;
  TMustNotMeet MustNotMeet;
  TAttachmentSlot Attachment;

  std::string RoundDescription(std::int32_t round) const;
  std::string RoundSuffix(std::int32_t round) const;
  std::int32_t FirstFreeLot() const;
  // The rounds the tournament is to have: the planned rounds, or without them the schedule of a
  // round robin, and for Swiss and single elimination the rounds that leave one player with every
  // game won (the base-2 logarithm of the field, rounded up; times the lost games that eliminate).
  // Never fewer than the rounds there are.
  std::int32_t TotalRounds() const;
  std::int32_t DefaultRounds() const;
  std::int32_t MissingResultCount() const;
  void OrderPlayersByRank();
  // Drops the rounds from `count` on; late entries who joined in a dropped round join in the
  // first round that is gone (none before the first).
  void TruncateRounds(std::int32_t count);
  // Drops the rounds from `count` on and nothing else: a round being paired that did not come out.
  void DropRounds(std::int32_t count);
  // Appends a player with one free-round entry per existing round; returns its index.
  std::int32_t AddPlayer(TPlayer player = {});

  // Points of one round entry: a free round scores FreeRoundScore whatever its result byte says.
  // A round at no desk may be a bye or an absence worth something else: EntryScore(player, round)
  // scores those.
  std::int32_t EntryScore(const TRoundEntry& entry) const;
  // Points of a player's round: the result at the desk, or what the round at no desk is worth
  // (uAbsences: the free round, a requested bye, a withdrawal, a late entry's missed round).
  std::int32_t EntryScore(std::int32_t player, std::int32_t round) const;
  // In single elimination: whether the player had lost so many games before the round (0-based)
  // that they no longer play in it.
  bool OutBefore(std::int32_t player, std::int32_t round) const;

  void Recompute(bool allRounds);
  std::vector<std::int32_t> RankPlayers(bool fideOrder);

  void CreateRoundRobin();
  // On failure nothing has changed (apart from Rank) and a warning was shown; returns success.
  bool CreateNextRound();
};

// The tournament of the active document, or nullptr; switched by the document manager.
extern TTour* ActiveTour;

// " - Presentation (Started ...)" or " - Round 3 (description)"; "" without a tournament.
std::string ViewCaptionSuffix(const TTour* tour);

// Set by "Cancel Pairing" while a search runs; cleared by the pairing command before it.
extern bool PairingCancelFlag;

// Counters of the last CreateNextRound search, for tests and benchmarks: desks seated, allowed
// opponents refused because the rest of the field could not have been seated around them, and
// alternating-path searches run to decide that.
struct TPairingStats {
  std::uint64_t Seated = 0;
  std::uint64_t Refused = 0;
  std::uint64_t Searches = 0;
};
extern TPairingStats LastPairingStats;

#pragma once
// The reader of a tournament report file, in three parts: uTrfReader.cpp takes the lines (player
// records, header records, the program's own records), uTrfRounds.cpp puts the tournament
// together (players, rounds from the cells, points), uTrfAbsences.cpp gives it the records of who
// missed which round and who must not meet. Callers use uTrfImport.h.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uTour.h"
#include "tournament/uTrfLayout.h"
#include "tournament/uTrfPending.h"
#include "tournament/uTrfPoints.h"

class TParserMessages;

namespace trfimport {

struct TPlace {
  std::int32_t Line = 0;
  std::int32_t First = 1; // columns from 1
  std::int32_t Last = 1;
};

struct TCell {
  std::int32_t Opponent = 0; // start rank; 0 for none
  char Colour = ' ';
  char Result = ' ';
  bool Blank() const { return Opponent == 0 && Colour == ' ' && Result == ' '; }
};

struct TFilePlayer {
  std::int32_t Line = 0;
  std::int32_t StartRank = 0;
  std::string Name; // the name column, trimmed
  TFIDETitle Title = ft;
  TSex Sex = sxNone;
  std::int32_t Rating = 0;
  std::string Federation, FideId;
  double Born = 0;
  bool YearOnly = false;
  bool HasPoints = false;
  std::int32_t Points = 0;
  std::vector<TCell> Cells;
};

struct TDeskToken {
  std::int32_t StartRank = 0;
  int Code = -1; // the desk's result when the record gives it
  TPlace Place;
};

struct TDeskOrder {
  std::int32_t Round = 0; // from 1
  std::vector<TDeskToken> Tokens;
  TPlace Place;
};

struct TCommentRecord {
  std::int32_t Round = 0, Desk = 0; // from 1
  std::string Text;
  TPlace Place;
};

// A desk while a round is put together: file indices of the players, -1 for no black player.
struct TCandidate {
  std::int32_t White = 0;
  std::int32_t Black = -1;
  int Code = 0;
  bool PairingBye = false; // a "U" cell: a desk only when the desk record lists it
  char Absence = 0;        // 'Z', 'H' or 'F': a bye or absence, a desk only when the desk record lists it
  char Cell = ' ';         // the result character of a cell without an opponent
  bool Taken = false;
  bool Colourless = false; // a forfeit without colours: either player may be listed as white
  bool Unrated = false;
};

// What the tournament could not keep, and what the summary says besides.
struct TDropped {
  std::int32_t Federation = 0, FideId = 0, Sex = 0, Titles = 0, OtherLines = 0;
  std::int32_t PointsDiffer = 0;
  std::vector<std::string> Records;
  bool Team = false;
  std::int32_t TeamBoards = 0; // "0000 - U" of a team event, counted as no points
  std::string Pending;
  std::string PointsFound; // the points system taken from the points column

  void Record(const std::string& label);
  std::string Text() const;
};

class TTrfReader {
public:
  explicit TTrfReader(TParserMessages& messages) : Messages(messages) {}
  bool Read(std::string_view text, TTour& tour, std::string& dropped);

private:
  // ---- Messages (uTrfReader.cpp) ----
  void Problem(const TPlace& place, const std::string& text);
  void Problem(const TPlace& place, const char* text, const std::vector<std::string>& params);
  TPlace At(std::int32_t first, std::int32_t last) const { return {Line, first, std::max(first, last)}; }
  TPlace At(TTrfField field) const { return At(field.First, field.Last); }
  TPlace AtBytes(std::size_t begin, std::size_t size) const;

  // ---- Lines (uTrfReader.cpp) ----
  void ReadLine(std::string_view line, std::int32_t lineIndex, TTour& tour);
  void HeaderRecord(std::string_view line, TTour& tour);
  void PlayerRecord();
  std::string_view Word(std::size_t& pos, std::size_t& begin) const;
  bool NumberWord(std::size_t& pos, std::int64_t min, std::int64_t max, std::int64_t& value);
  std::string_view Rest(std::size_t pos) const;
  void ProgramRecord(TTour& tour);
  void DeskOrder(std::size_t pos);
  void AbsenceRecord(std::string_view key, std::size_t pos);
  void ForbiddenRecord();

  // ---- The tournament (uTrfRounds.cpp) ----
  void Build(TTour& tour, std::int32_t lineCount);
  bool ListOrder();
  void Settings(TTour& tour);
  TPlayer MakePlayer(const TFilePlayer& f) const;
  std::int32_t FileIndex(std::int32_t startRank) const;
  void PendingColumn(std::int32_t& roundCount);
  bool BuildRounds(TTour& tour, std::int32_t roundCount);
  void BuildRound(TTour& tour, std::int32_t r);
  int ByeCode(char result) const;
  std::int32_t PointsThatDiffer(TTour& tour) const;
  void FindPoints(TTour& tour, std::int32_t roundCount);
  void DutchSettings(TTour& tour, const std::vector<std::int32_t>& players);

  // ---- Who missed which round, who must not meet (uTrfAbsences.cpp) ----
  char AbsenceOf(char result) const;
  std::int32_t ListIndex(std::int32_t startRank) const;
  void AbsencesFromCells(TTour& tour, std::int32_t roundCount);
  void Absences(TTour& tour, std::int32_t roundCount);
  void ByesToCome(TTour& tour, std::int32_t roundCount);
  void ForbiddenPairs(TTour& tour);

  TParserMessages& Messages;
  TTrfColumns Cols;
  std::string_view Text;
  std::int32_t Line = 0;

  bool HasHeader = false;
  double StartDate = 0, StartTime = 0;
  std::string Type, EncodedType;
  std::optional<TTourType> TourType;
  std::optional<std::int32_t> Rounds;      // the program's record of the rounds played
  std::optional<std::int32_t> TotalRounds; // XXR, 142
  bool ProgramScores = false;              // the program's own records gave the points
  bool PairingTypeGiven = false;           // the program's own record gave the pairing method
  TTrfPointsReader PointsLines;
  TTrfPoints FilePoints;
  std::vector<TFilePlayer> Players;
  std::vector<TDeskToken> Order;
  TPlace OrderPlace;
  std::map<std::int32_t, std::int32_t> Lots, Ratings;
  std::map<std::int32_t, std::string> Names, Clubs;
  std::vector<TDeskOrder> DeskOrders;
  std::vector<TCommentRecord> Comments;
  TReportFacts Facts;
  TTrfPendingRound Pending;
  struct TByeRecord {
    std::int32_t Round = 0; // from 1
    char Kind = 'Z';
    std::vector<std::int32_t> StartRanks;
  };
  std::vector<TByeRecord> ByeRecords; // XXZ (round 0: the next one) and 240
  std::string FileTieBreaks;           // the 2026 record of the list
  std::optional<std::string> ProgramTieBreaks;
  TPlace ProgramTieBreaksPlace;
  std::optional<TTieBreakSettings> TieBreakRules;
  // The program's records of byes, withdrawals and late entries (Player holds the start rank),
  // and where each start rank they name was first named.
  bool AbsenceRecords = false;
  TAbsences FileAbsences;
  std::map<std::int32_t, TPlace> AbsenceRanks;
  std::optional<std::int32_t> SameClubRounds;
  std::vector<std::vector<std::int32_t>> ForbiddenGroups; // XXP: start ranks no two of which meet
  TDropped Dropped;

  std::vector<std::int32_t> ByRank;     // start rank -> file index, -1 for none
  std::vector<std::int32_t> ListToFile; // the player list's order
  std::vector<std::int32_t> FileToList;
  std::vector<std::int32_t> Running; // scores before the round being built, per file index
  // Per file index, one character a round: 'P' at a desk, 'U' the pairing's bye, 'Z', 'H' or 'F' a
  // bye or absence (no desk).
  std::vector<std::string> Unseated;
};

} // namespace trfimport

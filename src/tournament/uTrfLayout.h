#pragma once
// The tournament report file that rating officers and pairing programs exchange: fixed-column
// records, one "001" record per player with a cell of ten columns per round, and header records
// for the tournament. This unit holds what writing and reading share: the columns, the title and
// result characters, the name and date forms, and the names of the program's own records. Those
// are comment lines ("###"), which other readers skip; they carry what the format has no column
// for, so that a tournament comes back exactly as it was written.
//
// Columns count characters from 1, not bytes: a name with accented letters leaves every later
// field in its column for any reader of UTF-8 text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uTour.h"

// Columns from 1, both included.
struct TTrfField {
  int First;
  int Last;
};

inline constexpr std::string_view TrfPlayerRecord = "001";
inline constexpr TTrfField TrfStartRankField{5, 8}, TrfSexField{10, 10}, TrfTitleField{11, 13},
    TrfNameField{15, 47}, TrfRatingField{49, 52}, TrfFederationField{54, 56}, TrfFideIdField{58, 68},
    TrfBornField{70, 79}, TrfPointsField{81, 84}, TrfRankField{86, 89};

// The cell of round r (from 0): the opponent's start rank ("0000" without one), the colour and the
// result, each at a fixed column of the ten.
inline constexpr int TrfCellWidth = 10;
constexpr TTrfField TrfOpponentField(int round) {
  return {92 + TrfCellWidth * round, 95 + TrfCellWidth * round};
}
constexpr int TrfColourColumn(int round) {
  return 97 + TrfCellWidth * round;
}
constexpr int TrfResultColumn(int round) {
  return 99 + TrfCellWidth * round;
}
// The first column after the fixed part of a player record.
inline constexpr int TrfCellsStart = 90;

// Header records: the code, a blank, the value from column 5.
inline constexpr int TrfHeaderValueColumn = 5;
inline constexpr std::string_view TrfTournamentNameRecord = "012", TrfCityRecord = "022",
                                  TrfFederationRecord = "032", TrfStartDateRecord = "042",
                                  TrfEndDateRecord = "052", TrfPlayerCountRecord = "062",
                                  TrfRatedCountRecord = "072", TrfTeamCountRecord = "082",
                                  TrfTypeRecord = "092", TrfChiefArbiterRecord = "102",
                                  TrfDeputyArbiterRecord = "112", TrfTimeControlRecord = "122",
                                  TrfRoundDatesRecord = "132";

// Records of the pairing programs' extensions and of the 2026 layout that the program reads.
inline constexpr std::string_view TrfTotalRoundsRecord = "XXR", TrfRoundsRecord = "142",
                                  TrfConfigurationRecord = "XXC", TrfInitialColourRecord = "152",
                                  TrfScoringRecord = "XXS", TrfPointsRecord = "162",
                                  TrfEncodedTypeRecord = "192", TrfAbsentRecord = "XXZ",
                                  TrfByesRecord = "240", TrfTeamRecord = "013",
                                  TrfForbiddenRecord = "XXP";
// The 2026 record of the tie-break list: the regulations' codes joined by commas ("BH/C1,BH,DE").
inline constexpr std::string_view TrfTieBreakRecord = "202";
// "BBW" ... "BBU": the points of a win, a draw, a played loss, a zero-point bye, a forfeit loss and
// the pairing-allocated bye.
inline constexpr std::string_view TrfPointsLinePrefix = "BB";

// What the reader does with a record it has no field of its own for.
enum TTrfRecordKind : std::uint8_t {
  trKept,       // written back as it was read
  trPlayers,    // written back while the start ranks it names still mean the same players
  trTeam,       // a team record: the team standings are not kept
  trNoRecord    // no record code at all
};
// The kind of a line whose code (columns 1-3) is none of the ones the program reads.
TTrfRecordKind TrfRecordKindOf(std::string_view line);

// Comment lines; the program's own records are comments with this beginning, then a key.
inline constexpr std::string_view TrfCommentRecord = "###";
inline constexpr std::string_view TrfProgramPrefix = "### Zendrik ";
// Keys of the program's records. The settings take their names from the settings file.
inline constexpr std::string_view TrfKeyStartTime = "StartTime", TrfKeyTourType = "TourType",
                                  TrfKeyPairingType = "PairingType", TrfKeyMaxLoses = "MaxLoses",
                                  TrfKeyOrder = "Order", TrfKeyRounds = "Rounds", TrfKeyLot = "Lot",
                                  TrfKeyName = "Name", TrfKeyClub = "Club", TrfKeyRating = "Rating",
                                  TrfKeyDesks = "Desks", TrfKeyComment = "Comment",
                                  TrfKeyDescription = "Description", TrfKeyTieBreaks = "TieBreaks",
                                  TrfKeyTieBreakRules = "TieBreakRules", TrfKeyByes = "Byes",
                                  TrfKeyWithdrawals = "Withdrawals", TrfKeyLateEntry = "LateEntry",
                                  TrfKeyAvoidSameClub = "AvoidSameClub";
struct TTrfScoreKey {
  std::string_view Key;
  int Slot;
};
inline constexpr TTrfScoreKey TrfScoreKeys[] = {
    {"WinScore", WinScore},    {"DrawScore", DrawScore},   {"LoseScore", LoseScore},
    {"WinCScore", WinCScore},  {"LoseCScore", LoseCScore}, {"FreeRoundScore", FreeRoundScore},
    {"AbortScore", AbortScore}};
inline constexpr std::string_view TrfTourTypeValues[] = {"ttSwiss", "ttEvery", "ttKnockOut"};
inline constexpr std::string_view TrfPairingTypeValues[] = {"ptOld", "ptFIDE", "ptDutch"};

// Bytes of the character that starts at text[pos]: a whole UTF-8 sequence, otherwise one byte.
std::size_t TrfCharLength(std::string_view text, std::size_t pos);
// Characters of a text, counted as TrfCharLength steps.
int TrfCharCount(std::string_view text);

// One line read by character columns.
class TTrfColumns {
public:
  void Assign(std::string_view line);
  int Count() const { return static_cast<int>(Starts.size()) - 1; }
  // Columns first to last (fewer at the line's end, empty beyond it).
  std::string_view Text(int first, int last) const;
  std::string_view Text(TTrfField field) const { return Text(field.First, field.Last); }
  // A number field: the blank column before it joins when a number too wide for the field took it.
  std::string_view Number(TTrfField field) const;
  // The first byte of the character at a column; a blank beyond the line.
  char At(int column) const;
  // The column (from 1) of the character at a byte offset.
  int ColumnOf(std::size_t byteOffset) const;

private:
  std::string_view Line;
  std::vector<std::uint32_t> Starts; // byte offset of every character, then the line's length
};

// A record being written column by column, blank-padded.
class TTrfLine {
public:
  explicit TTrfLine(std::string& out);
  // The text from a column on (a column left of the line's end appends).
  void Put(int column, std::string_view text);
  // Ends at the field's last column; a text one wider takes the blank column before the field.
  void PutRight(TTrfField field, std::string_view text);
  // "\r\n".
  void End();

private:
  std::string& Out;
  int Columns = 0;
};

// The title's code in the title columns ("" for none).
std::string_view TrfTitleText(TFIDETitle title);
// The program's title for a title cell: the format's codes and the rating list's letters, without
// regard to case. known is false for a non-empty cell the program has no title for (then ft).
TFIDETitle TrfTitleFromText(std::string_view text, bool& known);

// Result characters of a cell with an opponent, from the holder's side, and back (-1: not one of
// the format's). Neither an aborted game (both sides lose by forfeit, "-" each) nor an unknown
// result (blank, like a game not played yet) has a character of its own: the reader tells the
// first by the pair and the program's desk record carries the second.
char TrfGameResultChar(TResult code);
int TrfGameResultCode(char c);
// The code a game reads as from its two cells' codes (white's, black's); -1 when they disagree.
int TrfGameCode(int whiteCode, int blackCode);
// A desk without a black player ("0000" opponent): its character, and the code a character reads
// as. The pairing's bye, a player seated at no desk, is written 'U' (TrfPairingBye) instead.
char TrfByeChar(TResult code);
int TrfByeCode(char c);
inline constexpr char TrfPairingBye = 'U';
bool TrfIsPairingBye(char c);
// W, D and L: games that count as played but not rated.
bool TrfNotRatedChar(char c);

// "YYYY/MM/DD"; "" for no date.
std::string TrfDateText(double date);
// "YYYY/00/00": a birth date known by its year only.
std::string TrfYearText(double date);
enum TTrfDateKind : std::uint8_t { tdNone, tdDate, tdYearOnly, tdBad };
// Reads "YYYY/MM/DD" ("-" or "." also separate, "DD/MM/YYYY" too); a year alone, or 00 for the month
// or day, is a year only and gives its 1 January; blanks and "0000/00/00" are no date.
TTrfDateKind TrfReadDate(std::string_view text, double& date);

// The name column's form of a name: the name as it is stored, never turned round; tabs and line
// breaks become blanks, and the result is cut to the column's 33 characters.
std::string TrfNameText(std::string_view name);
// The form earlier versions wrote: a name without a comma had its last word moved to the front
// ("Anna Alpha" became "Alpha, Anna"). Their records of full names are read by it.
std::string TrfTurnedNameText(std::string_view name);
// A name or club as the player list keeps it: trimmed like the list's reader does, and ";" (which
// starts a comment there) becomes ",".
std::string TrfStoredText(std::string_view text);

// The game system a type text (records 092 and 192) names: "robin" or "everybody" a round
// robin, "knock" or "elimination" single elimination, anything else Swiss (known false when the
// text does not say "swiss" either).
TTourType TrfTourTypeOf(std::string_view text, bool* known = nullptr);

// A text of digits only (blanks around allowed), within 0..max.
bool TrfNumber(std::string_view text, std::int64_t max, std::int64_t& value);

// The bytes of a report file as UTF-8 text. A file that is no UTF-8 is in a single-byte character
// set: Central European (Windows-1250) when most players with letters beyond ASCII in their records
// come from federations that write with it, otherwise Western (Latin-1, Windows-1252).
std::string TrfDecodeText(std::string_view bytes);

// The players in start-rank order: by lot, equal lots in list order.
std::vector<std::int32_t> TrfStartRankOrder(const TTour& tour);
// What the start ranks of the tournament refer to: the player count and the list positions in
// start-rank order. Records that name players by start rank are good while this stays the same.
std::string TrfPlayersKey(const TTour& tour);

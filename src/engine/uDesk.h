#pragma once
// The rules behind the desks window: what its grid shows, what setting a result, swapping the
// colours of a desk and typing a comment change in the shown round, and which keys reach which
// command. Rows are the window's: row 2b is the white seat of desk b and row 2b + 1 its black seat.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/uTexts.h"
#include "engine/uTour.h"

inline constexpr int ExpectedResultTag = -1;

// Sets result code tag (0 to 8), or the rating-expected result for ExpectedResultTag, on the desk
// of every selected row of CurrentRound; white's entry, black's entry and the desk change together.
// Returns whether anything was looked at (the caller then marks the document changed).
bool SetResult(TTour& tour, const std::vector<std::int32_t>& rows, int tag);
// Exchanges the seats of each selected desk once; entries keep their own results.
bool SwapPlayers(TTour& tour, const std::vector<std::int32_t>& rows);
// Asks for each selected desk's comment; ask gets the desk index and the current text, and
// returns whether the user confirmed (with the new text in place). A comment with a tab or a line
// break is refused with a warning. Returns whether any was stored.
bool CommentDesks(TTour& tour, const std::vector<std::int32_t>& rows,
                  const std::function<bool(std::int32_t desk, std::string& text)>& ask);
// The caption of the comment question for a desk: "Desk 3 Comment", translated.
std::string CommentCaption(std::int32_t desk);
// Menu state: items enabled, and the code to check for the current row (-1: none).
// While a pairing search runs the tournament must not change under it: no item is enabled.
bool DeskMenuEnabled(const TTour* tour, bool pairingRunning = false);
int DeskMenuCheckedResult(const TTour* tour, std::int32_t currentRow);

// ---- The grid ----

enum TDeskColumn : std::uint8_t {
  dcDesk,
  dcRank,
  dcLot,
  dcPlayerName,
  dcBornDate,
  dcRating,
  dcOpponentRating,
  dcPerformance,
  dcScore,
  dcBuchholz,
  dcMedianBuchholz,
  dcSB,
  dcResult,
  dcComment
};
inline constexpr int DeskColumnCount = 14;

struct TDeskColumnInfo {
  TCaptionIndex Caption;
  std::uint8_t Alignment;   // the grid's codes: 0 left, 1 right, 2 centred
  std::int32_t WidthFactor; // the column is this many times as wide as its sample text
};
extern const std::array<TDeskColumnInfo, DeskColumnCount> DeskColumns;
// The text a column's width is measured from, in the display form ("2000", "88.8", ...).
std::string DeskColumnSample(int column);

// Two rows per desk of the shown round; none for the presentation or a round without a record.
std::int32_t DeskRowCount(const TTour* tour);
// The player seated on a row, -1 when the seat holds no player (a free round, not paired, a
// value out of range): such a row is blank in every column.
std::int32_t DeskRowPlayer(const TTour& tour, std::int32_t row);
// The text of a cell: the desk number, result and comment on the white row only, the player's
// data and standings on both.
std::string DeskCellText(const TTour& tour, int column, std::int32_t row);

// ---- Players at no desk ----

// The players who sit at no desk of a paired round, in list order: the free round, requested
// byes, withdrawals and late entries' missed rounds (in single elimination not the players out).
std::vector<std::int32_t> UnseatedPlayers(const TTour& tour, std::int32_t round);
// The desks window lists them below the desks, one row each: the desk column empty, the player's
// data, and as result what the round is ("Free", "½ bye", "Withdrawn", ...).
std::string UnseatedCellText(const TTour& tour, int column, std::int32_t player);

// ---- The pop-up menu and its keys ----

inline constexpr int SwapPlayersTag = -2;
inline constexpr int CommentTag = -3;
// Pairing by hand (uHandPairing), on the rows chosen: two seats exchange their players, two players
// listed below the desks sit down together (the first with white), desks are taken apart, a seated
// player takes the free round.
inline constexpr int ExchangeTag = -4, PairPlayersTag = -5, TakeApartTag = -6, MoveToFreeTag = -7;

struct TDeskMenuItem {
  const char* Name;    // component name
  const char* Caption; // untranslated; a result item's is its desk text
  int Tag;             // the result code, ExpectedResultTag, SwapPlayersTag or CommentTag
  // The keys that choose the item while the grid has the focus, in the desktop's key-sequence
  // notation; the first is the one the menu shows.
  std::array<const char*, 2> Keys;
};
// Top to bottom; a separator comes after the nine results and another before the pairing by hand.
inline constexpr int DeskMenuItemCount = ResultCount + 7;
inline constexpr int FirstHandPairingItem = ResultCount + 3;
extern const std::array<TDeskMenuItem, DeskMenuItemCount> DeskMenuItems;

// Whether the pairing-by-hand items are enabled: the shown round can be changed by hand.
bool HandPairingMenuEnabled(const TTour* tour, bool pairingRunning = false);
// A pairing-by-hand item on the rows (unseated: the players listed below the desks, as the grid
// shows them). A change the rules refuse is warned about, one they warn about is asked (Yes makes
// it). True when the round changed.
bool HandPairingCommand(TTour& tour, int tag, const std::vector<std::int32_t>& rows,
                        const std::vector<std::int32_t>& unseated);

// The rows a command acts on: the selected ones, or the focused row when none is selected (the
// keyboard moves the focus alone with Ctrl held).
std::vector<std::int32_t> DeskCommandRows(const std::vector<std::int32_t>& selected, std::int32_t focused);
// Where the focus goes after a result was set on rows, so the next result can be typed at once:
// the white row of the next desk when the rows are one desk's, -1 (stay) otherwise or after the last.
std::int32_t DeskRowAfterResult(const std::vector<std::int32_t>& rows, std::int32_t rowCount);

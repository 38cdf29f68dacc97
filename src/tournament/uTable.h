#pragma once
// The table of a tournament: one row per player with the entered data and the standings up to the
// shown round, optionally followed by a cross table of all games (by round, or player against
// player). This unit holds every rule of the table window: the columns and their cell texts, the
// sort keys, the enabled items of its pop-up menu, and the player commands behind that menu
// (delete, reorder lots). TTableGrid binds a grid view to these; the desktop window only builds
// the widgets around it.

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "controls/uDView.h"
#include "engine/uTexts.h"
#include "engine/uTour.h"
#include "tournament/uMainCommands.h"

class TDIniFile;

// The view options of the pop-up menu ("Cross Table", "|- Round / Player", "|-- Rank / Lot").
struct TTableOptions {
  bool CrossTable = true; // the cross columns are shown
  bool CrossRound = true; // one cross column per round (else one per opponent)
  bool CrossRank = true;  // by round, the opponent is named by rank (else by lot)
};

// The standings columns; the cross columns follow from index TableFixedColumnCount on.
enum TTableColumn : std::uint8_t {
  tcRank,
  tcLot,
  tcName,
  tcBornDate,
  tcClub,
  tcTitle,
  tcRating,
  tcOpponentRating,
  tcExpectedScore,
  tcPerformance,
  tcDeltaRating,
  tcScore,
  tcBuchholz,
  tcMedianBuchholz,
  tcSB,
  tcFirst,
  // Added after the standings columns, so a stored column layout keeps its meaning.
  tcFederation,
  tcFideId,
  tcSex
};
inline constexpr std::int32_t TableFixedColumnCount = 19;

// How a standings column is set up: its caption, and its width as the measured width of Sample
// times Factor.
struct TTableColumnSetup {
  TCaptionIndex Caption;
  std::string Sample;
  std::int32_t Factor = 1;
  std::uint8_t Alignment = taLeftJustify;
};
TTableColumnSetup TableColumnSetup(std::int32_t column);

// The number of cross columns of the mode (0 when the cross table is off or without a tournament).
std::int32_t CrossColumnCount(const TTour* tour, const TTableOptions& options);

// The text of a standings cell (display form); "" for a player or column that does not exist.
std::string PlayerCellText(const TTour& tour, std::int32_t column, std::int32_t player);
// A cross cell by round: the result of the player's game in that round, after the opponent's rank
// or lot. bold is set when the player had black against an opponent.
std::string CrossRoundCell(const TTour& tour, std::int32_t player, std::int32_t round, bool byRank,
                           bool& bold);
// A cross cell player against player: "x" on the diagonal, the result of their first game,
// or "" when they never met.
std::string CrossPlayerCell(const TTour& tour, std::int32_t player, std::int32_t opponent);
// Player against player, the columns follow the rows: column k is the opponent shown in row k,
// so the diagonal holds the "x" whatever the rows are sorted by. A column's caption names that
// player by rank, or by lot when the cross table names opponents by lot.
std::string CrossPlayerCaption(const TTour& tour, std::int32_t player, bool byRank);

// The sort key of a numeric column: the stored value behind the cell (birth dates in whole days,
// titles by their strength); 0 for the cross columns and for the text columns (name, club,
// federation, FIDE ID and sex, which sort by their texts; FIDE IDs as numbers).
std::int32_t TableSortKey(const TTour& tour, std::int32_t column, std::int32_t player);
// Sorts an order of player indices ascending by a column. Stable, because the grid builds a sort
// over several columns from one pass per column.
void SortTableOrder(const TTour& tour, std::int32_t column, std::span<std::int32_t> order);

// "Table - Round 3 (description)", translated.
std::string TableCaption(const TTour* tour);

// The enabled state of the pop-up items for the active tournament (nullptr: none) and the number of
// selected rows. "Cross Table" is always enabled.
struct TTableMenuState {
  bool CrossRound = false;
  bool CrossRank = false;
  bool Add = false;
  bool Edit = false;
  bool Delete = false;
  bool ImportPlayers = false;
  bool ReorderLots = false;
  bool ShowStatistics = false;
  // "Byes and Withdrawals...": a tournament and a selection; "Keep Apart" and "Allow to Meet":
  // two players selected, the first while they may meet, the second while they are kept apart.
  bool Absence = false;
  bool KeepApart = false;
  bool AllowToMeet = false;
};
// TableMenuState with the selected players known: the two pair items need to know who.
TTableMenuState TableMenuState(const TTour* tour, const std::vector<std::int32_t>& selected,
                               const TTableOptions& options);
TTableMenuState TableMenuState(const TTour* tour, std::int32_t selectedCount, const TTableOptions& options);

// "Delete 2 players?", translated as a whole.
std::string DeletePlayersQuestion(std::int32_t count);
// Removes the players (any order, repeats ignored); the following players move up. Refused
// (false, nothing removed) once the tournament has rounds, since desks and entries refer to players
// by their position.
bool DeletePlayers(TTour& tour, std::vector<std::int32_t> players);

// The rules for new lots, by the tag of the menu item.
enum TReorderLots : std::uint8_t { rlCreation, rlRating, rlRandom };
// Renumbers every player's lot: by list position, by the standings order (on the presentation: the
// higher rating first), or randomly (every lot from 1 to the player count once). True when any
// lot changed.
bool ReorderLots(TTour& tour, TReorderLots rule, std::mt19937& random);

// The grid of the table window: columns, cell texts and sorting for the tournament *tour points
// at when the grid asks (so a switch of the active tournament can never leave it reading a
// freed one), and the commands that act on its selection.
class TTableGrid {
public:
  TTableGrid(TDViewState& grid, TTour* const& tour);

  TTableOptions Options;

  // Sets the captions of the standings columns from the caption table (after a language change).
  void SetCaptions(const std::function<std::string(const char*)>& translate);
  // Rows and columns for the tournament and the options, then the grid's full update.
  void Refresh();
  TTour* Tour() const { return FTour; }
  TTableMenuState MenuState() const;
  // The player a cross column shows player against player (the row shown at that position), -1
  // for none.
  std::int32_t CrossColumnPlayer(std::int32_t cross) const;

  // "Delete...": asks about the selected players and removes them; true when they were removed
  // (the host has marked the change and refreshed).
  bool DeleteCommand(const TMainCommandHost& host);
  // "Keep Apart" (apart true) and "Allow to Meet" for the two selected players; true when changed
  // (the host has marked the change and refreshed).
  bool KeepApartCommand(bool apart, const TMainCommandHost& host);
  // The players the Edit flow goes through: the selected rows in display order.
  std::vector<std::int32_t> EditTargets() const { return FGrid.SelectedRows(); }

private:
  void GetData(TDViewState& sender, std::string& data, std::int32_t column, std::int32_t row,
               const TRect& rect);
  // The captions of the cross columns player against player, after every new row order.
  void SetCrossCaptions();

  TDViewState& FGrid;
  TTour* const& FTour;
};

// "Import Players...": the dialog starts from the remembered file of the options file (none: the
// default, and nothing is remembered), the chosen file is remembered and its players appended;
// then the host's change and refresh, even when the file held no player or could not be read. A
// number the reader refuses ends the import: the players read before it stay, the change is still
// reported, and the error is shown. False when the dialog was cancelled.
bool ImportPlayersCommand(TTour& tour, TDIniFile* ini, const TMainCommandHost& host);

// "Reorder Lots ..." for the menu item's tag: renumbers, then the host's change and refresh when a
// lot changed. The random rule seeds from the clock.
bool ReorderLotsCommand(TTour& tour, std::int32_t tag, const TMainCommandHost& host);

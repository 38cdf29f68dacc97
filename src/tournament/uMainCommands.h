#pragma once
// The rules behind the main window's tournament commands: which items are enabled, the round
// selection sub-menu, pairing the next round with its refusals, deleting rounds, stepping between
// rounds and the round position kept in a document's metadata. A window (or the terminal front
// end) binds to these; nothing here draws or knows about widgets.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uDutchTour.h"
#include "engine/uTour.h"
#include "storage/uFormPlacement.h"

// One item of the "Select Round" sub-menu.
struct TSelectRoundItem {
  std::string Caption;  // "Presentation (Started ...)", "Round &3 (description)"
  std::int32_t Tag = 0; // the round index it shows, -1 for the presentation
  bool Checked = false;
  std::string ShortCut; // "Ctrl+Home", "Ctrl+End" or ""
};

// The enabled state of every tournament command and the rebuilt "Select Round" items.
struct TMainMenuState {
  bool ExportToHTML = false;
  bool ExportToTRF = false;
  bool ImportFromTRF = true;
  bool Print = false; // the print items and "Export to PDF..."
  bool FileExtensions = true;
  bool CreatePairing = false;
  bool CancelPairing = false;
  bool DeleteRounds = false;
  bool CheckPairings = false; // a Swiss tournament paired by the FIDE Dutch System, with rounds
  bool TournamentOptions = false;
  bool Previous = false;
  bool Next = false;
  bool Select = false;
  bool Table = true;
  bool DeskResults = true;
  bool ArangeWindows = true;
  // False while a pairing runs: the menus other than "Tournament" are closed to the user then, so
  // that nothing changes, closes or replaces the tournament the search is working on.
  bool OtherMenus = true;
  std::vector<TSelectRoundItem> SelectRounds;

  // The state of an item by its name in MainMenuItems; true for any other name.
  bool Enabled(std::string_view name) const;
};

// The fixed part of the menu: item name, caption (untranslated, with its accelerator) and short cut.
struct TMainMenuItem {
  const char* Name;
  const char* Caption;
  const char* ShortCut;
};
inline constexpr int MainMenuItemCount = 19;
extern const TMainMenuItem MainMenuItems[MainMenuItemCount];
// The index of an item in MainMenuItems by its name; -1 for none.
int MainMenuItemIndex(std::string_view name);

// True from the start to the end of a Swiss or single-elimination pairing search; "Create
// Pairing" is then disabled and "Cancel Pairing" enabled. The cancel flag itself is the engine's
// PairingCancelFlag, which the search polls.
extern bool PairingRunning;
// "Cancel Pairing": asks a running search to stop.
void CancelPairing();

// The menu update for the active tournament (nullptr: none active). While a pairing runs only
// "Cancel Pairing" is enabled.
TMainMenuState MainMenuState(const TTour* tour);

// What the commands ask of their host: report the change to the document manager and redraw.
// A missing Refresh recomputes the standings up to the shown round, which is all the views need.
struct TMainCommandHost {
  std::function<void()> MarkModified;
  std::function<void()> Refresh;
  // Called when the pairing starts and ends, so a window can re-enable its items at once.
  std::function<void()> PairingStateChanged;
};

// "2 results not found." style warning text before its parameter is inserted: "%1 result" +
// plural suffix + " not found.", translated as a whole.
std::string MissingResultsText(std::int32_t games);

// The desks of the rounds up to the shown one whose result is unknown ("? - ?"): round and desk,
// counted from 0.
struct TDeskPlace {
  std::int32_t Round = 0;
  std::int32_t Desk = 0;
  bool operator==(const TDeskPlace&) const = default;
};
std::vector<TDeskPlace> UnknownResultDesks(const TTour& tour);
// "Unknown results (? - ?): round 2, desk 3; round 4, desk 1. Pair the next round anyway?",
// translated; at most ten desks are named, then how many more there are.
std::string UnknownResultsQuestion(const std::vector<TDeskPlace>& desks);

enum TCreatePairingOutcome : std::uint8_t {
  cpPaired,         // a new round (or the whole round robin schedule) exists and is shown
  cpMissingResults, // results of the shown round are missing; warned
  cpUnknownResults, // results are unknown and the user chose not to pair over them
  cpTooFewPlayers,  // fewer than 2 players before the first round; warned
  cpFailed          // the search was cancelled or found no pairing; the engine warned
};
// "Create Pairing".
TCreatePairingOutcome CreatePairing(TTour& tour, const TMainCommandHost& host = {});

// "Delete 3 rounds?" translated as a whole, for the rounds after the shown one.
std::string DeleteRoundsQuestion(const TTour& tour);
// "Delete Round(s)...": asks Yes/No through the message functions; true when rounds were dropped.
bool DeleteRounds(TTour& tour, const TMainCommandHost& host = {});

// "Check Pairings...": every round of a FIDE Dutch System tournament paired again from the rounds
// before it; the result (every round as the rules pair it, or the desks that differ) is shown
// through the message functions. The check lets pending input run, so "Cancel Pairing" stops it.
// True when every round is paired as the rules pair it.
bool CheckPairings(const TTour& tour, const TMainCommandHost& host = {});
// The message CheckPairings shows for what the check found.
std::string PairingCheckText(const TTour& tour, const std::vector<TPairingDifference>& found);

// The position text stored in a document's metadata: CurrentRound + 1 in plain decimal.
std::string FilePosText(const TTour& tour);
// Restores CurrentRound from a position text: empty shows the last round; otherwise the leading
// integer (commas ignored, signs folded, no digits = 0) clamped to 0 ... RoundCount, minus one.
void SetFilePos(TTour& tour, std::string_view position);

// "Previous Round", "Next Round" and a "Select Round" item; false (and nothing refreshed) when
// the menu update would have the command disabled or the round is already shown.
bool PreviousRound(TTour& tour, const TMainCommandHost& host = {});
bool NextRound(TTour& tour, const TMainCommandHost& host = {});
bool SelectRound(TTour& tour, std::int32_t tag, const TMainCommandHost& host = {});

// The refresh a host without windows needs: the standings up to the shown round.
void RefreshStandings(TTour& tour);

// "Arange Windows" on a screen's work area: the main window top left, the desks window top right
// with its size, the table window across the rest below them. A desks window too large to leave
// the other two a quarter of the area each way (and the main window mainMinWidth, room for its
// menu) is made smaller to fit. The rectangles are the windows' outer bounds, frames included.
struct TArrangedWindows {
  TScreenRect Main, Desk, Table;
};
TArrangedWindows ArrangeWindows(const TScreenRect& workArea, std::int32_t deskWidth, std::int32_t deskHeight,
                                std::int32_t mainMinWidth = 0);

// The first starts of the program (the run count of the usage statistics below 2) open the sample.
inline bool OpensSampleAtStart(std::int32_t runCount) {
  return runCount < 2;
}
// The sample tournament to open: the user's own copy in the per-user data folder, made from the one
// shipped in the program's folder ("Sample/") the first time. Changes the user saves go to the
// copy, so an installed program's folder need not be writable and stays as shipped. Empty when no
// sample was shipped.
std::string SampleTournament();

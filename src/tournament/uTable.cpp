/*
 * Supplies the player table: column set-up, cell texts, sorting, menu state and the commands that
 * change players. The free functions work from a tournament alone, and TTableGrid connects them to
 * a view state that asks for cells and sorting through callbacks. Fixed columns come first and
 * cross columns start at TableFixedColumnCount; a row number is a player's index, while the
 * display order decides where it appears. In player-against-player mode the cross columns follow
 * that display order, so their captions are set again whenever it changes. Commands alter the
 * tournament first and then call Changed, which reports the change and refreshes.
 */
#include "tournament/uTable.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "engine/uEloFunctions.h"
#include "engine/uPlayer.h"
#include "platform/uClock.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"
#include "text/uStrings.h"
#include "tournament/uPlayerImport.h"

namespace {

std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

bool IsPlayer(const TTour& tour, std::int32_t index) {
  return index >= 0 && index < tour.PlayerCount && Idx(index) < tour.Players.size();
}

// A result outside the table of texts shows the text at index 0 instead of reading past the end.
const char* ShortText(TResult result) {
  return ResultShortTexts[result < ResultCount ? result : 0];
}

// Every command that altered the tournament ends here. Both callbacks may be empty; without
// Refresh the standings are still recomputed, so ranks and scores do not stay behind the change.
void Changed(TTour& tour, const TMainCommandHost& host) {
  if (host.MarkModified) host.MarkModified();
  if (host.Refresh)
    host.Refresh();
  else
    RefreshStandings(tour);
}

} // namespace

// The sample is a text of typical width, and the factor multiplies it: the name column gets the
// width of eight "W". Figures use the same formatting functions as samples, so the width follows
// the number format. A column number without a case of its own gets the set-up of the default.
TTableColumnSetup TableColumnSetup(std::int32_t column) {
  const std::string rating = RatingText(2000, ofDisplay);
  switch (column) {
  case tcRank:
    return {ciRank, "000"};
  case tcLot:
    return {ciLot, "000"};
  case tcName:
    return {ciPlayerName, "W", 8};
  case tcBornDate:
    return {ciBornDate, "2000-01-01"};
  case tcClub:
    return {ciClub, "W", 5};
  case tcTitle:
    return {ciFIDETitle, "WGM"};
  case tcRating:
    return {ciRating, rating, 1, taRightJustify};
  case tcOpponentRating:
    return {ciOpponentRating, rating, 1, taRightJustify};
  case tcExpectedScore:
    return {ciExpectedScore, NumberToText(8888, 2, ofDisplay), 1, taRightJustify};
  case tcPerformance:
    return {ciPerformance, rating, 1, taRightJustify};
  case tcDeltaRating:
    return {ciDeltaRating, rating, 1, taRightJustify};
  case tcScore:
    return {ciScore, NumberToText(888, 1, ofDisplay), 1, taRightJustify};
  case tcBuchholz:
    return {ciBuchholz, NumberToText(888, 1, ofDisplay), 1, taRightJustify};
  case tcMedianBuchholz:
    return {ciMedianBuchholz, NumberToText(888, 1, ofDisplay), 1, taRightJustify};
  case tcSB:
    return {ciSB, NumberToText(8888, 2, ofDisplay), 1, taRightJustify};
  case tcFederation:
    return {ciFederation, "WWW"};
  case tcFideId:
    return {ciFideId, "88888888", 1, taRightJustify};
  case tcSex:
    return {ciSex, "w"};
  default:
    return {ciFirst, "+88"};
  }
}

std::int32_t CrossColumnCount(const TTour* tour, const TTableOptions& options) {
  if (tour == nullptr || !options.CrossTable) return 0;
  return std::max(options.CrossRound ? tour->RoundCount : tour->PlayerCount, 0);
}

std::string PlayerCellText(const TTour& tour, std::int32_t column, std::int32_t player) {
  if (!IsPlayer(tour, player) || column < 0 || column >= TableFixedColumnCount) return {};
  std::string text = PlayerFieldText(tour.Players[Idx(player)], TableColumnSetup(column).Caption);
  // A player who left stays in the standings, marked.
  if (column == tcName && WithdrawnAfter(tour, player, tour.CurrentRound))
    text += " " + Translate("(withdrawn)");
  return text;
}

std::string CrossRoundCell(const TTour& tour, std::int32_t player, std::int32_t round, bool byRank,
                           bool& bold) {
  // Cleared before the early returns, so a caller that reuses the variable does not carry bold
  // over from another cell.
  bold = false;
  if (!IsPlayer(tour, player) || round < 0 || round >= tour.RoundCount) return {};
  const std::vector<TRoundEntry>& entries = tour.Players[Idx(player)].Entries;
  if (Idx(round) >= entries.size()) return {};
  const TRoundEntry& e = entries[Idx(round)];
  // The special opponent values are handled before the general negative case: not paired is blank,
  // a free round shows the kind of absence, and any other negative opponent shows the result
  // alone.
  if (e.Opponent == NotPaired) return {};
  if (e.Opponent == FreeOpponent) return AbsenceText(RoundAbsence(tour, player, round));
  if (e.Opponent < 0) return ShortText(e.Result);
  std::string text;
  if (IsPlayer(tour, e.Opponent)) {
    const TPlayer& q = tour.Players[Idx(e.Opponent)];
    // Rank counts from 0 and is shown from 1, while the lot is shown as stored. An opponent of
    // rank 4 therefore appears as "5", followed by the result.
    text = std::to_string(byRank ? q.Rank + 1 : q.Lot);
  }
  bold = e.Colour == -1;
  return text + ShortText(e.Result);
}

std::string CrossPlayerCell(const TTour& tour, std::int32_t player, std::int32_t opponent) {
  if (!IsPlayer(tour, player) || !IsPlayer(tour, opponent)) return {};
  if (player == opponent) return "x";
  // Returns at the first entry against this opponent; a pair that has not met gives an empty cell.
  for (const TRoundEntry& e : tour.Players[Idx(player)].Entries)
    if (e.Opponent == opponent) return ShortText(e.Result);
  return {};
}

std::string CrossPlayerCaption(const TTour& tour, std::int32_t player, bool byRank) {
  if (!IsPlayer(tour, player)) return {};
  const TPlayer& p = tour.Players[Idx(player)];
  return std::to_string(byRank ? p.Rank + 1 : p.Lot);
}

// Keys for the columns that sort as numbers. Text columns fall to the default and would all
// compare equal, so SortTableOrder must handle those before it asks for keys.
std::int32_t TableSortKey(const TTour& tour, std::int32_t column, std::int32_t player) {
  if (!IsPlayer(tour, player)) return 0;
  const TPlayer& p = tour.Players[Idx(player)];
  switch (column) {
  case tcRank:
    return p.Rank;
  case tcLot:
    return p.Lot;
  case tcBornDate:
    // The date is rounded to a whole number because all keys share one 32-bit type.
    return static_cast<std::int32_t>(RoundHalfAway(p.BornDate));
  case tcTitle:
    return TitleStrength(p.Title);
  case tcRating:
    return p.Rating;
  case tcOpponentRating:
    return p.OpponentRating;
  case tcExpectedScore:
    return p.ExpectedScore;
  case tcPerformance:
    return p.Performance;
  case tcDeltaRating:
    return p.DeltaRating;
  case tcScore:
    return p.Score;
  case tcBuchholz:
    return p.Buchholz;
  case tcMedianBuchholz:
    return p.MedianBuchholz;
  case tcSB:
    return p.SonnebornBerger;
  case tcFirst:
    return p.First;
  default:
    return 0;
  }
}

// Rearranges player indices in place. The two branches index their data differently: texts are
// looked up by player index, whereas keys[i] belongs to order[i]. Mixing the two up would sort by
// another player's value.
void SortTableOrder(const TTour& tour, std::int32_t column, std::span<std::int32_t> order) {
  if (order.empty()) return;
  const auto count = static_cast<std::int32_t>(order.size());
  // A new column that sorts as text must be added to this test, otherwise all its keys are 0.
  if (column == tcName || column == tcClub || column == tcFederation || column == tcFideId || column == tcSex) {
    std::vector<std::string> texts(Idx(std::max(tour.PlayerCount, 0)));
    for (const std::int32_t player : order)
      if (IsPlayer(tour, player)) {
        std::string& text = texts[Idx(player)] = PlayerCellText(tour, column, player);
        // Digits of one length collate as their numbers do.
        if (column == tcFideId && text.size() < FideIdDigits) text.insert(0, FideIdDigits - text.size(), '0');
      }
    SortStrings(order, texts, count, false);
    return;
  }
  std::vector<std::int32_t> keys(order.size());
  std::transform(order.begin(), order.end(), keys.begin(),
                 [&](std::int32_t player) { return TableSortKey(tour, column, player); });
  SortSigned(true, false, order, keys, count);
}

std::string TableCaption(const TTour* tour) {
  return Translate("Table") + ViewCaptionSuffix(tour);
}

TTableMenuState TableMenuState(const TTour* tour, std::int32_t selectedCount, const TTableOptions& options) {
  TTableMenuState state;
  state.CrossRound = options.CrossTable;
  state.CrossRank = options.CrossTable;
  if (tour == nullptr) return state;
  // Adding, importing and reordering need the presentation to be shown, but deleting needs a
  // tournament without rounds. With three rounds and the presentation shown, Add is enabled and
  // Delete is not.
  const bool presentation = tour->CurrentRound == -1;
  state.Add = presentation;
  state.ImportPlayers = presentation;
  state.ReorderLots = presentation;
  state.Edit = selectedCount > 0;
  state.Delete = tour->RoundCount == 0 && selectedCount > 0;
  state.ShowStatistics = true;
  state.Absence = selectedCount > 0;
  return state;
}

TTableMenuState TableMenuState(const TTour* tour, const std::vector<std::int32_t>& selected,
                               const TTableOptions& options) {
  TTableMenuState state = TableMenuState(tour, static_cast<std::int32_t>(selected.size()), options);
  if (tour != nullptr && selected.size() == 2 && selected[0] != selected[1]) {
    const auto& pairs = tour->MustNotMeet.Pairs;
    // The smaller index goes first, so selecting 7 and then 2 looks up {2, 7}. The search matches
    // only if the stored pairs keep that same order. One of the two items is then enabled, never
    // both.
    const TForbiddenPair pair{std::min(selected[0], selected[1]), std::max(selected[0], selected[1])};
    const bool apart = std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
    state.KeepApart = !apart;
    state.AllowToMeet = apart;
  }
  return state;
}

std::string DeletePlayersQuestion(std::int32_t count) {
  return Translate("Delete " + NumberToText(count, 0, ofDisplay) + " player" + PluralSuffix(count) + "?");
}

bool DeletePlayers(TTour& tour, std::vector<std::int32_t> players) {
  if (tour.RoundCount != 0) return false;
  // From the last to the first, so the positions still to come are not moved by a removal.
  std::sort(players.begin(), players.end(), std::greater<>());
  // A player named twice must be removed once. After 3 is erased, the former player 4 stands at
  // position 3 and a second erase would take him too.
  players.erase(std::unique(players.begin(), players.end()), players.end());
  bool removed = false;
  // Maps each old position to the new one, with -1 for a removed player. It is sized before the
  // first removal because it is indexed by old positions.
  std::vector<std::int32_t> newIndex(Idx(std::max(tour.PlayerCount, 0)));
  std::iota(newIndex.begin(), newIndex.end(), 0);
  for (const std::int32_t player : players) {
    if (!IsPlayer(tour, player)) continue;
    tour.Players.erase(tour.Players.begin() + player);
    --tour.PlayerCount;
    newIndex[Idx(player)] = -1;
    removed = true;
  }
  // Byes and pairs kept apart of the players who stay follow them to their new places.
  std::int32_t next = 0;
  // With five players and 1 and 3 deleted, the map goes from {0, -1, 2, -1, 4} to {0, -1, 1, -1,
  // 2}.
  for (std::int32_t& index : newIndex)
    if (index >= 0) index = next++;
  if (removed) {
    RenumberAbsences(tour.Absences, newIndex);
    RenumberMustNotMeet(tour.MustNotMeet, newIndex);
  }
  return removed;
}

// Works out all new lots first and then writes them, returning whether any lot differs from
// before. The caller uses false to leave the tournament unmarked.
bool ReorderLots(TTour& tour, TReorderLots rule, std::mt19937& random) {
  const std::int32_t count =
      std::min(std::max(tour.PlayerCount, 0), static_cast<std::int32_t>(tour.Players.size()));
  std::vector<std::int32_t> lots(Idx(count));
  switch (rule) {
  case rlCreation:
    std::iota(lots.begin(), lots.end(), 1);
    break;
  case rlRating:
    // The ranks of the shown standings; the command is offered on the presentation, where they
    // order by rating, then title, then name.
    tour.Recompute(false);
    // Rank counts from 0 and lots from 1. The ranks are valid here only because of the
    // recomputation just before.
    for (std::int32_t i = 0; i < count; ++i) lots[Idx(i)] = tour.Players[Idx(i)].Rank + 1;
    break;
  case rlRandom:
    // Every lot from 1 to the count once, each arrangement equally likely.
    std::iota(lots.begin(), lots.end(), 1);
    std::shuffle(lots.begin(), lots.end(), random);
    break;
  }
  bool changed = false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t& lot = tour.Players[Idx(i)].Lot;
    // The comparison must come before the assignment below, which overwrites the old lot.
    changed = changed || lot != lots[Idx(i)];
    lot = lots[Idx(i)];
  }
  return changed;
}

bool ImportPlayersCommand(TTour& tour, TDIniFile* ini, const TMainCommandHost& host) {
  const TFileDialogStart start = FileDialogStart(PlayerFileName(ini));
  std::vector<std::string> names;
  bool readOnly = false;
  // A cancelled dialog ends the command before the remembered file name or the tournament is
  // touched.
  if (!FileDialogs().Open(PlayerImportDialog(), start.Folder, start.Name, names, readOnly) || names.empty())
    return false;
  // Remembered before the import starts, so the next dialog opens at this file even when reading
  // it fails.
  SetPlayerFileName(ini, FileDialogResult(names.front()));
  try {
    ImportPlayers(tour, names.front());
  } catch (const std::exception& e) {
    // The players before the bad line are in the tournament now: they must not go unsaved unasked.
    Changed(tour, host);
    Error(e.what());
    return true;
  }
  Changed(tour, host);
  return true;
}

bool ReorderLotsCommand(TTour& tour, std::int32_t tag, const TMainCommandHost& host) {
  // The range is checked before the cast because the switch in ReorderLots has no default: an
  // unknown rule would leave every new lot at 0.
  if (tag < rlCreation || tag > rlRandom) return false;
  // A new generator is seeded for each command from the tick count and the clock time, so the
  // random order depends on the moment of the call.
  std::mt19937 random(static_cast<std::uint32_t>(Clock().TickCount() ^
                                                 static_cast<std::uint64_t>(Clock().Now() * 86'400'000.0)));
  // When every lot already has its new value, the document is not marked as modified and nothing
  // is refreshed.
  if (!ReorderLots(tour, static_cast<TReorderLots>(tag), random)) return false;
  Changed(tour, host);
  return true;
}

// ---- The grid ----

TTableGrid::TTableGrid(TDViewState& grid, TTour* const& tour) : FGrid(grid), FTour(tour) {
  // Columns are added in the order of their numbers, since the other methods address a fixed
  // column by its tc value.
  for (std::int32_t column = 0; column < TableFixedColumnCount; ++column) {
    const TTableColumnSetup setup = TableColumnSetup(column);
    const std::string caption = Caption(setup.Caption);
    // The wider of sample and header wins, so a long caption is not cut off above short values.
    FGrid.AddColumn(caption, std::max(FGrid.MeasureWidth(setup.Sample) * setup.Factor, FGrid.HeaderWidth(caption)),
                    false, true, setup.Alignment);
  }
  // The player's FIDE fields stand after the title; their columns come last, so that the column
  // numbers of a stored layout keep their meaning.
  std::vector<std::int32_t> order;
  // Stops before tcFederation, so the three FIDE columns enter the order once, through the inner
  // loop after the title. A fixed column numbered behind tcFederation would have to be added there
  // as well.
  for (std::int32_t column = 0; column < tcFederation; ++column) {
    order.push_back(column);
    if (column == tcTitle)
      for (std::int32_t fide : {tcFederation, tcFideId, tcSex}) order.push_back(fide);
  }
  FGrid.SetColumnOrder(order);
  // The callbacks capture this object, so it must stay at its address for as long as the view can
  // call them.
  FGrid.OnGetData = [this](TDViewState& sender, std::string& data, std::int32_t column, std::int32_t row,
                           const TRect& rect) { GetData(sender, data, column, row, rect); };
  FGrid.OnColumnClick = [this](TDViewState& sender, const TColumn&) {
    if (FTour != nullptr) SortTableOrder(*FTour, sender.CurrentSortColumn(), sender.ShownOrder());
  };
  FGrid.OnOrderChanged = [this](TDViewState&) { SetCrossCaptions(); };
  // The standings read from the top: rank order unless the user sorts otherwise (a stored layout
  // keeps the user's choice).
  FGrid.SetSortColumns({{tcRank, false}});
}

// Cross column k stands for the player in display row k, which keeps the diagonal in place under
// any sorting. Past the end it gives -1, for which the cell and caption functions return an empty
// text.
std::int32_t TTableGrid::CrossColumnPlayer(std::int32_t cross) const {
  const std::vector<std::int32_t>& order = FGrid.DisplayOrder();
  return cross >= 0 && Idx(cross) < order.size() ? order[Idx(cross)] : -1;
}

void TTableGrid::SetCrossCaptions() {
  // In round mode the captions are the round numbers set by Refresh and do not depend on the order
  // of the rows.
  if (FTour == nullptr || !Options.CrossTable || Options.CrossRound) return;
  // The order can change while the view still has the columns of an earlier state, so both the
  // existing columns and the player count limit the loop.
  const std::int32_t cross = std::min(FGrid.ColumnCount() - TableFixedColumnCount, FTour->PlayerCount);
  for (std::int32_t k = 0; k < cross; ++k)
    FGrid.SetCaption(TableFixedColumnCount + k, CrossPlayerCaption(*FTour, CrossColumnPlayer(k), Options.CrossRank));
}

void TTableGrid::SetCaptions(const std::function<std::string(const char*)>& translate) {
  for (std::int32_t column = 0; column < TableFixedColumnCount; ++column) {
    // The untranslated text is passed each time, so changing the language again does not start
    // from an already translated caption.
    FGrid.SetCaptionFitting(column, translate(CaptionTexts[TableColumnSetup(column).Caption]));
  }
}

void TTableGrid::GetData(TDViewState& sender, std::string& data, std::int32_t column, std::int32_t row,
                         const TRect& /*rect*/) {
  if (FTour == nullptr) return;
  if (column < TableFixedColumnCount) {
    data = PlayerCellText(*FTour, column, row);
    return;
  }
  const std::int32_t cross = column - TableFixedColumnCount;
  if (!Options.CrossTable) return;
  if (!Options.CrossRound) {
    // The row is already a player index, but the cross column is a display position and must be
    // turned into a player first.
    data = CrossPlayerCell(*FTour, row, CrossColumnPlayer(cross));
    return;
  }
  bool bold = false;
  data = CrossRoundCell(*FTour, row, cross, Options.CrossRank, bold);
  if (bold) sender.CellFontStyle = fsBold;
}

// The column count is set before the single columns are configured, because the cross columns must
// exist by then. The view is told of the new data last, when rows, columns and widths agree.
void TTableGrid::Refresh() {
  const TTour* tour = FTour;
  const std::int32_t cross = CrossColumnCount(tour, Options);
  FGrid.SetRowCount(tour != nullptr ? std::max(tour->PlayerCount, 0) : 0);
  FGrid.SetColumnCount(TableFixedColumnCount + cross);
  std::int32_t width =
      Options.CrossRound ? FGrid.MeasureWidth("000=") : std::max(FGrid.RowHeight(), FGrid.MeasureWidth("="));
  // A tournament with byes and withdrawals shows their texts in the round columns.
  if (Options.CrossRound && tour != nullptr && !tour->Absences.Empty())
    for (TAbsence absence : {abHalfBye, abZeroBye, abFullBye, abWithdrawn})
      width = std::max(width, FGrid.MeasureWidth(AbsenceText(absence)));
  // The numbers serve as round captions; in player-against-player mode SetCrossCaptions replaces
  // them with ranks or lots.
  for (std::int32_t k = 0; k < cross; ++k)
    FGrid.SetColumn(TableFixedColumnCount + k, std::to_string(k + 1), false, false, taCenter, width);
  FGrid.DataChanged();
}

TTableMenuState TTableGrid::MenuState() const {
  return TableMenuState(FTour, FGrid.SelectedRows(), Options);
}

bool TTableGrid::KeepApartCommand(bool apart, const TMainCommandHost& host) {
  TTour* tour = FTour;
  const std::vector<std::int32_t> selected = FGrid.SelectedRows();
  if (tour == nullptr || selected.size() != 2) return false;
  const std::string refusal =
      apart ? Forbid(*tour, selected[0], selected[1]) : Allow(*tour, selected[0], selected[1]);
  // Forbid and Allow answer with an empty text on success and otherwise with the reason, which is
  // shown while the tournament is left unreported as changed.
  if (!refusal.empty()) {
    Warning(refusal);
    return false;
  }
  Changed(*tour, host);
  return true;
}

bool TTableGrid::DeleteCommand(const TMainCommandHost& host) {
  TTour* tour = FTour;
  if (tour == nullptr) return false;
  // Checked here as well as in the menu, since the Delete key reaches this command without it.
  if (!MenuState().Delete) {
    // The Delete key says why nothing happens: desks and round entries name players by position.
    if (tour->RoundCount > 0 && FGrid.SelectedCount() > 0)
      Information(Translate("Players cannot be deleted once the tournament has rounds: the desks name them. "
                            "Delete the rounds first (Tournament, Delete Round(s)...)."));
    return false;
  }
  // Kept as a copy because the same rows are needed again after the players are gone.
  const std::vector<std::int32_t> selected = FGrid.SelectedRows();
  if (selected.empty()) return false;
  if (Confirmation(DeletePlayersQuestion(static_cast<std::int32_t>(selected.size())), mbYesNo) != mbYes)
    return false;
  if (!DeletePlayers(*tour, selected)) return false;
  // The selection goes by row. After row 1 is deleted, the player from row 2 stands there and
  // would appear selected, ready for the next Delete.
  for (const std::int32_t row : selected) FGrid.SetSelected(row, false);
  Changed(*tour, host);
  return true;
}

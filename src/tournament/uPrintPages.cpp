#include "tournament/uPrintPages.h"

#include <algorithm>
#include <climits>
#include <span>

#include "engine/uTexts.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

std::int32_t PlayerTotal(const TTour& tour) {
  return std::min<std::int32_t>(std::max(tour.PlayerCount, 0),
                                static_cast<std::int32_t>(tour.Players.size()));
}

// The points of a player from the rounds before round (0-based).
std::int32_t ScoreBefore(const TTour& tour, std::int32_t player, std::int32_t round) {
  const auto& entries = tour.Players[Idx(player)].Entries;
  std::int64_t score = 0;
  for (std::int32_t r = 0; r < round && Idx(r) < entries.size(); ++r) score += tour.EntryScore(player, r);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
}

TPrintColumn Column(std::string caption, std::uint8_t alignment, bool stretch = false,
                    std::string sample = {}) {
  return TPrintColumn{std::move(caption), alignment, stretch, std::move(sample)};
}

void AddRow(TPrintTable& table, std::vector<std::string> cells) {
  cells.resize(table.Columns.size());
  for (auto& cell : cells) table.Cells.push_back(std::move(cell));
}

// The standings columns that go on paper, in their order.
constexpr TTableColumn StandingsColumns[] = {tcRank,           tcLot,    tcName,       tcTitle,
                                             tcClub,           tcRating, tcScore,      tcBuchholz,
                                             tcMedianBuchholz, tcSB,     tcPerformance};

void AddStandingsColumns(TPrintTable& table, std::span<const TTableColumn> columns) {
  for (TTableColumn column : columns) {
    const TTableColumnSetup setup = TableColumnSetup(column);
    table.Columns.push_back(Column(Caption(setup.Caption), setup.Alignment, column == tcName));
  }
}

std::string TitleOf(const char* what, const TTour& tour) {
  return Translate(what) + ViewCaptionSuffix(&tour);
}

} // namespace

TPrintHeading PrintHeading(const TTour& tour) {
  TPrintHeading heading;
  heading.Name = tour.Name;
  heading.Site = tour.Site;
  const std::string suffix = ViewCaptionSuffix(&tour);
  heading.Round = suffix.size() > 3 ? suffix.substr(3) : suffix; // without the leading " - "
  return heading;
}

TPrintTable PairingsTable(const TTour& tour, std::int32_t round) {
  TPrintTable table;
  table.Title = Translate("Pairings") + " - " + Translate("Round") + " " +
                NumberToText(round + 1, 0, ofDisplay) + tour.RoundSuffix(round);
  const std::string white = Translate("White"), black = Translate("Black"), score = Caption(ciScore);
  table.Columns = {
      Column(Caption(ciDesk), taCenter), Column(white, taLeftJustify, true),
      Column(score, taRightJustify),     Column(black, taLeftJustify, true),
      Column(score, taRightJustify),     Column(Caption(ciResult), taCenter, false, "1/2 - 1/2  1/2 - 1/2")};
  if (round < 0 || round >= tour.RoundCount || Idx(round) >= tour.Rounds.size()) return table;
  const std::int32_t players = PlayerTotal(tour);
  auto isPlayer = [&](std::int32_t seat) { return seat >= 0 && seat < players; };
  auto name = [&](std::int32_t seat) {
    return isPlayer(seat) ? tour.Players[Idx(seat)].Name : std::string();
  };
  auto points = [&](std::int32_t seat) {
    return isPlayer(seat) ? NumberToText(ScoreBefore(tour, seat, round), 1, ofDisplay) : std::string();
  };
  const TRound& r = tour.Rounds[Idx(round)];
  std::vector<char> seated(Idx(players), 0);
  const std::int32_t desks = std::min(r.DeskCount, static_cast<std::int32_t>(r.Desks.size()));
  for (std::int32_t b = 0; b < desks; ++b) {
    const TDesk& d = r.Desks[Idx(b)];
    for (std::int32_t seat : {d.White, d.Black})
      if (isPlayer(seat)) seated[Idx(seat)] = 1;
    AddRow(table, {NumberToText(b + 1, 0, ofDisplay), name(d.White), points(d.White), name(d.Black),
                   points(d.Black), ""});
  }
  for (std::int32_t i = 0; i < players; ++i)
    if (!seated[Idx(i)] && !tour.OutBefore(i, round))
      AddRow(table, {"", name(i), points(i), "", "", AbsenceResultText(RoundAbsence(tour, i, round))});
  return table;
}

namespace {

// The standings columns of a tournament: its players' federations after their titles when any
// player has one.
std::vector<TTableColumn> StandingsColumnsOf(const TTour& tour) {
  std::vector<TTableColumn> columns(std::begin(StandingsColumns), std::end(StandingsColumns));
  const auto players = tour.Players.begin() + PlayerTotal(tour);
  if (std::any_of(tour.Players.begin(), players, [](const TPlayer& p) { return !p.Federation.empty(); }))
    columns.insert(std::find(columns.begin(), columns.end(), tcTitle) + 1, tcFederation);
  return columns;
}

} // namespace

TPrintTable StandingsTable(const TTour& tour) {
  TPrintTable table;
  table.Title = TitleOf("Standings", tour);
  const std::vector<TTableColumn> columns = StandingsColumnsOf(tour);
  AddStandingsColumns(table, columns);
  for (std::int32_t player : tour.StandingsOrder) {
    if (player < 0 || player >= PlayerTotal(tour)) continue;
    for (TTableColumn column : columns) table.Cells.push_back(PlayerCellText(tour, column, player));
  }
  return table;
}

TPrintTable CrossTable(const TTour& tour, const TTableOptions& options) {
  TPrintTable table;
  table.Title = TitleOf("Cross Table", tour);
  constexpr TTableColumn fixed[] = {tcRank, tcLot, tcName, tcScore};
  AddStandingsColumns(table, fixed);
  TTableOptions shown = options;
  shown.CrossTable = true;
  const std::int32_t cross = CrossColumnCount(&tour, shown);
  for (std::int32_t k = 0; k < cross; ++k) table.Columns.push_back(Column(std::to_string(k + 1), taCenter));
  // Player against player, the columns follow the rows (the standings order), so the games of a
  // pair meet across the diagonal as on a posted cross table; a column's caption is its rank.
  std::vector<std::int32_t> ranked;
  for (std::int32_t player : tour.StandingsOrder)
    if (player >= 0 && player < PlayerTotal(tour)) ranked.push_back(player);
  for (std::int32_t player : ranked) {
    for (TTableColumn column : fixed) {
      table.Cells.push_back(PlayerCellText(tour, column, player));
      table.Bold.push_back(0);
    }
    for (std::int32_t k = 0; k < cross; ++k) {
      bool bold = false;
      if (shown.CrossRound)
        table.Cells.push_back(CrossRoundCell(tour, player, k, shown.CrossRank, bold));
      else
        table.Cells.push_back(Idx(k) < ranked.size() ? CrossPlayerCell(tour, player, ranked[Idx(k)])
                                                     : std::string());
      table.Bold.push_back(bold ? 1 : 0);
    }
  }
  return table;
}

std::vector<TPrintTable> PrintTables(const TTour& tour, TPrintContent content, const TTableOptions& options) {
  std::vector<TPrintTable> tables;
  const bool all = content == pcAll, rounds = tour.RoundCount > 0;
  // The shown round's pairings; on the presentation those of the first round.
  const std::int32_t round = rounds ? std::max(tour.CurrentRound, 0) : -1;
  // A table asked for alone is printed even when empty (its title and header row); all of them
  // together leave out the ones a tournament without rounds has nothing for.
  if (content == pcPairings || (all && rounds)) tables.push_back(PairingsTable(tour, round));
  if (content == pcStandings || all) tables.push_back(StandingsTable(tour));
  if (content == pcCrossTable || (all && rounds)) tables.push_back(CrossTable(tour, options));
  return tables;
}

std::vector<TPrintPage> PaginateTables(const std::vector<TPrintTable>& tables, std::int32_t rowsPerPage) {
  return PaginateTables(tables, std::vector<std::int32_t>(tables.size(), rowsPerPage));
}

std::vector<TPrintPage> PaginateTables(const std::vector<TPrintTable>& tables,
                                       const std::vector<std::int32_t>& rowsPerPage) {
  std::vector<TPrintPage> pages;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const std::int32_t perPage = std::max(t < rowsPerPage.size() ? rowsPerPage[t] : 1, 1);
    const std::int32_t rows = tables[t].RowCount();
    std::int32_t first = 0;
    do {
      const std::int32_t n = std::min(perPage, rows - first);
      pages.push_back({static_cast<std::int32_t>(t), first, n});
      first += n;
    } while (first < rows);
  }
  return pages;
}

std::string PageNumberText(std::int32_t page, std::int32_t pageCount) {
  std::string text = Translate("Page %1 of %2");
  ReplaceAll(text, "%1", NumberToText(page, 0, ofDisplay));
  ReplaceAll(text, "%2", NumberToText(pageCount, 0, ofDisplay));
  return text;
}

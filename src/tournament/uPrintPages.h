#pragma once
// What a tournament puts on paper: the pairings of the shown round (with an empty result column to
// fill in by hand at the board), the standings with their tie-break columns and the cross table,
// each as a plain table of texts, and the cutting of those tables into pages. The painting of the
// pages on a printer or into a PDF file lives with the desktop program; everything it prints is
// decided here.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uTour.h"
#include "tournament/uTable.h"

struct TPrintColumn {
  std::string Caption;
  std::uint8_t Alignment = taLeftJustify;
  bool Stretch = false; // takes a share of the room the page has beyond the texts (the names)
  std::string Sample;   // the column is at least as wide as this text (room to write a result in)
};

// One printed table. Cells are row-major, Columns.size() per row; Bold marks cells to print in
// bold (the games with black in the cross table), with the same indexing, or is empty.
struct TPrintTable {
  std::string Title; // "Pairings - Round 3", repeated on each of its pages
  std::vector<TPrintColumn> Columns;
  std::vector<std::string> Cells;
  std::vector<char> Bold;
  std::int32_t RowCount() const {
    return Columns.empty() ? 0 : static_cast<std::int32_t>(Cells.size() / Columns.size());
  }
  const std::string& Cell(std::int32_t row, std::size_t column) const {
    return Cells[static_cast<std::size_t>(row) * Columns.size() + column];
  }
  bool IsBold(std::int32_t row, std::size_t column) const {
    return !Bold.empty() && Bold[static_cast<std::size_t>(row) * Columns.size() + column] != 0;
  }
};

// The lines at the top of every page: the tournament's name, its site and the shown round.
struct TPrintHeading {
  std::string Name;
  std::string Site;
  std::string Round; // "Round 3 (description)", or "Presentation"
};
TPrintHeading PrintHeading(const TTour& tour);

// The desks of a round (0-based): desk, white, white's score before the round, black, black's
// score before the round, and an empty result column; players without a desk follow with the
// free-round text (in single elimination only those still in). Empty without such a round.
TPrintTable PairingsTable(const TTour& tour, std::int32_t round);
// The standings up to the shown round in their order, with the columns an arbiter posts.
TPrintTable StandingsTable(const TTour& tour);
// The standings order with the cross columns in the mode of the table window's options.
TPrintTable CrossTable(const TTour& tour, const TTableOptions& options);

// What the print commands put on paper.
enum TPrintContent : std::uint8_t { pcPairings, pcStandings, pcCrossTable, pcAll };
// The tables of a print command, each to start on a new page.
std::vector<TPrintTable> PrintTables(const TTour& tour, TPrintContent content, const TTableOptions& options);

// A page shows the heading, the table's title and header row, then rows [FirstRow, FirstRow + Rows).
struct TPrintPage {
  std::int32_t Table = 0;
  std::int32_t FirstRow = 0;
  std::int32_t Rows = 0;
};
// Cuts the tables into pages of at most rowsPerPage rows (at least one row per page); each table
// starts on a new page and an empty table still gets its page, so the title is printed.
std::vector<TPrintPage> PaginateTables(const std::vector<TPrintTable>& tables, std::int32_t rowsPerPage);
// The same with each table's own number of rows per page (rowsPerPage[t] for table t).
std::vector<TPrintPage> PaginateTables(const std::vector<TPrintTable>& tables,
                                       const std::vector<std::int32_t>& rowsPerPage);
// "Page 2 of 5", translated.
std::string PageNumberText(std::int32_t page, std::int32_t pageCount);

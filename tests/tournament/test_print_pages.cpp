#include <gtest/gtest.h>

#include "../engine/tour_fixtures.h"
#include "tournament/uPrintPages.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

std::vector<std::string> Row(const TPrintTable& table, std::int32_t row) {
  std::vector<std::string> cells;
  for (std::size_t c = 0; c < table.Columns.size(); ++c) cells.push_back(table.Cell(row, c));
  return cells;
}

TEST(PrintPages, PairingsShowScoresBeforeTheRoundAndTheFreePlayer) {
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600});
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsDraw}});  // player 4 has the free round
  AddRound(t, {{1, 4, rsNone}, {3, 0, rsNone}}); // player 2 is free
  t.Recompute(false);
  const TPrintTable table = PairingsTable(t, 1);
  EXPECT_EQ(table.Title, "Pairings - Round 2");
  ASSERT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Columns[0].Caption, "Desk");
  EXPECT_EQ(table.Columns[5].Caption, "Result");
  const std::string free = std::to_string(t.Scores[FreeRoundScore] / 10) + ".0";
  EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"1", "Player 101", "0.0", "Player 104", free, ""}));
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"2", "Player 103", "0.5", "Player 100", "1.0", ""}));
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"", "Player 102", "0.5", "", "", "Free"}));
  // A round that does not exist prints the header only.
  EXPECT_EQ(PairingsTable(t, 2).RowCount(), 0);
  EXPECT_EQ(PairingsTable(t, -1).RowCount(), 0);
}

TEST(PrintPages, KnockOutPairingsLeaveOutThePlayersWhoAreOut) {
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600}, ttKnockOut);
  t.MaxLoses = 1;
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsLoss}}); // players 1 and 2 are out, 4 is free
  AddRound(t, {{0, 3, rsNone}});                // player 4 free again
  t.Recompute(false);
  const TPrintTable table = PairingsTable(t, 1);
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cell(1, 1), "Player 104");
}

TEST(PrintPages, StandingsAndCrossTablesFollowTheStandingsOrder) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  AddRound(t, {{0, 1, rsLoss}, {2, 3, rsWin}});
  AddRound(t, {{1, 2, rsDraw}, {3, 0, rsWin}});
  t.Recompute(false);
  const TPrintTable standings = StandingsTable(t);
  ASSERT_EQ(standings.RowCount(), 4);
  EXPECT_EQ(standings.Columns[2].Caption, "Player Name");
  EXPECT_EQ(standings.Cell(0, 0), "1");
  EXPECT_EQ(standings.Cell(0, 2), t.Players[static_cast<std::size_t>(t.StandingsOrder[0])].Name);
  EXPECT_EQ(standings.Cell(3, 2), "Player 100"); // two losses
  EXPECT_EQ(standings.Columns[4].Caption, "Club") << "no federation column while nobody has one";
  t.Players[static_cast<std::size_t>(t.StandingsOrder[0])].Federation = "SVK";
  const TPrintTable withFederation = StandingsTable(t);
  ASSERT_EQ(withFederation.Columns.size(), standings.Columns.size() + 1);
  EXPECT_EQ(withFederation.Columns[3].Caption, "FIDE Title");
  EXPECT_EQ(withFederation.Columns[4].Caption, "Federation");
  EXPECT_EQ(withFederation.Cell(0, 4), "SVK");
  EXPECT_EQ(withFederation.Cell(1, 4), "");

  TTableOptions byPlayer;
  byPlayer.CrossRound = false;
  const TPrintTable cross = CrossTable(t, byPlayer);
  ASSERT_EQ(cross.Columns.size(), 4u + 4u);
  for (std::int32_t row = 0; row < 4; ++row) {
    EXPECT_EQ(cross.Cell(row, 4 + static_cast<std::size_t>(row)), "x");
    for (std::int32_t col = 0; col < 4; ++col) {
      // A decided game shows "+" on one side of the diagonal and "-" on the other.
      const std::string a = cross.Cell(row, 4 + static_cast<std::size_t>(col));
      const std::string b = cross.Cell(col, 4 + static_cast<std::size_t>(row));
      if (a == "+") {
        EXPECT_EQ(b, "-");
      }
      if (a == "=") {
        EXPECT_EQ(b, "=");
      }
    }
  }

  TTableOptions byRound; // by round, opponents by rank; games with black in bold
  const TPrintTable rounds = CrossTable(t, byRound);
  ASSERT_EQ(rounds.Columns.size(), 4u + 2u);
  const std::size_t last = static_cast<std::size_t>(
      std::find(t.StandingsOrder.begin(), t.StandingsOrder.end(), 0) - t.StandingsOrder.begin());
  EXPECT_EQ(last, 3u);
  EXPECT_FALSE(rounds.IsBold(3, 4)); // Player 100: white in round 1
  EXPECT_TRUE(rounds.IsBold(3, 5));  // and black in round 2
}

TEST(PrintPages, TablesAreCutIntoPagesEachStartingANewOne) {
  TPrintTable five, empty;
  five.Columns.resize(1);
  five.Cells = {"1", "2", "3", "4", "5"};
  empty.Columns.resize(1);
  const auto pages = PaginateTables({five, empty, five}, 2);
  ASSERT_EQ(pages.size(), 3u + 1u + 3u);
  EXPECT_EQ(pages[2].FirstRow, 4);
  EXPECT_EQ(pages[2].Rows, 1);
  EXPECT_EQ(pages[3].Table, 1);
  EXPECT_EQ(pages[3].Rows, 0);
  EXPECT_EQ(pages[4].Table, 2);
  EXPECT_EQ(pages[4].FirstRow, 0);
  EXPECT_EQ(PaginateTables({five}, 0).size(), 5u); // at least one row per page
  EXPECT_EQ(PageNumberText(2, 7), "Page 2 of 7");
}

} // namespace

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../engine/tour_fixtures.h"
#include "engine/uDesk.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uPrintPages.h"
#include "tournament/uTable.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;
using ::testing::HasSubstr;

// Seven players (0 to 6) over two rounds: in round 2 player 1 has a half-point bye, player 2 a
// zero-point bye, player 3 is withdrawn from round 2 on, players 4 and 5 sit at no desk without a
// record (the free round); player 6 joined for round 2 with a half point for round 1.
TTour Field() {
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600, 1500, 1400});
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsDraw}, {4, 5, rsLoss}});
  AddRound(t, {{0, 6, rsDraw}});
  t.Absences.Byes = {{1, 1, bkHalf}, {2, 1, bkZero}};
  t.Absences.Withdrawals = {{3, 1, OpenEnd}};
  t.Absences.LateEntries = {{6, 1, mpHalf}};
  t.Recompute(false);
  return t;
}

TEST(AbsenceViews, CrossTableDesksAndStandingsShowTheKindOfEveryRoundAtNoDesk) {
  TTour t = Field();
  bool bold = false;
  const std::pair<int, std::string> byRound[] = {{1, "½ bye"}, {2, "0 bye"}, {3, "wd"}, {4, "F"}, {5, "F"}};
  for (const auto& [player, text] : byRound)
    EXPECT_EQ(CrossRoundCell(t, player, 1, true, bold), text) << player;
  EXPECT_EQ(CrossRoundCell(t, 6, 0, true, bold), "½ bye");
  EXPECT_EQ(t.Players[1].Score, 5);  // a loss and a half-point bye
  EXPECT_EQ(t.Players[6].Score, 10); // half a point for the missed round, a draw
  EXPECT_EQ(t.Players[4].Score, 10); // a loss and the pairing's free round

  EXPECT_EQ(PlayerCellText(t, tcName, 3), "Player 103 (withdrawn)");
  // The mark shows from the round before the withdrawal on: the player is out of the next pairing.
  t.CurrentRound = -1;
  EXPECT_EQ(PlayerCellText(t, tcName, 3), "Player 103");
  t.CurrentRound = 0;
  EXPECT_EQ(PlayerCellText(t, tcName, 3), "Player 103 (withdrawn)");
  t.CurrentRound = 1;

  EXPECT_EQ(UnseatedPlayers(t, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  const std::pair<int, std::string> results[] = {{1, "½ bye"}, {2, "0 bye"}, {3, "Withdrawn"}, {4, "Free"}};
  for (const auto& [player, text] : results) EXPECT_EQ(UnseatedCellText(t, dcResult, player), text);
  EXPECT_EQ(UnseatedCellText(t, dcPlayerName, 2), "Player 102");
  EXPECT_EQ(UnseatedCellText(t, dcDesk, 2), "");
}

TEST(AbsenceViews, PrintedPairingsAndThePageShowByesAndWithdrawals) {
  TTour t = Field();
  const TPrintTable table = PairingsTable(t, 1);
  ASSERT_EQ(table.RowCount(), 6);
  EXPECT_EQ(table.Cell(1, 1), "Player 101");
  EXPECT_EQ(table.Cell(1, 5), "½ bye");
  EXPECT_EQ(table.Cell(3, 5), "Withdrawn");
  EXPECT_EQ(table.Cell(4, 5), "Free");
  // Scores before the round: the late entry's missed round is worth its half point.
  EXPECT_EQ(table.Cell(0, 4), "0.5");
  const std::string page = HtmlCrossTable(t);
  EXPECT_THAT(page, HasSubstr(">&frac12; bye</td>"));
  EXPECT_THAT(page, HasSubstr(">0 bye</td>"));
  EXPECT_THAT(page, HasSubstr("Player 103 (withdrawn)"));
}

} // namespace

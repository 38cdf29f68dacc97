// Player import into a tournament with or without rounds, and the rating statistics text.

#include <gmock/gmock.h>

#include "TournamentFixture.h"
#include "engine/tour_fixtures.h"
#include "text/uInputFormat.h"
#include "tournament/uPlayerImport.h"
#include "tournament/uPlayerStatistics.h"
#include "tournament/uTournamentFiles.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(TournamentTest, ImportingTheOwnListDoublesThePlayersAsLateEntries) {
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(LoadTournament(tin));
  TTour& t = *ActiveTour;
  EXPECT_EQ(ImportPlayers(t, TournamentFileName(tin, "tpl")), 10);
  ASSERT_EQ(t.PlayerCount, 20);
  EXPECT_EQ(t.Players[10].Name, t.Players[0].Name);
  EXPECT_EQ(t.Players[10].Lot, t.Players[0].Lot);
  for (std::size_t i = 10; i < 20; ++i) {
    ASSERT_EQ(t.Players[i].Entries.size(), 4u);
    for (const TRoundEntry& e : t.Players[i].Entries) EXPECT_EQ(e, (TRoundEntry{FreeOpponent, 0, 0}));
  }
  // Joining after four rounds, they have nothing for them until the arbiter chooses otherwise.
  t.Recompute(true);
  EXPECT_EQ(t.Players[15].Score, 0);
  ASSERT_NE(LateEntryOf(t, 15), nullptr);
  EXPECT_EQ(LateEntryOf(t, 15)->FirstRound, 4);
  EXPECT_EQ(LateEntryOf(t, 15)->Missed, mpZero);
  EXPECT_EQ(LateEntryOf(t, 9), nullptr);
}

TEST_F(TournamentTest, ImportEdges) {
  TTour t;
  Put(Work() + "header.txt", ";Name\tDate\tRating\tLot\tClub\tTitle\r\n");
  EXPECT_EQ(ImportPlayers(t, Work() + "header.txt"), 0);
  Presenter.DefaultAnswer.Button = -1;
  EXPECT_EQ(ImportPlayers(t, Work() + "missing.tpl"), -1);

  // A bad rating ends the import; the players before it stay, with their entries.
  t.Rounds.push_back({});
  t.RoundCount = 1;
  Put(Work() + "bad.tpl", "First\t\t1500\r\nSecond\t\tx+\r\nThird\r\n");
  EXPECT_THROW(ImportPlayers(t, Work() + "bad.tpl"), EConvertError);
  ASSERT_EQ(t.PlayerCount, 1);
  EXPECT_EQ(t.Players[0].Entries.size(), 1u);
  EXPECT_THAT(PlayerImportFilter(), StartsWith("Any Players File (*.tpl;*.txt)|*.tpl;*.txt|Players File (*.tpl)|*.tpl|"));
}

TEST(PlayerStatistics, Text) {
  TTour t;
  for (int rating : {2000, 0, 1000}) {
    TPlayer p;
    p.Rating = rating;
    t.AddPlayer(p);
  }
  // The unrated player is no rating of 0: two ratings count, figures have at most two decimals.
  const std::string text = PlayerStatisticsText(t);
  EXPECT_THAT(text, StartsWith("Players: 3\nRated players: 2\nLowest rating: 1000\nHighest rating: 2000\n"
                               "Average rating: 1500.00\nVariance: 250000.00\nCoefficient of variation: "));
  EXPECT_THAT(text, HasSubstr("\nSkewness: "));
  // Before any value is worked out the columns of the default list have none.
  EXPECT_THAT(text, EndsWith("\nBuch.: lowest -, highest -, average -\nM-Buch.: lowest -, highest -, average -\n"
                             "SB: lowest -, highest -, average -\n"));
  EXPECT_EQ(PlayerStatisticsText(TTour()), "Players: 0\nRated players: 0\nNo player has a rating.\n");
}

TEST(PlayerStatistics, TieBreaksOfTheList) {
  // Six players, four rounds with a requested half-point bye, the pairing's bye and forfeits.
  TTour t = fixtures::MakeTour({2200, 2150, 2100, 2050, 2000, 1950});
  fixtures::AddRound(t, {{0, 3, rsWin}, {4, 1, rsLoss}, {2, 5, rsDraw}});
  fixtures::AddRound(t, {{1, 0, rsDraw}, {5, 4, rsLossForfeit}, {3, -1, rsDraw}});
  fixtures::AddRound(t, {{0, 2, rsWin}, {3, 1, rsLoss}, {4, 5, rsDraw}});
  fixtures::AddRound(t, {{0, 5, rsWinForfeit}, {2, 1, rsDraw}, {4, 3, rsWin}});
  std::string message;
  ASSERT_TRUE(ParseTieBreakList("BH,DE,ARO", t.TieBreaks, message)) << message;
  t.Recompute(false);
  // BH 9.0 8.5 9.5 9.5 7.0 6.5 and ARO 2100 2088 2100 2117 2050 2050, averages rounded to the
  // column's last decimal; direct encounter, worked out only among tied players, has no line.
  EXPECT_THAT(PlayerStatisticsText(t), EndsWith("\nBH: lowest 6.5, highest 9.5, average 8.3\n"
                                                "ARO: lowest 2050, highest 2117, average 2084\n"));
}

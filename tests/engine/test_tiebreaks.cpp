// The tie-break catalogue on small tournaments worked out by hand: a Swiss with a half-point bye,
// a pairing bye and forfeits, a round robin, direct encounter among players who did not all meet,
// and a withdrawal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uAbsences.h"
#include "engine/uTieBreakRounds.h"
#include "engine/uTieBreaks.h"
#include "engine/uTour.h"
#include "tour_fixtures.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

std::vector<TTieBreak> Codes(const std::string& text) {
  TTieBreakList list;
  std::string message;
  EXPECT_TRUE(ParseTieBreakList(text, list, message)) << message;
  return list.Items;
}

void UseList(TTour& t, const std::string& text) {
  t.TieBreaks.Default = false;
  t.TieBreaks.Items = Codes(text);
  t.Recompute(false);
}

// The value of every column for every player, as the columns print them in the file form.
std::vector<std::vector<std::string>> Values(const TTour& t) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<TTieBreak> columns = TieBreakColumns(t.TieBreaks);
  for (std::int32_t p = 0; p < t.PlayerCount; ++p) {
    rows.emplace_back();
    for (std::size_t k = 0; k < columns.size(); ++k)
      rows.back().push_back(TieBreakValueText(columns[k], t.TieBreakValue(p, k), ofFile));
  }
  return rows;
}

// Six players, four rounds (the first named has white): a requested half-point bye (P4, round 2),
// the pairing's bye (P3, round 2), forfeit wins of P5 (round 2) and P1 (round 4) against P6.
TTour SwissWithByes() {
  TTour t = MakeTour({2200, 2150, 2100, 2050, 2000, 1950});
  AddRound(t, {{0, 3, rsWin}, {4, 1, rsLoss}, {2, 5, rsDraw}});
  AddRound(t, {{1, 0, rsDraw}, {5, 4, rsLossForfeit}, {3, -1, rsDraw}});
  AddRound(t, {{0, 2, rsWin}, {3, 1, rsLoss}, {4, 5, rsDraw}});
  AddRound(t, {{0, 5, rsWinForfeit}, {2, 1, rsDraw}, {4, 3, rsWin}});
  return t;
}

TEST(TieBreaks, SwissWithByesAndForfeits) {
  TTour t = SwissWithByes();
  UseList(t, "BH,BH/C1,BH/M1,SB,SB/C1,PS,PS/C1,WIN,WON,BPG,BWG,REP,ARO,TPR,PTP");
  const std::vector<std::vector<std::string>> expected = {
      {"9.0", "8.5", "5.0", "7.50", "7.00", "8.5", "7.5", "3", "2", "1", "0", "4", "2100", "2373", "2379"},
      {"8.5", "8.0", "4.5", "5.75", "5.25", "8.0", "7.0", "2", "2", "3", "2", "4", "2088", "2281", "2286"},
      {"9.5", "8.5", "5.0", "4.00", "3.50", "5.5", "5.0", "1", "0", "1", "0", "4", "2100", "1975", "1968"},
      {"9.5", "9.0", "5.5", "0.25", "0.00", "1.5", "1.5", "0", "0", "2", "0", "3", "2117", "1317", "1200"},
      {"7.0", "6.5", "3.5", "3.50", "3.00", "5.0", "5.0", "2", "1", "0", "0", "4", "2050", "2050", "2049"},
      {"6.5", "5.5", "3.0", "2.25", "2.25", "3.0", "2.5", "0", "0", "2", "0", "2", "2050", "2050", "2047"}};
  EXPECT_EQ(Values(t), expected);
}

TEST(TieBreaks, CappedStandInsChangeOnlyTheForfeitWinners) {
  TTour t = SwissWithByes();
  t.TieBreaks.Settings.Unplayed = upCappedScore;
  UseList(t, "BH,BH/C1,SB,SB/C1");
  // A forfeit win is worth no more than the scheduled opponent's score (P6: 1.0); the pairing's
  // bye and the half-point bye stay under a draw in every round.
  const std::vector<std::vector<std::string>> expected = {{"6.5", "6.0", "5.00", "4.50"},
                                                          {"8.5", "8.0", "5.75", "5.25"},
                                                          {"9.5", "8.5", "4.00", "3.50"},
                                                          {"9.5", "9.0", "0.25", "0.00"},
                                                          {"5.5", "5.0", "2.00", "1.50"},
                                                          {"6.5", "5.5", "2.25", "2.25"}};
  EXPECT_EQ(Values(t), expected);
  // The default follows the start date: from 1 March 2026 the capped rule is in force.
  t.TieBreaks.Settings.Unplayed = upByStartDate;
  t.StartTime = CappedUnplayedFrom;
  t.Recompute(false);
  EXPECT_EQ(Values(t), expected);
  t.StartTime = CappedUnplayedFrom - 1;
  t.Recompute(false);
  EXPECT_EQ(Values(t)[0][0], "9.0");
}

TEST(TieBreaks, RatingTieBreaksAndUnratedOpponents) {
  TTour t = SwissWithByes();
  t.Players[1].Rating = 0; // P2 unrated: the regulations leave the rating tie-breaks out
  UseList(t, "ARO,TPR,PTP,APRO,BH");
  for (std::int32_t p = 0; p < t.PlayerCount; ++p) {
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(t.TieBreakValue(p, k), TieBreakNone) << p << k;
    EXPECT_NE(t.TieBreakValue(p, 4), TieBreakNone);
  }
  // Leaving out their games: P1 played P4, P2 and P3 over the board.
  t.TieBreaks.Settings.Unrated = urSkipGames;
  t.Recompute(false);
  EXPECT_EQ(t.TieBreakValue(0, 0), 2075); // (2050 + 2100) / 2
  // Counting them with a fixed rating.
  t.TieBreaks.Settings.Unrated = urFixedRating;
  t.TieBreaks.Settings.UnratedRating = 1400;
  t.Recompute(false);
  EXPECT_EQ(t.TieBreakValue(0, 0), 1850); // (2050 + 1400 + 2100) / 3
}

TEST(TieBreaks, AverageOfOpponentsBuchholzAndForeBuchholz) {
  TTour t = SwissWithByes();
  UseList(t, "AOB,FB,FB/C1");
  // P1's opponents over the board: P4 (BH 9.5), P2 (8.5), P3 (9.5).
  EXPECT_EQ(t.TieBreakValue(0, 0), 917);
  // Fore Buchholz takes the last round's paired games as draws: P1 then has 3.0 and its stand-in
  // for the forfeit becomes a draw with P6 (1.5 after it); opponents P4 1.0, P2 3.0, P3 2.0, P6 1.5.
  EXPECT_EQ(t.TieBreakValue(0, 1), 75);
  EXPECT_EQ(t.TieBreakValue(0, 2), 65);
}

TEST(TieBreaks, PerfectPerformanceReachesTheScoreExactly) {
  TTour t = SwissWithByes();
  UseList(t, "PTP");
  // P2 (3 of 4 against 2000, 2200, 2050, 2100): 2285 falls just short.
  EXPECT_EQ(t.TieBreakValue(1, 0), 2286);
  // A full score needs 1.00 against the highest opponent: 736 above.
  TTour w = MakeTour({2000, 1900});
  AddRound(w, {{0, 1, rsWin}});
  UseList(w, "PTP,TPR");
  EXPECT_EQ(w.TieBreakValue(0, 0), 2636);
  EXPECT_EQ(w.TieBreakValue(0, 1), 2700);
  EXPECT_EQ(w.TieBreakValue(1, 0), 1200);
  EXPECT_EQ(w.TieBreakValue(1, 1), 1200);
}

// A, B, C, D (players 0 to 3), three rounds.
TTour FourPlayerRoundRobin() {
  TTour t = MakeTour({2000, 2000, 2000, 2000}, ttEvery);
  AddRound(t, {{0, 3, rsLoss}, {1, 2, rsWin}});
  AddRound(t, {{0, 1, rsWin}, {3, 2, rsLoss}});
  AddRound(t, {{2, 0, rsDraw}, {1, 3, rsWin}});
  return t;
}

TEST(TieBreaks, RoundRobinSonnebornBergerKoyaAndDirectEncounter) {
  TTour t = FourPlayerRoundRobin();
  UseList(t, "DE,WIN,SB,KS");
  // B 2, A 1.5, C 1.5, D 1: A and C drew, both won once, Sonneborn-Berger separates them.
  EXPECT_EQ(t.StandingsOrder, (std::vector<std::int32_t>{1, 0, 2, 3}));
  EXPECT_EQ(Values(t)[0], (std::vector<std::string>{"0.50", "1", "2.75", "1.5"}));
  EXPECT_EQ(Values(t)[2], (std::vector<std::string>{"0.50", "1", "1.75", "0.5"}));
  // Alone on their points, B and D have no direct encounter.
  EXPECT_EQ(Values(t)[1][0], "");
  // The Koya limit raises the bar by half points: with +1 only B (2 of 3) qualifies.
  UseList(t, "KS/L+1");
  EXPECT_EQ(t.TieBreakValue(0, 0), 10); // A beat B
  EXPECT_EQ(t.TieBreakValue(2, 0), 0);
  EXPECT_EQ(t.TieBreakValue(3, 0), 0);
}

TEST(TieBreaks, RoundRobinForfeitsCountAsGames) {
  // C does not come to round 3: in a round robin A's Buchholz still counts C, and C's counts A.
  TTour t = MakeTour({2000, 2000, 2000, 2000}, ttEvery);
  AddRound(t, {{0, 3, rsLoss}, {1, 2, rsWin}});
  AddRound(t, {{0, 1, rsWin}, {3, 2, rsLoss}});
  AddRound(t, {{2, 0, rsLossForfeit}, {1, 3, rsWin}});
  UseList(t, "BH,SB");
  // Scores: A 2, B 2, C 1, D 1.  A met D (1), B (2), C (1).
  EXPECT_EQ(t.TieBreakValue(0, 0), 40);
  EXPECT_EQ(t.TieBreakValue(0, 1), 300); // beat B 2 x 1, beat C 1 x 1
  // In a Swiss the same forfeit is no game: A's round 3 counts as a game against its own score.
  t.TourType = ttSwiss;
  t.Recompute(false);
  EXPECT_EQ(t.TieBreakValue(0, 0), 50);
}

TEST(TieBreaks, DirectEncounterAmongPlayersWhoDidNotAllMeet) {
  // X beat Y and Z, who never met: X goes ahead whatever Y-Z would have brought; Y and Z stay tied.
  TTour t = MakeTour({2000, 2000, 2000, 2000, 2000, 2000});
  enum { X, Y, Z, U, V, W };
  AddRound(t, {{X, Y, rsWin}, {Z, U, rsWin}, {V, W, rsWin}});
  AddRound(t, {{X, Z, rsWin}, {Y, W, rsWin}, {U, V, rsWin}});
  AddRound(t, {{X, W, rsLoss}, {Y, U, rsWin}, {Z, V, rsWin}});
  UseList(t, "DE");
  EXPECT_EQ(t.StandingsOrder[0], X);
  EXPECT_EQ(Values(t)[X][0], "2.00");
  EXPECT_EQ(Values(t)[Y][0], "0.00");
  EXPECT_EQ(Values(t)[Z][0], "0.00");
  // U beat V, V beat W, U and W never met: nobody is sure of first place among them.
  EXPECT_EQ(Values(t)[U][0], "1.00");
  EXPECT_EQ(Values(t)[V][0], "1.00");
  EXPECT_EQ(Values(t)[W][0], "0.00");
  // Two games between the same players count as their average.
  TTour twice = MakeTour({2000, 2000, 2000, 2000});
  AddRound(twice, {{0, 1, rsWin}, {2, 3, rsDraw}});
  AddRound(twice, {{1, 0, rsDraw}, {2, 3, rsDraw}});
  AddRound(twice, {{1, 2, rsWin}, {0, 3, rsLoss}});
  UseList(twice, "DE");
  EXPECT_EQ(Values(twice)[0][0], "0.75");
  EXPECT_EQ(Values(twice)[1][0], "0.25");
  EXPECT_EQ(twice.StandingsOrder, (std::vector<std::int32_t>{3, 0, 1, 2}));
}

// D (player 3) withdraws after round 1: zero-point byes from round 2 on. Recorded, D sits at no
// desk; from a report file, D has desks without an opponent.
TTour Withdrawal(bool recorded) {
  TTour t = MakeTour({2000, 2000, 2000, 2000});
  AddRound(t, {{0, 3, rsWin}, {1, 2, rsDraw}});
  if (recorded) {
    EXPECT_EQ(Withdraw(t, 3, 1), "");
    AddRound(t, {{0, 1, rsWin}});
    AddRound(t, {{0, 2, rsLoss}});
  } else {
    AddRound(t, {{0, 1, rsWin}, {3, -1, rsLossForfeit}});
    AddRound(t, {{0, 2, rsLoss}, {3, -1, rsLossForfeit}});
  }
  return t;
}

class WithdrawalTest : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(TieBreaks, WithdrawalTest, ::testing::Bool());

TEST_P(WithdrawalTest, CountsAsDrawsForTheOpponents) {
  TTour t = Withdrawal(GetParam());
  UseList(t, "BH,BH/C1,SB,REP,WIN,Buch.");
  // A 2, B 1.5, C 2.5, D 0. D's rounds after the withdrawal show as draws to A: 1.0.
  EXPECT_EQ(Values(t)[0], (std::vector<std::string>{"5.0", "4.0", "2.50", "3", "2", "4.0"}));
  // B's pairing bye counts against a stand-in with B's own score.
  EXPECT_EQ(Values(t)[1], (std::vector<std::string>{"6.0", "4.5", "2.75", "3", "1", "4.5"}));
  EXPECT_EQ(Values(t)[2], (std::vector<std::string>{"6.0", "4.5", "5.25", "3", "2", "3.5"}));
  // D's own byes stand for games against D's score, and Cut-1 takes one of them first.
  EXPECT_EQ(Values(t)[3], (std::vector<std::string>{"2.0", "2.0", "0.00", "1", "0", "2.0"}));
  // Capped: C's pairing bye is worth no more than a draw in every round (1.5).
  t.TieBreaks.Settings.Unplayed = upCappedScore;
  t.Recompute(false);
  EXPECT_EQ(Values(t)[2][0], "5.0");
  EXPECT_EQ(Values(t)[1][0], "6.0");
}

TEST(TieBreaks, RoundKindsOfTheModel) {
  TTour t = MakeTour({2000, 2000, 2000, 2000, 2000});
  AddRound(t, {{0, 1, rsWinForfeit}, {2, -1, rsWin}, {3, -1, rsDraw}});
  AddRound(t, {{0, 1, rsAborted}, {2, -1, rsFree}, {3, -1, rsNone}});
  AddRound(t, {{0, 1, rsUnknown}, {2, 3, rsDraw}});
  struct TCase {
    std::int32_t Player, Round;
    TRoundKind Kind;
    std::int32_t Opponent, Points;
  };
  const TCase cases[] = {
      {0, 0, rkForfeitWin, 1, 10}, {1, 0, rkForfeitLoss, 0, 0}, {2, 0, rkFullBye, -1, 10},
      {3, 0, rkHalfBye, -1, 5},    {4, 0, rkPairingBye, -1, 10}, {0, 1, rkForfeitLoss, 1, 0},
      {1, 1, rkForfeitLoss, 0, 0}, {2, 1, rkPairingBye, -1, 10}, {3, 1, rkZeroBye, -1, 0},
      {0, 2, rkPending, 1, 0},     {2, 2, rkPlayed, 3, 5},
  };
  for (const TCase& c : cases) {
    const TRoundRecord record = TieBreakRound(t, c.Player, c.Round);
    EXPECT_EQ(record.Kind, c.Kind) << c.Player << "/" << c.Round;
    EXPECT_EQ(record.Opponent, c.Opponent) << c.Player << "/" << c.Round;
    EXPECT_EQ(record.Points, c.Points) << c.Player << "/" << c.Round;
  }
  // The arbiter's records name the rounds at no desk; without one it is the pairing's bye.
  TTour d = MakeTour({2000, 2000, 2000, 2000, 2000, 2000, 2000});
  SetLateEntry(d, 4, 1, mpHalf);
  SetLateEntry(d, 5, 1, mpFree);
  ASSERT_EQ(RequestBye(d, 2, 0, bkHalf), "");
  ASSERT_EQ(RequestBye(d, 1, 0, bkFull), "");
  ASSERT_EQ(Withdraw(d, 3, 0), "");
  AddRound(d, {});
  const TCase recorded[] = {
      {0, 0, rkPairingBye, -1, 10}, {1, 0, rkFullBye, -1, 10}, {2, 0, rkHalfBye, -1, 5}, {3, 0, rkAbsent, -1, 0},
      {4, 0, rkHalfBye, -1, 5},     {5, 0, rkPairingBye, -1, 10},
  };
  ASSERT_EQ(RequestBye(d, 6, 0, bkZero), "");
  EXPECT_EQ(TieBreakRound(d, 6, 0).Kind, rkZeroBye);
  SetLateEntry(d, 6, 1, mpZero);
  EXPECT_EQ(TieBreakRound(d, 6, 0).Kind, rkAbsent);
  for (const TCase& c : recorded) {
    const TRoundRecord record = TieBreakRound(d, c.Player, c.Round);
    EXPECT_EQ(record.Kind, c.Kind) << c.Player;
    EXPECT_EQ(record.Points, c.Points) << c.Player;
  }
  // In single elimination the rounds after a player is out are absences.
  TTour k = MakeTour({2000, 2000, 2000}, ttKnockOut);
  AddRound(k, {{0, 1, rsWin}});
  AddRound(k, {{0, 2, rsWin}});
  EXPECT_EQ(TieBreakRound(k, 1, 1).Kind, rkAbsent);
}

TEST(TieBreaks, DefaultListShowsTodaysColumnsAndRanksByBuchholzThenSB) {
  TTour t = fixtures::FivePlayersThreeRounds();
  t.Recompute(false);
  for (std::int32_t p = 0; p < t.PlayerCount; ++p) {
    EXPECT_EQ(t.TieBreakValue(p, 0), t.Players[static_cast<std::size_t>(p)].Buchholz);
    EXPECT_EQ(t.TieBreakValue(p, 1), t.Players[static_cast<std::size_t>(p)].MedianBuchholz);
    EXPECT_EQ(t.TieBreakValue(p, 2), t.Players[static_cast<std::size_t>(p)].SonnebornBerger);
  }
  EXPECT_TRUE(TieBreakRanks(t.TieBreaks, ttSwiss, 0));
  EXPECT_FALSE(TieBreakRanks(t.TieBreaks, ttSwiss, 1));
  EXPECT_FALSE(TieBreakRanks(t.TieBreaks, ttEvery, 0));
  EXPECT_TRUE(TieBreakRanks(t.TieBreaks, ttEvery, 2));
}

TEST(TieBreakCodes, ReadAndWritten) {
  struct TCase {
    const char* Text;
    bool Known;
    const char* Written;
  };
  const TCase cases[] = {
      {"BH/C1", true, "BH/C1"},    {"bh-c1", true, "BH/C1"},    {" SB/M2 ", true, "SB/M2"},
      {"GE", true, "REP"},         {"KS/L+2", true, "KS/L+2"},  {"ks/l-1", true, "KS/L-1"},
      {"KS/L2", true, "KS/L+2"},   {"ARO/M1", true, "ARO/M1"},  {"Buch.", true, "Buch."},
      {"m-buch.", true, "M-Buch."}, {"S-B.", true, "S-B."},     {"WIN/C1", false, ""},
      {"BH/C3", false, ""},        {"BH/C1/C2", false, ""},     {"KS/C1", false, ""},
      {"TPR/C1", false, ""},       {"XYZ", false, ""},          {"", false, ""},
      {"SB.", false, ""},          {"BH/", false, ""},
  };
  for (const TCase& c : cases) {
    TTieBreak tieBreak;
    EXPECT_EQ(ParseTieBreak(c.Text, tieBreak), c.Known) << c.Text;
    if (c.Known) {
      EXPECT_EQ(TieBreakCode(tieBreak), c.Written) << c.Text;
    }
  }
}

TEST(TieBreakCodes, Lists) {
  TTieBreakList list;
  std::string message;
  ASSERT_TRUE(ParseTieBreakList("BH/C1, BH,DE ,WIN,ARO/C1", list, message));
  EXPECT_FALSE(list.Default);
  EXPECT_EQ(TieBreakListText(list), "BH/C1,BH,DE,WIN,ARO/C1");
  EXPECT_EQ(TieBreakName(list.Items[0], false), "Buchholz Cut-1");
  EXPECT_EQ(TieBreakCaption(list.Items[4]), "ARO/C1");
  ASSERT_TRUE(ParseTieBreakList("none", list, message));
  EXPECT_TRUE(list.Items.empty());
  EXPECT_EQ(TieBreakListText(list), "none");
  ASSERT_TRUE(ParseTieBreakList("Default", list, message));
  EXPECT_TRUE(list.Default);
  EXPECT_EQ(TieBreakListText(list), "default");
  // A bad code leaves the list as it was and names itself and the known ones.
  EXPECT_FALSE(ParseTieBreakList("BH,,SB", list, message));
  EXPECT_FALSE(ParseTieBreakList("BH,XX/C1", list, message));
  EXPECT_TRUE(list.Default);
  EXPECT_NE(message.find("'XX/C1'"), std::string::npos) << message;
  EXPECT_NE(message.find("APPO"), std::string::npos) << message;
  EXPECT_EQ(TieBreakName({tbKS, tmNone, 2}, false), "Koya System, Limit +2");
}

} // namespace

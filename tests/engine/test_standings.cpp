#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

#include "engine/uTour.h"
#include "text/uSorts.h"
#include "tour_fixtures.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

TEST(Standings, ScoreCountsFreeRoundsAndShownRoundsOnly) {
  TTour t = MakeTour({2000, 1900, 1800});
  AddRound(t, {{0, 1, rsWin}});
  AddRound(t, {{2, 0, rsDraw}});
  AddRound(t, {{1, 2, rsLossForfeit}});
  t.Recompute(false);
  EXPECT_EQ(t.Players[0].Score, 25);
  EXPECT_EQ(t.Players[1].Score, 10); // loss, free round, forfeit loss
  EXPECT_EQ(t.Players[2].Score, 25); // free, draw, forfeit win
  // Moving back to the first round hides the later two: player 0 keeps the win and player 2 the
  // free round. Passing true to Recompute counts all rounds regardless of CurrentRound.
  t.CurrentRound = 0;
  t.Recompute(false);
  EXPECT_EQ(t.Players[0].Score, 10);
  EXPECT_EQ(t.Players[2].Score, 10);
  t.Recompute(true);
  EXPECT_EQ(t.Players[0].Score, 25);
}

TEST(Standings, RatingStatisticsOfTheWorkedExample) {
  TTour t = MakeTour({2000, 2100, 1900});
  t.Players[0].BornDate = t.StartTime - 10000; // older than 20 years
  AddRound(t, {{0, 1, rsWin}});
  AddRound(t, {{2, 0, rsDraw}});
  t.Recompute(false);
  const TPlayer& p = t.Players[0];
  // The opponents average (2100 + 1900) / 2 = 2000. Expected scores of 0.36 and 0.64 add up to
  // 1.00, stored as 100. Scoring 1.5 out of 2 is 75 percent, worth 193 points above the opponents'
  // average, hence 2193.
  EXPECT_EQ(p.OpponentRating, 2000);
  EXPECT_EQ(p.ExpectedScore, 100);
  EXPECT_EQ(p.Performance, 2193);
  EXPECT_EQ(p.DeltaRating, 8);
  EXPECT_EQ(t.AverageRating, 2000);
  // One game with white and one with black cancel out.
  EXPECT_EQ(p.First, 0);
}

TEST(Standings, BuchholzMedianAndSonnebornBerger) {
  // Player 0 meets opponents who end with 1, 2 and 3 points.
  TTour t = MakeTour({0, 0, 0, 0, 0, 0, 0});
  AddRound(t, {{0, 1, rsWin}, {2, 4, rsDraw}, {3, 5, rsWin}});
  AddRound(t, {{2, 0, rsDraw}, {3, 6, rsWin}, {1, 4, rsWin}});
  AddRound(t, {{0, 3, rsLoss}, {2, 5, rsDraw}});
  t.Recompute(false);
  // Opponents of player 0: 1, 2, 3.
  std::int64_t s1 = t.Players[1].Score, s2 = t.Players[2].Score, s3 = t.Players[3].Score;
  // Free rounds included, the three opponents have 20, 15 and 30. That gives a Buchholz of 65, a
  // median of 65 - 15 - 30 = 20 and a Sonneborn-Berger of 200 + 75 + 0 = 275.
  EXPECT_EQ(t.Players[0].Buchholz, s1 + s2 + s3);
  EXPECT_EQ(t.Players[0].MedianBuchholz, s1 + s2 + s3 - std::min({s1, s2, s3}) - std::max({s1, s2, s3}));
  EXPECT_EQ(t.Players[0].SonnebornBerger, s1 * 10 + s2 * 5 + s3 * 0);
}

TEST(Standings, SumsOfTheLargestPointsNeitherOverflowNorWrap) {
  // Three players in a triangle of wins over many rounds.
  auto play = [](std::int32_t points, int rounds) {
    TTour t = MakeTour({0, 0, 0});
    for (int slot : {WinScore, DrawScore, WinCScore, FreeRoundScore})
      t.Scores[static_cast<std::size_t>(slot)] = points;
    // The winner, the loser and the free player rotate, so after any multiple of three rounds each
    // player has had every role equally often: ten times each in 30 rounds.
    for (int r = 0; r < rounds; ++r) AddRound(t, {{r % 3, (r + 1) % 3, rsWin}});
    t.Recompute(true);
    return t;
  };
  // At the bound every value is exact.
  const TTour bound = play(MaxResultPoints, 30);
  for (const TPlayer& p : bound.Players) {
    EXPECT_EQ(p.Score, 20 * MaxResultPoints); // ten wins and ten free rounds each
    std::int64_t sb = 0;
    for (const TRoundEntry& e : p.Entries)
      if (e.Result == rsWin)
        sb += std::int64_t{bound.Players[static_cast<std::size_t>(e.Opponent)].Score} * MaxResultPoints;
    EXPECT_EQ(p.SonnebornBerger, sb);
  }
  // Far beyond it (a tournament built in memory) the sums saturate instead of wrapping.
  const TTour huge = play(2147483647, 9);
  for (const TPlayer& p : huge.Players) {
    EXPECT_EQ(p.Score, 2147483647);
    EXPECT_EQ(p.SonnebornBerger, 2147483647);
  }
}

TEST(Standings, MedianBuchholzOfOneOpponentAndForfeits) {
  TTour t = MakeTour({2000, 1800, 1700});
  AddRound(t, {{0, 1, rsWinForfeit}});
  t.Recompute(false);
  // The forfeit win scores, counts for Buchholz and SB, but not for colours or rated statistics.
  EXPECT_EQ(t.Players[0].Score, 10);
  EXPECT_EQ(t.Players[0].First, 0);
  EXPECT_EQ(t.Players[0].OpponentRating, 0);
  EXPECT_EQ(t.Players[0].Performance, 0);
  EXPECT_EQ(t.Players[2].Score, 10);
  // Player 1 is free in this round and ends with 10, while players 0 and 2 end with 15.
  AddRound(t, {{2, 0, rsDraw}});
  t.Recompute(false);
  EXPECT_EQ(t.Players[1].Buchholz, 15);
  // Taking both lowest and highest from a single opponent's 15 would give -15, so this case has to
  // yield 0 instead.
  EXPECT_EQ(t.Players[1].MedianBuchholz, 0); // one counted opponent: nothing left between lowest and highest
  EXPECT_EQ(t.Players[0].SonnebornBerger, 10 * 10 + 15 * 5);
}

TEST(Standings, UnratedOpponentsAndUnratedPlayers) {
  // A rating of 0 means unrated. Such an opponent adds nothing to the rated figures of player 0,
  // while unrated player 1 still gets the average of rated opponents but no rating change.
  TTour t = MakeTour({2000, 0, 0});
  AddRound(t, {
                  {0, 1, rsWin},
              });
  t.Recompute(false);
  EXPECT_EQ(t.Players[0].OpponentRating, 0);
  EXPECT_EQ(t.Players[0].Performance, 0);
  EXPECT_EQ(t.Players[0].DeltaRating, 0);
  EXPECT_EQ(t.Players[1].DeltaRating, 0);
  EXPECT_EQ(t.Players[1].OpponentRating, 2000);
}

TEST(Standings, WinScoreZeroGivesNoPerformanceNorRatingChange) {
  TTour t = MakeTour({2000, 2100});
  t.Scores[WinScore] = 0;
  AddRound(t, {{0, 1, rsWin}});
  t.Recompute(false);
  // Figures that rest on the opponents' ratings alone are still filled in; those that weigh the
  // achieved score stay 0.
  EXPECT_EQ(t.Players[0].OpponentRating, 2100);
  EXPECT_EQ(t.Players[0].Performance, 0);
  EXPECT_EQ(t.Players[0].DeltaRating, 0);
  EXPECT_GT(t.Players[0].ExpectedScore, 0);
}

TEST(Standings, PresentationRanksByRatingTitleName) {
  TTour t = MakeTour({1800, 2000, 2000, 2000, 0});
  t.Players[1].Title = ftIM;
  t.Players[1].Name = "z";
  t.Players[2].Name = "c";
  t.Players[3].Name = "a";
  t.Recompute(false);
  // The title puts player 1 first among the three rated 2000 despite the name z, then a comes
  // before c. The unrated player is last.
  EXPECT_EQ(t.StandingsOrder, (std::vector<std::int32_t>{1, 3, 2, 0, 4}));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(t.Players[static_cast<std::size_t>(t.StandingsOrder[static_cast<std::size_t>(i)])].Rank, i);
  EXPECT_EQ(t.Players[0].Score + t.Players[0].Buchholz + t.Players[0].OpponentRating, 0);
}

TEST(Standings, TieBreakPrecedenceBySystem) {
  // Equal scores: player 0 leads on Buchholz, player 1 on Sonneborn-Berger, player 2 on rating.
  TTour t = MakeTour({1000, 1000, 2000});
  // Set by hand and followed by RankPlayers only, because Recompute would derive these figures
  // from rounds that do not exist here.
  for (TPlayer& p : t.Players) p.Score = 20;
  t.Players[0].Buchholz = 50;
  t.Players[1].SonnebornBerger = 500;
  t.TourType = ttSwiss;
  EXPECT_EQ(t.RankPlayers(false), (std::vector<std::int32_t>{0, 1, 2}));
  t.TourType = ttKnockOut;
  EXPECT_EQ(t.RankPlayers(false), (std::vector<std::int32_t>{0, 1, 2}));
  t.TourType = ttEvery;
  EXPECT_EQ(t.RankPlayers(false), (std::vector<std::int32_t>{1, 2, 0})); // SB, never Buchholz
  // With true, Buchholz and Sonneborn-Berger are both left out. Rating puts player 2 first, and
  // players 0 and 1 are equal and keep their list order.
  EXPECT_EQ(t.RankPlayers(true), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(t.Players[2].Rank, 0);
  t.Players[1].OpponentRating = 1500;
  EXPECT_EQ(t.RankPlayers(true), (std::vector<std::int32_t>{1, 2, 0})); // opponents before own rating
  // A single unit of score outweighs every tie-break.
  t.Players[0].Score = 21;
  EXPECT_EQ(t.RankPlayers(true)[0], 0);
  // MedianBuchholz and First never break ties.
  TTour u = MakeTour({1000, 1000});
  u.Players[1].MedianBuchholz = 99;
  u.Players[1].First = 2;
  EXPECT_EQ(u.RankPlayers(false), (std::vector<std::int32_t>{0, 1}));
}

// Many players equal in every figure, with names that differ in case, accents or not at all: the
// order is each key in turn from the score down, then the collated name, then the list order.
TEST(Standings, RankingOfAFieldFullOfTies) {
  std::mt19937 rng(5);
  const char* names[] = {"b", "B", "a", "\xc3\xa1", "ab", "", "Ab"};
  TTour t = MakeTour(std::vector<int>(120, 0));
  auto pick = [&](int values) { return std::uniform_int_distribution<int>(0, values - 1)(rng); };
  for (TPlayer& p : t.Players) {
    p.Score = 5 * pick(3);
    p.Buchholz = pick(2);
    p.SonnebornBerger = pick(2);
    p.OpponentRating = pick(2);
    p.Rating = pick(2);
    p.Title = static_cast<TFIDETitle>(pick(2));
    p.Name = names[pick(static_cast<int>(std::size(names)))];
  }
  for (TTourType type : {ttSwiss, ttEvery})
    for (bool fide : {false, true}) {
      t.TourType = type;
      std::vector<std::int32_t> expected(t.Players.size());
      std::iota(expected.begin(), expected.end(), 0);
      auto figures = [&](const TPlayer& p) {
        return std::make_tuple(p.Score, !fide && type != ttEvery ? p.Buchholz : 0,
                               fide ? 0 : p.SonnebornBerger, p.OpponentRating, p.Rating,
                               static_cast<int>(p.Title));
      };
      auto key = [&](std::int32_t i) { return figures(t.Players[static_cast<std::size_t>(i)]); };
      std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
        if (key(a) != key(b)) return key(a) > key(b);
        return CompareStringsLocale(t.Players[static_cast<std::size_t>(a)].Name,
                                    t.Players[static_cast<std::size_t>(b)].Name) < 0;
      });
      EXPECT_EQ(t.RankPlayers(fide), expected) << "type " << type << " fide " << fide;

      // The field already in that order keeps it; two neighbours of equal figures whose names stand
      // the wrong way round are put right.
      TTour sorted = t;
      for (std::size_t i = 0; i < expected.size(); ++i)
        sorted.Players[i] = t.Players[static_cast<std::size_t>(expected[i])];
      std::vector<std::int32_t> kept(expected.size());
      std::iota(kept.begin(), kept.end(), 0);
      EXPECT_EQ(sorted.RankPlayers(fide), kept);
      bool swapped = false;
      for (std::size_t i = 1; i < kept.size() && !swapped; ++i)
        if (figures(sorted.Players[i - 1]) == figures(sorted.Players[i]) &&
            CompareStringsLocale(sorted.Players[i - 1].Name, sorted.Players[i].Name) < 0) {
          std::swap(sorted.Players[i - 1], sorted.Players[i]);
          std::swap(kept[i - 1], kept[i]);
          swapped = true;
        }
      ASSERT_TRUE(swapped);
      EXPECT_EQ(sorted.RankPlayers(fide), kept) << "type " << type << " fide " << fide;
    }
}

TEST(Standings, KnockOutEliminationCountsBoardLossesOfAllRounds) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  t.TourType = ttKnockOut;
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsLossForfeit}});
  AddRound(t, {{0, 2, rsAborted}});
  // The view goes back to the first round, but the losses of later rounds still have to be looked
  // at.
  t.CurrentRound = 0;
  t.Recompute(false);
  // EliminatedIn is the zero-based round of the deciding loss, and -1 means still in.
  EXPECT_EQ(t.Players[1].EliminatedIn, 0);
  EXPECT_EQ(t.Players[2].EliminatedIn, -1); // forfeit and aborted games do not count
  EXPECT_EQ(t.Players[0].EliminatedIn, -1);
  // One board loss is below the new limit, so player 1 is back in: elimination is worked out
  // afresh by each Recompute.
  t.MaxLoses = 2;
  t.Recompute(false);
  EXPECT_EQ(t.Players[1].EliminatedIn, -1);
  t.MaxLoses = 0;
  t.Recompute(false);
  // With a limit of 0 nobody needs a loss to be out, so all count as eliminated in the first
  // round.
  for (const TPlayer& p : t.Players) EXPECT_EQ(p.EliminatedIn, 0);
  t.MaxLoses = 1;
  // Once the rounds are gone, so is the loss that put player 1 out.
  t.TruncateRounds(0);
  t.Recompute(false);
  EXPECT_EQ(t.Players[1].EliminatedIn, -1);
}

} // namespace

#include <gtest/gtest.h>

#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"
#include "tour_fixtures.h"

namespace {

TEST(TourModel, NewTournamentDefaults) {
  TTour t;
  EXPECT_EQ(t.CurrentRound, -1);
  EXPECT_EQ(t.RoundCount, 0);
  EXPECT_EQ(t.TourType, ttEvery);
  EXPECT_EQ(t.PairingType, ptFIDE);
  EXPECT_EQ(t.MaxLoses, 1u);
  EXPECT_EQ(t.Scores, (std::array<std::int32_t, ResultCount>{0, 10, 5, 0, 10, 0, 0, 0, 10}));
  static_assert(sizeof(TTourType) == 1 && sizeof(TPairingType) == 1 && sizeof(TFIDETitle) == 1);
}

TEST(TourModel, ResultTextsAndInverse) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  EXPECT_EQ(ResultFromShortText("+k"), 4);
  EXPECT_EQ(ResultFromShortText(""), 0);
  EXPECT_EQ(ResultFromShortText("F"), 8);
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_EQ(ResultFromShortText("k"), 0);
  EXPECT_EQ(ResultFromShortText("f"), 0);
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].Text, "Unknown result 'k'.");
  EXPECT_EQ(presenter.Shown[0].Level, mlWarning);

  const TResult inverse[ResultCount] = {0, 3, 2, 1, 5, 4, 6, 7, 8};
  for (int c = 0; c < ResultCount; ++c) EXPECT_EQ(InverseResult(static_cast<TResult>(c)), inverse[c]) << c;
  EXPECT_STREQ(ResultDeskTexts[8], "Free");
  EXPECT_STREQ(ResultDeskHtml[8], "1&nbsp;-&nbsp;F");
  EXPECT_STREQ(ResultPlayerHtml[2], "&frac12;");
}

TEST(TourModel, FirstFreeLot) {
  struct Case {
    std::vector<int> lots;
    int expected;
  } cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2}, 1}, {{3, 1, 2}, 4}, {{0, -5, 1, 1, 2}, 3}, {{2147483647}, 1}};
  for (const Case& c : cases) {
    TTour t;
    for (int lot : c.lots) {
      TPlayer p;
      p.Lot = lot;
      t.AddPlayer(p);
    }
    EXPECT_EQ(t.FirstFreeLot(), c.expected);
  }
}

TEST(TourModel, RoundDescriptionsAndCaption) {
  TTour t;
  t.StartTime = 0;
  t.RoundDescriptions = {"a", "b", "Final"};
  // No start time: the presentation is no "(Started )".
  EXPECT_EQ(t.RoundDescription(-1), "");
  EXPECT_EQ(ViewCaptionSuffix(&t), " - Presentation");
  t.StartTime = 46'000.5;
  EXPECT_EQ(t.RoundDescription(-1).rfind("Started ", 0), 0u);
  EXPECT_EQ(t.RoundDescription(2), "Final");
  EXPECT_EQ(t.RoundDescription(4), "");
  EXPECT_EQ(t.RoundSuffix(4), "");
  EXPECT_EQ(ViewCaptionSuffix(nullptr), "");
  std::string presentation = ViewCaptionSuffix(&t);
  EXPECT_EQ(presentation.rfind(" - Presentation (Started ", 0), 0u);
  EXPECT_EQ(presentation.back(), ')');
  t.RoundCount = 3;
  t.CurrentRound = 2;
  EXPECT_EQ(ViewCaptionSuffix(&t), " - Round 3 (Final)");
}

TEST(TourModel, OrderByRankTruncateAndLatePlayer) {
  TTour t = fixtures::MakeTour({1500, 2400, 1800, 2000});
  t.Recompute(false);
  t.OrderPlayersByRank();
  for (int i = 0; i < t.PlayerCount; ++i) EXPECT_EQ(t.Players[static_cast<std::size_t>(i)].Rank, i);
  EXPECT_EQ(t.Players[0].Rating, 2400);
  EXPECT_EQ(t.Players[3].Rating, 1500);

  for (int r = 0; r < 3; ++r) {
    ASSERT_TRUE(t.CreateNextRound());
    fixtures::SetResults(t, [](int) { return rsWin; });
    t.Recompute(false);
  }
  t.CurrentRound = -1;
  TPlayer late;
  late.Name = "Late";
  int index = t.AddPlayer(late);
  ASSERT_EQ(t.Players[static_cast<std::size_t>(index)].Entries.size(), 3u);
  t.CurrentRound = 2;
  t.Recompute(false);
  EXPECT_EQ(t.Players[static_cast<std::size_t>(index)].Score, 30);

  t.TruncateRounds(2);
  EXPECT_EQ(t.RoundCount, 2);
  EXPECT_EQ(t.CurrentRound, 1);
  for (const TPlayer& p : t.Players) EXPECT_EQ(p.Entries.size(), 2u);
}

TEST(TourModel, OrderPlayersByRankWithDuplicateRanks) {
  TTour t = fixtures::MakeTour({1, 2, 3});
  t.Players[0].Rank = 1;
  t.Players[1].Rank = 1;
  t.Players[2].Rank = 0;
  t.OrderPlayersByRank();
  EXPECT_EQ(t.Players[0].Rating, 3);
  EXPECT_EQ(t.Players[1].Rating, 2);
  EXPECT_EQ(t.Players[2].Rating, 1);
}

TEST(TourModel, MissingResultCountCountsPlayers) {
  TTour t = fixtures::MakeTour({2000, 1900, 1800, 1700, 1600});
  t.Recompute(false);
  ASSERT_TRUE(t.CreateNextRound());
  EXPECT_EQ(t.MissingResultCount(), 4); // the free round is not missing
  SetResult(t, {0}, rsDraw);
  EXPECT_EQ(t.MissingResultCount(), 2);
}

} // namespace

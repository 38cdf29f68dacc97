/*
 * Checks the round-robin schedule in two ways: small fields against written tables, and fields of
 * 2 to 40 players by counting. The counting test takes the desks of each round as the source and
 * requires the players' entries to mirror them, with every pair meeting once. The last test looks
 * at the points from free rounds and the colours of the last player.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/uTour.h"
#include "tour_fixtures.h"

namespace {

// Rounds as "w-b, w-b, f free" with 1-based player numbers.
std::vector<std::string> Schedule(const TTour& t) {
  std::vector<std::string> rounds;
  for (int r = 0; r < t.RoundCount; ++r) {
    std::string text = fixtures::DeskList(t, r);
    // Free players follow the desks in the text, so the expected strings must end with them.
    for (int i = 0; i < t.PlayerCount; ++i)
      if (t.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(r)].Opponent ==
          FreeOpponent)
        text += ", " + std::to_string(i + 1) + " free";
    rounds.push_back(text);
  }
  return rounds;
}

TEST(RoundRobin, ScheduleTable) {
  using S = std::vector<std::string>;
  // An odd field uses the table of the next even one, and whoever would meet the extra player is
  // free. For 5 players the first round of 6, 1-6, 2-5, 3-4, becomes 2-5, 3-4 with 1 free.
  const std::pair<int, S> cases[] = {
      {2, {"1-2"}},
      {3, {"2-3, 1 free", "1-2, 3 free", "3-1, 2 free"}},
      {4, {"1-4, 2-3", "4-3, 1-2", "2-4, 3-1"}},
      {5,
       {"2-5, 3-4, 1 free", "5-3, 1-2, 4 free", "3-1, 4-5, 2 free", "1-4, 2-3, 5 free", "4-2, 5-1, 3 free"}},
      {6, {"1-6, 2-5, 3-4", "6-4, 5-3, 1-2", "2-6, 3-1, 4-5", "6-5, 1-4, 2-3", "3-6, 4-2, 5-1"}},
  };
  for (const auto& [n, expected] : cases) {
    TTour t = fixtures::MakeTour(std::vector<int>(static_cast<std::size_t>(n), 1500), ttEvery);
    t.CreateRoundRobin();
    EXPECT_EQ(Schedule(t), expected) << n;
    EXPECT_EQ(t.CurrentRound, t.RoundCount - 1);
  }
}

TEST(RoundRobin, EveryPairMeetsOnceUpTo40) {
  for (int n = 2; n <= 40; ++n) {
    TTour t = fixtures::MakeTour(std::vector<int>(static_cast<std::size_t>(n), 1500), ttEvery);
    t.CreateRoundRobin();
    // Rounds n up to an even number and takes one off: both 5 and 6 players need 5 rounds.
    ASSERT_EQ(t.RoundCount, ((n + 1) & ~1) - 1);
    std::set<std::pair<int, int>> pairs;
    std::vector<int> frees(static_cast<std::size_t>(n), 0);
    for (int r = 0; r < t.RoundCount; ++r) {
      const TRound& round = t.Rounds[static_cast<std::size_t>(r)];
      ASSERT_EQ(round.DeskCount, n / 2);
      std::vector<int> seen(static_cast<std::size_t>(n), 0);
      for (int b = 0; b < round.DeskCount; ++b) {
        const TDesk& d = round.Desks[static_cast<std::size_t>(b)];
        // The lower number goes first, so 2-5 and 5-2 are the same key and a second meeting makes
        // insert report false.
        ASSERT_TRUE(pairs.insert({std::min(d.White, d.Black), std::max(d.White, d.Black)}).second) << n;
        ++seen[static_cast<std::size_t>(d.White)];
        ++seen[static_cast<std::size_t>(d.Black)];
        EXPECT_EQ(t.Players[static_cast<std::size_t>(d.White)].Entries[static_cast<std::size_t>(r)],
                  (TRoundEntry{d.Black, 1, 0}));
        EXPECT_EQ(t.Players[static_cast<std::size_t>(d.Black)].Entries[static_cast<std::size_t>(r)],
                  (TRoundEntry{d.White, -1, 0}));
      }
      for (int i = 0; i < n; ++i) {
        bool free = t.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(r)].Opponent ==
                    FreeOpponent;
        // A player sits at exactly one desk or is free, never both and never neither.
        EXPECT_EQ(seen[static_cast<std::size_t>(i)] + (free ? 1 : 0), 1)
            << n << " round " << r << " player " << i;
        frees[static_cast<std::size_t>(i)] += free;
      }
    }
    // Five players give 10 pairs, which are 5 rounds of 2 desks.
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(n * (n - 1) / 2));
    for (int f : frees) EXPECT_EQ(f, n % 2);
  }
}

TEST(RoundRobin, FreeRoundsScoreAndLastPlayerAlternates) {
  TTour t = fixtures::MakeTour({1500, 1500, 1500}, ttEvery);
  t.CreateRoundRobin();
  // Creating the schedule leaves the last round current, so every free round is counted here.
  t.Recompute(false);
  for (const TPlayer& p : t.Players) EXPECT_EQ(p.Score, 10); // one free round each, no results yet

  TTour six = fixtures::MakeTour(std::vector<int>(6, 1500), ttEvery);
  six.CreateRoundRobin();
  std::vector<int> colours;
  for (const TRoundEntry& e : six.Players[5].Entries) colours.push_back(e.Colour);
  // Follows the table for 6 players: 1-6, 6-4, 2-6, 6-5, 3-6 makes the last player black, white,
  // black, white, black.
  EXPECT_EQ(colours, (std::vector<int>{-1, 1, -1, 1, -1}));
}

} // namespace

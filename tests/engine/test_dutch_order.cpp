#include <gtest/gtest.h>

#include <set>

#include "dutch_brute.h"
#include "engine/uDutch.h"

namespace {

using TEdges = std::vector<std::pair<int, int>>; // pairing numbers from 1

// One homogeneous bracket in which every pair has met except `allowed` (games without colours,
// all drawn, so that nothing but the order of the candidates tells two pairings apart).
dutch::TRoundInput OnlyThesePairs(int n, const TEdges& allowed) {
  dutch::TRoundInput in;
  in.TotalRounds = n;
  for (int i = 0; i < n; ++i) in.Players.push_back({i + 1, {}, true, {}, {}});
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) {
      if (a == b) continue;
      const bool ok = std::find(allowed.begin(), allowed.end(), std::make_pair(std::min(a, b), std::max(a, b))) != allowed.end();
      if (!ok) in.Players[static_cast<std::size_t>(a - 1)].Rounds.push_back({dutch::rkGame, b - 1, dutch::clNone, 5});
    }
  // Every player the same number of rounds.
  std::size_t most = 0;
  for (const auto& p : in.Players) most = std::max(most, p.Rounds.size());
  for (auto& p : in.Players)
    while (p.Rounds.size() < most) p.Rounds.push_back({dutch::rkHalfBye, -1, dutch::clNone, 5});
  return in;
}

std::set<std::pair<int, int>> Unordered(const dutch::TRoundOutput& out) {
  std::set<std::pair<int, int>> pairs;
  for (const dutch::TPair& p : out.Pairs) pairs.emplace(std::min(p.White, p.Black) + 1, std::max(p.White, p.Black) + 1);
  return pairs;
}

// Each field allows exactly two pairings, from two exchanges that only one of the rules of the
// exchange order tells apart.
TEST(DutchOrder, ExchangesComeInTheOrderOfTheRules) {
  struct {
    const char* rule;
    int players;
    TEdges allowed;
    std::set<std::pair<int, int>> first;
  } cases[] = {
      // One number exchanged (2 for 7: a sum of 5) before two (3 and 4 for 5 and 6: a sum of 4).
      {"fewer exchanged", 8, {{1, 3}, {2, 4}, {5, 7}, {6, 8}, {1, 2}, {3, 5}, {4, 6}, {7, 8}}, {{1, 2}, {3, 5}, {4, 6}, {7, 8}}},
      // 4 for 6 before 3 for 5: the larger number leaves S1 first.
      {"larger out first", 8, {{2, 3}, {1, 6}, {4, 7}, {5, 8}, {1, 4}, {2, 5}, {3, 7}, {6, 8}}, {{1, 4}, {2, 5}, {3, 7}, {6, 8}}},
      // 4 and 5 for 6 and 9 before 4 and 5 for 7 and 8: the smaller number enters S1 first.
      {"smaller in first", 10, {{1, 4}, {2, 5}, {3, 7}, {6, 8}, {9, 10}, {3, 6}, {7, 9}, {8, 10}},
       {{1, 4}, {2, 5}, {3, 7}, {6, 8}, {9, 10}}},
  };
  for (const auto& c : cases) {
    const dutch::TRoundInput in = OnlyThesePairs(c.players, c.allowed);
    EXPECT_EQ(Unordered(dutch::PairRound(in)), c.first) << c.rule;
    dutchbrute::TBrute brute(in);
    EXPECT_EQ(Unordered(brute.Pair()), c.first) << c.rule << " (brute force)";
  }
}

} // namespace

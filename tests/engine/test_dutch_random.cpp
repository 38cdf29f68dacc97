#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "dutch_brute.h"
#include "dutch_random.h"

namespace {

std::string Show(const dutch::TRoundOutput& out) {
  std::vector<dutch::TPair> pairs = out.Pairs;
  std::sort(pairs.begin(), pairs.end(), [](const dutch::TPair& a, const dutch::TPair& b) { return a.White < b.White; });
  std::ostringstream text;
  text << (out.Status == dutch::psPaired ? "" : "(none) ");
  for (const dutch::TPair& p : pairs) text << p.White + 1 << "-" << p.Black + 1 << " ";
  if (out.Bye >= 0) text << "bye " << out.Bye + 1;
  return text.str();
}

// A tournament of minPlayers .. minPlayers + spread - 1 players and 3 .. 3 + rounds - 1 rounds,
// with forfeits, byes, withdrawals and late entries (each at most twice `rate`, or none), some
// accelerated, some with 3/1/0 points.
dutchrandom::TSettings RandomSettings(std::mt19937& rng, std::int32_t minPlayers, std::int32_t spread, std::int32_t rounds,
                                      double rate) {
  dutchrandom::TSettings s;
  s.Players = minPlayers + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(spread));
  s.Rounds = 3 + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(rounds));
  s.Forfeit = static_cast<double>(rng() % 3) * rate;
  s.Absent = static_cast<double>(rng() % 3) * rate;
  s.Withdraw = static_cast<double>(rng() % 2) * rate * 0.7;
  s.Late = static_cast<double>(rng() % 2) * rate * 2;
  s.Accelerated = rng() % 4 == 0;
  s.ThreePoints = rng() % 5 == 0;
  return s;
}

bool Same(dutch::TRoundOutput a, dutch::TRoundOutput b) {
  auto order = [](const dutch::TPair& x, const dutch::TPair& y) { return x.White < y.White; };
  std::sort(a.Pairs.begin(), a.Pairs.end(), order);
  std::sort(b.Pairs.begin(), b.Pairs.end(), order);
  return a.Status == b.Status && a.Pairs == b.Pairs && a.Bye == b.Bye;
}

// Small random tournaments, every round paired by the engine and by the brute force written
// from the rules' text; the history goes on with the brute force's pairing. Most fields are
// tiny, some reach the bracket sizes where the rarer rules of the candidate order decide.
void CompareWithBruteForce(std::uint32_t seeds, std::int32_t minPlayers, std::int32_t spread) {
  std::int32_t rounds = 0, unusual = 0, tournaments = 0;
  std::vector<std::string> differing;
  for (std::uint32_t seed = 1; seed <= seeds; seed += dutchrandom::Share()) {
    std::mt19937 rng(seed * 7919U + static_cast<std::uint32_t>(minPlayers));
    const dutchrandom::TSettings s = RandomSettings(rng, minPlayers, spread, 7, 0.05);
    dutchrandom::TTournament t = dutchrandom::Start(s, rng);
    ++tournaments;
    for (std::int32_t r = 0; r < s.Rounds; ++r) {
      const auto absent = dutchrandom::PrepareRound(t, s, r, rng);
      dutchbrute::TBrute brute(t.Input);
      const dutch::TRoundOutput want = brute.Pair();
      if (brute.Unusual) {
        ++unusual;
        break;
      }
      if (want.Status != dutch::psPaired) break;
      const dutch::TRoundOutput got = dutch::PairRound(t.Input);
      ++rounds;
      if (!Same(got, want) && differing.size() < 20)
        differing.push_back("seed " + std::to_string(seed) + " round " + std::to_string(r + 1) + ": brute " + Show(want) +
                            "| engine " + Show(got));
      dutchrandom::PlayRound(t, s, want, absent, rng);
    }
  }
  std::string report;
  for (const auto& d : differing) report += d + "\n";
  EXPECT_TRUE(differing.empty()) << rounds << " rounds of " << tournaments << " tournaments\n" << report;
  ::testing::Test::RecordProperty("rounds", rounds);
  ::testing::Test::RecordProperty("unusual", unusual);
}

TEST(DutchRandom, TinyTournamentsAgreeWithTheBruteForceOfTheRules) { CompareWithBruteForce(2000, 4, 6); }

TEST(DutchRandom, SmallTournamentsAgreeWithTheBruteForceOfTheRules) { CompareWithBruteForce(120, 10, 4); }

// Games without colours (an input only a test makes) leave every colour criterion equal, so the
// meetings, floats and the order of the candidates decide alone: exchanges, transpositions,
// sets of moved-down players and remainders meet in all their variants.
TEST(DutchRandom, TheCandidateOrderDecidesAsInTheRules) {
  std::int32_t rounds = 0;
  std::vector<std::string> differing;
  for (std::uint32_t seed = 1; seed <= 1500; seed += dutchrandom::Share()) {
    std::mt19937 rng(seed);
    const std::int32_t n = 6 + static_cast<std::int32_t>(rng() % 7);
    // Half of them with every game drawn: one homogeneous bracket, where many meetings leave
    // only candidates of later exchanges.
    const bool drawn = seed % 2 == 0;
    const std::int32_t played = 1 + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(drawn ? n / 2 + 1 : 4));
    dutch::TRoundInput in;
    in.TotalRounds = played + 2;
    for (std::int32_t i = 0; i < n; ++i) in.Players.push_back({i + 1, {}, true, {}, {}});
    for (std::int32_t r = 0; r < played; ++r) {
      std::vector<std::int32_t> order(static_cast<std::size_t>(n));
      for (std::int32_t i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
      std::shuffle(order.begin(), order.end(), rng);
      for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
        const std::int32_t a = order[k], b = order[k + 1];
        const auto result = drawn ? 1 : rng() % 3; // a wins, draw, b wins
        const dutch::TPoints pa = result == 0 ? 10 : result == 1 ? 5 : 0;
        in.Players[static_cast<std::size_t>(a)].Rounds.push_back({dutch::rkGame, b, dutch::clNone, pa});
        in.Players[static_cast<std::size_t>(b)].Rounds.push_back({dutch::rkGame, a, dutch::clNone, 10 - pa});
      }
      if (n % 2 == 1) in.Players[static_cast<std::size_t>(order.back())].Rounds.push_back({dutch::rkZeroBye, -1, dutch::clNone, 0});
    }
    dutchbrute::TBrute brute(in);
    const dutch::TRoundOutput want = brute.Pair();
    if (brute.Unusual || want.Status != dutch::psPaired) continue;
    ++rounds;
    const dutch::TRoundOutput got = dutch::PairRound(in);
    if (!Same(got, want) && differing.size() < 20)
      differing.push_back("seed " + std::to_string(seed) + ": brute " + Show(want) + "| engine " + Show(got));
  }
  std::string report;
  for (const auto& d : differing) report += d + "\n";
  EXPECT_TRUE(differing.empty()) << rounds << " rounds\n" << report;
  ::testing::Test::RecordProperty("rounds", rounds);
}

// Larger random tournaments, where brackets are paired alone (by counting or exactly) and checked
// against the rest of the round: every round as the exact method over all players pairs it.
void CompareWithExactMethod(std::uint32_t seeds, std::int32_t minPlayers, std::int32_t spread) {
  std::int32_t rounds = 0;
  dutch::TRoundStats stats;
  std::vector<std::string> differing;
  for (std::uint32_t seed = 1; seed <= seeds; seed += dutchrandom::Share()) {
    std::mt19937 rng(seed * 104729U + static_cast<std::uint32_t>(minPlayers));
    const dutchrandom::TSettings s = RandomSettings(rng, minPlayers, spread, 9, 0.03);
    dutchrandom::TTournament t = dutchrandom::Start(s, rng);
    for (std::int32_t r = 0; r < s.Rounds; ++r) {
      const auto absent = dutchrandom::PrepareRound(t, s, r, rng);
      const dutch::TRoundOutput want = dutch::PairRound(t.Input, dutch::tsExact);
      if (want.Status != dutch::psPaired) break;
      const dutch::TRoundOutput got = dutch::PairRound(t.Input);
      ++rounds;
      stats.Counted += got.Stats.Counted;
      stats.Alone += got.Stats.Alone;
      stats.WithNext += got.Stats.WithNext;
      stats.Fallback += got.Stats.Fallback;
      if (!Same(got, want) && differing.size() < 20)
        differing.push_back("seed " + std::to_string(seed) + " round " + std::to_string(r + 1) + ": exact " + Show(want) +
                            "| auto " + Show(got));
      dutchrandom::PlayRound(t, s, want, absent, rng);
    }
  }
  std::string report;
  for (const auto& d : differing) report += d + "\n";
  EXPECT_TRUE(differing.empty()) << rounds << " rounds\n" << report;
  ::testing::Test::RecordProperty("rounds", rounds);
  ::testing::Test::RecordProperty("counted", stats.Counted);
  ::testing::Test::RecordProperty("alone", stats.Alone);
  ::testing::Test::RecordProperty("withnext", stats.WithNext);
  ::testing::Test::RecordProperty("fallback", stats.Fallback);
}

TEST(DutchRandom, LargerTournamentsAgreeWithTheExactMethod) { CompareWithExactMethod(60, 26, 50); }

} // namespace

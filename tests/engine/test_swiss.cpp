#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "engine/uTour.h"
#include "plain_pairing.h"
#include "platform/uEventPump.h"
#include "platform/uMessagePresenter.h"
#include "tour_fixtures.h"

namespace {

using fixtures::DeskList;
using fixtures::MakeTour;

struct SwissTest : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
  void SetUp() override { PairingCancelFlag = false; }

  static bool Pair(TTour& t) { return fixtures::PairNextRound(t); }
};

TEST_F(SwissTest, FirstRoundsOfSmallFields) {
  struct Case {
    int players;
    TPairingType pairing;
    const char* desks;
  } cases[] = {{2, ptFIDE, "2-1"},         {4, ptFIDE, "1-3, 4-2"}, {4, ptOld, "2-1, 4-3"},
               {2, ptOld, "2-1"},          {5, ptFIDE, "1-3, 4-2"}, {6, ptFIDE, "4-1, 2-5, 6-3"},
               {6, ptOld, "2-1, 4-3, 6-5"}};
  for (const Case& c : cases) {
    std::vector<int> ratings;
    for (int i = 0; i < c.players; ++i) ratings.push_back(2400 - 100 * i);
    TTour t = MakeTour(ratings, ttSwiss, c.pairing);
    ASSERT_TRUE(Pair(t));
    EXPECT_EQ(DeskList(t, 0), c.desks) << c.players << " " << int(c.pairing);
    EXPECT_EQ(t.CurrentRound, 0);
  }
  TTour five = MakeTour({2400, 2300, 2200, 2100, 2000});
  ASSERT_TRUE(Pair(five));
  EXPECT_EQ(five.Players[4].Entries[0], (TRoundEntry{FreeOpponent, 0, 0}));
  five.Recompute(false);
  EXPECT_EQ(five.Players[4].Score, 10);
}

TEST_F(SwissTest, SecondRoundOfSixAfterWhiteWins) {
  const std::pair<TPairingType, const char*> cases[] = {{ptFIDE, "4-6, 1-2, 5-3"}, {ptOld, "2-4, 1-6, 3-5"}};
  for (const auto& [pairing, expected] : cases) {
    TTour t = MakeTour({2400, 2300, 2200, 2100, 2000, 1900}, ttSwiss, pairing);
    ASSERT_TRUE(Pair(t));
    fixtures::SetResults(t, [](int) { return rsWin; });
    ASSERT_TRUE(Pair(t));
    EXPECT_EQ(DeskList(t, 1), expected);
  }
}

TEST_F(SwissTest, TwoPlayersCannotMeetAgain) {
  TTour t = MakeTour({2000, 1900});
  ASSERT_TRUE(Pair(t));
  fixtures::SetResults(t, [](int) { return rsDraw; });
  EXPECT_FALSE(Pair(t));
  EXPECT_EQ(t.RoundCount, 1);
  EXPECT_EQ(t.Players[0].Entries.size(), 1u);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Pairing failed, can not begin next round.");
}

TEST_F(SwissTest, ColourBalanceProhibition) {
  // After round 1 (1-3, 4-2 drawn) player 1 would get white against player 4 on balance; a
  // balance of +2 forbids it, so player 4 takes white.
  for (int first : {0, 2}) {
    TTour t = MakeTour({2000, 1900, 1800, 1700});
    fixtures::AddRound(t, {{0, 2, rsDraw}, {3, 1, rsDraw}});
    t.Recompute(false);
    t.Players[0].First = first;
    ASSERT_TRUE(t.CreateNextRound());
    EXPECT_EQ(DeskList(t, 1), first == 2 ? "3-2, 4-1" : "3-2, 1-4");
  }
  TTour u = MakeTour({2000, 1900});
  fixtures::AddRound(u, {{0, 1, rsDraw}});
  u.TruncateRounds(0);
  u.Recompute(false);
  u.Players[0].First = 2;
  u.Players[1].First = 2;
  EXPECT_FALSE(u.CreateNextRound()); // nobody may take white
}

TEST_F(SwissTest, ColourStreakProhibition) {
  // Player 1 had black, white, white: never white in round 4, so player 4 (who would be black on
  // balance) gets white.
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600, 1500}, ttSwiss, ptOld);
  fixtures::AddRound(t, {{1, 0, rsDraw}, {4, 2, rsDraw}, {5, 3, rsDraw}});
  fixtures::AddRound(t, {{0, 2, rsDraw}, {3, 4, rsDraw}, {1, 5, rsDraw}});
  fixtures::AddRound(t, {{0, 5, rsDraw}, {2, 3, rsDraw}, {4, 1, rsDraw}});
  t.Recompute(false);
  // Player 1 (index 0): black, white, white.
  ASSERT_EQ(t.Players[0].First, 1);
  TTour reference = t;
  ASSERT_TRUE(t.CreateNextRound());
  for (int b = 0; b < t.Rounds[3].DeskCount; ++b)
    EXPECT_NE(t.Rounds[3].Desks[static_cast<std::size_t>(b)].White, 0);
  EXPECT_EQ(DeskList(t, 3), "6-5, 3-2, 4-1");
  ASSERT_TRUE(plain::CreateNextRound(reference));
  EXPECT_EQ(DeskList(reference, 3), DeskList(t, 3));
}

TEST_F(SwissTest, StreakIgnoresFirstRoundAndForfeitsLeaveBalance) {
  // Player 0 won round 1 by forfeit with white; player 2 had the free round. In round 2 player 0
  // still gets white (1000 against 999).
  TTour t = MakeTour({2000, 1900, 1800});
  fixtures::AddRound(t, {{0, 1, rsWinForfeit}});
  t.Recompute(false);
  ASSERT_EQ(t.Players[0].First, 0);
  ASSERT_TRUE(t.CreateNextRound());
  EXPECT_EQ(DeskList(t, 1), "1-3");
}

TEST_F(SwissTest, ForfeitsLeaveTheColourStreakAsTheyLeaveTheBalance) {
  // Player 0 has black, black and two forfeit wins with white: a balance of -2, so white is the
  // only colour left, and the streak must not count the forfeits against it either. Everybody
  // else has one opponent left, so round 5 is forced: 0-5, 1-3 and 2-4.
  for (TTourType type : {ttSwiss, ttKnockOut}) {
    TTour t = MakeTour({2000, 1900, 1800, 1700, 1600, 1500}, type, ptOld);
    t.MaxLoses = 3;
    fixtures::AddRound(t, {{1, 0, rsDraw}, {2, 3, rsDraw}, {4, 5, rsDraw}});
    fixtures::AddRound(t, {{2, 0, rsDraw}, {3, 4, rsDraw}, {5, 1, rsDraw}});
    fixtures::AddRound(t, {{0, 3, rsWinForfeit}, {1, 4, rsDraw}, {5, 2, rsDraw}});
    fixtures::AddRound(t, {{0, 4, rsWinForfeit}, {2, 1, rsDraw}, {3, 5, rsDraw}});
    t.Recompute(false);
    ASSERT_EQ(t.Players[0].First, -2);
    TTour reference = t;
    ASSERT_TRUE(t.CreateNextRound()) << int(type);
    EXPECT_EQ(t.Players[0].Entries[4], (TRoundEntry{5, 1, 0}));
    ASSERT_TRUE(plain::CreateNextRound(reference));
    EXPECT_EQ(DeskList(t, 4), DeskList(reference, 4));
  }
}

TEST_F(SwissTest, FieldsWithForfeitsKeepPairing) {
  // Several hundred players, one game in ten lost or won by forfeit: eleven rounds pair.
  std::mt19937 rng(911);
  for (int players : {300, 301})
    for (TPairingType pairing : {ptFIDE, ptOld}) {
      std::vector<int> ratings;
      for (int i = 0; i < players; ++i) ratings.push_back(1200 + static_cast<int>(rng() % 1400));
      TTour t = MakeTour(ratings, ttSwiss, pairing);
      for (int round = 0; round < 11; ++round) {
        ASSERT_TRUE(Pair(t)) << players << " players, round " << round + 1;
        fixtures::SetResults(t, [&](int) {
          static const TResult board[] = {rsWin, rsWin, rsDraw, rsLoss, rsLoss};
          if (rng() % 10 == 0) return rng() % 2 ? rsWinForfeit : rsLossForfeit;
          return board[rng() % std::size(board)];
        });
      }
    }
}

TEST_F(SwissTest, KnockOutPairsOnlyPlayersStillIn) {
  TTour t = MakeTour({2400, 2300, 2200, 2100, 2000, 1900, 1800, 1700}, ttKnockOut);
  ASSERT_TRUE(Pair(t));
  fixtures::SetResults(t, [](int b) { return b == 0 ? rsDraw : rsWin; });
  ASSERT_TRUE(Pair(t));
  const TRound& r2 = t.Rounds[1];
  EXPECT_EQ(r2.DeskCount, 2);
  int frees = 0;
  for (const TPlayer& p : t.Players) frees += p.Entries[1].Opponent == FreeOpponent;
  EXPECT_EQ(frees, 4); // three losers and the fifth player still in
  const TDesk& first = t.Rounds[0].Desks[0];
  for (int b = 0; b < 2; ++b) {
    const TDesk& d = r2.Desks[static_cast<std::size_t>(b)];
    EXPECT_FALSE((d.White == first.White && d.Black == first.Black) ||
                 (d.White == first.Black && d.Black == first.White));
  }
}

TEST_F(SwissTest, KnockOutEndsWhenOnePlayerIsLeft) {
  TTour t = MakeTour({2400, 2300}, ttKnockOut);
  ASSERT_TRUE(Pair(t));
  fixtures::SetResults(t, [](int) { return rsWin; });
  EXPECT_FALSE(Pair(t));
  EXPECT_EQ(t.RoundCount, 1);
  EXPECT_EQ(presenter.Shown.back().Text, "Pairing failed, can not begin next round.");

  TTour forfeit = MakeTour({2400, 2300, 2200, 2100}, ttKnockOut);
  ASSERT_TRUE(Pair(forfeit));
  fixtures::SetResults(forfeit, [](int) { return rsLossForfeit; });
  forfeit.Recompute(false);
  for (const TPlayer& p : forfeit.Players) EXPECT_EQ(p.EliminatedIn, -1);
  forfeit.MaxLoses = 2;
  ASSERT_TRUE(Pair(forfeit));
}

struct CancellingPump : TEventPump {
  int Calls = 0;
  void ProcessMessages() override {
    if (++Calls == 3) PairingCancelFlag = true;
  }
};

// An odd field whose middle player may take neither colour: the players below it must all meet
// players above it, so the first opponents tried for the top player lead nowhere.
TTour LockedMiddleField(TPairingType pairing) {
  TTour t = MakeTour(std::vector<int>(13, 1500), ttSwiss, pairing);
  std::vector<fixtures::TGame> games;
  for (int i = 0; i + 1 < 13; i += 2) games.push_back({i, i + 1, rsDraw});
  fixtures::AddRound(t, games);
  t.Recompute(false);
  std::vector<std::int32_t> order = t.RankPlayers(pairing == ptFIDE);
  t.Players[static_cast<std::size_t>(order[6])].First = 5;
  return t;
}

TEST_F(SwissTest, CancelStopsTheSearchAndDropsTheRound) {
  TTour t = LockedMiddleField(ptOld);
  CancellingPump pump;
  SetEventPump(&pump);
  bool ok = t.CreateNextRound();
  SetEventPump(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(pump.Calls, 3);
  EXPECT_EQ(t.RoundCount, 1);
  EXPECT_EQ(t.Players[0].Entries.size(), 1u);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.back().Text, "Pairing canceled.");
  // Without a cancel the same field pairs.
  PairingCancelFlag = false;
  EXPECT_TRUE(t.CreateNextRound());
}

// A search stopped by an exception (memory on a huge field) drops the round and says the pairing
// failed, for each method that searches.
TEST_F(SwissTest, AnExceptionInTheSearchDropsTheRoundAndSaysSo) {
  struct TThrowingPump : TEventPump {
    void ProcessMessages() override { throw std::runtime_error("out of memory"); }
  };
  for (const TPairingType pairing : {ptOld, ptFIDE}) {
    SCOPED_TRACE(static_cast<int>(pairing));
    TTour t = LockedMiddleField(pairing);
    presenter.Shown.clear();
    TThrowingPump pump;
    SetEventPump(&pump);
    const bool ok = t.CreateNextRound();
    SetEventPump(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(t.RoundCount, 1);
    EXPECT_EQ(t.Players[0].Entries.size(), 1u);
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "Pairing failed, can not begin next round.");
    EXPECT_TRUE(t.CreateNextRound());
  }
}

TEST_F(SwissTest, UnpairableFieldFailsWithoutSearching) {
  std::vector<int> ratings(40, 1500);
  TTour t = MakeTour(ratings);
  std::vector<fixtures::TGame> games;
  for (int i = 0; i < 40; i += 2) games.push_back({i, i + 1, rsDraw});
  fixtures::AddRound(t, games);
  t.Recompute(false);
  for (TPlayer& p : t.Players) p.First = 3; // nobody may take white
  EXPECT_FALSE(t.CreateNextRound());
  EXPECT_EQ(LastPairingStats.Seated, 0u);
  EXPECT_EQ(presenter.Shown.back().Text, "Pairing failed, can not begin next round.");
}

// ---------------------------------------------------------------------------------------------
// The pruned search against the plain one on random fields.

// A result of one game; with `forfeits` set, nearly half the games are forfeits.
TResult RandomResult(std::mt19937& rng, bool forfeits) {
  static const TResult results[] = {rsWin,  rsWin,  rsWin,        rsDraw,        rsDraw,   rsLoss,
                                    rsLoss, rsLoss, rsWinForfeit, rsLossForfeit, rsAborted};
  if (forfeits && rng() % 3 == 0) return rng() % 2 ? rsWinForfeit : rsLossForfeit;
  return results[std::uniform_int_distribution<std::size_t>(0, std::size(results) - 1)(rng)];
}

void ExpectSameRound(const TTour& a, const TTour& b, int r) {
  ASSERT_EQ(a.RoundCount, b.RoundCount);
  if (a.RoundCount <= r) return;
  EXPECT_EQ(DeskList(a, r), DeskList(b, r));
  for (int i = 0; i < a.PlayerCount; ++i)
    ASSERT_EQ(a.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(r)],
              b.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(r)]);
}

TEST_F(SwissTest, PrunedSearchGivesThePlainSearchsRounds) {
  for (bool forfeits : {false, true}) {
    std::mt19937 rng(forfeits ? 20261216 : 20261215);
    int compared = 0, failures = 0, capped = 0;
    for (int field = 0; field < 600; ++field) {
      int n = std::uniform_int_distribution<int>(2, field < 400 ? 15 : 30)(rng);
      TTourType type = field % 3 == 0 ? ttKnockOut : ttSwiss;
      TPairingType pairing = field % 2 ? ptFIDE : ptOld;
      std::vector<int> ratings;
      for (int i = 0; i < n; ++i)
        ratings.push_back(std::uniform_int_distribution<int>(0, 4)(rng) == 0
                              ? 0
                              : 1400 + 50 * std::uniform_int_distribution<int>(0, 20)(rng));
      TTour t = MakeTour(ratings, type, pairing);
      t.MaxLoses = static_cast<std::uint32_t>(1 + field % 3);
      t.Recompute(false);
      t.OrderPlayersByRank();
      for (int round = 0; round < n + 2; ++round) {
        t.Recompute(false);
        TTour reference = t;
        bool fast = t.CreateNextRound();
        bool timedOut = false;
        bool slow = plain::CreateNextRound(reference, 100'000, &timedOut);
        if (timedOut) {
          ++capped;
          break;
        }
        ASSERT_EQ(fast, slow) << "field " << field << " round " << round << " forfeits " << forfeits;
        ++compared;
        if (!fast) {
          ++failures;
          break;
        }
        ExpectSameRound(t, reference, round);
        for (int i = 0; i < n; ++i) {
          const TPlayer& p = t.Players[static_cast<std::size_t>(i)];
          int c = p.Entries[static_cast<std::size_t>(round)].Colour;
          if (c == 0) continue;
          ASSERT_LE(std::abs(p.First + c), 2);
          int same = 1;
          for (int r = round - 1; r >= 1; --r) {
            const TRoundEntry& e = p.Entries[static_cast<std::size_t>(r)];
            if (!plain::CountsForColour(e, t.PlayerCount)) continue;
            if (e.Colour != c) break;
            ++same;
          }
          ASSERT_LE(same, 2) << "three equal colours in a row";
        }
        fixtures::SetResults(t, [&](int) { return RandomResult(rng, forfeits); });
      }
    }
    EXPECT_GT(failures, 100);
    EXPECT_GT(compared, 2000);
    EXPECT_LT(capped, 100); // fields where the plain search explodes are left uncompared
    RecordProperty("compared", compared);
    RecordProperty("capped", capped);
    RecordProperty("failures", failures);
  }
}

TEST_F(SwissTest, OddFieldWithAPlayerWhoMayTakeNoColour) {
  // The plain search finds the round only after trying the other ways to seat the upper half;
  // the pruned search walks straight to the same round.
  for (TPairingType pairing : {ptOld, ptFIDE}) {
    TTour t = LockedMiddleField(pairing);
    std::int32_t locked = t.RankPlayers(pairing == ptFIDE)[6];
    TTour reference = t;
    ASSERT_TRUE(t.CreateNextRound());
    EXPECT_EQ(t.Players[static_cast<std::size_t>(locked)].Entries[1].Opponent, FreeOpponent);
    ASSERT_TRUE(plain::CreateNextRound(reference));
    EXPECT_EQ(DeskList(t, 1), DeskList(reference, 1));
  }
}

// Odd fields after a few rounds where a player near the middle may take no colour: it must be the
// free player, so the pairs below it are rebuilt around pairs above it, and the players above it
// refuse one another in long runs.
TEST_F(SwissTest, FieldsWithALockedPlayerGiveThePlainSearchsRounds) {
  std::mt19937 rng(20261217);
  int compared = 0, paired = 0;
  for (int field = 0; field < 200; ++field) {
    const int n = 2 * std::uniform_int_distribution<int>(4, 11)(rng) + 1;
    const TPairingType pairing = field % 2 ? ptFIDE : ptOld;
    std::vector<int> ratings;
    for (int i = 0; i < n; ++i) ratings.push_back(1400 + 50 * std::uniform_int_distribution<int>(0, 20)(rng));
    TTour t = MakeTour(ratings, ttSwiss, pairing);
    t.Recompute(false);
    t.OrderPlayersByRank();
    const int rounds = std::uniform_int_distribution<int>(0, 3)(rng);
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
      t.Recompute(false);
      ok = t.CreateNextRound();
      if (ok) fixtures::SetResults(t, [&](int) { return RandomResult(rng, false); });
    }
    if (!ok) continue;
    t.Recompute(false);
    const std::vector<std::int32_t> order = t.RankPlayers(pairing == ptFIDE);
    const int middle = std::uniform_int_distribution<int>(n / 3, 2 * n / 3)(rng);
    t.Players[static_cast<std::size_t>(order[static_cast<std::size_t>(middle)])].First = 5;
    TTour reference = t;
    const bool fast = t.CreateNextRound();
    bool timedOut = false;
    const bool slow = plain::CreateNextRound(reference, 1'000'000, &timedOut);
    if (timedOut) continue;
    ASSERT_EQ(fast, slow) << "field " << field;
    ++compared;
    if (fast) {
      ++paired;
      ExpectSameRound(t, reference, rounds);
    }
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(paired, 20);
}

} // namespace

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "engine/uAbsences.h"
#include "engine/uDesk.h"
#include "engine/uDutchTour.h"
#include "engine/uMustNotMeet.h"
#include "engine/uTour.h"
#include "evaluator/uStatisticsFunctions.h"
#include "platform/uMessagePresenter.h"
#include "tour_fixtures.h"

namespace {

using fixtures::DeskList;

struct DutchTour : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
  void SetUp() override { PairingCancelFlag = false; }

  // A Swiss tournament paired by the Dutch system, the players (Player A, B, ...) added in an
  // order that is not their ranking.
  static TTour Open(const std::vector<std::pair<std::int32_t, TFIDETitle>>& players) {
    std::vector<int> ratings;
    for (const auto& p : players) ratings.push_back(p.first);
    TTour t = fixtures::MakeTour(ratings, ttSwiss, ptDutch);
    for (std::size_t i = 0; i < players.size(); ++i) {
      t.Players[i].Name = "Player " + std::string(1, static_cast<char>('A' + i));
      t.Players[i].Lot = static_cast<std::int32_t>(20 + i);
      t.Players[i].Title = players[i].second;
    }
    return t;
  }
  static bool Pair(TTour& t) { return fixtures::PairNextRound(t); }
  // The desks of a round by the players' lots (their pairing numbers), white first.
  static std::string LotDesks(const TTour& t, int round) {
    std::string text;
    for (const TDesk& d : t.Rounds[static_cast<std::size_t>(round)].Desks)
      text += (text.empty() ? "" : ", ") + std::to_string(t.Players[static_cast<std::size_t>(d.White)].Lot) + "-" +
              std::to_string(t.Players[static_cast<std::size_t>(d.Black)].Lot);
    return text;
  }
  static std::int32_t Named(const TTour& t, const std::string& name) {
    for (std::size_t i = 0; i < t.Players.size(); ++i)
      if (t.Players[i].Name == name) return static_cast<std::int32_t>(i);
    return -1;
  }
  static void PlayRound(TTour& t, std::mt19937& rng) {
    fixtures::SetResults(t, [&](int) { return static_cast<TResult>(1 + rng() % 3); });
  }
};

TEST_F(DutchTour, TheFirstRoundRanksByRatingTitleAndNameAndNumbersTheLots) {
  // Equal ratings: an IM ranks above a WGM (FIDE's order of titles), then names decide.
  TTour t = Open({{2100, ft}, {2300, ftWGM}, {2300, ftIM}, {2000, ft}, {2100, ft}, {1900, ftFM}});
  ASSERT_TRUE(Pair(t));
  std::vector<std::string> names;
  for (const TPlayer& p : t.Players) names.push_back(p.Name + " " + std::to_string(p.Lot));
  EXPECT_EQ(names, (std::vector<std::string>{"Player B 2", "Player C 1", "Player A 3", "Player E 4", "Player D 5",
                                             "Player F 6"}));
  // The top half against the bottom half, the odd pairing numbers with the initial colour.
  EXPECT_EQ(LotDesks(t, 0), "1-4, 5-2, 3-6");
  TTour black = Open({{2100, ft}, {2300, ftWGM}, {2300, ftIM}, {2000, ft}, {2100, ft}, {1900, ftFM}});
  black.FirstColour = fcBlack;
  ASSERT_TRUE(Pair(black));
  EXPECT_EQ(LotDesks(black, 0), "4-1, 2-5, 6-3");
}

TEST_F(DutchTour, ADrawnFirstColourIsKeptForTheLaterRounds) {
  SetRandomSeed(7);
  TTour t = Open({{2400, ft}, {2300, ft}, {2200, ft}, {2100, ft}});
  t.FirstColour = fcDrawn;
  ASSERT_TRUE(Pair(t));
  ASSERT_NE(t.DrawnColour, fcDrawn);
  EXPECT_EQ(t.Players[static_cast<std::size_t>(t.Rounds[0].Desks[0].White)].Lot == 1, t.DrawnColour == fcWhite);
  EXPECT_EQ(DutchInitialColour(t), t.DrawnColour == fcWhite ? dutch::clWhite : dutch::clBlack);
}

TEST_F(DutchTour, EveryRoundIsTheEnginesPairingAndTheCheckFindsNoDifference) {
  std::mt19937 rng(3);
  std::vector<std::pair<std::int32_t, TFIDETitle>> players;
  for (int i = 0; i < 15; ++i) players.emplace_back(2500 - 37 * i, ft);
  TTour t = Open(players);
  for (int r = 0; r < 6; ++r) {
    if (r == 0) {
      t.Recompute(false);
      t.OrderPlayersByRank();
      DutchInitialRanking(t); // the numbers the first round is paired with
    }
    const dutch::TRoundInput input = DutchInput(t, t.RoundCount);
    ASSERT_TRUE(Pair(t)) << r;
    // The desks are the engine's boards in order, the player left over has the free round.
    const dutch::TRoundOutput out = dutch::PairRound(input);
    const TRound& round = t.Rounds[static_cast<std::size_t>(r)];
    ASSERT_EQ(round.DeskCount, static_cast<std::int32_t>(out.Pairs.size()));
    for (std::size_t d = 0; d < out.Pairs.size(); ++d) {
      EXPECT_EQ(round.Desks[d].White, out.Pairs[d].White);
      EXPECT_EQ(round.Desks[d].Black, out.Pairs[d].Black);
    }
    ASSERT_GE(out.Bye, 0);
    EXPECT_EQ(t.Players[static_cast<std::size_t>(out.Bye)].Entries[static_cast<std::size_t>(r)].Opponent, FreeOpponent);
    PlayRound(t, rng);
  }
  bool cancelled = true;
  EXPECT_TRUE(CheckDutchPairings(t, {}, cancelled).empty());
  EXPECT_FALSE(cancelled);

  // Desks changed by hand are listed: swapped colours, and two players exchanged between desks
  // (in the last round, so that no later round is paired from them).
  TRound& round = t.Rounds[5];
  std::swap(round.Desks[0].White, round.Desks[0].Black);
  std::swap(round.Desks[1].Black, round.Desks[2].Black);
  const auto found = CheckDutchPairings(t, {}, cancelled);
  ASSERT_EQ(found.size(), 3u);
  for (const TPairingDifference& d : found) EXPECT_EQ(d.Round, 5);
  EXPECT_EQ(found[0].Desk, 0);
  EXPECT_EQ(found[0].Rules.White, found[0].Played.Black); // the rules' white is the played black
  EXPECT_EQ(found[1].Desk, 1);
  EXPECT_EQ(found[2].Desk, 2);
  EXPECT_EQ(PairingDeskText(t, {0, FreeOpponent}), t.Players[0].Name + ": free round");

  // A check that is cancelled stops at once.
  EXPECT_TRUE(CheckDutchPairings(t, [] { return true; }, cancelled).empty());
  EXPECT_TRUE(cancelled);
}

TEST_F(DutchTour, TheBakuAccelerationPairsGroupAApartInTheFirstRounds) {
  std::vector<std::pair<std::int32_t, TFIDETitle>> players;
  for (int i = 0; i < 16; ++i) players.emplace_back(2600 - 50 * i, ft);
  TTour t = Open(players);
  t.AcceleratedRounds = 2;
  ASSERT_TRUE(Pair(t));
  // Group A (pairing numbers 1 to 8) has a virtual point: 1-5, 6-2, ... and 9-13, 14-10, ...
  EXPECT_EQ(DeskList(t, 0), "1-5, 6-2, 3-7, 8-4, 9-13, 14-10, 11-15, 16-12");
  const dutch::TRoundInput in = DutchInput(t, 1);
  EXPECT_EQ(in.Players[0].Virtual, (std::vector<dutch::TPoints>{10, 5}));
  EXPECT_EQ(in.Players[8].Virtual, (std::vector<dutch::TPoints>{0, 0}));
}

TEST_F(DutchTour, RoundsTheEngineCannotPairLeaveTheTournamentAsItWas) {
  TTour t = Open({{2000, ft}, {1900, ft}});
  ASSERT_TRUE(Pair(t));
  SetResult(t, {0}, rsDraw);
  EXPECT_FALSE(Pair(t)); // they met
  EXPECT_EQ(t.RoundCount, 1);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Pairing failed, can not begin next round.");
  bool cancelled = false;
  EXPECT_TRUE(CheckDutchPairings(t, {}, cancelled).empty());

  // Knock-out with the Dutch method pairs as the rating-based method.
  TTour k = Open({{2000, ft}, {1900, ft}, {1800, ft}, {1700, ft}});
  k.TourType = ttKnockOut;
  TTour f = k;
  f.PairingType = ptFIDE;
  ASSERT_TRUE(Pair(k));
  ASSERT_TRUE(Pair(f));
  EXPECT_EQ(DeskList(k, 0), DeskList(f, 0));
}

TEST_F(DutchTour, UnplayedRoundsReachTheEngineByTheirKind) {
  TTour t = Open({{2000, ft}, {1900, ft}, {1800, ft}, {1700, ft}, {1600, ft}});
  fixtures::AddRound(t, {{0, 1, rsWinForfeit}, {2, 3, rsAborted}, {4, -1, rsDraw}});
  fixtures::AddRound(t, {{1, 0, rsWin}, {3, -1, rsFree}});
  struct Case {
    int player, round;
    dutch::TRoundKind kind;
    dutch::TColour colour;
  } cases[] = {
      {0, 0, dutch::rkForfeitWin, dutch::clNone},  {1, 0, dutch::rkForfeitLoss, dutch::clNone},
      {2, 0, dutch::rkForfeitLoss, dutch::clNone}, {4, 0, dutch::rkHalfBye, dutch::clNone},
      {1, 1, dutch::rkGame, dutch::clWhite},       {0, 1, dutch::rkGame, dutch::clBlack},
      {3, 1, dutch::rkFullBye, dutch::clNone},     {2, 1, dutch::rkPairingBye, dutch::clNone},
  };
  for (const Case& c : cases) {
    const dutch::TRoundRecord r = DutchRecord(t, c.player, c.round);
    EXPECT_EQ(r.Kind, c.kind) << c.player << " " << c.round;
    EXPECT_EQ(r.Colour, c.colour) << c.player << " " << c.round;
  }
  // A desk without a black player is a bye known in advance: not paired in its round.
  EXPECT_FALSE(DutchPresent(t, 4, 0));
  EXPECT_TRUE(DutchPresent(t, 4, 1));
  EXPECT_TRUE(DutchPresent(t, 4, 2));
}

TEST_F(DutchTour, ByesWithdrawalsAndLateEntriesStayOutOfTheRoundAndCountByTheirKind) {
  TTour t = Open({{2500, ft}, {2400, ft}, {2300, ft}, {2200, ft}, {2100, ft}, {2000, ft}, {1900, ft}});
  ASSERT_EQ(RequestBye(t, 5, 0, bkHalf), "");
  ASSERT_EQ(Withdraw(t, 2, 0, 0), "");
  SetLateEntry(t, 6, 1, mpZero);
  ASSERT_TRUE(Pair(t));
  // Pairing numbers 1, 2, 4 and 5 are paired; nobody has the pairing-allocated bye.
  EXPECT_EQ(DeskList(t, 0), "1-4, 5-2");
  EXPECT_EQ(DutchRecord(t, 5, 0).Kind, dutch::rkHalfBye);
  EXPECT_EQ(DutchRecord(t, 5, 0).Points, 5);
  EXPECT_EQ(DutchRecord(t, 2, 0).Kind, dutch::rkZeroBye);
  EXPECT_EQ(DutchRecord(t, 6, 0).Kind, dutch::rkZeroBye);
  EXPECT_FALSE(DutchPresent(t, 5, 0));
  EXPECT_TRUE(DutchPresent(t, 6, 1));
  // Everyone is back for the next round: seven players. The pairing-allocated bye goes to the
  // lowest of the lowest score group who did not miss a round (pairing number 4), not to the
  // late entry or the player who was withdrawn.
  fixtures::SetResults(t, [](int) { return rsWin; });
  ASSERT_TRUE(Pair(t));
  EXPECT_EQ(DeskList(t, 1), "5-1, 2-6, 3-7");
  EXPECT_EQ(t.Players[3].Entries[1].Opponent, FreeOpponent);
  EXPECT_EQ(DutchRecord(t, 3, 1).Kind, dutch::rkPairingBye);
  bool cancelled = false;
  EXPECT_TRUE(CheckDutchPairings(t, {}, cancelled).empty());
}

// The first round numbers the lots by the ranking: byes, withdrawals and players who must not
// meet, kept by place in the list, still name the same players (an IM ranks above a WGM of the
// same rating, which the standings of round 0 do not tell).
TEST_F(DutchTour, TheRankingOfTheFirstRoundKeepsEveryRecordWithItsPlayer) {
  TTour t = Open({{2000, ft}, {2300, ftWGM}, {2300, ftIM}, {2200, ft}, {2100, ft}});
  ASSERT_EQ(RequestBye(t, 0, 0, bkZero), "");
  ASSERT_EQ(Forbid(t, 2, 3), "");
  ASSERT_TRUE(Pair(t));
  std::vector<std::string> lots;
  for (const char* name : {"Player A", "Player B", "Player C", "Player D", "Player E"})
    lots.push_back(std::to_string(t.Players[static_cast<std::size_t>(Named(t, name))].Lot));
  EXPECT_EQ(lots, (std::vector<std::string>{"5", "2", "1", "3", "4"}));
  EXPECT_FALSE(DutchPresent(t, Named(t, "Player A"), 0)) << "Player A asked for the round off";
  // C - D (1-3) would be the first choice; they must not meet.
  EXPECT_EQ(LotDesks(t, 0), "1-4, 3-2");
}

// A late entry gets the pairing number of its place in the initial ranking when it first plays;
// the players below it move down one, and one who joins later keeps the last number till then.
TEST_F(DutchTour, ALateEntryTakesItsPlaceInTheRankingWhenItJoins) {
  TTour t = Open({{2500, ft}, {2400, ft}, {2300, ft}, {2200, ft}, {2100, ft}, {2000, ft}});
  ASSERT_TRUE(Pair(t));
  fixtures::SetResults(t, [](int) { return rsDraw; });
  for (const auto& [name, rating, round] : {std::tuple{"Second Round", 2350, 1}, std::tuple{"Third Round", 2600, 2}}) {
    TPlayer late;
    late.Name = name;
    late.Rating = rating;
    late.Lot = 50 + round;
    t.AddPlayer(late);
    SetLateEntry(t, t.PlayerCount - 1, round, mpZero);
  }
  auto lots = [&] {
    std::string text;
    for (const TPlayer& p : t.Players) text += (text.empty() ? "" : " ") + std::to_string(p.Lot);
    return text;
  };
  ASSERT_TRUE(Pair(t));
  EXPECT_EQ(lots(), "1 2 4 5 6 7 3 8");
  fixtures::SetResults(t, [](int) { return rsDraw; });
  ASSERT_TRUE(Pair(t));
  EXPECT_EQ(lots(), "2 3 5 6 7 8 4 1");
  bool cancelled = false;
  EXPECT_TRUE(CheckDutchPairings(t, {}, cancelled).empty());
}

// Group A of the Baku acceleration stays the first half (rounded up to an even number) of the
// players who were there before round 1: a late entry does not move its last player, and joins
// the group when ranked above that player.
TEST_F(DutchTour, TheBakuGroupAIsTheFirstRoundsFieldsUpperHalf) {
  struct TCase {
    const char* What;
    std::int32_t LateLot; // -1: no late entry
    std::vector<std::int32_t> GroupA; // list indices, the late entry last (8)
  };
  const TCase cases[] = {
      {"no late entry", -1, {0, 1, 2, 3}},
      {"a late entry ranked below", 100, {0, 1, 2, 3}},
      {"a late entry ranked on top", 1, {0, 1, 2, 3, 8}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TTour t = Open({{2500, ft}, {2400, ft}, {2300, ft}, {2200, ft}, {2100, ft}, {2000, ft}, {1900, ft}, {1800, ft}});
    t.AcceleratedRounds = 3;
    if (c.LateLot >= 0) {
      TPlayer late;
      late.Name = "Late";
      late.Lot = c.LateLot;
      t.AddPlayer(late);
      SetLateEntry(t, 8, 1, mpZero);
    }
    const auto points = DutchVirtualPoints(t, t.AcceleratedRounds);
    const std::vector<std::int32_t> numbers = DutchPairingNumbers(t);
    std::vector<std::int32_t> groupA;
    for (std::int32_t p = 0; p < t.PlayerCount; ++p) {
      const auto& own = points[static_cast<std::size_t>(numbers[static_cast<std::size_t>(p)] - 1)];
      if (own[0] > 0) groupA.push_back(p);
      if (own[0] > 0) {
        EXPECT_EQ(own, (std::vector<dutch::TPoints>{10, 10, 5})) << p;
      }
    }
    EXPECT_EQ(groupA, c.GroupA);
  }
}

TEST_F(DutchTour, PlayersWhoMustNotMeetAreKeptApart) {
  TTour t = Open({{2400, ft}, {2300, ft}, {2200, ft}, {2100, ft}});
  ASSERT_EQ(Forbid(t, 0, 2), "");
  ASSERT_TRUE(Pair(t));
  EXPECT_EQ(DeskList(t, 0), "1-4, 3-2"); // 1-3 would be the first choice
  bool cancelled = false;
  EXPECT_TRUE(CheckDutchPairings(t, {}, cancelled).empty());

  // When they are what makes the round impossible, the message says so.
  TTour two = Open({{2000, ft}, {1900, ft}});
  ASSERT_EQ(Forbid(two, 0, 1), "");
  EXPECT_FALSE(Pair(two));
  EXPECT_EQ(two.RoundCount, 0);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Pairing failed, can not begin next round.\nThe players who must not meet make "
                                     "the round impossible; without them it could be paired.");
}

} // namespace

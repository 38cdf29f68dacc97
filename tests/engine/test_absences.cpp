/*
 * Checks how byes, withdrawals, late entries and pairs kept apart act on pairing, scoring and the
 * messages shown. The tests mostly record something on a small tour, pair rounds through the
 * shared fixture and then look at seats, points or refusal texts; the last one runs the engine's
 * search and the plain search side by side on random fields. The calls that change a record answer
 * with an empty string when they accept it and with the reason when they refuse. Players, rounds
 * and desks count from 0 in the code but from 1 in the messages.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/uAbsences.h"
#include "engine/uMustNotMeet.h"
#include "engine/uTour.h"
#include "plain_pairing.h"
#include "platform/uMessagePresenter.h"
#include "tour_fixtures.h"

namespace {

using fixtures::DeskList;
using fixtures::MakeTour;

// The presenter has to be declared before the scope that is built on it. SetUp clears the cancel
// flag because it lives outside the fixture, and a value left by an earlier test would carry over.
struct AbsenceTest : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
  void SetUp() override { PairingCancelFlag = false; }

  static bool Pair(TTour& t) { return fixtures::PairNextRound(t); }
  static bool Seated(const TTour& t, int player, int round) {
    const TRound& r = t.Rounds[static_cast<std::size_t>(round)];
    for (int d = 0; d < r.DeskCount; ++d)
      if (r.Desks[static_cast<std::size_t>(d)].White == player ||
          r.Desks[static_cast<std::size_t>(d)].Black == player)
        return true;
    return false;
  }
};

// Seven players; in every round all white players win. Absences are recorded before the rounds.
TEST_F(AbsenceTest, EveryKindOfRoundWithoutADeskScoresItsPoints) {
  TTour t = MakeTour({2400, 2300, 2200, 2100, 2000, 1900, 1800});
  t.Recompute(false);
  // Pairing the first round renumbers the players by rank, so they are ranked now and the indices
  // in the records below stay valid.
  t.OrderPlayersByRank();
  EXPECT_EQ(RequestBye(t, 0, 1, bkHalf), "");
  EXPECT_EQ(RequestBye(t, 1, 1, bkZero), "");
  EXPECT_EQ(RequestBye(t, 2, 2, bkFull), "");
  // Given no last round, the withdrawal stays open and covers both remaining rounds, as the cases
  // below expect.
  EXPECT_EQ(Withdraw(t, 3, 1), "");
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(Pair(t)) << round;
    fixtures::SetResults(t, [](int) { return rsWin; });
  }
  EXPECT_FALSE(Seated(t, 0, 1));
  EXPECT_FALSE(Seated(t, 1, 1));
  EXPECT_FALSE(Seated(t, 2, 2));
  EXPECT_FALSE(Seated(t, 3, 1));
  EXPECT_FALSE(Seated(t, 3, 2));
  t.Recompute(false);
  struct Case {
    int player, round;
    TAbsence kind;
    char code;
  } cases[] = {{0, 1, abHalfBye, 'H'},   {1, 1, abZeroBye, 'Z'},   {2, 2, abFullBye, 'F'},
               {3, 1, abWithdrawn, 'Z'}, {3, 2, abWithdrawn, 'Z'}, {2, 0, abNone, ' '}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundAbsence(t, c.player, c.round), c.kind) << c.player << " " << c.round;
    EXPECT_EQ(AbsenceCode(RoundAbsence(t, c.player, c.round)), c.code);
  }
  // Each player's score is the results at the desks plus the points of the rounds without one.
  for (int p = 0; p < t.PlayerCount; ++p) {
    // The score is rebuilt independently of Recompute. Seven players leave one without a desk in
    // the first round although nobody is absent, so the sum covers pairing byes as well as
    // requested ones.
    int expected = 0;
    for (int r = 0; r < 3; ++r) {
      const TRoundEntry& e = t.Players[static_cast<std::size_t>(p)].Entries[static_cast<std::size_t>(r)];
      expected += e.Opponent == FreeOpponent ? AbsencePoints(t, RoundAbsence(t, p, r)) : t.Scores[e.Result];
    }
    EXPECT_EQ(t.Players[static_cast<std::size_t>(p)].Score, expected) << p;
  }
  EXPECT_EQ(AbsencePoints(t, abHalfBye), 5);
  EXPECT_EQ(AbsencePoints(t, abFullBye), 10);
  EXPECT_EQ(AbsencePoints(t, abWithdrawn), 0);
  // The round passed is the one before the round in question: the withdrawal starts at 1, so 0
  // gives true and -1, which asks about round 0, gives false. Player 2 had a bye there, which is
  // no withdrawal.
  EXPECT_TRUE(WithdrawnAfter(t, 3, 0));
  EXPECT_FALSE(WithdrawnAfter(t, 3, -1));
  EXPECT_FALSE(WithdrawnAfter(t, 2, 2));
}

TEST_F(AbsenceTest, LateEntryMissedRoundsScoreTheChosenPoints) {
  // Points are in tenths and two rounds are missed, so half points make 2 * 5 = 10 and full points
  // 2 * 10 = 20.
  for (auto [missed, points, kind] : {std::tuple{mpZero, 0, abLateZero}, std::tuple{mpHalf, 10, abLateHalf},
                                      std::tuple{mpFree, 20, abLateFree}}) {
    TTour t = MakeTour({2000, 1900, 1800, 1700});
    ASSERT_TRUE(Pair(t));
    fixtures::SetResults(t, [](int) { return rsDraw; });
    ASSERT_TRUE(Pair(t));
    fixtures::SetResults(t, [](int) { return rsDraw; });
    TPlayer late;
    late.Name = "Late";
    const int p = t.AddPlayer(late);
    SetLateEntry(t, p, t.RoundCount, missed);
    t.CurrentRound = t.RoundCount - 1;
    t.Recompute(false);
    EXPECT_EQ(t.Players[static_cast<std::size_t>(p)].Score, points);
    EXPECT_EQ(RoundAbsence(t, p, 1), kind);
    // Playing from the next round on: a late entry is paired like everybody else.
    EXPECT_FALSE(IsAbsent(t, p, 2));
    EXPECT_NE(RequestBye(t, p, 0, bkHalf), "");
  }
}

TEST_F(AbsenceTest, ChangesRefusedWithTheirReason) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  ASSERT_TRUE(Pair(t));
  const int seated = t.Rounds[0].Desks[0].White;
  const std::string name = t.Players[static_cast<std::size_t>(seated)].Name;
  EXPECT_EQ(RequestBye(t, seated, 0, bkHalf), "'" + name + "' plays at desk '1' of round '1'.");
  EXPECT_NE(Withdraw(t, seated, 0), "");
  EXPECT_EQ(Withdraw(t, seated, 1), "");
  EXPECT_EQ(Withdraw(t, seated, 2), "'" + name + "' is withdrawn from round '3'.");
  EXPECT_EQ(RequestBye(t, seated, 4, bkHalf), "'" + name + "' is withdrawn from round '5'.");
  EXPECT_NE(Reinstate(t, seated, 0), ""); // round 1 is paired
  // Reinstating cuts the open withdrawal off just before round index 3: index 2 stays withdrawn,
  // index 3 is free. A second attempt then finds nothing to end and is refused.
  EXPECT_EQ(Reinstate(t, seated, 3), ""); // plays again from round 4 on
  EXPECT_EQ(PlannedAbsence(t, seated, 2), abWithdrawn);
  EXPECT_EQ(PlannedAbsence(t, seated, 3), abNone);
  EXPECT_NE(Reinstate(t, seated, 3), ""); // not withdrawn any more
  EXPECT_EQ(RemoveBye(t, 1, 5), "'" + t.Players[1].Name + "' has no bye in round '6'.");
  EXPECT_NE(RequestBye(t, 99, 3, bkHalf), "");
  // A withdrawal takes the place of the byes in its rounds; a single round keeps the others.
  const int other = seated == 2 ? 3 : 2;
  EXPECT_EQ(RequestBye(t, other, 3, bkHalf), "");
  EXPECT_EQ(RequestBye(t, other, 5, bkFull), "");
  // The fourth argument is the last round withdrawn from, so this covers index 3 alone; the bye
  // there goes and the one at index 5 stays.
  EXPECT_EQ(Withdraw(t, other, 3, 3), "");
  EXPECT_EQ(ByeOf(t, other, 3), nullptr);
  ASSERT_NE(ByeOf(t, other, 5), nullptr);
  EXPECT_EQ(PlannedAbsence(t, other, 4), abNone);
  // Touching withdrawals become one.
  EXPECT_EQ(Withdraw(t, other, 4, 4), "");
  std::vector<TWithdrawal> ofOther;
  for (const TWithdrawal& w : t.Absences.Withdrawals)
    if (w.Player == other) ofOther.push_back(w);
  EXPECT_EQ(ofOther, (std::vector<TWithdrawal>{{other, 3, 4}}));
}

TEST_F(AbsenceTest, RecordsFollowThePlayersRenumberedBeforeTheFirstRound) {
  TTour t = MakeTour({1700, 2000, 1800, 1900}); // renumbered by rating: 2000, 1900, 1800, 1700
  EXPECT_EQ(RequestBye(t, 0, 0, bkHalf), "");   // the 1700 player
  EXPECT_EQ(Forbid(t, 1, 2), "");               // 2000 and 1800
  SetLateEntry(t, 2, 1, mpZero);
  ASSERT_TRUE(Pair(t));
  // Looks players up by their ratings, which are unique here, because pairing the round has
  // changed their indices.
  const auto index = [&](int rating) {
    for (int i = 0; i < t.PlayerCount; ++i)
      if (t.Players[static_cast<std::size_t>(i)].Rating == rating) return i;
    return -1;
  };
  ASSERT_EQ(t.Absences.Byes.size(), 1u);
  EXPECT_EQ(t.Absences.Byes[0].Player, index(1700));
  EXPECT_EQ(LateEntryOf(t, index(1800))->FirstRound, 1);
  EXPECT_TRUE(MustNotMeet(t, index(2000), index(1800), 0));
  EXPECT_FALSE(MustNotMeet(t, index(2000), index(1900), 0));
  // Neither absent player sits at a desk: the other two meet.
  EXPECT_EQ(t.Rounds[0].DeskCount, 1);
  EXPECT_FALSE(Seated(t, index(1700), 0));
  EXPECT_FALSE(Seated(t, index(1800), 0));
}

TEST_F(AbsenceTest, PairsKeptApartAndTheReasonWhenTheRoundIsImpossible) {
  // Four players, round 1 by rating would be 1-3, 4-2: with 1 and 3 kept apart the search takes the
  // next round the plain search finds.
  TTour t = MakeTour({2400, 2300, 2200, 2100});
  t.Recompute(false);
  t.OrderPlayersByRank();
  EXPECT_EQ(Forbid(t, 0, 2), "");
  // The order of the two players does not matter, so the reversed pair is already on record and
  // refused.
  EXPECT_NE(Forbid(t, 2, 0), "");
  // Copied before pairing, so that both searches start from the same players, records and empty
  // history.
  TTour reference = t;
  ASSERT_TRUE(Pair(t));
  reference.Recompute(false);
  ASSERT_TRUE(plain::CreateNextRound(reference));
  EXPECT_EQ(DeskList(t, 0), DeskList(reference, 0));
  EXPECT_NE(t.Players[0].Entries[0].Opponent, 2);

  TTour two = MakeTour({2000, 1900});
  two.Recompute(false);
  two.OrderPlayersByRank();
  EXPECT_EQ(Forbid(two, 0, 1), "");
  presenter.Shown.clear();
  EXPECT_FALSE(Pair(two));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "Pairing failed, can not begin next round.\nThe players who must not meet make "
            "the round impossible; without them it could be paired.");
  EXPECT_EQ(two.RoundCount, 0);
  // A late entry announced for the round after keeps it when a round cannot be paired.
  TPlayer late;
  late.Name = "Late";
  late.Lot = 3;
  two.AddPlayer(late);
  SetLateEntry(two, 2, 1, mpZero);
  // The newcomer enters at round index 1 and cannot help out in round 0, which leaves the two
  // forbidden players alone again.
  EXPECT_FALSE(Pair(two));
  ASSERT_NE(LateEntryOf(two, 2), nullptr);
  EXPECT_EQ(LateEntryOf(two, 2)->FirstRound, 1);
  EXPECT_EQ(Allow(two, 1, 0), "");
  EXPECT_NE(Allow(two, 1, 0), "");
  EXPECT_TRUE(Pair(two));
}

TEST_F(AbsenceTest, SameClubIsAvoidedOnlyInTheFirstRounds) {
  TTour t = MakeTour({2400, 2300, 2200, 2100});
  t.Players[0].Club = "Chess Club";
  // Differs in letter case and a trailing space, yet has to count as the same club.
  t.Players[2].Club = "chess club ";
  t.MustNotMeet.SameClubRounds = 1;
  t.Recompute(false);
  t.OrderPlayersByRank();
  EXPECT_TRUE(MustNotMeet(t, 0, 2, 0));
  EXPECT_FALSE(MustNotMeet(t, 0, 2, 1));
  EXPECT_FALSE(MustNotMeet(t, 1, 3, 0)); // no club is no club
  ASSERT_TRUE(Pair(t));
  EXPECT_NE(t.Players[0].Entries[0].Opponent, 2);
}

TEST_F(AbsenceTest, RoundRobinAndKnockOutLeaveAbsentPlayersOut) {
  TTour rr = MakeTour({2000, 1900, 1800, 1700}, ttEvery);
  EXPECT_EQ(RequestBye(rr, 3, 1, bkHalf), "");
  rr.OrderPlayersByRank();
  rr.CreateRoundRobin();
  // Four players would fill two desks. The absent player's scheduled opponent is not given
  // somebody else but sits out, and the loop below finds that player with a pairing bye.
  EXPECT_EQ(rr.Rounds[1].DeskCount, 1);
  EXPECT_FALSE(Seated(rr, 3, 1));
  for (int p = 0; p < 3; ++p)
    if (!Seated(rr, p, 1)) {
      EXPECT_EQ(RoundAbsence(rr, p, 1), abPairingBye);
    }
  EXPECT_EQ(RoundAbsence(rr, 3, 1), abHalfBye);

  TTour ko = MakeTour({2000, 1900, 1800, 1700, 1600, 1500}, ttKnockOut);
  ko.Recompute(false);
  ko.OrderPlayersByRank();
  EXPECT_EQ(RequestBye(ko, 1, 0, bkZero), "");
  ASSERT_TRUE(Pair(ko));
  EXPECT_EQ(ko.Rounds[0].DeskCount, 2);
  EXPECT_FALSE(Seated(ko, 1, 0));
}

TEST_F(AbsenceTest, ProblemsOfRecordsThatDoNotFit) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  ASSERT_TRUE(Pair(t));
  const int seated = t.Rounds[0].Desks[1].Black;
  // The records are pushed in directly because RequestBye and Withdraw refuse a round in which the
  // player already has a desk. Indices 7 and 9 lie beyond the four players and are reported as
  // '#8' and '#10'.
  t.Absences.Byes.push_back({seated, 0, bkHalf});
  t.Absences.Withdrawals.push_back({seated, 0, OpenEnd});
  t.Absences.LateEntries.push_back({7, 1, mpZero});
  t.MustNotMeet.Pairs.push_back({0, 9});
  SortAbsences(t.Absences);
  const std::string name = t.Players[static_cast<std::size_t>(seated)].Name;
  const std::vector<std::string> expected = {
      "'" + name + "' has a bye in round '1' but plays at desk '2'.",
      "'" + name + "' is withdrawn from round '1' but plays in round '1'.",
      "A late entry names player '#8', who does not exist.",
  };
  EXPECT_EQ(AbsenceProblems(t), expected);
  EXPECT_EQ(MustNotMeetProblems(t),
            std::vector<std::string>{"A pair that must not meet names player '#10', who does not exist."});
  // A desk wins over a record that clashes with it.
  EXPECT_EQ(RoundAbsence(t, seated, 0), abNone);
}

// Random fields with random byes, withdrawals and pairs kept apart: the pruned search and the plain
// one agree, and nobody absent or kept apart is paired.
TEST_F(AbsenceTest, PrunedSearchGivesThePlainSearchsRoundsWithAbsencesAndPairsKeptApart) {
  // The fixed seed makes a failing field repeatable, but the numbers drawn from it, and so the
  // totals at the end, also depend on the standard library's distribution.
  std::mt19937 rng(20260320);
  int compared = 0, failures = 0;
  auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int field = 0; field < 300; ++field) {
    const int n = draw(4, 16);
    // Every fourth field is a knock-out and the odd ones use ptFIDE, so the knock-outs, being
    // even, come with ptOld.
    TTour t = MakeTour(std::vector<int>(static_cast<std::size_t>(n), 1500),
                       field % 4 == 0 ? ttKnockOut : ttSwiss, field % 2 ? ptFIDE : ptOld);
    for (int i = 0; i < n; ++i) {
      t.Players[static_cast<std::size_t>(i)].Rating = 1400 + 50 * draw(0, 20);
      if (draw(0, 3) == 0) t.Players[static_cast<std::size_t>(i)].Club = "Club " + std::to_string(draw(0, 2));
    }
    t.MustNotMeet.SameClubRounds = draw(0, 2);
    // The answers are ignored here and for the byes: a refused draw, such as a pair already
    // forbidden, just leaves the field with fewer records.
    for (int k = draw(0, 3); k > 0; --k) Forbid(t, draw(0, n - 1), draw(0, n - 1));
    for (int k = draw(0, 4); k > 0; --k)
      RequestBye(t, draw(0, n - 1), draw(0, 5), static_cast<TByeKind>(draw(0, 2)));
    if (draw(0, 2) == 0) Withdraw(t, draw(0, n - 1), draw(0, 4));
    t.Recompute(false);
    t.OrderPlayersByRank();
    for (int round = 0; round < 6; ++round) {
      t.Recompute(false);
      // A fresh copy for each round keeps both searches on the engine's history; the plain result
      // is dropped after the comparison.
      TTour reference = t;
      const bool fast = t.CreateNextRound();
      bool timedOut = false;
      const bool slow = plain::CreateNextRound(reference, 200'000, &timedOut);
      // A stopped search does not tell whether the round was possible, so the field ends here
      // without being counted.
      if (timedOut) break;
      ASSERT_EQ(fast, slow) << "field " << field << " round " << round;
      ++compared;
      if (!fast) {
        ++failures;
        break;
      }
      EXPECT_EQ(DeskList(t, round), DeskList(reference, round)) << "field " << field << " round " << round;
      const TRound& r = t.Rounds[static_cast<std::size_t>(round)];
      for (int d = 0; d < r.DeskCount; ++d) {
        const TDesk& desk = r.Desks[static_cast<std::size_t>(d)];
        ASSERT_FALSE(IsAbsent(t, desk.White, round));
        ASSERT_FALSE(IsAbsent(t, desk.Black, round));
        ASSERT_FALSE(MustNotMeet(t, desk.White, desk.Black, round));
      }
      fixtures::SetResults(t, [&](int) { return static_cast<TResult>(draw(1, 3)); });
    }
  }
  // Of at most 300 * 6 = 1800 rounds, enough have to be compared, impossible ones among them, or
  // the agreement would prove little.
  EXPECT_GT(compared, 800);
  EXPECT_GT(failures, 20);
}

} // namespace

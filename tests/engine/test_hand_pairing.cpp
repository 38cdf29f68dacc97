#include <gtest/gtest.h>

#include "engine/uHandPairing.h"
#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"
#include "tour_fixtures.h"

namespace {

using fixtures::AddRound;
using fixtures::DeskList;
using fixtures::MakeTour;

// Every desk's players name each other in their entries, everybody else sits at no desk.
void ExpectEntriesFollowTheDesks(const TTour& t, int round) {
  std::vector<TRoundEntry> expected(static_cast<std::size_t>(t.PlayerCount), TRoundEntry{FreeOpponent, 0, 0});
  const TRound& r = t.Rounds[static_cast<std::size_t>(round)];
  for (int d = 0; d < r.DeskCount; ++d) {
    const TDesk& desk = r.Desks[static_cast<std::size_t>(d)];
    expected[static_cast<std::size_t>(desk.White)] = {desk.Black, 1, 0};
    expected[static_cast<std::size_t>(desk.Black)] = {desk.White, -1, 0};
  }
  for (int p = 0; p < t.PlayerCount; ++p)
    EXPECT_EQ(t.Players[static_cast<std::size_t>(p)].Entries[static_cast<std::size_t>(round)],
              expected[static_cast<std::size_t>(p)])
        << p;
}

struct HandPairingTest : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
};

TEST_F(HandPairingTest, EachChangeKeepsDesksAndEntriesTogether) {
  // Five players; round 2 is paired 1-2, 3-4 with player 5 free.
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600});
  AddRound(t, {{0, 2, rsWin}, {1, 3, rsWin}});
  AddRound(t, {{0, 1, rsNone}, {2, 3, rsNone}});
  ASSERT_EQ(HandPairingRefusal(t, 1), "");
  EXPECT_NE(HandPairingRefusal(t, 0), ""); // not the last round
  EXPECT_EQ(PlayersWithoutOpponent(t, 1), std::vector<std::int32_t>{4});

  ASSERT_TRUE(CheckExchange(t, 1, {0, 1}, {1, 0}).Allowed());
  Exchange(t, 1, {0, 1}, {1, 0}); // 1-3, 2-4: 1 and 3 met in round 1
  EXPECT_EQ(DeskList(t, 1), "1-3, 2-4");
  ExpectEntriesFollowTheDesks(t, 1);

  const THandCheck free = CheckMoveToFree(t, 1, 2); // player 3 goes free, player 5 takes the seat
  ASSERT_TRUE(free.Allowed());
  MoveToFree(t, 1, 2);
  EXPECT_EQ(DeskList(t, 1), "1-5, 2-4");
  ExpectEntriesFollowTheDesks(t, 1);

  TakeApart(t, 1, 0);
  EXPECT_EQ(DeskList(t, 1), "2-4");
  EXPECT_EQ(PlayersWithoutOpponent(t, 1), (std::vector<std::int32_t>{0, 2, 4}));
  PairByHand(t, 1, 4, 0);
  EXPECT_EQ(DeskList(t, 1), "2-4, 5-1");
  ExpectEntriesFollowTheDesks(t, 1);
  MoveToFree(t, 1, 1); // player 3 was the one left over
  EXPECT_EQ(DeskList(t, 1), "3-4, 5-1");
  ExpectEntriesFollowTheDesks(t, 1);

  t.Rounds[1].Desks[0].Result = rsWin;
  EXPECT_NE(HandPairingRefusal(t, 1), "");
}

TEST_F(HandPairingTest, WarningsForAMeetingAColourRuleAndAPairKeptApartRefusalsForAbsentPlayers) {
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600, 1500});
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsWin}, {4, 5, rsWin}});
  AddRound(t, {{2, 0, rsWin}, {4, 1, rsWin}});
  AddRound(t, {{4, 0, rsNone}, {1, 2, rsNone}});
  ASSERT_EQ(Forbid(t, 0, 3), "");
  // Player 4 sits at no desk in round 3 (the free round), player 6 has a bye.
  ASSERT_EQ(RequestBye(t, 5, 2, bkHalf), "");
  const THandCheck absent = CheckPairByHand(t, 2, 3, 5);
  EXPECT_EQ(absent.Refusal, "'Player 105' does not play in round '3': ½ bye.");

  // Players 1 and 3 exchange their black seats: player 5 keeps white after two whites (a balance
  // of three), player 2 gets player 1 again.
  const THandCheck check = CheckExchange(t, 2, {0, 1}, {1, 1});
  ASSERT_TRUE(check.Allowed());
  EXPECT_EQ(check.Warnings, (std::vector<std::string>{"White breaks the colour rules for 'Player 104'.",
                                                      "'Player 101' and 'Player 100' met in round '1'."}));
  // Players 1 and 4 are kept apart.
  const THandCheck apart = CheckPairByHand(t, 2, 3, 0);
  EXPECT_EQ(apart.Refusal, "'Player 100' sits at desk '1' already.");
  TakeApart(t, 2, 0);
  const THandCheck kept = CheckPairByHand(t, 2, 0, 3);
  ASSERT_TRUE(kept.Allowed());
  EXPECT_EQ(kept.Warnings, (std::vector<std::string>{"'Player 100' and 'Player 103' must not meet."}));
  EXPECT_EQ(kept.Question(), "'Player 100' and 'Player 103' must not meet.\nChange the pairing anyway?");
  // Player 5 had white in rounds 1 and 2: white again is a warning.
  const THandCheck colour = CheckPairByHand(t, 2, 4, 3);
  ASSERT_TRUE(colour.Allowed());
  EXPECT_EQ(colour.Warnings, (std::vector<std::string>{"White breaks the colour rules for 'Player 104'."}));
}

} // namespace

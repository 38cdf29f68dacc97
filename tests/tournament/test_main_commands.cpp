#include <gtest/gtest.h>

#include "engine/tour_fixtures.h"
#include "platform/uMessagePresenter.h"
#include "storage/uMsg.h"
#include "tournament/uMainCommands.h"
#include "tournament/uTournamentFiles.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

struct MainCommandsTest : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
  int modified = 0, refreshed = 0;
  TMainCommandHost host{[this] { ++modified; }, [this] { ++refreshed; }, {}};
  void SetUp() override { ResetMessageHistory(); }
};

// A Swiss tournament of six players with `rounds` finished rounds (white always wins).
TTour SwissWithRounds(int rounds) {
  TTour t = MakeTour({1500, 1600, 1700, 1800, 1900, 2000});
  for (int r = 0; r < rounds; ++r) AddRound(t, {{0, 1, rsWin}, {2, 3, rsWin}, {4, 5, rsWin}});
  return t;
}

TEST_F(MainCommandsTest, MenuStateFollowsRoundAndSystem) {
  struct Case {
    TTourType type;
    int rounds, current;
    bool create, del, previous, next;
  } cases[] = {
      {ttSwiss, 0, -1, true, false, false, false},  {ttSwiss, 5, 1, false, true, true, true},
      {ttSwiss, 5, 4, true, false, true, false},    {ttSwiss, 5, -1, false, true, false, true},
      {ttKnockOut, 2, 1, true, false, true, false}, {ttEvery, 0, -1, true, false, false, false},
      {ttEvery, 5, -1, false, true, false, true},   {ttEvery, 5, 4, false, false, true, false},
      {ttEvery, 5, 2, false, false, true, true},
  };
  for (const Case& c : cases) {
    TTour t = SwissWithRounds(c.rounds);
    t.TourType = c.type;
    t.CurrentRound = c.current;
    TMainMenuState s = MainMenuState(&t);
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.rounds) + " " + std::to_string(c.current));
    EXPECT_EQ(s.CreatePairing, c.create);
    EXPECT_EQ(s.DeleteRounds, c.del);
    EXPECT_EQ(s.Previous, c.previous);
    EXPECT_EQ(s.Next, c.next);
    EXPECT_TRUE(s.TournamentOptions && s.ExportToHTML && s.Select);
    EXPECT_FALSE(s.CancelPairing);
  }

  TMainMenuState none = MainMenuState(nullptr);
  EXPECT_FALSE(none.CreatePairing || none.DeleteRounds || none.Previous || none.Next || none.Select ||
               none.TournamentOptions || none.ExportToHTML);
  EXPECT_TRUE(none.SelectRounds.empty());
  EXPECT_TRUE(none.FileExtensions && none.Table && none.DeskResults && none.ArangeWindows);
}

TEST_F(MainCommandsTest, SelectRoundItems) {
  TTour t = SwissWithRounds(3);
  t.RoundDescriptions = {"", "Saturday"};
  t.CurrentRound = 1;
  TMainMenuState s = MainMenuState(&t);
  ASSERT_EQ(s.SelectRounds.size(), 4u);
  EXPECT_EQ(s.SelectRounds[0].Caption.rfind("Presentation (Started ", 0), 0u);
  EXPECT_EQ(s.SelectRounds[0].ShortCut, "Ctrl+Home");
  EXPECT_EQ(s.SelectRounds[0].Tag, -1);
  EXPECT_EQ(s.SelectRounds[1].Caption, "Round &1");
  EXPECT_EQ(s.SelectRounds[2].Caption, "Round &2 (Saturday)");
  EXPECT_EQ(s.SelectRounds[3].ShortCut, "Ctrl+End");
  EXPECT_EQ(s.SelectRounds[1].ShortCut, "");
  for (const TSelectRoundItem& item : s.SelectRounds) EXPECT_EQ(item.Checked, item.Tag == 1);

  EXPECT_FALSE(SelectRound(t, 1, host));
  EXPECT_TRUE(SelectRound(t, -1, host));
  EXPECT_EQ(t.CurrentRound, -1);
  EXPECT_FALSE(SelectRound(t, 3, host));
  EXPECT_EQ(refreshed, 1);
}

TEST_F(MainCommandsTest, PreviousAndNextStopAtTheEnds) {
  TTour t = SwissWithRounds(2);
  t.CurrentRound = -1;
  EXPECT_FALSE(PreviousRound(t, host));
  EXPECT_TRUE(NextRound(t, host));
  EXPECT_TRUE(NextRound(t, host));
  EXPECT_FALSE(NextRound(t, host));
  EXPECT_EQ(t.CurrentRound, 1);
  EXPECT_TRUE(PreviousRound(t, host));
  EXPECT_EQ(t.CurrentRound, 0);
  EXPECT_EQ(refreshed, 3);
  EXPECT_EQ(modified, 0);
}

TEST_F(MainCommandsTest, CreatePairingRefusesMissingResultsAndSmallFields) {
  TTour t = SwissWithRounds(2);
  AddRound(t, {{0, 1, rsNone}, {2, 3, rsNone}, {4, 5, rsWin}});
  EXPECT_EQ(CreatePairing(t, host), cpMissingResults);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "2 results not found.");
  EXPECT_EQ(presenter.Shown[0].Level, mlWarning);

  SetResult(t, {0}, rsDraw);
  EXPECT_EQ(CreatePairing(t, host), cpMissingResults);
  EXPECT_EQ(presenter.Shown.back().Text, "1 result not found.");
  EXPECT_EQ(t.RoundCount, 3);
  EXPECT_EQ(modified + refreshed, 0);

  TTour lonely = MakeTour({1500});
  EXPECT_EQ(CreatePairing(lonely, host), cpTooFewPlayers);
  EXPECT_EQ(presenter.Shown.back().Text, "Low number of players, minimum are 2 players.");
  EXPECT_EQ(lonely.RoundCount, 0);
  EXPECT_EQ(modified, 0);
}

// "? - ?" scores nobody: the next round is paired over it only when the arbiter says so, after
// being told where those desks are.
TEST_F(MainCommandsTest, CreatePairingAsksBeforePairingOverUnknownResults) {
  TTour t = SwissWithRounds(1);
  AddRound(t, {{0, 1, rsUnknown}, {2, 3, rsWin}, {4, 5, rsUnknown}});
  t.Rounds[0].Desks[1].Result = rsUnknown;
  DeriveRoundEntries(t);
  t.CurrentRound = 1;
  t.Recompute(false);
  EXPECT_EQ(UnknownResultDesks(t), (std::vector<TDeskPlace>{{0, 1}, {1, 0}, {1, 2}}));
  presenter.Answer(-1); // closed without an answer: no pairing
  presenter.AnswerCaption("&No");
  for (int refusal = 0; refusal < 2; ++refusal) {
    EXPECT_EQ(CreatePairing(t, host), cpUnknownResults);
    EXPECT_EQ(t.RoundCount, 2);
    EXPECT_EQ(modified, 0);
  }
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].Level, mlConfirmation);
  EXPECT_EQ(presenter.Shown[0].Text, "Unknown results (? - ?): round 1, desk 2; round 2, desk 1; round 2, desk 3. "
                                     "Pair the next round anyway?");
  presenter.AnswerCaption("&Yes");
  EXPECT_EQ(CreatePairing(t, host), cpPaired);
  EXPECT_EQ(t.RoundCount, 3);

  std::vector<TDeskPlace> many(13, TDeskPlace{0, 0});
  EXPECT_NE(UnknownResultsQuestion(many).find("; and 3 more. Pair"), std::string::npos);
}

TEST_F(MainCommandsTest, CreatePairingRenumbersBeforeTheFirstRoundAndShowsTheNewRound) {
  TTour t = MakeTour({1500, 2000, 1800, 1700});
  t.Recompute(false);
  bool sawRunning = false;
  host.PairingStateChanged = [&] {
    sawRunning = sawRunning || (PairingRunning && MainMenuState(&t).CancelPairing);
  };
  PairingCancelFlag = true; // a stale flag from an earlier cancel must not stop the next pairing
  EXPECT_EQ(CreatePairing(t, host), cpPaired);
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(PairingRunning);
  EXPECT_EQ(t.Players[0].Rating, 2000);
  EXPECT_EQ(t.Players[3].Rating, 1500);
  EXPECT_EQ(t.RoundCount, 1);
  EXPECT_EQ(t.CurrentRound, 0);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(MainCommandsTest, RoundRobinPairsEverythingAtOnceWithTheDefaultRefresh) {
  TTour t = MakeTour({1500, 1600, 1700, 1800}, ttEvery);
  t.Recompute(false);
  EXPECT_EQ(CreatePairing(t), cpPaired);
  EXPECT_EQ(t.RoundCount, 3);
  EXPECT_EQ(t.CurrentRound, 2);
  EXPECT_FALSE(MainMenuState(&t).CreatePairing);
  for (const TPlayer& p : t.Players) EXPECT_EQ(p.Score, 0); // the standings were recomputed
}

TEST_F(MainCommandsTest, FailedPairingRestoresTheMenuAndKeepsTheRounds) {
  // Everyone has met everyone: no next round exists.
  TTour t = MakeTour({1500, 1600, 1700, 1800, 1900, 2000});
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsWin}, {4, 5, rsWin}});
  AddRound(t, {{0, 2, rsWin}, {1, 4, rsWin}, {3, 5, rsWin}});
  AddRound(t, {{0, 3, rsWin}, {1, 5, rsWin}, {2, 4, rsWin}});
  AddRound(t, {{0, 4, rsWin}, {1, 3, rsWin}, {2, 5, rsWin}});
  AddRound(t, {{0, 5, rsWin}, {1, 2, rsWin}, {3, 4, rsWin}});
  t.Recompute(false);
  int changes = 0;
  host.PairingStateChanged = [&] { ++changes; };
  EXPECT_EQ(CreatePairing(t, host), cpFailed);
  EXPECT_EQ(presenter.Shown.back().Text, "Pairing failed, can not begin next round.");
  EXPECT_EQ(t.RoundCount, 5);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(PairingRunning);
  TMainMenuState s = MainMenuState(&t);
  EXPECT_FALSE(s.CancelPairing);
  EXPECT_TRUE(s.CreatePairing);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(refreshed, 1);

  CancelPairing();
  EXPECT_TRUE(PairingCancelFlag);
  PairingCancelFlag = false;
}

TEST_F(MainCommandsTest, DeleteRoundsAsksAndTruncates) {
  TTour t = SwissWithRounds(5);
  t.CurrentRound = 1;
  EXPECT_EQ(DeleteRoundsQuestion(t), "Delete 3 rounds?");
  presenter.AnswerCaption("&No");
  EXPECT_FALSE(DeleteRounds(t, host));
  EXPECT_EQ(t.RoundCount, 5);
  EXPECT_EQ(presenter.Shown.back().Level, mlConfirmation);

  presenter.AnswerCaption("&Yes");
  EXPECT_TRUE(DeleteRounds(t, host));
  EXPECT_EQ(t.RoundCount, 2);
  EXPECT_EQ(t.CurrentRound, 1);
  EXPECT_TRUE(MainMenuState(&t).CreatePairing);
  EXPECT_EQ(modified, 1);

  t.CurrentRound = 0;
  EXPECT_EQ(DeleteRoundsQuestion(t), "Delete 1 round?");
  t.TourType = ttEvery;
  t.CurrentRound = -1;
  EXPECT_EQ(DeleteRoundsQuestion(t), "Delete 2 rounds?");
}

TEST_F(MainCommandsTest, FilePositionText) {
  TTour t = SwissWithRounds(2);
  struct Case {
    const char* text;
    int current;
  } cases[] = {{"", 1},    {"3", 1},   {"0", -1},   {"1", 0},   {"  +1x", 0},
               {"--2", 1}, {"-1", -1}, {"abc", -1}, {"1,0", 1}, {"99999999999999999999", 1}};
  for (const Case& c : cases) {
    t.CurrentRound = 7;
    SetFilePos(t, c.text);
    EXPECT_EQ(t.CurrentRound, c.current) << c.text;
  }
  t.CurrentRound = -1;
  EXPECT_EQ(FilePosText(t), "0");
  t.CurrentRound = 1;
  EXPECT_EQ(FilePosText(t), "2");

  TTour big = SwissWithRounds(0);
  big.RoundCount = 2000;
  SetFilePos(big, "1,000");
  EXPECT_EQ(big.CurrentRound, 999);
}

TEST_F(MainCommandsTest, WhileAPairingRunsOnlyItsCancelIsOffered) {
  TTour t = SwissWithRounds(2);
  t.CurrentRound = 1;
  PairingRunning = true;
  const TMainMenuState s = MainMenuState(&t);
  PairingRunning = false;
  EXPECT_TRUE(s.CancelPairing);
  EXPECT_TRUE(s.Enabled("CancelPairing1"));
  for (const TMainMenuItem& item : MainMenuItems)
    EXPECT_EQ(s.Enabled(item.Name), std::string_view(item.Name) == "CancelPairing1") << item.Name;
  EXPECT_FALSE(s.OtherMenus);
  EXPECT_TRUE(s.SelectRounds.empty());
}

TEST_F(MainCommandsTest, ArrangedWindowsFillTheWorkArea) {
  struct Case {
    TScreenRect Area;
    std::int32_t DeskWidth, DeskHeight;
    TScreenRect Main, Desk, Table;
  } cases[] = {
      // The desks window keeps its size top right; the table takes the rest below.
      {{0, 0, 1000, 800}, 300, 200, {0, 0, 700, 200}, {700, 0, 300, 200}, {0, 200, 1000, 600}},
      {{1920, 30, 1280, 990}, 400, 500, {1920, 30, 880, 500}, {2800, 30, 400, 500}, {1920, 530, 1280, 490}},
      // A desks window larger than the screen leaves the others a quarter each way.
      {{0, 0, 800, 600}, 5000, 5000, {0, 0, 200, 450}, {200, 0, 600, 450}, {0, 450, 800, 150}},
  };
  for (const Case& c : cases) {
    const TArrangedWindows w = ArrangeWindows(c.Area, c.DeskWidth, c.DeskHeight);
    EXPECT_TRUE(w.Main == c.Main) << c.Area.Left;
    EXPECT_TRUE(w.Desk == c.Desk) << c.Area.Left;
    EXPECT_TRUE(w.Table == c.Table) << c.Area.Left;
  }
}

} // namespace

#include <gtest/gtest.h>

#include "engine/uPlayer.h"
#include "engine/ufTournamentOptions.h"
#include "platform/uMessagePresenter.h"
#include "storage/uMsg.h"
#include "tour_fixtures.h"

namespace {

struct DialogRules : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
  int modified = 0;
  std::function<void()> mark = [this] { ++modified; };
  void SetUp() override { ResetMessageHistory(); }
};

TEST_F(DialogRules, PlayerLotsAndEditing) {
  TTour t = fixtures::MakeTour({1500, 1600, 1700});
  t.Players[2].Lot = 4;
  TPlayerFields add = PlayerFieldsFor(t, t.PlayerCount, ofFile);
  EXPECT_EQ(add.Lot, "3");
  EXPECT_TRUE(add.Name.empty() && add.Rating.empty());

  // Editing keeps the player's own lot without calling it a duplicate.
  TPlayerFields edit = PlayerFieldsFor(t, 1, ofFile);
  EXPECT_EQ(edit.Lot, "2");
  edit.Rating = "";
  edit.Club = "  Club  ";
  EXPECT_TRUE(PlayerDialogOK(t, 1, edit, ifFile, mark));
  EXPECT_EQ(t.Players[1].Rating, 0);
  EXPECT_EQ(t.Players[1].Club, "Club");
  EXPECT_EQ(t.PlayerCount, 3);

  // An empty lot stands for the target index (3 here), which goes through the same duplicate test.
  add.Name = "New";
  add.Lot = "";
  t.Players[0].Lot = 3;
  EXPECT_FALSE(PlayerDialogOK(t, t.PlayerCount, add, ifFile, mark));
  EXPECT_EQ(presenter.Shown.back().Text, "Duplicate lot '3'.");
  add.Lot = "abc+";
  EXPECT_FALSE(PlayerDialogOK(t, t.PlayerCount, add, ifFile, mark));
  EXPECT_EQ(presenter.Shown.back().Level, mlError);
  add.Lot = "";
  add.Rating = "x(";
  t.Players[0].Lot = 1;
  EXPECT_FALSE(PlayerDialogOK(t, t.PlayerCount, add, ifFile, mark));
  EXPECT_EQ(presenter.Shown.back().Level, mlWarning);
  EXPECT_EQ(t.PlayerCount, 3);
  EXPECT_EQ(modified, 1);
}

TEST_F(DialogRules, PlayerAddedAfterRoundsGetsFreeRounds) {
  TTour t = fixtures::MakeTour({1500, 1600});
  fixtures::AddRound(t, {{0, 1, rsWin}});
  TPlayerFields f = PlayerFieldsFor(t, t.PlayerCount, ofFile);
  f.Name = "Late";
  ASSERT_TRUE(PlayerDialogOK(t, t.PlayerCount, f, ifFile));
  ASSERT_EQ(t.Players[2].Entries.size(), 1u);
  EXPECT_EQ(t.Players[2].Entries[0].Opponent, FreeOpponent);
}

TEST_F(DialogRules, OptionsStoreForfeitsWithWinsAndStopAtAnUnreadableText) {
  TTour t = fixtures::MakeTour({1500, 1600});
  t.Scores[WinCScore] = 7;
  TTournamentOptionsFields f = TournamentOptionsFieldsFor(t, ofFile);
  EXPECT_EQ(f.WinScore, "1.0");
  f.WinScore = "1.5";
  f.LoseScore = "0.5";
  EXPECT_EQ(TournamentOptionsOK(t, f, ifFile, mark), ooStored);
  EXPECT_EQ(t.Scores[WinScore], 15);
  EXPECT_EQ(t.Scores[WinCScore], 15);
  EXPECT_EQ(t.Scores[LoseCScore], 5);

  f.Title = "Renamed";
  f.MaxLoses = "2";
  f.DrawScore = "half(";
  f.FreeRoundScore = "3";
  EXPECT_EQ(TournamentOptionsOK(t, f, ifFile, mark), ooFailed);
  EXPECT_EQ(t.Name, "Renamed");
  EXPECT_EQ(t.MaxLoses, 2u);
  EXPECT_EQ(t.Scores[FreeRoundScore], 10); // after the unreadable draw: not stored
  EXPECT_EQ(modified, 2);

  fixtures::AddRound(t, {{0, 1, rsWin}});
  f = TournamentOptionsFieldsFor(t, ofFile);
  f.Type = ttEvery;
  EXPECT_EQ(TournamentOptionsOK(t, f, ifFile, mark), ooRefused);
  EXPECT_EQ(presenter.Shown.back().Text, "Game type can not be changed.");
  f.Type = ttKnockOut;
  EXPECT_EQ(TournamentOptionsOK(t, f, ifFile, mark), ooStored);
  EXPECT_EQ(t.TourType, ttKnockOut);
  EXPECT_EQ(modified, 3);
}

} // namespace

// The undo history: every kind of change becomes a step named after it, and undoing and redoing
// give back exactly the tournament of each step.

#include <gtest/gtest.h>

#include "../engine/tour_fixtures.h"
#include "engine/uDesk.h"
#include "engine/uHandPairing.h"
#include "engine/uPlayer.h"
#include "engine/ufTournamentOptions.h"
#include "platform/uMessagePresenter.h"
#include "tournament/uMainCommands.h"
#include "tournament/uTable.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uUndo.h"

namespace {

using fixtures::MakeTour;

// Everything a save would write, and the round entries derived from the desks.
std::string State(const TTour& t) {
  TTour copy = t;
  std::string entries;
  for (const TPlayer& p : t.Players)
    for (const TRoundEntry& e : p.Entries)
      entries +=
          std::to_string(e.Opponent) + ":" + std::to_string(e.Colour) + ":" + std::to_string(e.Result) + " ";
  return PlayerListText(t) + "|" + RoundsText(t) + "|" + TournamentSettingsText(copy) + "|" + entries;
}

struct UndoTest : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
};

TEST_F(UndoTest, EveryChangeIsAStepAndUndoingAndRedoingGiveEachStateBack) {
  TTour t = MakeTour({2000, 1900, 1800, 1700, 1600});
  TUndoHistory& history = TUndoHistory::Of(t);
  EXPECT_FALSE(history.Record(t)); // the state it starts from
  EXPECT_EQ(history.UndoCaption(), "Undo");
  std::vector<std::string> states = {State(t)};
  std::vector<std::string> captions;
  auto step = [&](auto change) {
    change();
    RefreshStandings(t);
    ASSERT_TRUE(history.Record(t));
    states.push_back(State(t));
    captions.push_back(history.UndoCaption());
  };
  step([&] { ASSERT_EQ(CreatePairing(t), cpPaired); });
  step([&] { SetResult(t, {0}, rsWin); });
  step([&] { SwapPlayers(t, {2}); });
  step([&] { CommentDesks(t, {0}, [](std::int32_t, std::string& text) { return text = "fine", true; }); });
  step([&] { SetResult(t, {2}, rsDraw); });
  step([&] { ASSERT_EQ(RequestBye(t, 4, 1, bkHalf), ""); });
  step([&] { ASSERT_EQ(Forbid(t, 0, 1), ""); });
  step([&] {
    TTourOptionsFields f = TourOptionsFields(t);
    f.Title = "Open";
    ASSERT_EQ(TourOptionsButtonOk(t, f), toStored);
  });
  step([&] {
    t.CurrentRound = -1;
    TPlayerFields f = PlayerFieldsFor(t, t.PlayerCount);
    f.Name = "Late";
    f.Missed = mpHalf;
    ASSERT_TRUE(PlayerButtonOK(t, t.PlayerCount, f));
    t.CurrentRound = 0;
  });
  step([&] { ASSERT_EQ(CreatePairing(t), cpPaired); });
  step([&] {
    const TSeat a{0, 1}, b{1, 1};
    ASSERT_TRUE(CheckExchange(t, 1, a, b).Allowed());
    Exchange(t, 1, a, b);
  });
  step([&] {
    t.CurrentRound = 0;
    t.TruncateRounds(1);
  });
  EXPECT_EQ(captions, (std::vector<std::string>{"Undo Pairing", "Undo Result", "Undo Swap Players",
                                                "Undo Comment", "Undo Result", "Undo Byes and Withdrawals",
                                                "Undo Players Who Must Not Meet", "Undo Tournament Options",
                                                "Undo Add Player", "Undo Pairing", "Undo Pairing by Hand",
                                                "Undo Delete Rounds"}));
  // Looking at another round is no change.
  t.CurrentRound = -1;
  EXPECT_FALSE(history.Record(t));

  for (std::size_t k = states.size() - 1; k > 0; --k) {
    EXPECT_EQ(history.UndoCaption(), captions[k - 1]);
    ASSERT_TRUE(history.Undo(t));
    ASSERT_EQ(State(t), states[k - 1]) << "after undoing " << captions[k - 1];
    RefreshStandings(t);
    ASSERT_FALSE(history.Record(t)) << "after undoing " << captions[k - 1]; // nothing new to record
  }
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.RedoCaption(), "Redo Pairing");
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(history.Redo(t));
    ASSERT_EQ(State(t), states[k]) << "after redoing " << captions[k - 1];
    RefreshStandings(t);
    ASSERT_FALSE(history.Record(t)) << "after redoing " << captions[k - 1];
  }
  EXPECT_FALSE(history.CanRedo());
}

TEST_F(UndoTest, TheSavedStateAndANewChangeAfterUndoing) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  TUndoHistory& history = TUndoHistory::Of(t);
  history.Record(t);
  history.MarkSaved();
  ASSERT_EQ(CreatePairing(t), cpPaired);
  history.Record(t);
  EXPECT_FALSE(history.AtSaved());
  SetResult(t, {0}, rsWin);
  history.Record(t);
  ASSERT_TRUE(history.Undo(t));
  ASSERT_TRUE(history.Undo(t));
  EXPECT_TRUE(history.AtSaved());
  EXPECT_EQ(t.RoundCount, 0);
  ASSERT_TRUE(history.Redo(t));
  history.MarkSaved();
  // A new change after undoing the result drops the result's step for good.
  SetResult(t, {2}, rsDraw);
  EXPECT_TRUE(history.Record(t));
  EXPECT_FALSE(history.CanRedo());
  // A change made but not recorded yet is kept as a step of its own before an undo.
  SetResult(t, {0}, rsLoss);
  ASSERT_TRUE(history.Undo(t));
  EXPECT_EQ(t.Rounds[0].Desks[0].Result, rsNone);
  EXPECT_EQ(t.Rounds[0].Desks[1].Result, rsDraw);
  ASSERT_TRUE(history.Undo(t));
  EXPECT_TRUE(history.AtSaved());
  // A copy of the tournament is a tournament of its own, without the history.
  TTour copy = t;
  EXPECT_EQ(TUndoHistory::Of(copy).StepCount(), 0u);
}

} // namespace

// A whole Swiss tournament run as an arbiter runs it, through the windows only: a new tournament
// set up in its options dialog, ten players typed into the player dialog (with refusals corrected
// in place), three rounds paired and their results typed into the desks window, the standings and
// both cross tables of the table window held against the core, a round deleted, and the file saved
// and opened again with the same standings.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "engine/uDesk.h"
#include "gui/modal.h"
#include "gui/uDView.h"
#include "gui/uMain.h"
#include "gui/ufDesk.h"
#include "gui/ufPlayer.h"
#include "gui/ufTable.h"
#include "gui/ufTournamentOptions.h"
#include "platform/uFileDialogs.h"
#include "platform/uInputDialogs.h"
#include "shell/ShellFixture.h"
#include "shell/uCommon.h"
#include "storage/uWatch.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTable.h"

namespace {

class WholeTournament : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ClearWatchList();
    StartShellServices();
    SetFileDialogs(&Dialogs);
    SetInputDialogs(&Inputs);
  }
  void TearDown() override {
    Main.reset();
    SetInputDialogs(nullptr);
    SetFileDialogs(nullptr);
    StopShellServices();
    ClearWatchList();
    ShellTest::TearDown();
  }

  template <class D> static void WhenModal(std::function<void(D&)> step) { modal::WhenModal<D>(std::move(step)); }
  static void Type(QComboBox* field, const QString& text) { modal::Type(field, text); }

  QAction* MainItem(const char* name) const { return Main->findChild<QAction*>(name); }
  QAction* TableItem(const char* name) const { return Main->fTable->findChild<QAction*>(name); }
  TDView& TableGrid() const { return *Main->fTable->findChild<TDView*>("DViewTable"); }
  TDView& DeskGrid() const { return *Main->fDesk->DViewDesk; }
  bool Modified() const { return Main->OpenedFiles.ActiveItem()->Modified; }

  void DeskKey(char key) {
    QTest::keyClick(&DeskGrid(), key);
    QApplication::processEvents();
  }

  TScriptedFileDialogs Dialogs;
  THeadlessInputDialogs Inputs;
  std::unique_ptr<TfMain> Main;
};

// One game as typed: the seats after any swap, and the result from white's side.
struct TTyped {
  std::int32_t White, Black;
  TResult Result;
};

// Every player's score from the results as typed, round by round up to `rounds`.
std::vector<std::int32_t> ScoresFromTyped(const TTour& t, const std::vector<std::vector<TTyped>>& typed,
                                          std::size_t rounds) {
  std::vector<std::int32_t> scores(static_cast<std::size_t>(t.PlayerCount), 0);
  for (std::size_t r = 0; r < rounds; ++r)
    for (const TTyped& g : typed[r]) {
      scores[static_cast<std::size_t>(g.White)] += t.Scores[g.Result];
      scores[static_cast<std::size_t>(g.Black)] += t.Scores[InverseResult(g.Result)];
    }
  return scores;
}

// The table grid's standings and cross cells against a fresh computation of the core, in both
// cross modes; returns the standings cells as shown (player by player) for later comparison.
std::vector<std::string> ExpectTableMatchesCore(TDView& grid, QAction* crossRound, const char* when) {
  TTour core = *ActiveTour;
  core.Recompute(false);
  const std::int32_t players = core.PlayerCount;
  EXPECT_EQ(grid.RowCount(), players) << when;
  std::vector<std::string> shown;
  const std::int32_t standings[] = {tcRank,  tcLot,      tcName,           tcRating,
                                    tcScore, tcBuchholz, tcMedianBuchholz, tcSB};
  for (std::int32_t p = 0; p < players; ++p)
    for (const std::int32_t column : standings) {
      shown.push_back(grid.CellText(column, p));
      EXPECT_EQ(shown.back(), PlayerCellText(core, column, p))
          << when << " player " << p << " column " << column;
    }

  // By round: one column per round up to the shown one, each naming the opponent by rank.
  EXPECT_TRUE(crossRound->isChecked()) << when;
  EXPECT_EQ(grid.ColumnCount(), TableFixedColumnCount + core.RoundCount) << when;
  for (std::int32_t p = 0; p < players; ++p)
    for (std::int32_t r = 0; r < core.RoundCount; ++r) {
      bool bold = false;
      EXPECT_EQ(grid.CellText(TableFixedColumnCount + r, p), CrossRoundCell(core, p, r, true, bold))
          << when << " player " << p << " round " << r;
    }
  // Player against player: a column per player.
  crossRound->trigger();
  EXPECT_EQ(grid.ColumnCount(), TableFixedColumnCount + players) << when;
  for (std::int32_t p = 0; p < players; ++p)
    for (std::int32_t q = 0; q < players; ++q)
      EXPECT_EQ(grid.CellText(TableFixedColumnCount + grid.PositionOf(q), p), CrossPlayerCell(core, p, q))
          << when << " player " << p << " against " << q;
  crossRound->trigger();
  return shown;
}

} // namespace

TEST_F(WholeTournament, FromANewFileToTheReopenedStandings) {
  Main = std::make_unique<TfMain>();
  Main->show();
  Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));

  // File > New: the options dialog names the tournament and chooses the Swiss system.
  WhenModal<TfTournamentOptions>([](TfTournamentOptions& d) {
    QTest::keyClicks(d.ComboBoxTitle, "Autumn Swiss");
    d.ComboBoxType->setCurrentIndex(ttSwiss);
    EXPECT_TRUE(d.ComboBoxPairing->isEnabled());
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
  });
  MainItem("New1")->trigger();
  ASSERT_NE(ActiveTour, nullptr);
  EXPECT_EQ(ActiveTour->Name, "Autumn Swiss");
  EXPECT_EQ(ActiveTour->TourType, ttSwiss);
  ASSERT_TRUE(Main->fTable->isVisible());

  // Ten players through the pop-up's "Add...", one dialog each.
  const char* names[] = {"Alder", "Birch",  "Cedar", "Dogwood", "Elm",
                         "Fir",   "Ginkgo", "Hazel", "Ivy",     "Juniper"};
  double born = 0;
  ASSERT_TRUE(TryEncodeDate(1990, 5, 17, born));
  const QString bornText = QString::fromStdString(DateTimeText(born, 0, ofDisplay));
  QStringList refusals;
  QMenu* popup = Main->fTable->findChild<QMenu*>("PopupMenuTable");
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 10; ++i) {
    // The pop-up offers "Add..." on the presentation.
    popup->popup(Main->fTable->mapToGlobal(QPoint(10, 40)));
    QApplication::processEvents();
    ASSERT_TRUE(TableItem("Add1")->isEnabled());
    popup->close();
    WhenModal<TfPlayer>([&, i](TfPlayer& d) {
      EXPECT_EQ(d.ComboBoxLot->currentText(), QString::number(i + 1));
      Type(d.ComboBoxName, names[i]);
      Type(d.ComboBoxRating, QString::number(2300 - 100 * i));
      if (i == 3) { // a lot already taken: refused, corrected, accepted
        Type(d.ComboBoxLot, "2");
        QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        refusals << QString::fromStdString(Presenter.Shown.back().Text);
        EXPECT_EQ(d.ComboBoxName->currentText(), names[i]); // nothing typed is lost
        Type(d.ComboBoxLot, "4");
      }
      if (i == 6) { // a date that is none
        Type(d.ComboBoxDate, "31.31.31x");
        QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        refusals << QString::fromStdString(Presenter.Shown.back().Text);
        Type(d.ComboBoxDate, bornText);
      }
      QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
      EXPECT_FALSE(d.isVisible()) << names[i];
    });
    TableItem("Add1")->trigger();
    ASSERT_EQ(ActiveTour->PlayerCount, i + 1) << names[i];
  }
  EXPECT_EQ(refusals, (QStringList{"Duplicate lot 2.", "Invalid date '31.31.31x'."}));
  EXPECT_EQ(ActiveTour->Players[3].Lot, 4);
  EXPECT_EQ(ActiveTour->Players[6].BornDate, born);
  EXPECT_EQ(TableGrid().RowCount(), 10);
  EXPECT_EQ(TableGrid().CellText(tcName, 9), "Juniper");
  EXPECT_TRUE(Modified());

  // Three rounds: paired from the menu, then one key per desk in the desks window. Round 1 has a
  // forfeit and a draw, round 2 a swap of colours first, round 3 a comment on its second desk.
  const std::vector<std::vector<char>> keys = {
      {'1', '=', 'W', '0', '1'}, {'=', '1', '0', '1', '='}, {'0', '1', '=', 'B', '1'}};
  const std::map<char, TResult> keyResult = {
      {'1', rsWin}, {'0', rsLoss}, {'=', rsDraw}, {'W', rsWinForfeit}, {'B', rsLossForfeit}};
  std::vector<std::vector<TTyped>> typed;
  for (std::size_t r = 0; r < keys.size(); ++r) {
    ASSERT_TRUE(MainItem("CreatePairing1")->isEnabled()) << r;
    MainItem("CreatePairing1")->trigger();
    QApplication::processEvents(); // the pairing starts from the event loop
    ASSERT_EQ(ActiveTour->RoundCount, static_cast<std::int32_t>(r + 1));
    ASSERT_EQ(ActiveTour->CurrentRound, static_cast<std::int32_t>(r));
    const TRound& round = ActiveTour->Rounds[r];
    ASSERT_EQ(round.DeskCount, 5);
    ASSERT_EQ(DeskGrid().RowCount(), 10);
    Main->fDesk->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main->fDesk));
    // The result keys belong to the grid: they act only once it holds the application's focus.
    DeskGrid().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &DeskGrid(); }, 2000));
    QTest::keyClick(&DeskGrid(), Qt::Key_Home);
    if (r == 1) {
      const TDesk before = round.Desks[0];
      DeskKey('S');
      EXPECT_EQ(round.Desks[0].White, before.Black);
      EXPECT_EQ(round.Desks[0].Black, before.White);
      EXPECT_EQ(DeskGrid().CellText(dcPlayerName, 0),
                ActiveTour->Players[static_cast<std::size_t>(before.Black)].Name);
      EXPECT_EQ(DeskGrid().FocusedRow(), 0); // a swap stays on its desk
    }
    std::vector<TTyped> games;
    for (std::size_t b = 0; b < keys[r].size(); ++b) {
      if (r == 2 && b == 1) {
        Inputs.Type("Flag fell, disputed");
        DeskKey('C');
        ASSERT_EQ(Inputs.Shown.size(), 1u);
        EXPECT_EQ(Inputs.Shown[0].Caption, "Desk 2 Comment");
      }
      EXPECT_EQ(DeskGrid().FocusedRow(), static_cast<std::int32_t>(2 * b)) << r << " " << b;
      DeskKey(keys[r][b]);
      const TDesk& desk = round.Desks[b];
      EXPECT_EQ(desk.Result, keyResult.at(keys[r][b])) << r << " " << b;
      EXPECT_EQ(DeskGrid().CellText(dcResult, static_cast<std::int32_t>(2 * b)),
                ResultDeskTexts[desk.Result]);
      games.push_back({desk.White, desk.Black, keyResult.at(keys[r][b])});
    }
    typed.push_back(games);
    EXPECT_EQ(ActiveTour->MissingResultCount(), 0) << r;
    // Each player's entry carries the desk's result from their side.
    for (const TTyped& g : games) {
      EXPECT_EQ(ActiveTour->Players[static_cast<std::size_t>(g.White)].Entries[r].Result, g.Result);
      EXPECT_EQ(ActiveTour->Players[static_cast<std::size_t>(g.Black)].Entries[r].Result,
                InverseResult(g.Result));
    }
  }
  EXPECT_EQ(ActiveTour->Rounds[2].Desks[1].Comment, "Flag fell, disputed");
  EXPECT_EQ(DeskGrid().CellText(dcComment, 2), "Flag fell, disputed");

  // The standings after three rounds: the scores follow from the typed results, the grid from the
  // core in both cross modes.
  QAction* crossRound = TableItem("CrossRound1");
  ExpectTableMatchesCore(TableGrid(), crossRound, "three rounds");
  const std::vector<std::int32_t> three = ScoresFromTyped(*ActiveTour, typed, 3);
  for (std::int32_t p = 0; p < 10; ++p) {
    EXPECT_EQ(ActiveTour->Players[static_cast<std::size_t>(p)].Score, three[static_cast<std::size_t>(p)])
        << p;
    EXPECT_EQ(TableGrid().CellText(tcScore, p),
              NumberToText(three[static_cast<std::size_t>(p)], 1, ofDisplay))
        << p;
  }
  // The forfeit of round 1 appears in the cross table under its own signs, the loser's in bold.
  const TTyped forfeit = typed[0][2];
  auto rank = [](std::int32_t p) {
    return std::to_string(ActiveTour->Players[static_cast<std::size_t>(p)].Rank + 1);
  };
  EXPECT_EQ(TableGrid().CellText(TableFixedColumnCount, forfeit.White), rank(forfeit.Black) + "+k");
  EXPECT_EQ(TableGrid().CellText(TableFixedColumnCount, forfeit.Black), rank(forfeit.White) + "-k");
  bool bold = false;
  CrossRoundCell(*ActiveTour, forfeit.Black, 0, true, bold);
  EXPECT_TRUE(bold);

  // Back to round 2, then Delete Round(s): the question is answered Yes and round 3 goes.
  MainItem("Previous1")->trigger();
  ASSERT_EQ(ActiveTour->CurrentRound, 1);
  Presenter.AnswerCaption("&Yes");
  MainItem("DeleteRounds1")->trigger();
  EXPECT_EQ(Presenter.Shown.back().Text, "Delete 1 round?");
  ASSERT_EQ(ActiveTour->RoundCount, 2);
  EXPECT_EQ(ActiveTour->CurrentRound, 1);
  EXPECT_TRUE(MainItem("CreatePairing1")->isEnabled());
  const std::vector<std::string> kept = ExpectTableMatchesCore(TableGrid(), crossRound, "after the delete");
  const std::vector<std::int32_t> two = ScoresFromTyped(*ActiveTour, typed, 2);
  for (std::int32_t p = 0; p < 10; ++p)
    EXPECT_EQ(ActiveTour->Players[static_cast<std::size_t>(p)].Score, two[static_cast<std::size_t>(p)]) << p;

  // Saved under a name of the user's choice, closed, and opened again through the File menu.
  const std::string file = Work() + "Autumn.tin";
  Dialogs.Accept({file});
  MainItem("Save1")->trigger();
  ASSERT_EQ(Dialogs.Requests.size(), 1u);
  ASSERT_TRUE(FileExistsEx(file));
  EXPECT_FALSE(Modified());
  MainItem("Close1")->trigger();
  ASSERT_EQ(ActiveTour, nullptr);
  EXPECT_EQ(TableGrid().RowCount(), 0);
  Dialogs.Accept({file});
  MainItem("Open1")->trigger();
  ASSERT_NE(ActiveTour, nullptr);
  EXPECT_EQ(ActiveTour->Name, "Autumn Swiss");
  EXPECT_EQ(ActiveTour->RoundCount, 2);
  EXPECT_EQ(ActiveTour->CurrentRound, 1);
  EXPECT_EQ(ActiveTour->Players[6].BornDate, born);
  EXPECT_EQ(ExpectTableMatchesCore(TableGrid(), crossRound, "reopened"), kept);
  for (std::int32_t p = 0; p < 10; ++p)
    EXPECT_EQ(ActiveTour->Players[static_cast<std::size_t>(p)].Score, two[static_cast<std::size_t>(p)]) << p;
  EXPECT_FALSE(Modified());
}

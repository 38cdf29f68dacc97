// A tournament day through the windows, by keyboard: a half-point bye and a withdrawal marked in
// the table window, two players kept apart, a latecomer added with nothing for the missed round,
// the pairing, a hand exchange and a result in the desks window, and undo and redo of the result
// and of the pairing, with the document's modified state following them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/tour_fixtures.h"
#include "engine/uDesk.h"
#include "engine/uHandPairing.h"
#include "gui/modal.h"
#include "gui/shots.h"
#include "gui/uDView.h"
#include "gui/uGridMenu.h"
#include "gui/uMain.h"
#include "gui/ufAbsence.h"
#include "gui/ufDesk.h"
#include "gui/ufPlayer.h"
#include "gui/ufTable.h"
#include "gui/ufTournamentOptions.h"
#include "shell/ShellFixture.h"
#include "shell/uCommon.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uUndo.h"

namespace {

// An item's caption without its access key mark.
QString NoKey(const QAction* item) {
  return item->text().remove('&');
}

class TournamentDay : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ClearWatchList();
    StartShellServices();
    // Pictures in another language: ZENDRIK_SHOTS_LANGUAGE names its file ("German", "Czech").
    if (const char* language = std::getenv("ZENDRIK_SHOTS_LANGUAGE");
        language != nullptr && shots::Folder()) {
      std::filesystem::copy(ZENDRIK_SOURCE_DIR "/data/Languages", Work() + "Languages",
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
      TDictionary* dictionary = Dictionary();
      dictionary->LanguagesDir = Work() + "Languages/";
      dictionary->LoadLanguageList();
      for (std::int32_t i = 0; i < dictionary->LanguageCount; ++i)
        if (dictionary->LanguageNames[static_cast<std::size_t>(i)] == language) dictionary->SelectLanguage(i);
      TranslateCaptions();
    }
    // Eight players, no rounds yet.
    TTour t = fixtures::MakeTour({2300, 2200, 2100, 2000, 1900, 1800, 1700, 1600});
    for (int i = 0; i < t.PlayerCount; ++i)
      t.Players[static_cast<std::size_t>(i)].Name = std::string(1, static_cast<char>('A' + i)) + " Player";
    t.Name = "Day Open";
    std::filesystem::create_directories(Work() + "Day");
    File = Work() + "Day/day.tin";
    ASSERT_TRUE(SaveTournament(t, File));
    Main = std::make_unique<TfMain>();
    Main->show();
    ASSERT_TRUE(Main->OpenedFiles.OpenFile(File, false));
    Main->Refresh();
  }
  void TearDown() override {
    Main.reset();
    StopShellServices();
    ClearWatchList();
    ShellTest::TearDown();
  }

  template <class D> static void WhenModal(std::function<void(D&)> step) {
    modal::WhenModal<D>(std::move(step));
  }
  static void Type(QComboBox* field, const QString& text) { modal::Type(field, text); }
  static void Choose(QComboBox* field, int index) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(field, Qt::Key_Down);
  }
  // Makes a window the active one: a dialog that just closed may still hold that place for a moment.
  static void Activate(QWidget& window) {
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != &window && clock.elapsed() < 5000) {
      window.activateWindow();
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(QApplication::activeWindow(), &window);
  }
  TfTable& ShowTable() {
    TfTable& table = *Main->fTable;
    Activate(table);
    table.DViewTable->setFocus();
    return table;
  }
  TfDesk& ShowDesks() {
    TfDesk& desks = *Main->fDesk;
    Activate(desks);
    desks.DViewDesk->setFocus();
    return desks;
  }
  // Selects the table row of a player (by index) with the keyboard: Home, then down to it.
  void SelectPlayer(TDView& grid, std::int32_t player, bool add = false) {
    QTest::keyClick(&grid, Qt::Key_Home, add ? Qt::ControlModifier : Qt::NoModifier);
    while (grid.FocusedRow() != player && grid.PositionOf(grid.FocusedRow()) < grid.RowCount() - 1)
      QTest::keyClick(&grid, Qt::Key_Down, add ? Qt::ControlModifier : Qt::NoModifier);
    QTest::keyClick(&grid, Qt::Key_Space, add ? Qt::ControlModifier : Qt::NoModifier);
  }
  bool Modified() const { return Main->OpenedFiles.ActiveItem()->Modified; }
  // Ctrl+B in the table window, its grid focused again after the last dialog; step answers the dialog.
  void ByesDialog(std::function<void(TfAbsence&)> step) {
    TfTable& table = ShowTable();
    WhenModal<TfAbsence>(std::move(step));
    Shortcut(table.DViewTable, QKeySequence("Ctrl+B"));
  }
  void Shortcut(QWidget* target, QKeySequence keys) {
    QTest::keySequence(target, keys);
    QApplication::processEvents();
  }

  std::string File;
  std::unique_ptr<TfMain> Main;
};

} // namespace

TEST_F(TournamentDay, ByesWithdrawalsPairsKeptApartHandPairingAndUndoThroughTheWindows) {
  TfTable& table = ShowTable();
  TDView& grid = *table.DViewTable;
  // B asks for a half-point bye in round 1 (Ctrl+B, the dialog by keyboard).
  SelectPlayer(grid, 1);
  ByesDialog([](TfAbsence& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Byes and Withdrawals - B Player");
    EXPECT_EQ(d.ComboBoxRounds->currentText(), "1");
    Choose(d.ComboBoxAbsence, acHalfBye);
    QTest::keyClick(d.ComboBoxRounds->lineEdit(), Qt::Key_Return);
  });
  ASSERT_NE(ByeOf(*ActiveTour, 1, 0), nullptr);
  EXPECT_EQ(ByeOf(*ActiveTour, 1, 0)->Kind, bkHalf);
  EXPECT_TRUE(Modified());
  // H leaves before round 1 is paired: withdrawn from round 1 on.
  SelectPlayer(grid, 7);
  ByesDialog([](TfAbsence& d) {
    Choose(d.ComboBoxAbsence, acWithdrawnFrom);
    QTest::keyClick(d.ComboBoxRounds->lineEdit(), Qt::Key_Return);
  });
  EXPECT_EQ(WithdrawnFrom(*ActiveTour, 7), 0);
  EXPECT_EQ(grid.CellText(tcName, 7), "H Player (withdrawn)");
  // A round number that is none is refused with the dialog kept open.
  SelectPlayer(grid, 2);
  ByesDialog([](TfAbsence& d) {
    Type(d.ComboBoxRounds, "x");
    QTest::keyClick(d.ComboBoxRounds->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  EXPECT_EQ(Presenter.Shown.back().Text, "'x' is no round number or range of rounds such as 4 or 4-6.");

  // A and E are brothers: kept apart from the table's menu, opened by the menu key.
  ShowTable();
  SelectPlayer(grid, 0);
  SelectPlayer(grid, 4, true);
  ASSERT_EQ(grid.SelectedRows(), (std::vector<std::int32_t>{0, 4}));
  QTest::keyClick(&grid, Qt::Key_Menu);
  QMenu* popup = table.PopupMenuTable;
  ASSERT_TRUE(popup->isVisible());
  EXPECT_TRUE(table.KeepApart1->isEnabled());
  EXPECT_FALSE(table.AllowToMeet1->isEnabled());
  QTest::keyClick(popup, Qt::Key_K);
  QApplication::processEvents();
  EXPECT_TRUE(MustNotMeet(*ActiveTour, 0, 4, 0));
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Players Who Must Not Meet");

  // The pairing: nobody absent, nobody kept apart meets.
  Main->CreatePairing1->trigger();
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(ActiveTour->RoundCount, 1);
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Pairing");
  const TRound& round = ActiveTour->Rounds[0];
  ASSERT_EQ(round.DeskCount, 3);
  for (int d = 0; d < round.DeskCount; ++d) {
    const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
    for (int seat : {desk.White, desk.Black}) EXPECT_TRUE(seat != 1 && seat != 7);
    EXPECT_FALSE(MustNotMeet(*ActiveTour, desk.White, desk.Black, 0));
  }

  // The desks window lists the byes below the desks.
  TfDesk& desks = ShowDesks();
  TDView& deskGrid = *desks.DViewDesk;
  ASSERT_EQ(deskGrid.RowCount(), 2 * 3 + 2);
  EXPECT_EQ(deskGrid.CellText(dcResult, 6), "½ bye");
  EXPECT_EQ(deskGrid.CellText(dcResult, 7), "Withdrawn");
  // Desk 1's black and desk 2's white change places: rows 1 and 2, then X.
  const std::int32_t black1 = round.Desks[0].Black, white2 = round.Desks[1].White;
  QTest::keyClick(&deskGrid, Qt::Key_Home);
  QTest::keyClick(&deskGrid, Qt::Key_Down);
  QTest::keyClick(&deskGrid, Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(deskGrid.SelectedRows(), (std::vector<std::int32_t>{1, 2}));
  ASSERT_TRUE(desks.findChild<QAction*>("ExchangePlayers1")->isEnabled());
  // Should the exchange break a rule the question is answered Yes.
  const std::size_t asked = Presenter.Shown.size();
  const bool warns = !CheckExchange(*ActiveTour, 0, {0, 1}, {1, 0}).Warnings.empty();
  if (warns) Presenter.AnswerCaption("&Yes");
  QTest::keyClick(&deskGrid, Qt::Key_X);
  EXPECT_EQ(Presenter.Shown.size(), asked + (warns ? 1 : 0));
  QApplication::processEvents();
  EXPECT_EQ(ActiveTour->Rounds[0].Desks[0].Black, white2);
  EXPECT_EQ(ActiveTour->Rounds[0].Desks[1].White, black1);
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Pairing by Hand");

  // A result typed on desk 1, undone with Ctrl+Z and brought back with Ctrl+Shift+Z, from the
  // desks window; once a result is in, the round is no longer paired by hand.
  QTest::keyClick(&deskGrid, Qt::Key_Home);
  QTest::keyClick(&deskGrid, Qt::Key_1);
  QApplication::processEvents();
  EXPECT_EQ(ActiveTour->Rounds[0].Desks[0].Result, rsWin);
  EXPECT_FALSE(desks.findChild<QAction*>("ExchangePlayers1")->isEnabled());
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Result");
  Shortcut(&deskGrid, QKeySequence("Ctrl+Z"));
  EXPECT_EQ(ActiveTour->Rounds[0].Desks[0].Result, rsNone);
  EXPECT_EQ(NoKey(Main->Redo1), "Redo Result");
  Shortcut(&deskGrid, QKeySequence("Ctrl+Shift+Z"));
  EXPECT_EQ(ActiveTour->Rounds[0].Desks[0].Result, rsWin);
  // Undoing the result, the exchange and the pairing.
  for (int i = 0; i < 3; ++i) Shortcut(&deskGrid, QKeySequence("Ctrl+Z"));
  EXPECT_EQ(ActiveTour->RoundCount, 0);
  EXPECT_EQ(deskGrid.RowCount(), 0);
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Players Who Must Not Meet");
  // All the way back to the file as opened: the document is no longer modified, and forward again.
  for (int i = 0; i < 3; ++i) Shortcut(&deskGrid, QKeySequence("Ctrl+Z"));
  EXPECT_TRUE(ActiveTour->Absences.Empty());
  EXPECT_FALSE(Modified());
  EXPECT_FALSE(Main->Undo1->isEnabled());
  for (int i = 0; i < 6; ++i) Shortcut(&deskGrid, QKeySequence("Ctrl+Shift+Z"));
  EXPECT_TRUE(Modified());
  EXPECT_EQ(ActiveTour->RoundCount, 1);
  EXPECT_EQ(ActiveTour->Rounds[0].Desks[0].Result, rsWin);

  // A latecomer after round 1: nothing for the missed round, chosen in the player dialog.
  for (int d = 1; d < 3; ++d) SetResult(*ActiveTour, {2 * d}, rsDraw);
  Main->Refresh();
  ActiveTour->CurrentRound = -1;
  Main->Refresh();
  TfTable& again = ShowTable();
  WhenModal<TfPlayer>([](TfPlayer& d) {
    EXPECT_TRUE(d.ComboBoxMissed->isVisible());
    EXPECT_EQ(d.ComboBoxMissed->currentIndex(), mpZero);
    Type(d.ComboBoxName, "I Player");
    QTest::keyClick(d.ComboBoxName->lineEdit(), Qt::Key_Return);
  });
  again.Add1->trigger();
  ASSERT_EQ(ActiveTour->PlayerCount, 9);
  ASSERT_NE(LateEntryOf(*ActiveTour, 8), nullptr);
  EXPECT_EQ(LateEntryOf(*ActiveTour, 8)->Missed, mpZero);
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Add Player");

  // The tournament options: club-mates apart in round 1 and one more pair, by keyboard.
  WhenModal<TfTournamentOptions>([](TfTournamentOptions& d) {
    ASSERT_EQ(d.ListBoxMustNotMeet->count(), 1);
    EXPECT_EQ(d.ListBoxMustNotMeet->item(0)->text(), "A Player - E Player");
    Type(d.ComboBoxAvoidSameClub, "1");
    Choose(d.ComboBoxPairFirst, 2);
    Choose(d.ComboBoxPairSecond, 3);
    d.ButtonAddPair->setFocus();
    QTest::keyClick(d.ButtonAddPair, Qt::Key_Space);
    ASSERT_EQ(d.ListBoxMustNotMeet->count(), 2);
    d.ButtonOK->setFocus();
    QTest::keyClick(d.ButtonOK, Qt::Key_Space);
  });
  Main->TournamentOptions1->trigger();
  EXPECT_EQ(ActiveTour->MustNotMeet.SameClubRounds, 1);
  EXPECT_TRUE(MustNotMeet(*ActiveTour, 2, 3, 5));
  EXPECT_EQ(NoKey(Main->Undo1), "Undo Tournament Options");

  // Saved and opened again: everything is in the file set.
  Main->findChild<QAction*>("Save1")->trigger();
  EXPECT_FALSE(Modified());
  TTour reloaded;
  ASSERT_TRUE(LoadTournament(reloaded, File));
  EXPECT_EQ(reloaded.Absences, ActiveTour->Absences);
  EXPECT_EQ(reloaded.MustNotMeet, ActiveTour->MustNotMeet);
  // Undo after a save makes the document modified again; redo brings it back to the saved state.
  Main->Undo1->trigger();
  EXPECT_TRUE(Modified());
  Main->Redo1->trigger();
  EXPECT_FALSE(Modified());
}

TEST_F(TournamentDay, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  ASSERT_EQ(RequestBye(*ActiveTour, 1, 0, bkHalf), "");
  ASSERT_EQ(RequestBye(*ActiveTour, 2, 0, bkZero), "");
  ASSERT_EQ(Withdraw(*ActiveTour, 7, 0), "");
  ASSERT_EQ(Forbid(*ActiveTour, 0, 4), "");
  ActiveTour->MustNotMeet.SameClubRounds = 2;
  Main->MarkModified();
  Main->CreatePairing1->trigger();
  QApplication::processEvents();
  QApplication::processEvents();
  TfDesk& desks = ShowDesks();
  desks.resize(1100, 420);
  QTest::keyClick(desks.DViewDesk, Qt::Key_Home);
  QTest::keyClick(desks.DViewDesk, Qt::Key_Down);
  QTest::keyClick(desks.DViewDesk, Qt::Key_Down, Qt::ShiftModifier);
  shots::Save(desks, "day-desks-menu", [&]() -> QWidget* {
    PopupGridMenuAtFocus(desks.DViewDesk, desks.PopupMenuDesks);
    return desks.PopupMenuDesks;
  });
  TfTable& table = ShowTable();
  table.resize(1000, 360);
  shots::Save(table, "day-table-menu", [&]() -> QWidget* {
    table.PopupAt(QPoint(40, 60));
    return table.PopupMenuTable;
  });
  shots::Save(*Main, "day-edit-menu", [&]() -> QWidget* {
    Main->activateWindow();
    Main->Edit1->popup(Main->mapToGlobal(QPoint(60, 30)));
    return Main->Edit1;
  });
  auto dialogShot = [](QDialog& d, const std::string& name) {
    shots::Save(d, name);
    d.reject();
  };
  ShowTable();
  SelectPlayer(*table.DViewTable, 3);
  WhenModal<TfAbsence>([&](TfAbsence& d) { dialogShot(d, "day-absence"); });
  Shortcut(table.DViewTable, QKeySequence("Ctrl+B"));
  WhenModal<TfTournamentOptions>([&](TfTournamentOptions& d) { dialogShot(d, "day-options"); });
  Main->TournamentOptions1->trigger();
  ActiveTour->CurrentRound = -1;
  Main->Refresh();
  WhenModal<TfPlayer>([&](TfPlayer& d) { dialogShot(d, "day-player"); });
  table.Add1->trigger();
}

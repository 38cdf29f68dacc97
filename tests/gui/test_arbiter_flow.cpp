// The desktop program as an arbiter uses it, keyboard first, with two tournaments open: a rounds
// file opened by name opens its tournament, a damaged set says so and is never saved over without
// a question, the main menu's keys work in the desks and table windows, Shift with a desk letter
// types its result, unknown results are asked about before the next pairing, the table reads in
// rank order and sorts from the keyboard, a change of language reaches every window while file
// names stay as they are, and Ctrl+Tab goes round the tournaments.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "engine/uTexts.h"
#include "gui/shots.h"
#include "gui/uDView.h"
#include "gui/uMain.h"
#include "gui/uTranslateForm.h"
#include "gui/ufDesk.h"
#include "gui/ufOpenedFiles.h"
#include "gui/ufPlayer.h"
#include "gui/ufTournamentOptions.h"
#include "gui/ufTable.h"
#include "platform/uFileDialogs.h"
#include "storage/StorageFixture.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTable.h"

namespace {

class ArbiterFlow : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
    SetFileDialogs(&Dialogs);
    // The sample as the club's tournament, and a copy whose rounds file names a player 99.
    for (const char* name : {"Club2027", "Damaged"}) {
      std::filesystem::create_directories(Work() + name);
      for (const auto& entry : std::filesystem::directory_iterator(ZENDRIK_SAMPLE_DIR))
        std::filesystem::copy_file(entry.path(),
                                   Work() + name + "/" + name + entry.path().extension().string());
    }
    std::string rounds = Slurp(Work() + "Damaged/Damaged.tro");
    rounds.replace(rounds.find("0-6+"), 4, "0-99+");
    std::ofstream(Work() + "Damaged/Damaged.tro", std::ios::binary) << rounds;
    DamagedRounds = rounds;
  }
  void TearDown() override {
    if (Dictionary() == &Languages) SetDictionary(nullptr);
    TranslateCaptions();
    SetFileDialogs(nullptr);
    ClearWatchList();
    StorageTest::TearDown();
  }

  static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
    QApplication::processEvents();
  }
  static QAction* Action(QWidget& window, const char* name) { return window.findChild<QAction*>(name); }

  TScriptedFileDialogs Dialogs;
  TDictionary Languages{ZENDRIK_SOURCE_DIR "/data/Languages/"};
  std::string DamagedRounds;
};

} // namespace

TEST_F(ArbiterFlow, TwoTournamentsByKeyboardWithDamageAndLanguages) {
  TfMain main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  TfDesk& desks = *main.fDesk;
  TfTable& table = *main.fTable;
  TDView& deskGrid = *desks.DViewDesk;
  TDView& tableGrid = *table.DViewTable;

  // The rounds file named to open opens the club's tournament; its settings file names it after.
  ASSERT_TRUE(main.OpenedFiles.OpenFiles({Work() + "Club2027/Club2027.tro"}, false));
  EXPECT_FALSE(main.OpenedFiles.OpenFile(Work() + "Club2027/Club2027.tin", false));
  ASSERT_EQ(main.OpenedFiles.Count(), 1);
  EXPECT_EQ(ExtractFileName(main.OpenedFiles.ActiveItem()->FileName), "Club2027.tin");
  EXPECT_EQ(ActiveTour->Name, "Zendrik Sample Open 2026");

  // The damaged set: the load says what it repaired, the caption marks it.
  Presenter.Shown.clear();
  ASSERT_TRUE(main.OpenedFiles.OpenFiles({Work() + "Damaged/Damaged.tin"}, false));
  ASSERT_EQ(main.OpenedFiles.Count(), 2);
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_NE(Presenter.Shown[0].Text.find("Round 1, desk 1: the black player is number 99"), std::string::npos);
  EXPECT_TRUE(main.windowTitle().contains("(Damaged)")) << main.windowTitle().toStdString();

  // The table reads in rank order; F3 on the lot column sorts by lot, from the keyboard.
  ASSERT_GT(tableGrid.RowCount(), 1);
  for (std::int32_t k = 0; k < tableGrid.ShownRowCount(); ++k)
    EXPECT_EQ(ActiveTour->Players[static_cast<std::size_t>(tableGrid.RowAt(k))].Rank, k);
  tableGrid.setFocus();
  tableGrid.Select(tableGrid.PositionOfColumn(tcLot), 0, ssNone);
  Key(&tableGrid, Qt::Key_F3);
  EXPECT_EQ(tableGrid.SortColumns(), (std::vector<TSortColumn>{{tcLot, false}}));

  // In the desks window: Ctrl+Left shows the round before, Ctrl+Right the last again; Shift+W on
  // the first desk types a win by forfeit.
  desks.activateWindow();
  deskGrid.setFocus();
  const std::int32_t last = ActiveTour->RoundCount - 1;
  Key(&deskGrid, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(ActiveTour->CurrentRound, last - 1);
  Key(&deskGrid, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(ActiveTour->CurrentRound, last);
  deskGrid.Select(0, 0, ssNone);
  Key(&deskGrid, Qt::Key_W, Qt::ShiftModifier);
  EXPECT_EQ(ActiveTour->Rounds[static_cast<std::size_t>(last)].Desks[0].Result, rsWinForfeit);
  ASSERT_TRUE(main.OpenedFiles.ActiveItem()->Modified);

  // Ctrl+S from the desks window: the question names the repair; No keeps the damaged files.
  Presenter.Shown.clear();
  Presenter.AnswerCaption("&No");
  Key(&deskGrid, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Level, mlConfirmation);
  EXPECT_NE(Presenter.Shown[0].Text.find("repaired damaged files"), std::string::npos);
  EXPECT_EQ(Slurp(Work() + "Damaged/Damaged.tro"), DamagedRounds);

  // "? - ?" on a desk of the last round: Create Pairing asks first, and No pairs nothing.
  deskGrid.Select(0, 2, ssNone);
  QTest::keyClick(&deskGrid, '?');
  QApplication::processEvents();
  EXPECT_EQ(ActiveTour->Rounds[static_cast<std::size_t>(last)].Desks[1].Result, rsUnknown);
  // The round's open games get their results, typed as draws.
  const TRound& round = ActiveTour->Rounds[static_cast<std::size_t>(last)];
  for (std::int32_t b = 0; b < round.DeskCount; ++b)
    if (round.Desks[static_cast<std::size_t>(b)].Result == rsNone) {
      deskGrid.Select(0, 2 * b, ssNone);
      QTest::keyClick(&deskGrid, '=');
    }
  QApplication::processEvents();
  Presenter.Shown.clear();
  Presenter.AnswerCaption("&No");
  main.CreatePairing1Click();
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_NE(Presenter.Shown[0].Text.find("Unknown results (? - ?): round 4, desk 2;"), std::string::npos)
      << Presenter.Shown[0].Text;
  EXPECT_EQ(ActiveTour->RoundCount, last + 1);

  // Ctrl+T from the desks window hides the table and shows it again.
  Key(&deskGrid, Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(table.isVisible());
  Key(&deskGrid, Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(table.isVisible());

  // A change of language reaches every window at once; file names stay file names.
  SetDictionary(&Languages);
  for (std::int32_t i = 0; i < Languages.LanguageCount; ++i)
    if (Languages.LanguageName(i) == "German") Languages.SelectLanguage(i);
  RetranslateAll();
  main.UpdateMenus();
  EXPECT_EQ(deskGrid.Column(0).Caption, "Brett");
  EXPECT_EQ(tableGrid.Column(tcLot).Caption, "Los");
  EXPECT_EQ(desks.windowTitle().left(7), "Bretter");
  bool listed = false;
  for (QAction* entry : main.Window1->actions())
    listed = listed || entry->text().endsWith("Club2027.tin");
  EXPECT_TRUE(listed) << "the Window menu lists the file by its name";
  for (QAction* entry : main.Window1->actions()) EXPECT_FALSE(entry->text().contains("Verein"));
  EXPECT_TRUE(main.File1->title().contains('&')) << main.File1->title().toStdString();

  // Ctrl+Tab from the second tournament goes round to the first, never to none.
  ASSERT_EQ(main.OpenedFiles.ActiveIndex(), 1);
  QTimer::singleShot(0, [&main] {
    if (main.fOpenedFiles != nullptr && main.fOpenedFiles->isVisible())
      QTest::keyRelease(main.fOpenedFiles->DViewOpenedFiles, Qt::Key_Control);
  });
  Key(&main, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(main.OpenedFiles.ActiveIndex(), 0);
  EXPECT_EQ(ActiveTour->Name, "Zendrik Sample Open 2026");

  // Closing: the changed damaged tournament is offered for saving, and No drops the change.
  Presenter.AnswerCaption("&No");
  Presenter.AnswerCaption("&No");
  main.OpenedFiles.CloseAll();
  EXPECT_EQ(Slurp(Work() + "Damaged/Damaged.tro"), DamagedRounds);
}

// Pictures of every window this flow passes through, in German and Czech, light and dark, with a
// damaged tournament open (for looking at by eye; see gui/shots.h).
TEST_F(ArbiterFlow, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TfMain main;
  main.resize(640, 420);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  ASSERT_TRUE(main.OpenedFiles.OpenFiles({Work() + "Club2027/Club2027.tro", Work() + "Damaged/Damaged.tin"}, false));
  main.MarkModified();
  main.fTable->resize(1100, 360);
  main.fDesk->resize(1000, 360);
  SetDictionary(&Languages);
  for (const char* language : {"German", "Czech"}) {
    for (std::int32_t i = 0; i < Languages.LanguageCount; ++i)
      if (Languages.LanguageName(i) == language) Languages.SelectLanguage(i);
    RetranslateAll();
    main.Refresh();
    const std::string tag = language;
    shots::Save(main, "flow-main-" + tag, [&]() -> QWidget* {
      main.File1->popup(main.mapToGlobal(QPoint(0, 30)));
      return main.File1;
    });
    shots::Save(*main.fTable, "flow-table-" + tag);
    shots::Save(*main.fDesk, "flow-desks-" + tag);
    TfPlayer* player = main.fTable->PlayerDialog();
    QTimer::singleShot(0, [&] {
      shots::Save(*player, "flow-player-" + tag);
      player->reject();
    });
    player->Execute(*ActiveTour, ActiveTour->PlayerCount);
    QTimer::singleShot(0, [&] {
      shots::Save(*main.fTournamentOptions, "flow-options-" + tag);
      main.fTournamentOptions->reject();
    });
    main.ShowTournamentOptions(*ActiveTour);
    if (main.fOpenedFiles == nullptr) main.fOpenedFiles = new TfOpenedFiles(main.OpenedFiles, nullptr, &main);
    main.fOpenedFiles->Popup(1, false);
    shots::Save(*main.fOpenedFiles, "flow-switcher-" + tag);
    main.fOpenedFiles->close();
  }
  main.OpenedFiles.CloseAll();
}

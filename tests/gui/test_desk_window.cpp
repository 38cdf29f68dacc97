// The desks window over the sample tournament: results by menu and keys on either row, the
// expected result, a swap, a comment typed into a scripted prompt, the presentation, a whole round
// typed without the mouse, and the grid's layout kept between runs.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <filesystem>

#include "engine/tour_fixtures.h"
#include "engine/uDesk.h"
#include "gui/shots.h"
#include "gui/uDView.h"
#include "gui/uGridMenu.h"
#include "gui/uMain.h"
#include "gui/ufDesk.h"
#include "platform/uInputDialogs.h"
#include "shell/ShellFixture.h"
#include "shell/uCommon.h"
#include "storage/uDIniFile.h"
#include "storage/uWatch.h"
#include "text/uOutputFormat.h"
#include "tournament/uMainCommands.h"

namespace {

// A scratch home with the shell's services (the main options file) and a copy of the sample.
class DeskWindow : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ClearWatchList();
    std::filesystem::create_directories(Work() + "S");
    for (const auto& entry : std::filesystem::directory_iterator(ZENDRIK_SAMPLE_DIR))
      std::filesystem::copy_file(entry.path(), Work() + "S/" + entry.path().filename().string());
    StartShellServices();
    SetInputDialogs(&Inputs);
  }
  void TearDown() override {
    Main.reset();
    SetInputDialogs(nullptr);
    StopShellServices();
    ClearWatchList();
    ShellTest::TearDown();
  }

  // The main window with the sample open at round (0-based), its desks window active.
  TfDesk& OpenSample(std::int32_t round) {
    Main = std::make_unique<TfMain>();
    Main->show();
    EXPECT_TRUE(Main->OpenedFiles.OpenFile(Work() + "S/Sample.tin", false));
    ActiveTour->CurrentRound = round;
    return ShowDesks();
  }
  TfDesk& ShowDesks() {
    Main->Refresh();
    TfDesk& desks = *Main->fDesk;
    desks.show();
    desks.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&desks));
    desks.DViewDesk->setFocus();
    return desks;
  }
  TDView& Grid() { return *Main->fDesk->DViewDesk; }
  std::string Cell(int column, std::int32_t row) { return Grid().CellText(column, row); }
  void SelectRow(std::int32_t row) { Grid().Select(0, Grid().PositionOf(row), ssNone); }
  void Key(char key) {
    QTest::keyClick(&Grid(), key);
    QApplication::processEvents();
  }
  const TDesk& Desk(std::int32_t b) const {
    return ActiveTour->Rounds[static_cast<std::size_t>(ActiveTour->CurrentRound)]
        .Desks[static_cast<std::size_t>(b)];
  }
  TResult EntryResult(std::int32_t player) const {
    return ActiveTour->Players[static_cast<std::size_t>(player)]
        .Entries[static_cast<std::size_t>(ActiveTour->CurrentRound)]
        .Result;
  }
  bool Modified() const { return Main->OpenedFiles.ActiveItem()->Modified; }
  QAction* Item(const char* name) { return Main->fDesk->findChild<QAction*>(name); }

  std::unique_ptr<TfMain> Main;
  THeadlessInputDialogs Inputs;
};

} // namespace

TEST_F(DeskWindow, ColumnsMenuAndCaption) {
  TfDesk& desks = OpenSample(3);
  EXPECT_EQ(desks.windowTitle().toStdString(), "Desks" + ViewCaptionSuffix(ActiveTour));
  QStringList captions;
  for (const TColumn& column : Grid().Columns()) captions << QString::fromStdString(column.Caption);
  EXPECT_EQ(captions,
            (QStringList{"Desk", "Rank", "Lot", "Player Name", "Born Date", "Rating", "Opponent Rating",
                         "Performance", "Score", "Buch.", "M-Buch.", "SB", "Result", "Comment"}));
  EXPECT_EQ(Grid().Column(dcRating).Alignment, taRightJustify);
  EXPECT_EQ(Grid().Column(dcResult).Alignment, taCenter);
  EXPECT_EQ(Grid().Column(dcPlayerName).Width, 8 * Grid().MeasureWidth("W"));
  // No heading and no result is cut short.
  for (const TColumn& column : Grid().Columns()) EXPECT_GE(column.Width, Grid().MeasureWidth(column.Caption));
  for (const char* text : ResultDeskTexts)
    EXPECT_GE(Grid().Column(dcResult).Width, Grid().MeasureWidth(text));

  // Screen readers get the grid by its name and every cell's text.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Grid());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(QAccessible::Name), "Desks");
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->cellAt(0, dcResult)->text(QAccessible::Name), "1 - 0");

  // The menu top to bottom, with the short cut each item shows.
  QStringList items;
  for (QAction* action : desks.PopupMenuDesks->actions())
    items << (action->isSeparator()
                  ? QString("-")
                  : action->text() +
                        (action->shortcut().isEmpty() ? "" : " [" + action->shortcut().toString() + "]"));
  EXPECT_EQ(items, (QStringList{"  -   [Del]", "1 - 0 [1]", "1/2 - 1/2 [=]", "0 - 1 [0]", "1k - 0k [W]",
                                "0k - 1k [B]", "0k - 0k [A]", "? - ? [?]", "Free [F]", "-",
                                "Expected Result [E]", "Swap Players [S]", "Comment... [C]", "-",
                        "Exchange Players [X]", "Pair Players [P]", "Take Desk Apart [U]", "Move to Free Round [R]"}));
  EXPECT_EQ(desks.PopupMenuDesks->actions()[ResultCount]->objectName(), "N1");
  EXPECT_EQ(Item("SetResult4")->data().toInt(), rsWinForfeit);
  EXPECT_EQ(Item("RatingExpected1")->data().toInt(), -1);

  // The menu key opens it below the focused row with that desk's result checked; so does Shift+F10.
  SelectRow(1); // desk 1 ("1 - 0" in the file), its black row
  QTest::keyClick(&Grid(), Qt::Key_Menu);
  ASSERT_TRUE(desks.PopupMenuDesks->isVisible());
  EXPECT_TRUE(Item("SetResult1")->isChecked());
  EXPECT_FALSE(Item("SetResult0")->isChecked());
  EXPECT_TRUE(Item("Comment1")->isEnabled());
  const int top = desks.PopupMenuDesks->geometry().top();
  EXPECT_GE(top, Grid().viewport()->mapToGlobal(Grid().VisualRect(0, 1).topLeft()).y());
  desks.PopupMenuDesks->close();
  SelectRow(8); // desk 5: no result yet
  QTest::keyClick(&Grid(), Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(desks.PopupMenuDesks->isVisible());
  EXPECT_TRUE(Item("SetResult0")->isChecked());
  EXPECT_FALSE(Item("SetResult1")->isChecked());
  desks.PopupMenuDesks->close();
  // Enter offers it too; Esc closes it and changes nothing.
  QTest::keyClick(&Grid(), Qt::Key_Return);
  ASSERT_TRUE(desks.PopupMenuDesks->isVisible());
  QTest::keyClick(desks.PopupMenuDesks, Qt::Key_Escape);
  EXPECT_FALSE(desks.PopupMenuDesks->isVisible());
  EXPECT_FALSE(Modified());
}

TEST_F(DeskWindow, ResultsOnEitherRowAndAbortedGames) {
  OpenSample(3); // round 4: "8-1+ 10-5- 9-12= 7-3? 6-2 0-4+ 11-F"
  ASSERT_EQ(Grid().RowCount(), 14);
  EXPECT_FALSE(Modified());

  // "1 - 0" chosen on the black row of desk 5.
  SelectRow(9);
  Item("SetResult1")->trigger();
  EXPECT_EQ(Desk(4).Result, rsWin);
  EXPECT_EQ(EntryResult(6), rsWin);
  EXPECT_EQ(EntryResult(2), rsLoss);
  EXPECT_EQ(Cell(dcResult, 8), "1 - 0");
  EXPECT_EQ(Cell(dcResult, 9), "");
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(Main->windowTitle().contains("*"));
  EXPECT_EQ(Grid().FocusedRow(), 10); // on to the next desk
  EXPECT_EQ(Grid().SelectedRows(), std::vector<std::int32_t>{10});

  // "0k - 0k": both lose by forfeit and score what an aborted game is worth.
  ActiveTour->Scores[AbortScore] = 5;
  Main->Refresh();
  const std::int32_t before7 = ActiveTour->Players[7].Score, before3 = ActiveTour->Players[3].Score;
  SelectRow(6);
  Key('A');
  EXPECT_EQ(EntryResult(7), rsAborted);
  EXPECT_EQ(EntryResult(3), rsAborted);
  EXPECT_EQ(ActiveTour->Players[7].Score, before7 + 5);
  EXPECT_EQ(ActiveTour->Players[3].Score, before3 + 5);
  EXPECT_EQ(Cell(dcScore, 7), NumberToText(before3 + 5, 1, ofDisplay)); // the grid shows the new standings
  EXPECT_EQ(Cell(dcResult, 6), "0k - 0k");

  // While a pairing search runs the keys change nothing.
  PairingRunning = true;
  SelectRow(0);
  Key('0');
  PairingRunning = false;
  EXPECT_EQ(Cell(dcResult, 0), "1 - 0");
}

TEST_F(DeskWindow, ExpectedResultFromTheRatings) {
  OpenSample(3);
  struct Case {
    std::int32_t white, black;
    const char* text;
  } cases[] = {{2100, 1900, "1 - 0"}, {1900, 2100, "1/2 - 1/2"}, {1700, 2100, "0 - 1"}, {0, 0, "1/2 - 1/2"}};
  for (const Case& c : cases) {
    ActiveTour->Players[6].Rating = c.white; // desk 5: 6 against 2
    ActiveTour->Players[2].Rating = c.black;
    SelectRow(8);
    Key('E');
    EXPECT_EQ(Cell(dcResult, 8), c.text) << c.white << " " << c.black;
    EXPECT_EQ(EntryResult(2), InverseResult(Desk(4).Result));
  }
  // The free desk has no black player and is passed over.
  SelectRow(12);
  Key('E');
  EXPECT_EQ(Cell(dcResult, 12), "Free");
}

TEST_F(DeskWindow, SwapOnAWonDeskWithBothRowsSelectedSwapsOnce) {
  OpenSample(3);
  const std::string white = ActiveTour->Players[8].Name, black = ActiveTour->Players[1].Name;
  SelectRow(0);
  QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(Grid().SelectedRows(), (std::vector<std::int32_t>{0, 1}));
  Key('S');
  EXPECT_EQ(Desk(0).White, 1);
  EXPECT_EQ(Desk(0).Black, 8);
  EXPECT_EQ(Cell(dcPlayerName, 0), black);
  EXPECT_EQ(Cell(dcPlayerName, 1), white);
  EXPECT_EQ(Cell(dcResult, 0), "0 - 1");
  EXPECT_EQ(EntryResult(8), rsWin); // the winner keeps his win
  EXPECT_EQ(ActiveTour->Players[8].Entries[3].Colour, -1);
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Grid().SelectedRows(), (std::vector<std::int32_t>{0, 1})); // a swap does not move on
}

TEST_F(DeskWindow, CommentThroughThePrompt) {
  OpenSample(3);
  Inputs.Type("Clock replaced");
  SelectRow(3); // the black row of desk 2
  Key('C');
  ASSERT_EQ(Inputs.Shown.size(), 1u);
  EXPECT_EQ(Inputs.Shown[0].Caption, "Desk 2 Comment");
  EXPECT_EQ(Inputs.Shown[0].Value, "");
  EXPECT_EQ(Desk(1).Comment, "Clock replaced");
  EXPECT_EQ(Cell(dcComment, 2), "Clock replaced");
  EXPECT_EQ(Cell(dcComment, 3), "");
  EXPECT_TRUE(Modified());

  // The prompt starts with the stored comment; Cancel keeps it.
  Inputs.Cancel();
  Item("Comment1")->trigger();
  ASSERT_EQ(Inputs.Shown.size(), 2u);
  EXPECT_EQ(Inputs.Shown[1].Value, "Clock replaced");
  EXPECT_EQ(Desk(1).Comment, "Clock replaced");
}

TEST_F(DeskWindow, ThePresentationHasNoRowsAndNoCommands) {
  TfDesk& desks = OpenSample(-1);
  EXPECT_EQ(Grid().RowCount(), 0);
  EXPECT_EQ(desks.windowTitle().toStdString(), "Desks" + ViewCaptionSuffix(ActiveTour));
  EXPECT_NE(desks.windowTitle().indexOf("Presentation"), -1);
  QTest::keyClick(&Grid(), Qt::Key_Menu);
  ASSERT_TRUE(desks.PopupMenuDesks->isVisible());
  for (QAction* action : desks.PopupMenuDesks->actions())
    if (!action->isSeparator()) {
      EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
  desks.PopupMenuDesks->close();
  Key('1');
  EXPECT_FALSE(Modified());
}

TEST_F(DeskWindow, ThreeDesksGiveSixRows) {
  TTour tour = fixtures::MakeTour({2000, 1900, 1800, 1700, 1600, 1500});
  fixtures::AddRound(tour, {{0, 1, rsNone}, {2, 3, rsNone}, {4, 5, rsNone}});
  Main = std::make_unique<TfMain>();
  Main->show();
  ActiveTour = &tour;
  ShowDesks();
  ASSERT_EQ(Grid().RowCount(), 6);
  for (std::int32_t row = 0; row < 6; ++row)
    EXPECT_EQ(Cell(dcDesk, row), row % 2 == 0 ? std::to_string(row / 2 + 1) : "") << row;
  ActiveTour = nullptr;
  Main->Refresh();
  EXPECT_EQ(Grid().RowCount(), 0);
}

TEST_F(DeskWindow, AWholeRoundTypedWithoutTheMouse) {
  OpenSample(3);
  // Home, then one key per desk: the focus walks down the desks by itself.
  QTest::keyClick(&Grid(), Qt::Key_Home);
  const char keys[] = {'+', '=', '0', 'W', 'B', '-', 'F'};
  const TResult expected[] = {rsWin, rsDraw, rsLoss, rsWinForfeit, rsLossForfeit, rsLoss, rsFree};
  for (char key : keys) Key(key);
  for (std::int32_t b = 0; b < 7; ++b) EXPECT_EQ(Desk(b).Result, expected[b]) << b;
  EXPECT_EQ(ActiveTour->MissingResultCount(), 0);

  // The next round, paired by the main window's rule, typed the same way on the number pad.
  ASSERT_EQ(CreatePairing(*ActiveTour, {[this] { Main->MarkModified(); }, [this] { Main->Refresh(); }, {}}),
            cpPaired);
  ASSERT_EQ(ActiveTour->CurrentRound, 4);
  const std::int32_t desks = ActiveTour->Rounds[4].DeskCount;
  // Below the desks one row for each player at no desk (the sample's odd field has one).
  ASSERT_EQ(Grid().RowCount(), 2 * desks + static_cast<std::int32_t>(UnseatedPlayers(*ActiveTour, 4).size()));
  ASSERT_GT(desks, 5);
  QTest::keyClick(&Grid(), Qt::Key_Home);
  const char cycle[] = {'1', '5', '-'};
  const TResult cycleResult[] = {rsWin, rsDraw, rsLoss};
  for (std::int32_t b = 0; b < desks; ++b) {
    EXPECT_EQ(Grid().FocusedRow(), 2 * b);
    if (DeskRowPlayer(*ActiveTour, 2 * b + 1) < 0) {
      Key('F');
    } else { // on the number pad, as most results are typed
      QTest::keyClick(&Grid(), cycle[b % 3], Qt::KeypadModifier);
      QApplication::processEvents();
    }
  }
  for (std::int32_t b = 0; b < desks; ++b) {
    if (DeskRowPlayer(*ActiveTour, 2 * b + 1) >= 0) {
      EXPECT_EQ(Desk(b).Result, cycleResult[b % 3]) << b;
    }
  }
  EXPECT_EQ(ActiveTour->MissingResultCount(), 0);
  EXPECT_EQ(Grid().FocusedRow(), 2 * (desks - 1)); // the last desk keeps the focus
}

TEST_F(DeskWindow, PlacementAndColumnWidthsAreKept) {
  TfDesk& desks = OpenSample(3);
  Grid().SetColumnWidth(dcPlayerName, 311);
  desks.move(40, 50);
  desks.hide();
  EXPECT_FALSE(Main->DeskResults1->isChecked());
  EXPECT_EQ(MainIni()->ReadInteger("fDesk.DViewDesk", "Width3", 0), 311);
  Main.reset();
  Main = std::make_unique<TfMain>();
  Main->show();
  EXPECT_EQ(Main->fDesk->DViewDesk->Column(dcPlayerName).Width, 311);
}

TEST_F(DeskWindow, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TfDesk& desks = OpenSample(3);
  desks.resize(1100, 380);
  Inputs.Type("Clock replaced");
  SelectRow(2);
  Key('C');
  SelectRow(4);
  shots::Save(desks, "desks-round");
  shots::Save(desks, "desks-menu", [&]() -> QWidget* {
    PopupGridMenuAtFocus(&Grid(), desks.PopupMenuDesks);
    return desks.PopupMenuDesks;
  });
}

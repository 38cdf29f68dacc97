// The table window over real tournament files: the grid in both cross-table modes compared with
// the core, the pop-up menu opened by mouse and keyboard with its items enabled by the rounds, and
// the player commands (dialog with its refusals, edit of several players, delete, lots, import,
// statistics) driven through the component names with scripted answers.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "engine/tour_fixtures.h"
#include "engine/uTexts.h"
#include "gui/modal.h"
#include "gui/shots.h"
#include "gui/uDView.h"
#include "gui/uMain.h"
#include "gui/ufDesk.h"
#include "gui/ufPlayer.h"
#include "gui/ufTable.h"
#include "gui/ufTournamentOptions.h"
#include "platform/uFileDialogs.h"
#include "shell/uCommon.h"
#include "storage/StorageFixture.h"
#include "storage/uDIniFile.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"
#include "tournament/uActiveTour.h"
#include "tournament/uPlayerStatistics.h"
#include "tournament/uTable.h"
#include "tournament/uTournamentFiles.h"

namespace {

class TableWindow : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
    SetFileDialogs(&Dialogs);
    SetSortLocale("en_US");
  }
  void TearDown() override {
    Main.reset();
    SetSortLocale({});
    SetFileDialogs(nullptr);
    ClearWatchList();
    StorageTest::TearDown();
  }

  // Saves the tournament as T.tin and opens it in a shown main window with its table window.
  void Open(TTour tour) {
    ASSERT_TRUE(SaveTournament(tour, Work() + "T.tin"));
    Main = std::make_unique<TfMain>();
    Main->show();
    ASSERT_NE(Main->fTable, nullptr);
    ASSERT_TRUE(Main->OpenedFiles.OpenFile(Work() + "T.tin", false));
    Main->Refresh();
    ASSERT_TRUE(Main->fTable->isVisible());
    Grid = Main->fTable->findChild<TDView*>("DViewTable");
    ASSERT_NE(Grid, nullptr);
  }
  TfTable& Table() const { return *Main->fTable; }
  QAction* Item(const char* name) const { return Table().findChild<QAction*>(name); }
  bool Modified() const { return Main->OpenedFiles.ActiveItem()->Modified; }
  std::string Cell(std::int32_t column, std::int32_t row) const { return Grid->CellText(column, row); }
  void SelectRows(std::initializer_list<std::int32_t> rows) {
    Grid->ClearSelection();
    for (const std::int32_t row : rows) Grid->Select(0, Grid->PositionOf(row), ssCtrl);
  }

  // Runs `step` on the player dialog as soon as it is up (the caller then opens it).
  static void WhenModal(std::function<void(TfPlayer&)> step) { modal::WhenModal<TfPlayer>(std::move(step)); }
  static void Type(QComboBox* field, const QString& text) {
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text.isEmpty() ? QString() : text);
    if (text.isEmpty()) QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
  }

  TScriptedFileDialogs Dialogs;
  std::unique_ptr<TfMain> Main;
  TDView* Grid = nullptr;
};

TTour ThreeEntered() {
  TTour t;
  t.StartTime = 45000;
  const char* names[] = {"Anna", "Bert", "Cyril"};
  for (int i = 0; i < 3; ++i) {
    TPlayer p;
    p.Name = names[i];
    p.Lot = i + 1;
    p.Rating = 1500 + 100 * i;
    t.AddPlayer(p);
  }
  return t;
}

} // namespace

TEST_F(TableWindow, GridMatchesTheCoreInBothCrossModes) {
  Open(fixtures::FivePlayersThreeRounds());
  const TTour& t = *ActiveTour;
  EXPECT_EQ(Table().windowTitle().toStdString(), "Table - Round 3");
  EXPECT_EQ(Grid->ColumnCount(), TableFixedColumnCount + 3);
  for (std::int32_t p = 0; p < 5; ++p) {
    const TPlayer& player = t.Players[static_cast<std::size_t>(p)];
    EXPECT_EQ(Cell(tcRank, p), std::to_string(player.Rank + 1));
    EXPECT_EQ(Cell(tcScore, p), NumberToText(player.Score, 1, ofDisplay));
    EXPECT_EQ(Cell(tcBuchholz, p), NumberToText(player.Buchholz, 1, ofDisplay));
  }
  // Bert lost with black to Anna: her rank, "-", bold; with lots, her lot.
  const std::int32_t black = TableFixedColumnCount;
  EXPECT_EQ(Cell(black, 1), std::to_string(t.Players[0].Rank + 1) + "-");
  Grid->PaintText(black, 1, TRect{0, 0, 10, 10});
  EXPECT_EQ(Grid->CellFontStyle, fsBold);
  EXPECT_EQ(Cell(black, 4), "F");
  EXPECT_FALSE(Grid->Column(tcClub).HasData); // nobody has a club
  Item("CrossRank1")->trigger();
  EXPECT_EQ(Cell(black, 1), "11-");

  Item("CrossRound1")->trigger();
  ASSERT_EQ(Grid->ColumnCount(), TableFixedColumnCount + 5);
  // The columns follow the rows: the "x" on the diagonal.
  for (std::int32_t k = 0; k < 5; ++k) EXPECT_EQ(Cell(TableFixedColumnCount + k, Grid->RowAt(k)), "x");
  EXPECT_EQ(Cell(TableFixedColumnCount + Grid->PositionOf(1), 0), "+"); // the first of their two games
  Item("CrossTable1")->trigger();
  EXPECT_EQ(Grid->ColumnCount(), TableFixedColumnCount);
  Item("CrossTable1")->trigger();

  // The presentation: zero scores, every game still in the cross table.
  SelectRound(*ActiveTour, -1);
  Main->Refresh();
  EXPECT_EQ(Table().windowTitle().toStdString().rfind("Table - Presentation (Started ", 0), 0u);
  EXPECT_EQ(Cell(tcScore, 0), "0.0");
  EXPECT_EQ(Cell(TableFixedColumnCount + 1, 0), "+");
  EXPECT_FALSE(Modified());
}

TEST_F(TableWindow, PopupFromMouseAndKeysWithItsItemsEnabledByTheRounds) {
  Open(fixtures::FivePlayersThreeRounds());
  QMenu* popup = Table().findChild<QMenu*>("PopupMenuTable");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->defaultAction(), Item("Edit1"));
  auto openWith = [&](const std::function<void()>& open) {
    open();
    QApplication::processEvents();
    EXPECT_TRUE(popup->isVisible());
    std::map<std::string, bool> enabled;
    for (const char* name :
         {"CrossTable1", "CrossRound1", "CrossRank1", "Add1", "Edit1", "Delete1", "ImportPlayers1",
          "ReorderLots1", "RandomizeLots2", "RandomizeLots1", "ShowStatistics1"})
      enabled[name] = Item(name)->isEnabled();
    enabled["ReorderLot1"] = Table().findChild<QMenu*>("ReorderLot1")->menuAction()->isEnabled();
    popup->close();
    return enabled;
  };

  // A round is shown: no adding, importing or renumbering; no deleting while rounds exist.
  Grid->setFocus();
  SelectRows({2});
  auto state = openWith([&] { QTest::keyClick(Grid, Qt::Key_Menu); });
  EXPECT_TRUE(state["Edit1"] && state["ShowStatistics1"] && state["CrossRank1"]);
  EXPECT_FALSE(state["Add1"] || state["ImportPlayers1"] || state["ReorderLot1"] || state["Delete1"]);

  // The presentation with rounds: adding again, deleting still not.
  SelectRound(*ActiveTour, -1);
  Main->Refresh();
  state = openWith([&] { QTest::keyClick(Grid, Qt::Key_F10, Qt::ShiftModifier); });
  EXPECT_TRUE(state["Add1"] && state["ImportPlayers1"] && state["ReorderLot1"] && state["RandomizeLots1"]);
  EXPECT_FALSE(state["Delete1"]);

  // Without a selection (a click on empty space), no Edit; with the cross table by player, the
  // Rank / Lot choice names the columns' players.
  Item("CrossRound1")->trigger();
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, QPoint(5, Grid->viewport()->height() - 3));
  state = openWith([&] {
    QTest::mouseClick(Grid->viewport(), Qt::RightButton, {}, QPoint(5, Grid->viewport()->height() - 3));
    emit Grid->customContextMenuRequested(QPoint(5, Grid->viewport()->height() - 3));
  });
  EXPECT_FALSE(state["Edit1"]);
  EXPECT_TRUE(state["CrossRound1"] && state["CrossRank1"]);

  // Without a tournament only the view options remain.
  Main->OpenedFiles.SetActive(-1);
  Main->Refresh();
  EXPECT_EQ(Table().windowTitle(), "Table");
  EXPECT_EQ(Grid->RowCount(), 0);
  state = openWith([&] { Table().PopupAt(QPoint(5, 30)); });
  EXPECT_TRUE(state["CrossTable1"]);
  EXPECT_FALSE(state["Add1"] || state["ShowStatistics1"] || state["Edit1"]);
}

TEST_F(TableWindow, PlayerDialogRefusesAndKeepsWhatWasTyped) {
  Open(ThreeEntered());
  QStringList warnings;
  WhenModal([&](TfPlayer& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Add Player 4");
    EXPECT_EQ(dialog.ComboBoxLot->currentText(), "4");
    EXPECT_EQ(dialog.focusWidget(), dialog.ComboBoxName);
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelName")->buddy(), dialog.ComboBoxName);
    EXPECT_TRUE(dialog.ButtonOK->isDefault());
    EXPECT_FALSE(dialog.ComboBoxFIDETitle->isEditable());
    // The titles as FIDE lists them; CM and WCM among them.
    EXPECT_EQ(dialog.ComboBoxFIDETitle->count(), FIDETitleCount);
    EXPECT_EQ(dialog.ComboBoxFIDETitle->itemText(4), "CM");
    EXPECT_EQ(dialog.ComboBoxSex->count(), 3);
    EXPECT_FALSE(dialog.ComboBoxSex->isEditable());
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelFederation")->buddy(), dialog.ComboBoxFederation);
    auto refused = [&](const char* field, QComboBox* box, const QString& text) {
      Type(box, text);
      QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible()) << field;
      EXPECT_EQ(box->currentText(), text) << field;
      warnings << QString::fromStdString(Presenter.Shown.back().Text);
    };
    refused("name", dialog.ComboBoxName, "  ");
    Type(dialog.ComboBoxName, "Dora");
    refused("lot", dialog.ComboBoxLot, "2");
    Type(dialog.ComboBoxLot, "4");
    refused("date", dialog.ComboBoxDate, "31.31.31x");
    Type(dialog.ComboBoxDate, "");
    refused("player", dialog.ComboBoxName, "Anna");
    EXPECT_EQ(dialog.ComboBoxLot->currentText(), "4");
    Type(dialog.ComboBoxName, "Dora");
    refused("federation", dialog.ComboBoxFederation, "CZ");
    Type(dialog.ComboBoxFederation, "cze");
    refused("FIDE ID", dialog.ComboBoxFideId, "31O5");
    Type(dialog.ComboBoxFideId, "3105");
    Type(dialog.ComboBoxDate, "2014");
    Type(dialog.ComboBoxClub, " Rook ");
    dialog.ComboBoxFIDETitle->setCurrentIndex(dialog.ComboBoxFIDETitle->findData(int(ftWGM)));
    dialog.ComboBoxSex->setCurrentIndex(sxWoman);
    QTest::keyClick(dialog.ComboBoxName->lineEdit(), Qt::Key_Return); // the default button
  });
  Item("Add1")->trigger();
  EXPECT_EQ(warnings, (QStringList{"Missing player name.", "Duplicate lot 2.", "Invalid date '31.31.31x'.",
                                   "Duplicate player 'Anna'.", "Federation must be three letters.",
                                   "FIDE ID must be digits only, at most 11."}));
  ASSERT_EQ(ActiveTour->PlayerCount, 4);
  const TPlayer& dora = ActiveTour->Players[3];
  EXPECT_EQ(dora.Club, "Rook");
  EXPECT_EQ(dora.Title, ftWGM);
  EXPECT_EQ(dora.Federation, "CZE");
  EXPECT_EQ(dora.FideId, "3105");
  EXPECT_EQ(dora.Sex, sxWoman);
  EXPECT_TRUE(dora.BornYearOnly);
  EXPECT_EQ(Cell(tcBornDate, 3), "2014");
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Grid->RowCount(), 4);
  EXPECT_EQ(Cell(tcName, 3), "Dora");

  // Cancel stores nothing; a lot that is no number is refused in words and keeps the dialog.
  WhenModal([&](TfPlayer& dialog) {
    Type(dialog.ComboBoxName, "Emil");
    Type(dialog.ComboBoxLot, "abc");
    QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Presenter.Shown.back().Level, mlWarning);
    EXPECT_EQ(Presenter.Shown.back().Text, "Lot must be a whole number from 0 up; \"abc\" is none.");
    QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
  });
  Item("Add1")->trigger();
  EXPECT_EQ(ActiveTour->PlayerCount, 4);
}

TEST_F(TableWindow, EditGoesThroughTheSelectedPlayersInDisplayOrder) {
  Open(ThreeEntered());
  Grid->SetSortColumns({{tcRating, true}}); // Cyril, Bert, Anna
  Grid->setFocus();
  SelectRows({0, 2});
  QStringList captions;
  std::function<void(TfPlayer&)> step = [&](TfPlayer& dialog) {
    captions << dialog.windowTitle() + " " + dialog.ComboBoxName->currentText();
    Type(dialog.ComboBoxRating, "1900");
    if (captions.size() == 1) WhenModal(step);
    QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
  };
  WhenModal(step);
  QTest::keyClick(Grid, Qt::Key_Return);
  EXPECT_EQ(captions, (QStringList{"Edit Player 3 Cyril", "Edit Player 1 Anna"}));
  EXPECT_EQ(ActiveTour->Players[0].Rating, 1900);
  EXPECT_EQ(ActiveTour->Players[2].Rating, 1900);
  EXPECT_EQ(ActiveTour->Players[1].Rating, 1600);
  EXPECT_TRUE(Modified());
}

TEST_F(TableWindow, DeleteKeyReorderImportAndStatistics) {
  TTour t = ThreeEntered();
  for (const char* name : {"Dora", "Emil"}) {
    TPlayer p;
    p.Name = name;
    p.Lot = t.PlayerCount + 1;
    t.AddPlayer(p);
  }
  Open(std::move(t));
  Grid->setFocus();
  SelectRows({1, 3});
  Presenter.AnswerCaption("&Yes");
  QTest::keyClick(Grid, Qt::Key_Delete);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Delete 2 players?");
  ASSERT_EQ(ActiveTour->PlayerCount, 3);
  EXPECT_EQ(Cell(tcName, 1), "Cyril");
  EXPECT_EQ(Cell(tcLot, 1), "3");
  EXPECT_EQ(Grid->SelectedCount(), 0);
  EXPECT_TRUE(Modified());

  Item("RandomizeLots1")->trigger();
  std::vector<std::int32_t> lots;
  for (const TPlayer& p : ActiveTour->Players) lots.push_back(p.Lot);
  std::sort(lots.begin(), lots.end());
  EXPECT_EQ(lots, (std::vector<std::int32_t>{1, 2, 3}));
  Item("RandomizeLots2")->trigger(); // by rating: Cyril 1700, Anna 1500, Emil unrated
  EXPECT_EQ(Cell(tcLot, 0), "2");
  EXPECT_EQ(Cell(tcLot, 1), "1");
  EXPECT_EQ(Cell(tcLot, 2), "3");

  Put(Work() + "more.txt", "Fritz\t\t1700\r\n");
  Dialogs.Accept({Work() + "more.txt"});
  Item("ImportPlayers1")->trigger();
  ASSERT_EQ(Dialogs.Requests.size(), 1u);
  EXPECT_EQ(Dialogs.Requests[0].Settings.Title, "Import Players...");
  EXPECT_EQ(Grid->RowCount(), 4);
  EXPECT_EQ(Cell(tcName, 3), "Fritz");

  Item("ShowStatistics1")->trigger();
  EXPECT_EQ(Presenter.Shown.back().Level, mlInformation);
  EXPECT_EQ(Presenter.Shown.back().Text, PlayerStatisticsText(*ActiveTour));
}

TEST_F(TableWindow, ViewOptionsAndTheGridLayoutOutliveTheWindow) {
  StartShellServices();
  Open(fixtures::FivePlayersThreeRounds());
  Item("CrossRound1")->trigger(); // player against player
  Grid->SetSortColumns({{tcName, true}});
  Table().hide();
  EXPECT_FALSE(Main->Table1->isChecked());
  EXPECT_FALSE(MainIni()->ReadBool("Options", "CrossRound", true));
  EXPECT_TRUE(MainIni()->ReadBool("Options", "CrossTable", false));

  // A new main window makes its table window with the stored choices.
  Main.reset();
  Main = std::make_unique<TfMain>();
  Main->show();
  ASSERT_TRUE(Main->OpenedFiles.OpenFile(Work() + "T.tin", false));
  Table().show();
  Main->Refresh();
  Grid = Table().findChild<TDView*>("DViewTable");
  EXPECT_FALSE(Item("CrossRound1")->isChecked());
  EXPECT_EQ(Grid->ColumnCount(), TableFixedColumnCount + 5);
  ASSERT_EQ(Grid->SortColumns().size(), 1u);
  EXPECT_EQ(Cell(tcName, Grid->RowAt(0)), "Emil"); // names descending
  Main.reset();
  StopShellServices();
}

// The table window with the FIDE fields, the player dialog and the tournament options dialog in
// every language, light and dark.
TEST_F(TableWindow, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TTour t = ThreeEntered();
  const char* federations[] = {"CZE", "AUT", "SVK"};
  for (std::size_t i = 0; i < 3; ++i) {
    TPlayer& p = t.Players[i];
    p.Federation = federations[i];
    p.FideId = std::to_string(305421 + 1000 * i);
    p.Sex = i == 1 ? sxMan : sxWoman;
    p.Title = i == 0 ? ftWCM : i == 1 ? ftCM : ft;
  }
  t.Players[2].BornDate = 41640;
  t.Players[2].BornYearOnly = true;
  for (const char* language : {"English", "German", "Czech"}) {
    TDictionary dictionary(std::string(ZENDRIK_SOURCE_DIR) + "/data/Languages/");
    shots::UseLanguage(dictionary, language);
    Open(t);
    Table().resize(900, 200);
    shots::Save(Table(), std::string("table-") + language);
    WhenModal([&](TfPlayer& dialog) {
      shots::Save(dialog, std::string("player-") + language);
      dialog.reject();
    });
    Grid->SelectAll();
    Grid->setFocus();
    SelectRows({2});
    QTest::keyClick(Grid, Qt::Key_Return);
    TfTournamentOptions options;
    QTimer::singleShot(0, [&] {
      shots::Save(options, std::string("options-") + language);
      options.reject();
    });
    options.Execute(*ActiveTour);
    Main.reset();
    SetDictionary(nullptr);
    TranslateCaptions();
  }
}

TEST_F(TableWindow, TieBreakPictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  // A list of the tournament's own: its columns stand where Buch., M-Buch. and SB stood.
  TTour played = fixtures::FivePlayersThreeRounds();
  std::string message;
  ASSERT_TRUE(ParseTieBreakList("BH/C1,BH,DE,WIN,ARO/C1", played.TieBreaks, message));
  Open(played);
  Table().resize(1300, 220);
  shots::Save(Table(), "table-tiebreaks");
}

TEST_F(TableWindow, HeaderClickSortsAndADoubleClickEditsThePlayerUnderTheMouse) {
  Open(ThreeEntered());
  const TRect header = Grid->HeaderRect(tcName); // rank and lot before it are shown
  const QPoint name((header.Left + header.Right) / 2, header.Height() / 2);
  // Two single clicks, not a double click: ascending, then descending.
  const int apart = QApplication::doubleClickInterval() + 50;
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, name, apart);
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, name, apart);
  EXPECT_EQ(Cell(tcName, Grid->RowAt(0)), "Cyril");
  EXPECT_EQ(Cell(tcName, Grid->RowAt(2)), "Anna");

  // The mouse goes to whichever window lies under it: the desks window must not cover this one.
  Main->fDesk->hide();
  const QPoint cyril = Grid->VisualRect(tcName, 0).center();
  Grid->Select(tcName, 0, ssNone);
  QTest::mouseMove(Grid->viewport(), cyril + QPoint(0, 1)); // a move, wherever the mouse was
  QTest::mouseMove(Grid->viewport(), cyril);
  QString caption;
  WhenModal([&](TfPlayer& dialog) {
    caption = dialog.windowTitle() + " " + dialog.ComboBoxName->currentText();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  Grid->OnDblClick(*Grid); // what the grid calls on a double click, the mouse still over Cyril
  EXPECT_EQ(caption, "Edit Player 3 Cyril");
  EXPECT_FALSE(Modified()); // Esc stores nothing
}

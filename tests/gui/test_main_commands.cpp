// The main window's tournament commands driven through its items and keys: the menu states for
// Swiss and round robin, Create Pairing's refusals, Delete Round(s) with its question, the round
// items and their short cuts, the position a document reopens at, Arange Windows, the options kept
// between runs, the first start with the sample, the export, and a pairing that the user can
// cancel but not disturb.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

#include "documents/uFilePosCache.h"
#include "engine/tour_fixtures.h"
#include "gui/shots.h"
#include "gui/uMain.h"
#include "gui/uQtEventPump.h"
#include "gui/uShell.h"
#include "gui/ufDesk.h"
#include "gui/ufTable.h"
#include "gui/ufTournamentOptions.h"
#include "platform/uEventPump.h"
#include "platform/uFileDialogs.h"
#include "platform/uShellServices.h"
#include "shell/uOptions.h"
#include "storage/StorageFixture.h"
#include "storage/uDIniFile.h"
#include "storage/uWatch.h"
#include "tournament/uMainCommands.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

// The program's folder holds a copy of the sample tournament in "A/" and the page template.
class MainCommands : public StorageTest {
protected:
  // copy_file makes no folders, so "A" is created before the loop. Called without options it also
  // refuses to overwrite, so a file left over from an earlier test would stop the set-up with an
  // exception.
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
    std::filesystem::create_directories(Work() + "A");
    for (const auto& entry : std::filesystem::directory_iterator(ZENDRIK_SAMPLE_DIR))
      std::filesystem::copy_file(entry.path(), Work() + "A/" + entry.path().filename().string());
    std::filesystem::copy_file(ZENDRIK_SOURCE_DIR "/data/Template.html", Work() + "Template.html");
  }
  // The two pairing flags are globals that outlive the windows. A test that sets PairingRunning by
  // hand, or stops halfway through a search, would otherwise leave the next test's main window
  // refusing its commands.
  void TearDown() override {
    PairingRunning = false;
    PairingCancelFlag = false;
    ClearWatchList();
    StorageTest::TearDown();
  }

  std::string Sample() const { return Work() + "A/Sample.tin"; }
  // The main window with the sample open and shown, active for its short cuts.
  void Open(TfMain& window) {
    // A failing ASSERT leaves this helper but not the test that called it, so the lines after Open
    // still run.
    ASSERT_TRUE(window.OpenedFiles.OpenFile(Sample(), false));
    window.OpenedFiles.Changed();
    window.show();
    window.activateWindow();
    // Qt matches a window's short cuts against key presses while that window is active, so the
    // keys sent by the tests need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Replaces the open tournament's content and refreshes, as a load would.
  static void Use(TfMain& window, const TTour& tour) {
    *ActiveTour = tour;
    // The assignment copies into the tournament ActiveTour already points at, so the open document
    // keeps its object and its Modified mark. A document must be open first, since ActiveTour is
    // dereferenced. The refresh brings the menus in line with the new content.
    window.Refresh();
  }
  // The events are processed after the click so that work the key posted to the event loop is done
  // before the next expectation.
  static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
    QApplication::processEvents();
  }
  // An item's action by name (a sub-menu's item is its menu action).
  static QAction* Item(TfMain& window, const char* name) {
    // Menus are looked up first because a sub-menu such as Select1 is a QMenu, whose enabled state
    // and caption sit on its menu action. A name that belongs to neither gives null.
    if (auto* menu = window.findChild<QMenu*>(name)) return menu->menuAction();
    return window.findChild<QAction*>(name);
  }
  // Returns the names in the order of its own list, so a caller comparing with another order has
  // to sort both sides. The result of Item is used unchecked: each name listed here must exist in
  // the window.
  static QStringList Enabled(TfMain& window) {
    QStringList names;
    for (const char* name : {"CreatePairing1", "CancelPairing1", "DeleteRounds1", "TournamentOptions1",
                             "ExportToHTML1", "Previous1", "Next1", "Select1"})
      if (Item(window, name)->isEnabled()) names << name;
    return names;
  }
};

// A Swiss field of six where white won every game of each round.
TTour Swiss(int rounds, int current) {
  // The five rounds hold 5 x 3 = 15 games, which is each pair of the six players exactly once. The
  // same data can therefore stand for a complete round robin when a test changes TourType.
  TTour t = MakeTour({1500, 1600, 1700, 1800, 1900, 2000});
  const std::vector<std::vector<fixtures::TGame>> schedule = {{{0, 1, rsWin}, {2, 3, rsWin}, {4, 5, rsWin}},
                                                              {{0, 2, rsWin}, {1, 4, rsWin}, {3, 5, rsWin}},
                                                              {{0, 3, rsWin}, {1, 5, rsWin}, {2, 4, rsWin}},
                                                              {{0, 4, rsWin}, {1, 3, rsWin}, {2, 5, rsWin}},
                                                              {{0, 5, rsWin}, {1, 2, rsWin}, {3, 4, rsWin}}};
  // `rounds` may be 0 to 5, as the schedule has five entries. `current` is 0-based, with -1 for
  // the presentation, and is not checked against `rounds`.
  for (int r = 0; r < rounds; ++r) AddRound(t, schedule[static_cast<std::size_t>(r)]);
  t.CurrentRound = current;
  return t;
}

} // namespace

// Walks a table of items in a window with no document open. What needs a tournament is disabled
// but still visible; importing, the file types and the view items stay usable.
TEST_F(MainCommands, EveryItemWithItsCaptionShortCutAndStateWithoutATournament) {
  TfMain window;
  // An empty handler is enough: the item's visibility depends on whether one is set. The states
  // are worked out in UpdateMenus, so it has to be called after the handler changes, here and
  // again further down.
  window.OnFileExtensions = [](QWidget*) {};
  window.UpdateMenus();
  struct Case {
    const char* Name;
    const char* Caption;
    QKeySequence Key;
    bool Enabled;
  } cases[] = {
      {"ExportToHTML1", "Export to HTML", QKeySequence("Ctrl+Alt+E"), false},
      {"ExportToTRF1", "Export to TRF...", {}, false},
      {"ImportFromTRF1", "Import from TRF...", {}, true},
      {"PrintPairings1", "Print Pairings...", QKeySequence("Ctrl+P"), false},
      {"PrintStandings1", "Print Standings...", {}, false},
      {"PrintCrossTable1", "Print Cross Table...", {}, false},
      {"ExportToPDF1", "Export to PDF...", {}, false},
      {"FileExtensions1", "File Extensions...", {}, true},
      {"CreatePairing1", "Create Pairing", {}, false},
      {"CancelPairing1", "Cancel Pairing", QKeySequence(Qt::Key_Escape), false},
      {"DeleteRounds1", "Delete Round(s)...", {}, false},
      {"CheckPairings1", "Check Pairings...", {}, false},
      {"TournamentOptions1", "Tournament Options...", QKeySequence("Ctrl+I"), false},
      {"Previous1", "Previous Round", QKeySequence("Ctrl+Left"), false},
      {"Next1", "Next Round", QKeySequence("Ctrl+Right"), false},
      {"Select1", "Select Round", {}, false},
      {"Table1", "View Table", QKeySequence("Ctrl+T"), true},
      {"DeskResults1", "View Desks", QKeySequence("Ctrl+D"), true},
      {"ArangeWindows1", "Arange Windows", {}, true},
  };
  for (const Case& c : cases) {
    QAction* item = Item(window, c.Name);
    ASSERT_NE(item, nullptr) << c.Name;
    // text() returns a copy, so removing the mnemonic's ampersand leaves the item's own caption
    // alone.
    EXPECT_EQ(item->text().remove('&'), c.Caption) << c.Name;
    EXPECT_EQ(item->shortcut(), c.Key) << c.Name;
    EXPECT_EQ(item->isEnabled(), c.Enabled) << c.Name;
    EXPECT_TRUE(item->isVisible()) << c.Name;
  }
  EXPECT_TRUE(window.Select1->actions().isEmpty());
  // Each menu reaches its items by a key of their own.
  for (QMenu* menu : {window.Tournament1, window.View1}) {
    // Collects the letter after the ampersand of each caption. For a caption without one, indexOf
    // gives -1 and mid starts at 0, so its first letter is taken. removeDuplicates returns how
    // many entries it dropped; 0 means no two items of the menu share a key.
    QStringList keys;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) keys << action->text().mid(action->text().indexOf('&') + 1, 1).toLower();
    EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(' ').toStdString();
  }
  // Without the shell's file-type window the item is not offered.
  window.OnFileExtensions = nullptr;
  window.UpdateMenus();
  EXPECT_FALSE(window.FileExtensions1->isVisible());
}

// Puts tournaments of several systems and positions into one open document and compares the
// enabled items. With five Swiss rounds and index 1 shown, later rounds exist: they can be deleted
// or stepped to, but no round can be paired. At index 4 it is the other way round. A round robin
// offers pairing while it has no rounds, and not again after its last one.
TEST_F(MainCommands, MenuStatesFollowTheGameSystemAndTheShownRound) {
  TfMain window;
  Open(window);
  const QStringList always = {"TournamentOptions1", "ExportToHTML1"};
  struct Case {
    TTourType Type;
    int Rounds, Current;
    QStringList Enabled;
  } cases[] = {
      {ttSwiss, 5, 1, {"DeleteRounds1", "Previous1", "Next1"}},
      {ttSwiss, 5, 4, {"CreatePairing1", "Previous1"}},
      {ttSwiss, 0, -1, {"CreatePairing1"}},
      {ttKnockOut, 2, -1, {"DeleteRounds1", "Next1"}},
      {ttEvery, 0, -1, {"CreatePairing1"}},
      {ttEvery, 5, -1, {"DeleteRounds1", "Next1"}},
      {ttEvery, 5, 4, {"Previous1"}},
  };
  for (const Case& c : cases) {
    TTour t = Swiss(c.Rounds, c.Current);
    // The system is changed on finished data, so the rounds are the same in each case and the
    // differences in the menu come from the type and the position.
    t.TourType = c.Type;
    Use(window, t);
    // Select1 is expected in each case, even with no rounds, because the presentation can still be
    // chosen. Both lists are sorted, since Enabled reports in its own order.
    QStringList expected = c.Enabled + always + QStringList{"Select1"};
    QStringList actual = Enabled(window);
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual, expected) << c.Type << " " << c.Rounds << " " << c.Current;
  }
  // Closing the last document disables every tournament command.
  Key(&window, Qt::Key_W, Qt::ControlModifier);
  // ActiveTour is null from here on, so Use can no longer be called in this test.
  EXPECT_EQ(ActiveTour, nullptr);
  EXPECT_TRUE(Enabled(window).isEmpty());
  EXPECT_TRUE(window.Select1->actions().isEmpty());
}

// Item i of the sub-menu stands for round index i - 1, with the presentation at item 0. Three
// rounds therefore give four items, and CurrentRound 1 checks items[2].
TEST_F(MainCommands, SelectRoundItemsAndTheRoundKeys) {
  TfMain window;
  Open(window);
  TTour t = Swiss(3, 1);
  // Two descriptions for three rounds: the empty one gives the plain caption, the second is added
  // in brackets, and the third round has no entry at all.
  t.RoundDescriptions = {"", "Saturday"};
  Use(window, t);
  const QList<QAction*> items = window.Select1->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_TRUE(items[0]->text().remove('&').startsWith("Presentation (Started "));
  EXPECT_EQ(items[1]->text(), "Round &1");
  EXPECT_EQ(items[2]->text(), "Round &2 (Saturday)");
  // The two outer items carry the short cuts, so Ctrl+End belongs to whichever round is last at
  // the time.
  EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+Home"));
  EXPECT_EQ(items[3]->shortcut(), QKeySequence("Ctrl+End"));
  EXPECT_TRUE(items[1]->shortcut().isEmpty());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->isChecked(), i == 2) << i;

  items[0]->trigger();
  EXPECT_EQ(ActiveTour->CurrentRound, -1);
  // The actions are asked for again instead of using `items`, so the check also holds if the
  // refresh made new ones.
  EXPECT_TRUE(window.Select1->actions()[0]->isChecked());
  // From here the position goes 2, then two steps left to 0, to -1 with Ctrl+Home, stays at -1
  // because there is nothing before the presentation, and returns to 0 with Ctrl+Right.
  Key(&window, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(ActiveTour->CurrentRound, 2);
  Key(&window, Qt::Key_Left, Qt::ControlModifier);
  Key(&window, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(ActiveTour->CurrentRound, 0);
  Key(&window, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(ActiveTour->CurrentRound, -1);
  Key(&window, Qt::Key_Left, Qt::ControlModifier); // disabled on the presentation
  EXPECT_EQ(ActiveTour->CurrentRound, -1);
  Key(&window, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(ActiveTour->CurrentRound, 0);
  EXPECT_TRUE(window.Select1->actions()[1]->isChecked());
  // Stepping between rounds changes nothing in the document.
  EXPECT_FALSE(window.OpenedFiles.GetItem(0)->Modified);
}

// With five rounds and index 1 shown, 5 - 1 - 1 = 3 rounds lie after the shown one, which is the
// number in the question.
TEST_F(MainCommands, DeleteRoundsAsksForTheRoundsAfterTheShownOne) {
  TfMain window;
  Open(window);
  Use(window, Swiss(5, 1));
  // The answer has to be given before the trigger, because the question is asked and answered
  // inside that call.
  Presenter.AnswerCaption("&No");
  window.DeleteRounds1->trigger();
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Delete 3 rounds?");
  EXPECT_EQ(ActiveTour->RoundCount, 5);
  EXPECT_FALSE(window.OpenedFiles.GetItem(0)->Modified);

  Presenter.AnswerCaption("&Yes");
  window.DeleteRounds1->trigger();
  // The shown round stays and has become the last one. That is why pairing is offered again,
  // deleting is not, and the sub-menu is down to 2 + 1 = 3 items.
  EXPECT_EQ(ActiveTour->RoundCount, 2);
  EXPECT_EQ(ActiveTour->CurrentRound, 1);
  EXPECT_TRUE(window.OpenedFiles.GetItem(0)->Modified);
  EXPECT_TRUE(window.CreatePairing1->isEnabled());
  EXPECT_FALSE(window.DeleteRounds1->isEnabled());
  EXPECT_EQ(window.Select1->actions().size(), 3);

  // One round after the shown one: no plural.
  Key(&window, Qt::Key_Left, Qt::ControlModifier);
  // Index 0 of two rounds is shown now, so 2 - 0 - 1 = 1 round follows it. Answering No keeps the
  // round; the test needs the text of the question.
  Presenter.AnswerCaption("&No");
  window.DeleteRounds1->trigger();
  EXPECT_EQ(Presenter.Shown.back().Text, "Delete 1 round?");
}

// The item stays enabled while results are missing; the refusal comes as a warning when the
// command runs. Changing the enabled state to depend on the results would break the expectations
// before and after the refusals.
TEST_F(MainCommands, CreatePairingRefusesWhileResultsAreMissing) {
  TfMain window;
  Open(window);
  TTour t = Swiss(2, 1);
  // Two desks without a result and one draw, which gives the count in the first message.
  AddRound(t, {{0, 5, rsNone}, {1, 4, rsNone}, {2, 3, rsDraw}});
  Use(window, t);
  ASSERT_TRUE(window.CreatePairing1->isEnabled());
  struct Case {
    int Missing;
    const char* Text;
  } cases[] = {{2, "2 results not found."}, {1, "1 result not found."}};
  // The order of the cases matters: the first sees the round as built, the second enters one
  // result before it tries again.
  for (const Case& c : cases) {
    // The numbers are rows of the desks grid, two to a desk, not desk numbers. Row 0 is the white
    // row of desk 1, and row 2, used further down, is the white row of desk 2.
    if (c.Missing == 1) SetResult(*ActiveTour, {0}, rsDraw);
    window.CreatePairing1->trigger();
    QApplication::processEvents(); // the pairing starts from the event loop
    ASSERT_FALSE(Presenter.Shown.empty());
    EXPECT_EQ(Presenter.Shown.back().Text, c.Text);
    EXPECT_EQ(Presenter.Shown.back().Level, mlWarning);
  }
  // A refused pairing neither adds a round nor marks the document as modified.
  EXPECT_EQ(ActiveTour->RoundCount, 3);
  EXPECT_FALSE(window.OpenedFiles.GetItem(0)->Modified);

  // The last result entered: the next round is paired and shown, and may be paired on from.
  SetResult(*ActiveTour, {2}, rsWin);
  window.CreatePairing1->trigger();
  QApplication::processEvents();
  EXPECT_EQ(ActiveTour->RoundCount, 4);
  EXPECT_EQ(ActiveTour->CurrentRound, 3);
  EXPECT_TRUE(window.OpenedFiles.GetItem(0)->Modified);
  // The new round has no results yet, but the item is enabled all the same because the last round
  // is shown.
  EXPECT_TRUE(window.CreatePairing1->isEnabled());
  EXPECT_FALSE(window.CancelPairing1->isEnabled());
  EXPECT_TRUE(window.Select1->actions().last()->isChecked());
}

TEST_F(MainCommands, ADocumentReopensAtItsStoredRoundClampedToItsRounds) {
  // The sample has four rounds.
  struct Case {
    // The stored position counts from 1, with 0 for the presentation, while CurrentRound counts
    // from 0. So "2" shows index 1, "9" is cut to the last index 3, and an empty position also
    // means the last round. Text that is no number gives the presentation.
    const char* Position;
    int Shown;
  } cases[] = {{"9", 3}, {"", 3}, {"0", -1}, {"2", 1}, {"x", -1}};
  for (const Case& c : cases) {
    // Stored before the document is opened, and anew in each pass, so a position left by the
    // previous window does not reach this case.
    SaveFilePos(Sample(), c.Position);
    TfMain window;
    ASSERT_TRUE(window.OpenedFiles.OpenFile(Sample(), false));
    window.OpenedFiles.Changed();
    EXPECT_EQ(ActiveTour->CurrentRound, c.Shown) << c.Position;
    const QList<QAction*> items = window.Select1->actions();
    // The four rounds and the presentation.
    ASSERT_EQ(items.size(), 5);
    EXPECT_TRUE(items[c.Shown + 1]->isChecked()) << c.Position;
  }
}

// The desks window keeps its size and goes to the top right corner, the main window fills the
// space to its left at the same height, and the table takes what is below. In an area of 1920 x
// 1080 with a desks frame of 300 x 200, the main window gets 1620 x 200 and the table 1920 x 880.
TEST_F(MainCommands, ArangeWindowsTilesTheScreensWorkArea) {
  TfMain window;
  Open(window);
  window.fDesk->resize(300, 200);
  // Measured with the window frame and before the command, because the other two rectangles are
  // computed from this size and it must not change.
  const QSize size = window.fDesk->frameGeometry().size();
  window.ArangeWindows1->trigger();
  const QRect area = window.screen()->availableGeometry();
  const QRect desk = window.fDesk->frameGeometry();
  EXPECT_EQ(desk.size(), size);
  EXPECT_EQ(desk.topRight(), area.topRight());
  EXPECT_EQ(window.frameGeometry(),
            QRect(area.left(), area.top(), area.width() - size.width(), size.height()));
  EXPECT_EQ(window.fTable->frameGeometry(),
            QRect(area.left(), area.top() + size.height(), area.width(), area.height() - size.height()));
}

// The values are written before the window is built, since the constructor's caller expects them
// right away, and read back after the window is gone. The options file is declared outside the
// inner block so that it outlives the window that holds a pointer to it.
TEST_F(MainCommands, OptionsAreKeptInTheOptionsFile) {
  TDIniFile ini(Work() + "options.ini");
  ini.WriteString("Options", "PlayerFileName", "Players/Club.tpl");
  ini.WriteBool("Options", "Table", false);
  ini.WriteInteger("fMain", "Left", 30);
  ini.WriteInteger("fMain", "Top", 40);
  ini.WriteInteger("fMain", "Width", 500);
  ini.WriteInteger("fMain", "Height", 300);
  {
    TfMain window(&ini);
    EXPECT_EQ(window.PlayerFileName, "Players/Club.tpl");
    EXPECT_FALSE(window.Table1->isChecked());
    // No DeskResults value was written, so this checks the default, which is on.
    EXPECT_TRUE(window.DeskResults1->isChecked());
    EXPECT_EQ(window.geometry().size(), QSize(500, 300));
    window.show();
    QApplication::processEvents();
    // Shown as it was left: the table window stays hidden.
    EXPECT_FALSE(window.fTable->isVisible());
    EXPECT_TRUE(window.fDesk->isVisible());
    window.PlayerFileName = "Players/Other.tpl";
    // The item toggles: the desks window is showing, so one trigger hides it, and that hidden
    // state is what the file must hold afterwards.
    window.DeskResults1->trigger();
    EXPECT_FALSE(window.fDesk->isVisible());
    EXPECT_TRUE(window.close());
  }
  // The defaults passed here are the opposite of what is expected, or differ from it. A value that
  // was never written would therefore fail the test and not pass by its default.
  EXPECT_EQ(ini.ReadString("Options", "PlayerFileName", ""), "Players/Other.tpl");
  EXPECT_FALSE(ini.ReadBool("Options", "Table", true));
  EXPECT_FALSE(ini.ReadBool("Options", "DeskResults", true));
  EXPECT_EQ(ini.ReadInteger("fMain", "Width", 0), 500);
}

TEST_F(MainCommands, TheFirstStartOpensTheSampleAndArrangesTheWindows) {
  // The first start looks in "Sample" under the program's folder, not in the "A" folder that the
  // set-up fills.
  std::filesystem::create_directories(Work() + "Sample");
  for (const auto& entry : std::filesystem::directory_iterator(ZENDRIK_SAMPLE_DIR))
    std::filesystem::copy_file(entry.path(), Work() + "Sample/" + entry.path().filename().string());
  TGlobalOptions global;
  // The global pointer refers to a local object, so it is set back to null before that object goes
  // out of scope.
  SetGlobalOptions(&global);
  for (int runCount : {1, 2}) {
    // The run count decides whether the sample is opened, so it is set before the window exists.
    // The second pass uses 2 and expects no document, although the copy made by the first pass is
    // still on the disk.
    global.Statistics.RunCount = runCount;
    TfMain window;
    window.show();
    // Showing the window is not taken to be enough: the expectations wait until the pending events
    // have run.
    QApplication::processEvents();
    if (runCount == 1) {
      // The user's own copy, so that saving it needs no write access to the program's folder.
      ASSERT_EQ(window.OpenedFiles.Count(), 1);
      EXPECT_EQ(FullPath(window.OpenedFiles.GetItem(0)->FileName), LocalDataDir() + "Sample/Sample.tin");
      EXPECT_EQ(window.TournamentName(), "Zendrik Sample Open 2026");
      EXPECT_TRUE(FileExistsEx(LocalDataDir() + "Sample/Sample.tro"));
      // The main window at the corner of the work area shows that the windows were arranged as the
      // Arange Windows command does.
      EXPECT_EQ(window.frameGeometry().topLeft(), window.screen()->availableGeometry().topLeft());
      EXPECT_TRUE(window.fTable->isVisible() && window.fDesk->isVisible());
    } else {
      EXPECT_EQ(window.OpenedFiles.Count(), 0);
    }
  }
  SetGlobalOptions(nullptr);
}

TEST_F(MainCommands, ExportOpensThePageInTheBrowser) {
  TRecordingShellServices shell;
  // The recorder takes the place of the real shell, so no browser starts and the path that would
  // be opened can be checked.
  SetShellServices(&shell);
  TfMain window;
  Open(window);
  Key(&window, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  // Taken back before the first ASSERT, which may leave the test early while the recorder is still
  // a local object.
  SetShellServices(nullptr);
  ASSERT_EQ(shell.Opened.size(), 1u);
  EXPECT_EQ(shell.Opened[0], Work() + "A/Sample.html");
  EXPECT_TRUE(FileExistsEx(Work() + "A/Sample.html"));
}

TEST_F(MainCommands, FileItemsTakeTheTournamentToReportFilesPdfAndThePrintPreview) {
  TScriptedFileDialogs dialogs;
  // The scripted dialogs hand out the accepted names in the order they were given, so each Accept
  // must come before the command that asks for it.
  SetFileDialogs(&dialogs);
  TfMain window;
  Open(window);
  dialogs.Accept({Work() + "A/Sample.trf"});
  Item(window, "ExportToTRF1")->trigger();
  // The proposed name is the tournament's own with the extension changed.
  EXPECT_EQ(dialogs.Requests.back().Name, "Sample.trf");
  ASSERT_TRUE(FileExistsEx(Work() + "A/Sample.trf"));

  // The report file becomes a new tournament, opened at once.
  dialogs.Accept({Work() + "A/Sample.trf"});
  // The import asks twice, first for the report file to read and then for the tournament file to
  // write, so two answers are queued in that order.
  dialogs.Accept({Work() + "B.tin"});
  Item(window, "ImportFromTRF1")->trigger();
  EXPECT_EQ(window.OpenedFiles.Count(), 2);
  ASSERT_NE(window.OpenedFiles.ActiveItem(), nullptr);
  // The imported tournament is now the active one, so the PDF and the preview below are made from
  // it and not from the sample.
  EXPECT_EQ(window.OpenedFiles.ActiveItem()->FileName, Work() + "B.tin");

  dialogs.Accept({Work() + "B.pdf"});
  Item(window, "ExportToPDF1")->trigger();
  // A PDF file begins with these five characters, so a file that is empty or of another kind fails
  // here.
  EXPECT_EQ(Slurp(Work() + "B.pdf").substr(0, 5), "%PDF-");

  // Ctrl+P previews the pairings; the preview is closed again from inside.
  QString shown;
  // The preview is modal and keeps the key call below from returning until it closes. The timer is
  // started first and fires inside the preview's own event loop, where it notes the name and
  // closes it. With no preview open, `shown` stays empty and the comparison fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      shown = preview->objectName();
      preview->close();
    }
  });
  Key(&window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(shown, "PrintPreview");
  SetFileDialogs(nullptr);
}

// The bar shares its actions with the menus and has none of its own, so their states need no
// second update.
TEST_F(MainCommands, TheToolBarHoldsTheMenusItemsWithImagesAndFollowsTheirStates) {
  TfMain window;
  auto names = [&] {
    QStringList list;
    for (QAction* action : window.PanelTool->actions())
      list << (action->isSeparator() ? "|" : action->objectName());
    return list.join(' ');
  };
  window.UpdateMenus();
  EXPECT_EQ(names(),
            "New1 Open1 Save1 | CreatePairing1 CancelPairing1 TournamentOptions1 | Previous1 Next1 Table1 "
            "DeskResults1");
  EXPECT_FALSE(Item(window, "CreatePairing1")->isEnabled());
  // Opening a document makes the document items again: the bar holds the new ones, with the states of the
  // menu.
  Open(window);
  // Found once means that the earlier New1 item left the bar when the document items were made
  // again.
  EXPECT_EQ(names().count("New1"), 1);
  for (QAction* action : window.PanelTool->actions())
    if (!action->isSeparator()) {
      // Compares the pointers, not the names: an old action left in the bar would not be the one
      // the window finds.
      EXPECT_EQ(window.findChild<QAction*>(action->objectName()), action)
          << action->objectName().toStdString();
      EXPECT_FALSE(action->icon().isNull());
    }
  EXPECT_TRUE(Item(window, "TournamentOptions1")->isEnabled());
  EXPECT_GT(window.PanelTool->height(), 0);
  // A screen reader reads each button by its item's caption.
  for (QToolButton* button : window.PanelTool->findChildren<QToolButton*>()) {
    // A tool bar also owns a button for items that do not fit, which has no default action and is
    // passed over.
    if (button->defaultAction() == nullptr) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    const QString name = accessible->text(QAccessible::Name); // the caption without its trailing "..."
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(button->defaultAction()->text().remove('&').startsWith(name)) << name.toStdString();
  }
}

TEST_F(MainCommands, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TfMain window;
  Open(window);
  window.resize(720, 260);
  shots::Save(window, "main-toolbar");
  // popup() returns at once, where exec() would wait for the user, so the callback can open the
  // File menu, then its sub-menu, and return the inner one.
  shots::Save(window, "main-printing", [&]() -> QWidget* {
    window.File1->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
    QMenu* printing = window.findChild<QMenu*>("Printing1");
    printing->popup(window.File1->geometry().topRight());
    return printing;
  });
  shots::Save(window, "main-tournament", [&]() -> QWidget* {
    window.Tournament1->popup(window.mapToGlobal(QPoint(40, window.menuBar()->height())));
    return window.Tournament1;
  });
}

TEST_F(MainCommands, ThePumpLetsPendingEventsThroughAtMostOncePerInterval) {
  TQtEventPump pump;
  // A timer of zero length fires the next time events are processed, so the counter tells whether
  // the pump let them through or skipped the call.
  int ran = 0;
  QTimer::singleShot(0, [&ran] { ++ran; });
  pump.ProcessMessages();
  EXPECT_EQ(ran, 1);
  QTimer::singleShot(0, [&ran] { ++ran; });
  pump.ProcessMessages(); // asked again at once: the search goes on
  EXPECT_EQ(ran, 1);
  QTest::qWait(pump.IntervalMs + 5);
  pump.ProcessMessages();
  EXPECT_EQ(ran, 2);
}

namespace {

// Thirteen players after one round of draws; the middle one may take neither colour, so the search
// has to go back and forth, asking the pump each time. The standings' recompute would clear the
// lock: Lock sets it again just before a pairing.
void Lock(TTour& t) {
  // Index 6 of the thirteen ranked players has six above and six below. The ranking is taken at
  // the time of the call, so the tournament must have its scores by then.
  t.Players[static_cast<std::size_t>(t.RankPlayers(false)[6])].First = 5;
}
// Thirteen players make six games, 0-1 up to 10-11, and player 12 stays without one. The returned
// field is not locked yet, in spite of the name; callers put it into the window first and then
// call Lock.
TTour LockedField() {
  TTour t = MakeTour(std::vector<int>(13, 1500), ttSwiss, ptOld);
  std::vector<fixtures::TGame> games;
  for (int i = 0; i + 1 < 13; i += 2) games.push_back({i, i + 1, rsDraw});
  AddRound(t, games);
  t.Recompute(false);
  return t;
}

// The user at the keyboard while the search runs: step(n) acts at the pump's n-th call.
struct TScriptedPump : TQtEventPump {
  std::function<void(int)> Step;
  int Calls = 0;
  // The step runs before the base class processes events, so whatever it posts can be handled in
  // the same call. Calls is counted inside the condition: without a step the pump behaves as its
  // base and counts nothing.
  void ProcessMessages() override {
    if (Step) Step(++Calls);
    TQtEventPump::ProcessMessages();
  }
};

} // namespace

// The trigger posts the pairing and processEvents runs it. The search then calls the pump, and the
// pump calls the step, which plays the user from inside the running search. Call 1 tries
// everything that must be held back, and call 2 cancels.
TEST_F(MainCommands, WhileThePairingRunsOnlyItsCancelGetsThrough) {
  TfMain window;
  Open(window);
  Use(window, LockedField());
  TTour* tour = ActiveTour;
  // After Use, because its refresh recomputes the standings and would clear the lock.
  Lock(*tour);
  const std::int32_t rounds = tour->RoundCount;
  TScriptedPump pump;
  // With the usual interval, calls that follow closely would let no events through. Zero makes
  // each call count.
  pump.IntervalMs = 0;
  SetEventPump(&pump);
  bool checked = false;
  pump.Step = [&](int call) {
    if (call == 1) {
      // The menus show the running search.
      EXPECT_TRUE(window.CancelPairing1->isEnabled());
      EXPECT_FALSE(window.CreatePairing1->isEnabled());
      // The Tournament menu is left out of this list because it holds the Cancel Pairing item,
      // which must stay within reach.
      for (QMenu* menu : {window.File1, window.View1, window.Options1, window.Window1, window.Help1})
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
      EXPECT_FALSE(window.TournamentOptions1->isEnabled());
      // What would close, replace or change the tournament does nothing now.
      QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);    // close the document
      QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);    // a new one
      QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier); // another round
      QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);    // quit
      QTest::keyClick(window.fDesk, Qt::Key_Delete);               // a result in the desks
      QTest::mouseClick(window.fTable, Qt::LeftButton);            // the table
      // close() returns false when the window refuses, which is how the running search keeps both
      // windows open.
      EXPECT_FALSE(window.close());
      EXPECT_FALSE(window.fDesk->close());
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Sample()))});
      // The drop event is built by hand and sent straight to the window. Both the event and its
      // data live on the stack, which is enough because sendEvent returns after delivery.
      QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&window, &drop);
      // Anything the keys, the click or the drop had posted would run now, so a late effect shows
      // up in the checks that follow.
      QApplication::processEvents();
      EXPECT_EQ(window.OpenedFiles.Count(), 1);
      EXPECT_EQ(ActiveTour, tour);
      EXPECT_TRUE(window.isVisible());
      EXPECT_TRUE(window.fDesk->isVisible());
      EXPECT_FALSE(PairingCancelFlag);
      checked = true;
    } else if (call == 2) {
      // Sent to the desks window although the short cut belongs to an item of the main window.
      QTest::keyClick(window.fDesk, Qt::Key_Escape); // Esc in any window cancels
      EXPECT_TRUE(PairingCancelFlag);
    }
  };
  window.CreatePairing1->trigger();
  QApplication::processEvents();
  // The pump is a local object, so the global pointer is cleared before an ASSERT can leave the
  // test.
  SetEventPump(nullptr);
  // The expectations above sit inside the step. If the search had never called the pump they would
  // have been skipped without a failure, which this flag rules out.
  EXPECT_TRUE(checked);
  EXPECT_GE(pump.Calls, 2);
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_EQ(Presenter.Shown.back().Text, "Pairing canceled.");
  // A cancelled search adds no round, and the position stays on the last one.
  EXPECT_EQ(tour->RoundCount, rounds);
  EXPECT_EQ(tour->CurrentRound, rounds - 1);
  EXPECT_EQ(window.OpenedFiles.Count(), 1);
  // Everything answers again.
  EXPECT_TRUE(window.File1->menuAction()->isEnabled());
  EXPECT_TRUE(window.CreatePairing1->isEnabled());
  EXPECT_FALSE(window.CancelPairing1->isEnabled());
  Key(&window, Qt::Key_Left, Qt::ControlModifier);
  // The field has one round, so rounds - 2 is -1, the presentation. The main window has to be
  // brought back to the last round before the second pairing.
  EXPECT_EQ(tour->CurrentRound, rounds - 2);

  // Esc on the main window, through the item's short cut, cancels as well.
  Key(&window, Qt::Key_Right, Qt::ControlModifier);
  // Counting starts again so that the new step sees its first call as 1.
  pump.Calls = 0;
  pump.Step = [&](int call) {
    if (call == 1) QTest::keyClick(&window, Qt::Key_Escape);
  };
  Lock(*tour);
  SetEventPump(&pump);
  window.CreatePairing1->trigger();
  QApplication::processEvents();
  SetEventPump(nullptr);
  // One call means that the search stopped at the flag without asking the pump again.
  EXPECT_EQ(pump.Calls, 1);
  EXPECT_EQ(Presenter.Shown.back().Text, "Pairing canceled.");
  EXPECT_EQ(tour->RoundCount, rounds);
}

TEST_F(MainCommands, FilesHandedOverDuringAPairingOpenAfterIt) {
  // The shell builds its main window through this function. That is why the cast to TfMain below
  // is valid.
  TQtShell shell([] { return std::make_unique<TfMain>(); });
  shell.CreateMainWindow();
  auto* window = static_cast<TfMain*>(shell.MainWindow());
  // Set by hand in place of a real search. The handed-over file must wait for as long as it is
  // true.
  PairingRunning = true;
  shell.HandOver(QString::fromStdString("zendrik " + Sample()));
  EXPECT_EQ(window->OpenedFiles.Count(), 0);
  PairingRunning = false;
  // Opening happens later from the event loop, so the test waits up to three seconds and does not
  // look just once.
  EXPECT_TRUE(QTest::qWaitFor([window] { return window->OpenedFiles.Count() == 1; }, 3000));
  shell.FreeMainWindow();
}

namespace {

// Runs `act` on the tournament options dialog once it is shown modally; `act` ends it.
void WhenOptionsShown(const std::function<void(TfTournamentOptions&)>& act) {
  // Call this before the command that opens the dialog: exec blocks, and the timer fires inside
  // its event loop. `act` is captured by value because this function has returned by then and the
  // caller's temporary is gone.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<TfTournamentOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    // Ends the dialog if `act` left it open, whether on purpose or after a failed ASSERT.
    // Otherwise the command that opened it would never return.
    if (dialog->isVisible()) dialog->reject();
  });
}

void Type(QComboBox* combo, const char* text) {
  // Replaces the whole text at once, where keyClicks would add to what is there. The box has to be
  // editable.
  combo->setEditText(text);
}

} // namespace

// Ctrl+N creates the tournament and opens the dialog in the same key call, so the checks after
// that call see the confirmed values.
TEST_F(MainCommands, ANewTournamentIsSetUpInTheOptionsDialog) {
  TfMain window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  WhenOptionsShown([](TfTournamentOptions& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // A new tournament: the presentation of no rounds, the fields reached by their labels.
    EXPECT_EQ(d.EditRoundIndex->text(), "0");
    EXPECT_EQ(d.EditRoundCount->text(), "0");
    EXPECT_EQ(d.ComboBoxWinScore->count(), 4);
    EXPECT_EQ(d.ComboBoxWinScore->itemText(1), "0.5");
    EXPECT_EQ(d.focusWidget(), d.ComboBoxTitle);
    QTest::keyClicks(d.ComboBoxTitle, "Club Championship");
    // Every field is named by its label (read out, and reached by the label's key).
    QSet<QWidget*> named;
    // The fields that some label names as its buddy; each combo box of the dialog must be among
    // them.
    for (QLabel* label : d.findChildren<QLabel*>())
      if (label->buddy() != nullptr) named << label->buddy();
    for (QWidget* field : d.findChildren<QComboBox*>())
      EXPECT_TRUE(named.contains(field)) << field->objectName().toStdString();
    d.ComboBoxType->setCurrentIndex(ttSwiss);
    Type(d.ComboBoxWinScore, "1.5");
    QTest::keyClick(d.ComboBoxSite, Qt::Key_Return); // Enter confirms
    EXPECT_FALSE(d.isVisible());
  });
  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
  ASSERT_NE(ActiveTour, nullptr);
  EXPECT_EQ(ActiveTour->Name, "Club Championship");
  EXPECT_EQ(ActiveTour->TourType, ttSwiss);
  // Scores are kept in tenths, so 1.5 becomes 15. The forfeit win follows the win score without a
  // field being typed for it.
  EXPECT_EQ(ActiveTour->Scores[WinScore], 15);
  EXPECT_EQ(ActiveTour->Scores[WinCScore], 15);
  EXPECT_EQ(window.TournamentName(), "Club Championship");
  EXPECT_TRUE(window.OpenedFiles.GetItem(0)->Modified);
  EXPECT_TRUE(window.TournamentOptions1->isEnabled());
}

// One visit to the dialog covers a refusal and then a success, a second one covers leaving with
// Esc.
TEST_F(MainCommands, OptionsDialogFieldsStatesAndRefusals) {
  TfMain window;
  Open(window);
  Use(window, Swiss(5, 2));
  // Different from the win score on purpose: after OK the two are expected to be equal, although
  // the win field was not touched.
  ActiveTour->Scores[WinCScore] = 7; // a forfeit win worth something else, as read from a file

  // The system decides which fields apply; the round fields show the position.
  WhenOptionsShown([](TfTournamentOptions& d) {
    // The field counts rounds from 1, so index 2 reads as 3.
    EXPECT_EQ(d.EditRoundIndex->text(), "3");
    EXPECT_EQ(d.EditRoundCount->text(), "5");
    // Five players: three rounds from the field, and five are played; an empty field says so.
    EXPECT_EQ(d.ComboBoxRounds->currentText(), "");
    EXPECT_EQ(d.ComboBoxRounds->lineEdit()->placeholderText(), "5");
    struct Case {
      TTourType Type;
      bool Pairing, MaxLoses, Rounds;
    } cases[] = {{ttSwiss, true, false, true}, {ttEvery, false, false, false}, {ttKnockOut, false, true, true}};
    for (const Case& c : cases) {
      d.ComboBoxType->setCurrentIndex(c.Type);
      EXPECT_EQ(d.ComboBoxPairing->isEnabled(), c.Pairing) << c.Type;
      EXPECT_EQ(d.ComboBoxMaxLoses->isEnabled(), c.MaxLoses) << c.Type;
      EXPECT_EQ(d.ComboBoxRounds->isEnabled(), c.Rounds) << c.Type;
    }
    // Round robin with rounds present is refused and nothing is stored; the dialog stays.
    d.ComboBoxType->setCurrentIndex(ttEvery);
    // Typed before the refusal. It stays in the field, is stored by the second OK, and is the name
    // expected at the end.
    Type(d.ComboBoxTitle, "Renamed");
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    // Single elimination is allowed with rounds.
    d.ComboBoxType->setCurrentIndex(ttKnockOut);
    Type(d.ComboBoxMaxLoses, "2");
    Type(d.ComboBoxRounds, "7");
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  });
  window.TournamentOptions1->trigger();
  // Exactly one message: the refusal of the round robin. The change to single elimination raised
  // none.
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Game type can not be changed.");
  EXPECT_EQ(ActiveTour->TourType, ttKnockOut);
  EXPECT_EQ(ActiveTour->MaxLoses, 2u);
  EXPECT_EQ(ActiveTour->PlannedRounds, 7);
  EXPECT_EQ(ActiveTour->Name, "Renamed");
  EXPECT_EQ(ActiveTour->Scores[WinCScore], ActiveTour->Scores[WinScore]);
  EXPECT_TRUE(window.OpenedFiles.GetItem(0)->Modified);
  EXPECT_EQ(window.TournamentName(), "Renamed");

  // Cancel and Esc store nothing.
  WhenOptionsShown([](TfTournamentOptions& d) {
    Type(d.ComboBoxTitle, "Not kept");
    QTest::keyClick(d.ComboBoxTitle, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  window.TournamentOptions1->trigger();
  EXPECT_EQ(ActiveTour->Name, "Renamed");
}

TEST_F(MainCommands, TheDutchSystemIsChosenInTheOptionsAndItsRoundsAreChecked) {
  TfMain window;
  Open(window);
  Use(window, MakeTour({1500, 1600, 1700, 1800, 1900, 2000}));
  WhenOptionsShown([](TfTournamentOptions& d) {
    // The states of the fields follow one another: the Dutch method enables the first colour and
    // the acceleration box, and ticking that box enables the number of rounds.
    EXPECT_FALSE(d.ComboBoxFirstColour->isEnabled()); // the rating-based method
    d.ComboBoxPairing->setCurrentIndex(ptDutch);
    EXPECT_TRUE(d.ComboBoxFirstColour->isEnabled());
    EXPECT_TRUE(d.CheckBoxAccelerated->isEnabled());
    EXPECT_FALSE(d.ComboBoxAcceleratedRounds->isEnabled());
    d.CheckBoxAccelerated->setChecked(true);
    EXPECT_TRUE(d.ComboBoxAcceleratedRounds->isEnabled());
    d.ComboBoxFirstColour->setCurrentIndex(fcBlack);
    Type(d.ComboBoxAcceleratedRounds, "2");
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  });
  window.TournamentOptions1->trigger();
  EXPECT_EQ(ActiveTour->PairingType, ptDutch);
  EXPECT_EQ(ActiveTour->FirstColour, fcBlack);
  EXPECT_EQ(ActiveTour->AcceleratedRounds, 2);
  EXPECT_FALSE(window.CheckPairings1->isEnabled()); // no rounds yet

  window.CreatePairing1->trigger();
  QApplication::processEvents();
  ASSERT_EQ(ActiveTour->RoundCount, 1);
  ASSERT_TRUE(window.CheckPairings1->isEnabled());
  window.CheckPairings1->trigger();
  QApplication::processEvents(); // the check lets events through like the pairing
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_EQ(Presenter.Shown.back().Text, "Every round is paired as the FIDE Dutch System pairs it.");
  EXPECT_EQ(Presenter.Shown.back().Level, mlInformation);

  // Exchanges the colours at desk 1 directly in the round, past the commands, so that the check
  // has one desk to report.
  std::swap(ActiveTour->Rounds[0].Desks[0].White, ActiveTour->Rounds[0].Desks[0].Black);
  window.CheckPairings1->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Presenter.Shown.back().Level, mlWarning);
  // The first pair is the desk as it stands, white first, and the second is what the rules give.
  // The names are the same two because just the colours were exchanged.
  EXPECT_EQ(Presenter.Shown.back().Text, "'1' desk differs from the pairing of the FIDE Dutch System:\n"
                                         "Round '1', desk '1': 'Player 105 - Player 103', by the rules 'Player 103 - Player 105'.");

  // Once a round exists the first colour and the acceleration stay as they are.
  WhenOptionsShown([](TfTournamentOptions& d) {
    EXPECT_FALSE(d.ComboBoxFirstColour->isEnabled());
    EXPECT_FALSE(d.CheckBoxAccelerated->isEnabled());
    EXPECT_EQ(d.ComboBoxFirstColour->currentIndex(), fcBlack);
  });
  // The callback neither confirms nor cancels, so WhenOptionsShown rejects the dialog and nothing
  // is stored.
  window.TournamentOptions1->trigger();
}

// OK stores the fields one after another and stops at the first bad one. The title comes before
// the date and is kept; the draw score comes after it and keeps its old value.
TEST_F(MainCommands, OptionsDialogKeepsWhatWasStoredBeforeAnInputError) {
  TfMain window;
  Open(window);
  const std::int32_t draw = ActiveTour->Scores[DrawScore];
  WhenOptionsShown([](TfTournamentOptions& d) {
    Type(d.ComboBoxTitle, "Spring Open");
    Type(d.ComboBoxStart, "31.02.x");
    Type(d.ComboBoxDrawScore, "2");
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()); // the user corrects the date
  });
  window.TournamentOptions1->trigger();
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Level, mlWarning);
  EXPECT_EQ(ActiveTour->Name, "Spring Open");
  EXPECT_EQ(ActiveTour->Scores[DrawScore], draw);
  // The dialog was rejected in the end, but that does not take back the stored title, so the
  // document counts as modified.
  EXPECT_TRUE(window.OpenedFiles.GetItem(0)->Modified);
  EXPECT_EQ(window.TournamentName(), "Spring Open");
}

TEST_F(MainCommands, APairingsOwnMessageIsAnsweredWhileOtherInputIsHeldBack) {
  TfMain window;
  Open(window);
  // The guard acts for as long as it lives, so no search is needed to see what it lets through.
  TPairingGuard guard(window.CancelPairing1, window.menuBar());
  QDialog message(&window);
  message.setWindowModality(Qt::ApplicationModal);
  auto* answer = new QLineEdit(&message);
  // show() and not exec(), so that the test goes on while the message is open.
  message.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&message));
  QTest::keyClicks(answer, "ok");
  EXPECT_EQ(answer->text(), "ok");
  // Dropped counts the input held back. Typing into the modal message must not add to it.
  EXPECT_EQ(guard.Dropped, 0);
  QTest::keyClick(answer, Qt::Key_Escape); // closes the message, cancels nothing
  EXPECT_FALSE(message.isVisible());
  EXPECT_FALSE(PairingCancelFlag);
  // Taken anew instead of assuming zero, so the comparison below covers just the key sent after
  // the message has closed.
  const int dropped = guard.Dropped;
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_GT(guard.Dropped, dropped);
}

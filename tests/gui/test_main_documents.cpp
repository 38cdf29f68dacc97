// The main window with tournaments open: two copies of the sample, switched by Ctrl+Tab and the
// "Window" menu, one saved under a new name, both closed with an unsaved change answered No; the
// short cuts of every "File" and "Window" command; files dropped on the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>

#include "gui/uDView.h"
#include "gui/uMain.h"
#include "gui/ufOpenedFiles.h"
#include "platform/uFileDialogs.h"
#include "platform/uMessagePresenter.h"
#include "storage/StorageFixture.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "storage/uWatch.h"
#include "tournament/uActiveTour.h"

namespace {

// The scratch folder of the storage tests is the program's folder here, with two copies of the
// sample tournament in it.
class MainDocuments : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
    SetFileDialogs(&Dialogs);
    for (const char* copy : {"A", "B"}) {
      std::filesystem::create_directories(Work() + copy);
      for (const auto& entry : std::filesystem::directory_iterator(ZENDRIK_SAMPLE_DIR))
        std::filesystem::copy_file(entry.path(), Work() + copy + "/" + entry.path().filename().string());
    }
  }
  void TearDown() override {
    SetFileDialogs(nullptr);
    ClearWatchList();
    StorageTest::TearDown();
  }

  static QAction* Action(QWidget& window, const char* name) { return window.findChild<QAction*>(name); }
  static void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&window, key, modifiers);
    QApplication::processEvents();
  }
  // Ctrl+Tab as a user does it: the switcher opens with the next document selected while Ctrl
  // is held, and releasing Ctrl chooses it.
  static void SwitchKey(TfMain& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTimer::singleShot(0, [&window] {
      if (window.fOpenedFiles != nullptr && window.fOpenedFiles->isVisible())
        QTest::keyRelease(window.fOpenedFiles->DViewOpenedFiles, Qt::Key_Control);
    });
    Key(window, key, modifiers);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  TScriptedFileDialogs Dialogs;
};

} // namespace

TEST_F(MainDocuments, TwoSamplesSwitchedSavedAndClosed) {
  TfMain window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // Ctrl+O: both copies at once.
  const std::string a = Work() + "A/Sample.tin", b = Work() + "B/Sample.tin";
  Dialogs.Accept({a, b});
  Key(window, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Dialogs.Requests.size(), 1u);
  EXPECT_EQ(Dialogs.Requests[0].Settings.Title, "Open Tournament");
  ASSERT_EQ(window.OpenedFiles.Count(), 2);
  EXPECT_EQ(window.windowTitle().toStdString(), "Zendrik - (2/2) " + DisplayPath(b));
  EXPECT_EQ(ActiveTour, window.Documents->Tour(1));
  EXPECT_EQ(window.TournamentName(), "Zendrik Sample Open 2026");

  // Ctrl+Tab from the last document goes round to the first, never to no document.
  SwitchKey(window, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_NE(window.fOpenedFiles, nullptr); // the switcher took the keys
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), 0);
  EXPECT_EQ(ActiveTour, window.Documents->Tour(0));
  EXPECT_EQ(window.windowTitle().toStdString(), "Zendrik - (1/2) " + DisplayPath(a));
  SwitchKey(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), 1);
  // "<none>" is still the Window menu's to choose.
  Action(window, "WindowNone1")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), -1);
  EXPECT_EQ(window.windowTitle(), "Zendrik - (0/2)");
  EXPECT_TRUE(window.TournamentName().isEmpty());

  // The "Window" menu lists both, the active one checked; choosing the second activates it.
  QAction* second = Action(window, "WindowItem1");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text(), "&2 Sample.tin");
  EXPECT_TRUE(Action(window, "WindowNone1")->isChecked());
  second->trigger();
  QApplication::processEvents();
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), 1);
  EXPECT_TRUE(Action(window, "WindowItem1")->isChecked());
  EXPECT_EQ(ActiveTour, window.Documents->Tour(1));

  // A change, then F12: saved under a new name with the whole set.
  ActiveTour->Name = "Renamed Open";
  window.OpenedFiles.Modified();
  EXPECT_EQ(window.windowTitle().toStdString(), "Zendrik - (2/2) * " + DisplayPath(b));
  Dialogs.Accept({Work() + "New.tin"});
  Key(window, Qt::Key_F12, Qt::NoModifier);
  EXPECT_EQ(window.OpenedFiles.GetItem(1)->FileName, ShortenPath(Work() + "New.tin"));
  for (const char* ext : {"tin", "tpl", "tro", "trd"})
    EXPECT_TRUE(FileExistsEx(Work() + "New." + ext)) << ext;
  EXPECT_NE(Slurp(Work() + "New.tin").find("Name=Renamed Open"), std::string::npos);
  EXPECT_EQ(window.windowTitle().toStdString(), "Zendrik - (2/2) " + DisplayPath(Work() + "New.tin"));
  EXPECT_EQ(Action(window, "WindowItem1")->text(), "&2 New.tin");

  // An unsaved change in the first; closing the window asks, No drops it, both documents close.
  window.OpenedFiles.SetActive(0);
  const std::string before = Slurp(a);
  ActiveTour->Name = "Never Saved";
  window.OpenedFiles.Modified();
  Presenter.AnswerCaption("&No");
  EXPECT_TRUE(window.close());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text.rfind(DisplayPath(a) + "\nSave the changes made in the last ", 0), 0u);
  EXPECT_EQ(Slurp(a), before);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainDocuments, EveryDocumentCommandHasItsKey) {
  TfMain window;
  window.OpenedFiles.OpenFile(Work() + "A/Sample.tin", false);
  window.OpenedFiles.Changed();
  const std::vector<std::pair<const char*, QKeySequence>> keys = {
      {"New1", QKeySequence("Ctrl+N")},
      {"Open1", QKeySequence("Ctrl+O")},
      {"Close1", QKeySequence("Ctrl+W")},
      {"Save1", QKeySequence("Ctrl+S")},
      {"SaveAs1", QKeySequence("F12")},
      {"SaveCopyAs1", QKeySequence("Ctrl+F12")},
      {"SaveAll1", QKeySequence("Ctrl+Shift+S")},
      {"DeleteFile1", QKeySequence("Ctrl+Shift+Del")},
      {"PreviousWindow1", QKeySequence("Ctrl+Shift+Tab")},
      {"NextWindow1", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
      {"ExportToHTML1", QKeySequence("Ctrl+Alt+E")}};
  for (const auto& [name, key] : keys) {
    QAction* action = Action(window, name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->shortcut(), key) << name;
  }
  EXPECT_TRUE(Action(window, "PreviousWindow1")
                  ->shortcuts()
                  .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)));
  // The commands without a short cut are reached through their menu by an accelerator of their own.
  for (const char* name : {"OpenDirectory1", "Reopen1", "CloseAll1", "Revert1", "MoveAs1", "Properties1"}) {
    QAction* action = Action(window, name);
    if (action == nullptr) action = window.findChild<QMenu*>(name)->menuAction();
    EXPECT_NE(action->text().indexOf('&'), -1) << name;
  }
  QStringList accelerators;
  for (QAction* action : window.File1->actions()) {
    const int at = action->text().indexOf('&');
    if (at >= 0) accelerators << action->text().mid(at + 1, 1).toLower();
  }
  EXPECT_EQ(accelerators.removeDuplicates(), 0) << accelerators.join(' ').toStdString();
}

TEST_F(MainDocuments, DroppedFilesOpen) {
  TfMain window;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Work() + "A/Sample.tin")),
                QUrl::fromLocalFile(QString::fromStdString(Work() + "B"))});
  QDragEnterEvent enter(QPoint(10, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  // The folder holds one tournament, which opens too.
  EXPECT_EQ(window.OpenedFiles.Count(), 2);
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), 1);
}

TEST_F(MainDocuments, TheSwitcherMovesWhileCtrlIsHeld) {
  TfMain window;
  for (const char* copy : {"A", "B"}) window.OpenedFiles.OpenFile(Work() + copy + "/Sample.tin", false);
  std::filesystem::create_directories(Work() + "C");
  std::filesystem::copy_file(Work() + "A/Sample.tin", Work() + "C/Sample.tin");
  std::filesystem::copy_file(Work() + "A/Sample.tpl", Work() + "C/Sample.tpl");
  std::filesystem::copy_file(Work() + "A/Sample.tro", Work() + "C/Sample.tro");
  window.OpenedFiles.OpenFile(Work() + "C/Sample.tin", false);
  window.OpenedFiles.SetActive(1);
  TfOpenedFiles switcher(window.OpenedFiles, nullptr, &window);
  TDView* grid = switcher.DViewOpenedFiles;
  EXPECT_EQ(switcher.windowTitle(), "Opened Files");
  EXPECT_EQ(grid->RowCount(), 0);

  // From the second row, Tab with Ctrl held selects the third; releasing Ctrl activates it.
  switcher.Popup(0, false);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->SelectedRows(), std::vector<std::int32_t>{1});
  QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(grid->SelectedRows(), std::vector<std::int32_t>{2});
  EXPECT_EQ(grid->CellText(1, 2), "Sample.tin");
  QTest::keyRelease(grid, Qt::Key_Control);
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), 2);
  EXPECT_FALSE(switcher.isVisible());

  // Escape leaves the active document as it was.
  switcher.Popup(-1, false);
  EXPECT_EQ(grid->SelectedRows(), std::vector<std::int32_t>{1});
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(switcher.isVisible());
  QTest::keyRelease(grid, Qt::Key_Control);
  EXPECT_EQ(window.OpenedFiles.ActiveIndex(), 2);
}

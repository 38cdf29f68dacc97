// The "File Extensions" window in a scratch home: it lists the program's types, registers and
// unregisters them through its pop-up menu (writing under the scratch desktop folders only), says
// what the desktop's missing tools could not do, and closes with Esc.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/shots.h"
#include "gui/uDView.h"
#include "gui/uGridMenu.h"
#include "gui/ufFileExt.h"
#include "shell/ShellFixture.h"
#include "shell/uCommon.h"
#include "shell/uDesktopEntries.h"
#include "shell/uFileExt.h"
#include "storage/uDIniFile.h"

namespace {

class FileExtWindow : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ::setenv("PATH", (Dir + "no-tools").c_str(), 1); // the desktop's cache tools are missing
    SetShortcutProgram("/usr/lib/zendrik/zendrik");
    StartShellServices();
    FreeFileTypes();
    AddTournamentFileTypes();
  }
  void TearDown() override {
    StopShellServices();
    SetShortcutProgram({});
    ShellTest::TearDown();
  }
  static QAction* Item(TfFileExt& window, const char* name) { return window.findChild<QAction*>(name); }
  // Opens the pop-up menu on a row by the keyboard and chooses an item.
  static void Choose(TfFileExt& window, std::int32_t row, const char* name) {
    TDView& grid = *window.DViewFileExtensions;
    grid.Select(0, grid.PositionOf(row), ssNone);
    QTest::keyClick(&grid, Qt::Key_Menu);
    ASSERT_TRUE(window.PopupMenuFE->isVisible());
    Item(window, name)->trigger();
    window.PopupMenuFE->close();
  }
};

} // namespace

TEST_F(FileExtWindow, RegistersAndUnregistersThroughItsMenu) {
  TfFileExt window;
  window.Renew(false);
  window.show();
  TDView& grid = *window.DViewFileExtensions;
  EXPECT_EQ(window.windowTitle(), "File Extensions 0 / 4");
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.CellText(0, 0), "tin");
  EXPECT_EQ(grid.CellText(1, 0), "Tournament Info");
  EXPECT_EQ(grid.CellText(3, 0), "Zendrik");
  EXPECT_EQ(grid.CellText(4, 0), "\"/usr/lib/zendrik/zendrik\" \"%1\"");
  // An unregistered type's extension is struck through.
  grid.PaintText(0, 0, {0, 0, 40, 18});
  EXPECT_EQ(grid.CellFontStyle, fsStrikeOut);
  EXPECT_FALSE(window.LabelReport->isVisible());

  // Menu state over the focused row, then "Register" on it.
  grid.Select(0, grid.PositionOf(1), ssNone);
  QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(window.PopupMenuFE->isVisible());
  EXPECT_TRUE(Item(window, "Register1")->isEnabled());
  EXPECT_FALSE(Item(window, "Register1")->isChecked());
  EXPECT_TRUE(Item(window, "Unregister1")->isChecked());
  window.PopupMenuFE->close();
  Choose(window, 1, "Register1");
  EXPECT_EQ(window.windowTitle(), "File Extensions 1 / 4");
  EXPECT_TRUE(Exists(Data() + "mime/packages/zendrik-tpl.xml"));
  EXPECT_TRUE(Exists(Data() + "applications/zendrik-open-tpl.desktop"));
  grid.PaintText(0, 1, {0, 0, 40, 18});
  EXPECT_EQ(grid.CellFontStyle, fsNormal);
  // The tools that were not there are named.
  EXPECT_TRUE(window.LabelReport->isVisible());
  EXPECT_TRUE(window.LabelReport->text().contains("'update-mime-database' is not installed"));

  Choose(window, 1, "RegisterAll1");
  EXPECT_EQ(window.windowTitle(), "File Extensions 4 / 4");
  Choose(window, 2, "Unregister1");
  EXPECT_EQ(window.windowTitle(), "File Extensions 3 / 4");
  EXPECT_FALSE(Exists(Data() + "mime/packages/zendrik-tro.xml"));
  Choose(window, 0, "UnregisterAll1");
  EXPECT_EQ(window.windowTitle(), "File Extensions 0 / 4");
  EXPECT_FALSE(Exists(Data() + "applications/zendrik-open-tin.desktop"));

  // The same commands as buttons; the row ones follow the focused row.
  auto button = [&window](const char* name) { return window.findChild<QPushButton*>(name); };
  grid.Select(0, grid.PositionOf(3), ssNone);
  ASSERT_TRUE(button("ButtonRegister")->isEnabled());
  QTest::mouseClick(button("ButtonRegister"), Qt::LeftButton);
  EXPECT_EQ(window.windowTitle(), "File Extensions 1 / 4");
  EXPECT_TRUE(FileTypes()[3].Registered);
  QTest::mouseClick(button("ButtonUnregisterAll"), Qt::LeftButton);
  EXPECT_EQ(window.windowTitle(), "File Extensions 0 / 4");
  EXPECT_TRUE(Presenter.Shown.empty());
  QTest::mouseClick(button("ButtonClose"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FileExtWindow, ShownModallyAndClosedWithEsc) {
  FreeFileTypes(); // the window lists the tournament types when nobody did
  QWidget parent;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<TfFileExt*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    seen = window->isModal() && window->DViewFileExtensions->RowCount() == 4;
    QTest::keyClick(window->DViewFileExtensions, Qt::Key_Escape);
  });
  ShowFileTypes(&parent);
  EXPECT_TRUE(seen);
  // Its placement is kept for the next time.
  EXPECT_GE(MainIni()->SectionIndex("fFileExt"), 0);
}

TEST_F(FileExtWindow, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TfFileExt window;
  FileTypeAction(faRegister, FileTypes()[0]);
  FileTypeAction(faRegister, FileTypes()[3]);
  window.Renew(true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TDView& grid = *window.DViewFileExtensions;
  grid.Select(0, grid.PositionOf(1), ssNone);
  shots::Save(window, "desks-fileext", [&]() -> QWidget* {
    PopupGridMenuAtFocus(&grid, window.PopupMenuFE);
    return window.PopupMenuFE;
  });
}

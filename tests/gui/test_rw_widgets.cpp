/*
 * Checks that window placement, menu items, combo boxes and check boxes survive a trip through an
 * ini file. The last argument of each RW call picks the direction: true writes the widget's state,
 * false reads it back. Widgets get object names first, because section or key names are derived
 * from them. Each test then looks at the stored text through the fixture, or at the widget after a
 * read, and works on an ini file in a temporary directory of its own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>

#include <cstdlib>
#include <filesystem>

#include "gui/uRWWidgets.h"
#include "platform/uMessagePresenter.h"
#include "storage/uDIniFile.h"
#include "storage/uMsg.h"

namespace {

class WidgetBindings : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/zendrik-bindings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
    Ini = std::make_unique<TDIniFile>(Dir + "/Options.ini");
  }
  void TearDown() override {
    // The ini object is released while its directory still exists.
    Ini.reset();
    std::filesystem::remove_all(Dir);
  }
  std::string Value(const char* section, const char* key) {
    // The default marks an absent key, so a test can tell "never written" from a stored value.
    return Ini->ReadString(section, key, "<missing>");
  }

  THeadlessMessagePresenter Presenter;
  // Built from Presenter and therefore declared after it: members are destroyed in reverse order,
  // so the scope ends while the presenter is still alive.
  TScopedMessagePresenter Scope{Presenter};
  std::string Dir;
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(WidgetBindings, WindowPlacementRoundTripWithTheMaximisedState) {
  QMainWindow window;
  window.setObjectName("fTable");
  window.move(50, 60);
  window.resize(400, 300);
  RWFormPos(*Ini, &window, true);
  EXPECT_EQ(Value("fTable", "WindowState"), "wsNormal");
  EXPECT_EQ(Value("fTable", "Left") + " " + Value("fTable", "Top"), "50 60");
  EXPECT_EQ(Value("fTable", "Width") + " " + Value("fTable", "Height"), "400 300");

  window.showMaximized();
  RWFormPos(*Ini, &window, true);
  EXPECT_EQ(Value("fTable", "WindowState"), "wsMaximized");
  EXPECT_EQ(Value("fTable", "Width"), "400"); // the last normal bounds stay

  // A second window with the same object name reads the section that the first one wrote.
  QMainWindow restored;
  restored.setObjectName("fTable");
  RWFormPos(*Ini, &restored, false);
  EXPECT_TRUE(restored.windowState().testFlag(Qt::WindowMaximized));
  // Leaving the maximised state must bring back the stored normal bounds, not the size of the
  // screen.
  restored.showNormal();
  EXPECT_EQ(restored.pos(), QPoint(50, 60));
  EXPECT_EQ(restored.size(), QSize(400, 300));
}

TEST_F(WidgetBindings, AStoredPlacementOffTheScreensIsPulledBack) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Ini->WriteString("fDesk", "WindowState", "wsNormal");
  // Each value but the height breaks a limit. On a screen 800 wide that starts at 0, Left becomes
  // 799 + 3000 = 3799 and Width 1300, so the read has to move the window and also narrow it.
  Ini->WriteInteger("fDesk", "Left", screen.right() + 3000);
  Ini->WriteInteger("fDesk", "Top", -4000);
  Ini->WriteInteger("fDesk", "Width", screen.width() + 500);
  Ini->WriteInteger("fDesk", "Height", 200);
  QMainWindow window;
  window.setObjectName("fDesk");
  RWFormPos(*Ini, &window, false);
  EXPECT_TRUE(screen.contains(window.geometry())) << window.geometry().x() << "," << window.geometry().y();
  EXPECT_EQ(window.height(), 200);
}

TEST_F(WidgetBindings, MissingPositionCentresAndAFixedDialogKeepsItsSize) {
  QDialog dialog;
  dialog.setObjectName("fInput");
  dialog.setFixedSize(200, 100);
  RWFormPos(*Ini, &dialog, false); // nothing stored: centred in the screen's work area
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // On an 800 x 600 work area this gives (300, 250).
  EXPECT_EQ(dialog.pos(),
            QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));
  // Saving a fixed-size dialog stores its position but neither size nor state.
  RWFormPos(*Ini, &dialog, true);
  EXPECT_EQ(Value("fInput", "Width"), "<missing>");
  EXPECT_EQ(Value("fInput", "WindowState"), "<missing>");
  EXPECT_NE(Value("fInput", "Left"), "<missing>");
}

TEST_F(WidgetBindings, MenuItemsComboBoxesAndCheckBoxesUnderTheirKeys) {
  QAction item;
  item.setObjectName("ShowCrossTable1");
  item.setCheckable(true);
  item.setChecked(true);
  QComboBox list;
  list.setObjectName("ComboBoxType");
  list.addItems({"Swiss", "Round Robin", "Knock Out"});
  list.setCurrentIndex(2);
  QComboBox editable;
  editable.setObjectName("ComboBoxClub");
  editable.setEditable(true);
  editable.setEditText("Sokol");
  QCheckBox box;
  box.setObjectName("CheckBoxAll");
  box.setChecked(true);
  RWMenuItem(*Ini, "Table", &item, true);
  RWComboBox(*Ini, "Options", &list, true);
  RWComboBox(*Ini, "Options", &editable, true);
  RWCheckBox(*Ini, "Options", &box, true);
  // The trailing digit of the item's name is not part of the key.
  EXPECT_EQ(Value("Table", "ShowCrossTable"), "1");
  // A plain list stores its index under the name without "ComboBox"; an editable box stores its
  // text instead.
  EXPECT_EQ(Value("Options", "Type"), "2");
  EXPECT_EQ(Value("Options", "Club"), "Sokol");
  EXPECT_EQ(Value("Options", "CheckBoxAll"), "1"); // no prefix of check boxes is dropped

  // All four widgets leave their stored values, so the checks below pass only if the read really
  // sets them.
  item.setChecked(false);
  list.setCurrentIndex(0);
  editable.setEditText("");
  box.setChecked(false);
  // Created after the reset to index 0, so it counts only changes made by the read.
  QSignalSpy changed(&list, &QComboBox::currentIndexChanged);
  RWMenuItem(*Ini, "Table", &item, false);
  RWComboBox(*Ini, "Options", &list, false);
  RWComboBox(*Ini, "Options", &editable, false);
  RWCheckBox(*Ini, "Options", &box, false);
  EXPECT_TRUE(item.isChecked());
  EXPECT_EQ(list.currentIndex(), 2);
  EXPECT_EQ(changed.count(), 0); // reading does not fire the change notification
  EXPECT_EQ(editable.currentText(), "Sokol");
  EXPECT_TRUE(box.isChecked());

  // Index 7 lies outside 0 to 2, so the current selection stays as it was.
  Ini->WriteString("Options", "Type", "7"); // the list has fewer items now
  RWComboBox(*Ini, "Options", &list, false);
  EXPECT_EQ(list.currentIndex(), 2);
}

} // namespace

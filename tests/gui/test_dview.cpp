// The grid widget with real mouse and key events: what it adds to the grid's rules (painting only
// the visible cells, header marks, mouse resizing and moving, zoom, hints, the filter box, the
// clipboard, accessibility) and the grid's edge cases as a user meets them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "gui/uDView.h"
#include "gui/uTextFilter.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "text/uSorts.h"

namespace {

class DViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetSortLocale("en_US");
    TDViewState::ScrollLock = false;
    Window.setObjectName("fTable");
    auto* layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    View = new TDView(&Window);
    View->setObjectName("DViewTable");
    layout->addWidget(View);
    View->OnGetData = [this](TDViewState&, std::string& data, std::int32_t column, std::int32_t row,
                             const TRect&) {
      ++GetDataCalls;
      data = Cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    };
    Window.resize(420, 300);
    Window.show();
    View->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    SetSortLocale({});
    TDViewState::ScrollLock = false;
  }

  void Fill(std::vector<std::vector<std::string>> cells, std::vector<std::string> captions) {
    Cells = std::move(cells);
    View->SetColumnCount(0);
    for (auto& caption : captions) View->AddColumn(caption, 100);
    View->SetRowCount(static_cast<std::int32_t>(Cells.size()));
    View->DataChanged();
  }
  void FillPlayers() {
    Fill({{"Novak", "2", "B"},
          {"Adams", "1", "A"},
          {"Baker", "2", "A"},
          {"Cech", "1", "B"},
          {"Dvorak", "2", "A"}},
         {"Name", "Score", "Club"});
  }
  std::vector<std::int32_t> Shown() const {
    const auto& order = View->DisplayOrder();
    return {order.begin(), order.begin() + View->ShownRowCount()};
  }
  QWidget* Surface() const { return View->viewport(); }
  QPoint HeaderPoint(int position) const {
    const TRect r = View->HeaderRect(position);
    return {(r.Left + r.Right) / 2, r.Height() / 2};
  }
  QPoint CellPoint(int column, int position) const { return View->VisualRect(column, position).center(); }
  QAccessibleTableInterface* Table() const {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(View);
    return iface != nullptr ? iface->tableInterface() : nullptr;
  }

  QWidget Window;
  TDView* View = nullptr;
  std::vector<std::vector<std::string>> Cells;
  int GetDataCalls = 0;
};

} // namespace

TEST_F(DViewTest, HeaderClicksSortAndMarkTheirRank) {
  FillPlayers();
  const std::vector<std::string> marks = {"^", "\\", "^"};
  for (const auto& mark : marks) {
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, HeaderPoint(1));
    EXPECT_EQ(View->SortMark(1), mark);
  }
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 3, 0, 2, 4}));

  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, HeaderPoint(0));
  EXPECT_EQ(View->SortMark(0), "^2");
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 3, 2, 4, 0}));
  // The rank is what a screen reader hears for the header.
  QAccessibleInterface* header = Table()->cellAt(0, 0)->tableCellInterface()->columnHeaderCells().value(0);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(QAccessible::Name), "Name");
  EXPECT_EQ(header->text(QAccessible::Description), "Sorted ascending, sort key 2");
  // The marks are painted: the header with a sort differs from the one without.
  const QImage sorted = View->grab().toImage();
  View->SetSortColumns({});
  EXPECT_NE(View->grab().toImage(), sorted);
}

TEST_F(DViewTest, PaintingAsksOnlyForTheVisibleCells) {
  Cells.assign(100000, {"Player", "2.5", "Club"});
  View->SetColumnCount(0);
  View->AddColumn("Name", 100);
  View->AddColumn("Score", 60);
  View->AddColumn("Club", 100);
  GetDataCalls = 0;
  View->SetRowCount(100000);
  View->DataChanged();
  EXPECT_LE(GetDataCalls, 3); // each column has data in its first row
  GetDataCalls = 0;
  Surface()->repaint();
  const int visible = View->VisiblePositionCount();
  EXPECT_GT(visible, 5);
  EXPECT_LE(GetDataCalls, visible * 3);
  EXPECT_EQ(View->verticalScrollBar()->maximum(), View->MaxOffsetY());

  QTest::keyClick(View, Qt::Key_End);
  EXPECT_EQ(View->FocusedRow(), 99999);
  EXPECT_EQ(View->verticalScrollBar()->value(), View->verticalScrollBar()->maximum());
  GetDataCalls = 0;
  Surface()->repaint();
  EXPECT_LE(GetDataCalls, View->VisiblePositionCount() * 3);
}

TEST_F(DViewTest, AnEmptyColumnDisappearsAndComesBack) {
  Fill({{"a", "", "x"}, {"b", "", "y"}}, {"One", "Two", "Three"});
  EXPECT_EQ(Table()->columnCount(), 2);
  EXPECT_EQ(Table()->columnDescription(1), "Three");
  EXPECT_EQ(View->ColumnAtX(HeaderPoint(2).x()), 2);
  EXPECT_EQ(View->HeaderRect(2).Left, 100); // moved up beside the first column
  Cells[0][1] = "now";
  View->DataChanged();
  EXPECT_EQ(Table()->columnCount(), 3);
  EXPECT_EQ(Table()->cellAt(0, 1)->text(QAccessible::Name), "now");
  EXPECT_EQ(View->HeaderRect(2).Left, 200);
}

TEST_F(DViewTest, ShiftDownInAReversedOrder) {
  Fill({{"0"}, {"1"}, {"2"}, {"3"}, {"4"}}, {"N"});
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, HeaderPoint(0));
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, HeaderPoint(0));
  ASSERT_EQ(Shown(), (std::vector<std::int32_t>{4, 3, 2, 1, 0}));
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, CellPoint(0, 0));
  QTest::keyClick(View, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(View->SelectedRows(), (std::vector<std::int32_t>{4, 3}));
  EXPECT_EQ(Table()->selectedRows(), (QList<int>{0, 1}));
}

TEST_F(DViewTest, CopyTwoRowsOfThreeColumnsToTheClipboard) {
  FillPlayers();
  QGuiApplication::clipboard()->setText("before");
  QTest::keyClick(View, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before"); // nothing selected
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, CellPoint(0, 1));
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, CellPoint(2, 3));
  QTest::keyClick(View, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Adams\t1\tA\r\nCech\t1\tB\r\n");
}

TEST_F(DViewTest, StoredOrderIsRepairedOnReading) {
  FillPlayers();
  const std::string folder =
      std::filesystem::temp_directory_path() / ("zendrik-dview-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string name = folder + "/o.ini";
  {
    std::ofstream out(name, std::ios::binary);
    out << "[fTable.DViewTable]\r\nOrder0=2\r\nOrder1=2\r\nOrder2=0\r\nWidth1=40\r\n";
  }
  TDIniFile ini(name);
  View->ReadWriteLayout(ini, false);
  EXPECT_EQ(View->ColumnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(Table()->columnDescription(0), "Club");
  EXPECT_EQ(View->ColumnAtX(HeaderPoint(2).x()), 2);
  EXPECT_EQ(View->HeaderRect(2).Width(), 40);
  // Saving writes under the names of the window and the grid.
  View->ReadWriteLayout(ini, true);
  EXPECT_EQ(ini.ReadString("fTable.DViewTable", "Order1", ""), "0");
  std::filesystem::remove_all(folder);
}

TEST_F(DViewTest, ColumnsAreResizedMovedAndFittedWithTheMouse) {
  FillPlayers();
  const int y = View->RowHeight() / 2;
  QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(99, y));
  QTest::mouseMove(Surface(), QPoint(139, y));
  QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(139, y));
  EXPECT_EQ(View->Column(0).Width, 140);
  EXPECT_TRUE(View->SortColumns().empty()); // resizing is no sort click

  QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, HeaderPoint(2));
  QTest::mouseMove(Surface(), HeaderPoint(0));
  QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, HeaderPoint(0));
  EXPECT_EQ(View->ColumnOrder(), (std::vector<std::int32_t>{2, 0, 1}));

  // A double click on an edge fits the column to the widest text painted in it.
  Surface()->repaint();
  const int fit = View->Column(0).FitWidth;
  EXPECT_GT(fit, 6);
  const TRect name = View->HeaderRect(1);
  QTest::mouseDClick(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(name.Right - 1, y));
  EXPECT_EQ(View->Column(0).Width, fit);
}

TEST_F(DViewTest, CtrlWheelZoomsTheFont) {
  FillPlayers();
  const int pixels = QFontInfo(View->ZoomedFont()).pixelSize();
  const int rowHeight = View->RowHeight();
  QWheelEvent wheel(QPointF(50, 50), Surface()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Surface(), &wheel);
  EXPECT_DOUBLE_EQ(View->Zoom(), 1.21);
  EXPECT_EQ(View->ZoomedFont().pixelSize(), View->ZoomedFontHeight(pixels));
  EXPECT_GT(View->RowHeight(), rowHeight);
  EXPECT_EQ(View->Column(0).RealWidth, 121);
  QTest::keyClick(View, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(View->RowHeight(), rowHeight);
}

TEST_F(DViewTest, HintShowsTheFullTextOfACutCell) {
  Fill({{"short", "A name far too long for a column of this width"}}, {"A", "B"});
  View->SetColumnWidth(1, 60);
  QHelpEvent cut(QEvent::ToolTip, CellPoint(1, 0), Surface()->mapToGlobal(CellPoint(1, 0)));
  QApplication::sendEvent(Surface(), &cut);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "A name far too long for a column of this width");
  QHelpEvent whole(QEvent::ToolTip, CellPoint(0, 0), Surface()->mapToGlobal(CellPoint(0, 0)));
  QApplication::sendEvent(Surface(), &whole);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(DViewTest, ScrollLockScrollsTheView) {
  Cells.assign(200, {"x"});
  View->SetColumnCount(0);
  View->AddColumn("X");
  View->SetRowCount(200);
  QTest::keyClick(View, Qt::Key_Down);
  QTest::keyClick(View, Qt::Key_ScrollLock);
  QTest::keyClick(View, Qt::Key_PageDown);
  EXPECT_EQ(View->FocusedRow(), 0);
  EXPECT_EQ(View->verticalScrollBar()->value(), View->RowsPerPage() * View->RowHeight());
  QTest::keyClick(View, Qt::Key_ScrollLock);
  QTest::keyClick(View, Qt::Key_PageDown);
  EXPECT_EQ(View->FocusedRow(), View->RowsPerPage());
}

TEST_F(DViewTest, CtrlFOpensTheFilterBox) {
  FillPlayers();
  TTextFilter* box = View->FilterBox();
  EXPECT_FALSE(box->isVisible());
  const int height = Surface()->height();
  QTest::keyClick(View, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(box->isVisible());
  EXPECT_TRUE(box->Edit()->hasFocus());
  EXPECT_LT(Surface()->height(), height); // the box takes a strip below the rows, covering none
  QTest::keyClicks(box->Edit(), "ak");
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 2, 4})); // Novak, Baker, Dvorak
  QTest::keyClick(box->Edit(), Qt::Key_Return);             // back to the grid, filter kept
  EXPECT_TRUE(View->hasFocus());
  EXPECT_EQ(View->ShownRowCount(), 3);
  QTest::keyClick(View, Qt::Key_F, Qt::ControlModifier);
  QTest::keyClick(box->Edit(), Qt::Key_Escape); // closes and shows every row again
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(View->hasFocus());
  EXPECT_EQ(View->ShownRowCount(), 5);
  EXPECT_EQ(Surface()->height(), height);
}

TEST_F(DViewTest, ScreenReaderWalksTheTableAndHearsTheFocusedCell) {
  FillPlayers();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(View);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Table);
  QAccessibleTableInterface* table = iface->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 5);
  EXPECT_EQ(table->columnCount(), 3);
  EXPECT_EQ(iface->childCount(), 6 * 3);
  EXPECT_EQ(iface->child(0)->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "Name");
  QAccessibleInterface* cell = table->cellAt(2, 0);
  EXPECT_EQ(cell->text(QAccessible::Name), "Baker");
  EXPECT_EQ(iface->indexOfChild(cell), 3 * 3);
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 2);
  EXPECT_EQ(iface->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

  EXPECT_EQ(iface->focusChild(), nullptr); // nothing focused yet
  QTest::keyClick(View, Qt::Key_Down);
  QTest::keyClick(View, Qt::Key_Right);
  // The focused cell is what the focus event names (its child index) and what a reader asks for.
  QAccessibleInterface* focused = iface->focusChild();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->text(QAccessible::Name), "2");
  EXPECT_EQ(iface->indexOfChild(focused), 3 + 1);
  EXPECT_TRUE(focused->state().focused);
  EXPECT_TRUE(focused->state().selected);
  EXPECT_EQ(table->selectedRows(), QList<int>{0});

  // Sorting reorders the rows a screen reader walks.
  View->SetSortColumns({{0, true}});
  EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "Novak");
}

TEST_F(DViewTest, EnterAndDoubleClickReachTheWindowAndTabCanBeTaken) {
  FillPlayers();
  int doubleClicks = 0;
  View->OnDblClick = [&](TDViewState&) { ++doubleClicks; };
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, CellPoint(0, 2));
  QTest::mouseDClick(Surface(), Qt::LeftButton, Qt::NoModifier, CellPoint(0, 2));
  EXPECT_EQ(View->FocusedRow(), 2);
  QTest::keyClick(View, Qt::Key_Return);
  EXPECT_EQ(doubleClicks, 2);

  int tabs = 0;
  View->OnKeyDown = [&](TDViewState&, TKeyCode& key, TShiftState shift) {
    if (key == kcTab && (shift & ssCtrl) != 0) {
      ++tabs;
      key = kcNone;
    }
  };
  QTest::keyClick(View, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs, 1);
  EXPECT_TRUE(View->hasFocus());
}

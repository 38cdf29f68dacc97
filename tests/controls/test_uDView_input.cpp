// The grid's input side: the selection core, keys, mouse on cells and headers, search, copy, zoom.

#include "GridFixture.h"

namespace {
std::vector<std::vector<std::string>> Numbers(int count) {
  std::vector<std::vector<std::string>> cells;
  for (int i = 0; i < count; ++i) cells.push_back({std::to_string(i), "r" + std::to_string(i), "x"});
  return cells;
}
} // namespace

TEST_F(GridTest, SelectionCore) {
  Fill(Numbers(5));
  Grid.Select(0, 2, ssNone);
  Grid.Select(1, 4, ssCtrl);
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(Grid.Anchor(), 4);
  Grid.Select(1, 4, ssCtrl); // Ctrl toggles
  EXPECT_EQ(Grid.SelectedRows(), std::vector<std::int32_t>{2});
  Grid.Select(0, 0, ssShift); // from the anchor, the others cleared
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  Grid.Select(0, 1, ssNone);
  Grid.Select(0, 3, ssShift | ssCtrl); // a range added to what is selected
  Grid.Select(0, 0, ssCtrl);
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Grid.FocusedRow(), 0);
  EXPECT_EQ(Clicks.back(), (TClick{0, 0, ssCtrl}));
  EXPECT_EQ(Clicks.size(), 7u);
}

TEST_F(GridTest, ShiftDownInAReversedOrderSelectsTheFirstTwoPositions) {
  Fill(Numbers(5));
  Grid.SetSortColumns({{0, true}});
  ASSERT_EQ(Shown(), (std::vector<std::int32_t>{4, 3, 2, 1, 0}));
  Grid.KeyDown(kcDown, ssNone); // focuses the first row
  EXPECT_EQ(Grid.FocusedRow(), 4);
  Grid.KeyDown(kcDown, ssShift);
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<std::int32_t>{4, 3}));
  EXPECT_EQ(Grid.FocusedRow(), 3);
}

TEST_F(GridTest, MovementKeys) {
  Fill(Numbers(12));
  Grid.KeyDown(kcUp, ssNone); // nothing focused: Up does nothing
  EXPECT_EQ(Grid.FocusedRow(), -1);
  struct Case {
    TKeyCode Key;
    TShiftState Shift;
    std::int32_t Focus;
    std::vector<std::int32_t> Selected;
  };
  const Case cases[] = {
      {kcDown, ssNone, 0, {0}},
      {kcUp, ssNone, 0, {0}}, // not past the first row
      {kcNext, ssNone, 5, {5}},
      {kcNext, ssShift, 10, {5, 6, 7, 8, 9, 10}},
      {kcEnd, ssCtrl, 11, {5, 6, 7, 8, 9, 10}}, // Ctrl moves without clearing
      {kcSpace, ssCtrl, 11, {5, 6, 7, 8, 9, 10, 11}},
      {kcDown, ssNone, 11, {5, 6, 7, 8, 9, 10, 11}}, // not past the last row
      {kcPrior, ssNone, 6, {6}},
      {kcHome, ssShift, 0, {0, 1, 2, 3, 4, 5, 6}},
      {kcSpace, ssNone, 0, {0}},
  };
  for (const auto& c : cases) {
    Grid.KeyDown(c.Key, c.Shift);
    EXPECT_EQ(Grid.FocusedRow(), c.Focus) << c.Key << " " << int(c.Shift);
    EXPECT_EQ(Grid.SelectedRows(), c.Selected) << c.Key << " " << int(c.Shift);
  }
  EXPECT_EQ(Grid.FocusedColumn(), 0); // keyboard focus starts in the first shown column
  EXPECT_EQ(Grid.OffsetY(), 0);
  Grid.KeyDown(kcEnd, ssNone);
  EXPECT_EQ(Grid.OffsetY(), Grid.MaxOffsetY()); // the focused row is scrolled into view

  Grid.KeyDown(kcRight, ssNone);
  EXPECT_EQ(Grid.FocusedColumn(), 1);
  EXPECT_FALSE(Grid.KeyDown(kcRight, ssCtrl)); // left to the window's commands
  Grid.KeyDown(KeyOf('A'), ssCtrl);
  EXPECT_EQ(Grid.SelectedCount(), 12);
  EXPECT_EQ(Clicks.back(), (TClick{-1, -1, ssNone}));
}

TEST_F(GridTest, ScrollLockScrollsInsteadOfMoving) {
  Fill(Numbers(20));
  Grid.KeyDown(kcDown, ssNone);
  Grid.KeyDown(kcScroll, ssNone);
  Grid.KeyDown(kcDown, ssNone);
  Grid.KeyDown(kcNext, ssNone);
  EXPECT_EQ(Grid.OffsetY(), 18 + 5 * 18);
  EXPECT_EQ(Grid.FocusedRow(), 0);
  Grid.KeyDown(kcEnd, ssNone);
  EXPECT_EQ(Grid.OffsetY(), 21 * 18 - 108);
  Grid.KeyDown(kcScroll, ssNone);
  Grid.KeyDown(kcDown, ssNone);
  EXPECT_EQ(Grid.FocusedRow(), 1);
}

TEST_F(GridTest, KeyEventsComeFirstAndEnterIsADoubleClick) {
  Fill(Numbers(3));
  EXPECT_FALSE(Grid.KeyDown(kcReturn, ssNone)); // no double-click handler
  int doubleClicks = 0;
  Grid.OnDblClick = [&](TDViewState&) { ++doubleClicks; };
  EXPECT_TRUE(Grid.KeyDown(kcReturn, ssNone));
  EXPECT_EQ(doubleClicks, 1);
  Grid.OnKeyDown = [](TDViewState&, TKeyCode& key, TShiftState) {
    if (key == kcDown) key = kcNone;
  };
  EXPECT_TRUE(Grid.KeyDown(kcDown, ssNone));
  EXPECT_EQ(Grid.FocusedRow(), -1); // consumed by the window
  Grid.KeyDown(KeyOf('F'), ssCtrl);
  EXPECT_EQ(Grid.FilterBoxOpened, 1);
  EXPECT_FALSE(Grid.KeyDown(kcEscape, ssNone)); // nothing to cancel: the window may close on it
}

TEST_F(GridTest, MouseOnCells) {
  Fill(Numbers(3));
  Grid.MouseDown(70, 18 + 20, mbLeft, ssNone); // column 1, row 1
  EXPECT_EQ(Clicks.back(), (TClick{1, 1, ssNone}));
  Grid.MouseDown(70, 18 + 2, mbLeft, ssCtrl);
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<std::int32_t>{0, 1}));
  Grid.MouseDown(10, 18 + 40, mbRight, ssNone); // right press on an unselected row selects it
  EXPECT_EQ(Grid.SelectedRows(), std::vector<std::int32_t>{2});
  Grid.MouseDown(250, 18 + 40, mbRight, ssNone); // on a selected row: left alone
  EXPECT_EQ(Grid.SelectedRows(), std::vector<std::int32_t>{2});
  EXPECT_EQ(Grid.FocusedColumn(), 0);
  Grid.MouseDown(250, 18 + 2, mbLeft, ssNone); // beyond the last column: the row, last column
  EXPECT_EQ(Clicks.back(), (TClick{2, 0, ssNone}));
  Grid.MouseDown(10, 100, mbLeft, ssCtrl); // empty space with Ctrl: nothing
  EXPECT_EQ(Grid.SelectedCount(), 1);
  Grid.MouseDown(10, 100, mbLeft, ssNone);
  EXPECT_EQ(Grid.SelectedCount(), 0);
  EXPECT_EQ(Clicks.back(), (TClick{-1, -1, ssNone}));
}

TEST_F(GridTest, MouseOnHeaders) {
  Fill(Numbers(3));
  // Sort click: press and release on one header, moving less than 3 pixels.
  Grid.MouseDown(20, 5, mbLeft, ssNone);
  Grid.MouseMove(22, 5);
  Grid.MouseUp(22, 5, mbLeft, ssNone);
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{0, false}}));
  Grid.MouseDown(20, 5, mbLeft, ssNone);
  Grid.MouseUp(23, 5, mbLeft, ssNone); // 3 pixels: not a click
  Grid.MouseDown(20, 5, mbRight, ssNone);
  Grid.MouseUp(20, 5, mbRight, ssNone);
  Grid.MouseDown(80, 5, mbLeft, ssCtrl);
  Grid.MouseUp(80, 5, mbLeft, ssCtrl);
  Grid.DblClick(80, 5, ssCtrl); // a quick second click counts as another one
  Grid.MouseUp(80, 5, mbLeft, ssCtrl);
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{0, false}, {1, true}}));

  // Move: press on one header, release over another.
  Grid.MouseDown(10, 5, mbLeft, ssNone);
  Grid.MouseMove(140, 5);
  EXPECT_EQ(Grid.MoveTarget(), 2);
  Grid.MouseUp(140, 5, mbLeft, ssNone);
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{1, 2, 0}));
  EXPECT_EQ(Grid.SortColumns().size(), 2u); // not a sort click

  // Resize from near the right edge (64), at least 3, Esc restores; double click fits.
  Grid.MouseDown(66, 5, mbLeft, ssNone);
  EXPECT_TRUE(Grid.Resizing());
  Grid.MouseMove(96, 5);
  EXPECT_EQ(Grid.Column(1).Width, 94);
  Grid.MouseMove(-50, 5);
  EXPECT_EQ(Grid.Column(1).Width, 3);
  EXPECT_TRUE(Grid.KeyDown(kcEscape, ssNone));
  EXPECT_EQ(Grid.Column(1).Width, 64);
  EXPECT_FALSE(Grid.Resizing());
  Grid.MouseUp(-50, 5, mbLeft, ssNone);
  Grid.SetZoom(2);
  Grid.MouseDown(128, 5, mbLeft, ssNone);
  Grid.MouseMove(148, 5);
  Grid.MouseUp(148, 5, mbLeft, ssNone);
  EXPECT_EQ(Grid.Column(1).Width, 74); // zoom-1 pixels
}

// F3 is the keyboard's header click on the focused column (the first one while none is focused);
// Ctrl+F3 adds a further key, and a column that does not sort takes no key.
TEST_F(GridTest, F3SortsByTheFocusedColumn) {
  FillPlayers();
  EXPECT_TRUE(Grid.KeyDown(kcSortKey, ssNone));
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{0, false}}));
  Grid.Select(1, 0, ssNone);
  EXPECT_TRUE(Grid.KeyDown(kcSortKey, ssNone));
  EXPECT_TRUE(Grid.KeyDown(kcSortKey, ssNone));
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{1, true}}));
  Grid.Select(2, 0, ssNone);
  EXPECT_TRUE(Grid.KeyDown(kcSortKey, ssCtrl));
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{1, true}, {2, false}}));
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{2, 4, 0, 1, 3}));
  Grid.SetAllSortable(false);
  EXPECT_FALSE(Grid.KeyDown(kcSortKey, ssNone));
}

TEST_F(GridTest, DoubleClickOnAnEdgeFitsTheWidestTextDrawn) {
  Fill(Numbers(3));
  Grid.ResetFitWidths();
  Grid.NoteDrawnWidth(0, 40); // the widest text of the last paint
  Grid.NoteDrawnWidth(0, 12);
  Grid.DblClick(63, 5);
  EXPECT_EQ(Grid.Column(0).Width, 46);
  EXPECT_EQ(Grid.SortColumns().size(), 0u);
}

TEST_F(GridTest, IncrementalSearch) {
  Fill({{"Anna"}, {"Bert"}, {"Adam"}, {"Bob"}, {"Anton"}, {"alice"}, {"Čech"}});
  EXPECT_FALSE(Grid.KeyPress("a")); // no focused column
  Grid.Select(0, 0, ssNone);
  struct Case {
    const char* Typed;
    std::int32_t Focus;
    const char* SearchText;
  };
  const Case cases[] = {
      {"a", 2, "a"},                  // the next row after the focused one
      {"A", 4, "a"},                  // the same letter again walks on, ignoring case
      {"a", 5, "a"},   {"a", 0, "a"}, // wrapping around
      {"n", 0, "an"},                 // a longer text may stay on the focused row
      {"t", 4, "ant"},                //
      {"x", 4, "x"},                  // no match: cut back to the last letter
      {"č", 4, "č"},                  //
      {"E", 6, "čE"},                 // accented letters ignore case too
  };
  Grid.KeyDown(kcEscape, ssNone);
  for (const auto& c : cases) {
    EXPECT_TRUE(Grid.KeyPress(c.Typed));
    EXPECT_EQ(Grid.FocusedRow(), c.Focus) << c.Typed;
    EXPECT_EQ(Grid.SearchText(), c.SearchText) << c.Typed;
  }
  Grid.Select(0, 1, ssNone);
  Grid.KeyDown(kcEscape, ssNone);
  EXPECT_EQ(Grid.SearchText(), "");
  Fill({{"Matt"}, {"Mattias"}, {"Mats"}});
  Grid.Select(0, 2, ssNone);
  for (const char* typed : {"m", "a", "t", "t"}) Grid.KeyPress(typed);
  EXPECT_EQ(Grid.SearchText(), "matt"); // a repeated letter inside a word extends the text
  EXPECT_EQ(Grid.FocusedRow(), 0);
  EXPECT_FALSE(Grid.KeyPress("\t"));
}

TEST_F(GridTest, CopyTwoRowsOfThreeColumns) {
  Fill({{"1", "Anna", "A"}, {"2", "Bert", "B"}, {"3", "Cyril", "C"}, {"4", "", "D"}});
  Grid.KeyDown(KeyOf('C'), ssCtrl);
  EXPECT_TRUE(Grid.Clipboard.empty()); // nothing selected: the clipboard is left alone
  Grid.SetSortColumns({{0, true}});
  Grid.Select(0, 0, ssNone);
  Grid.Select(0, 2, ssCtrl);
  Grid.KeyDown(KeyOf('C'), ssCtrl);
  ASSERT_EQ(Grid.Clipboard.size(), 1u);
  EXPECT_EQ(Grid.Clipboard[0], "4\t\tD\r\n2\tBert\tB\r\n");

  Grid.MoveColumn(2, 0);
  Cells[3][1] = "";
  Cells[1][1] = "";
  Cells[0][1] = "";
  Cells[2][1] = "";
  Grid.DataChanged(); // the name column is empty now and not shown
  EXPECT_EQ(Grid.CopyText(), "D\t4\r\nB\t2\r\n");
}

TEST_F(GridTest, Zoom) {
  Fill(Numbers(2));
  EXPECT_EQ(Grid.ZoomedFontHeight(13), 13);
  Grid.KeyDown(kcPlus, ssCtrl);
  Grid.KeyDown(kcPlus, ssCtrl);
  EXPECT_DOUBLE_EQ(Grid.Zoom(), 1.21);
  EXPECT_EQ(Grid.ZoomedFontHeight(13), 16);
  EXPECT_EQ(Grid.RowHeight(), 16 + 5);
  Grid.ZoomSteps(-2);
  EXPECT_DOUBLE_EQ(Grid.Zoom(), 1.0);
  Grid.SetZoom(100);
  EXPECT_EQ(Grid.Zoom(), TDViewState::MaxZoom);
  Grid.KeyDown(KeyOf('0'), ssCtrl);
  EXPECT_EQ(Grid.Zoom(), 1.0);
  Grid.SetZoom(0.01);
  EXPECT_EQ(Grid.ZoomedFontHeight(1), 1); // never below one pixel
  Grid.EnableZoom = false;
  Grid.SetZoom(2);
  EXPECT_EQ(Grid.Zoom(), TDViewState::MinZoom);
  EXPECT_FALSE(Grid.KeyDown(kcPlus, ssCtrl));
}

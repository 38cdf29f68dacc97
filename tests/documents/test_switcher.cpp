// The Ctrl+Tab switcher's rules: moving the selection, activating on release, Escape, the cells.

#include "DocumentsFixture.h"

#include "documents/ufOpenedFiles.h"
#include "text/uOutputFormat.h"

TEST_F(DocumentsTest, SwitcherMovesLikeATaskSwitcher) {
  TOpenedFiles& files = TextFiles();
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) files.OpenFile(Text(name, name), false);
  files.SetActive(1);
  TOpenedFilesSwitch switcher(files);

  // From the second row, Tab selects the third; releasing Ctrl activates it.
  switcher.Show(+1);
  EXPECT_EQ(switcher.Selected, 2);
  switcher.ControlReleased();
  EXPECT_EQ(files.ActiveIndex(), 2);
  EXPECT_FALSE(switcher.Shown);

  // Past the last row the first: Ctrl+Tab never lands on no document.
  switcher.Show(+1);
  EXPECT_EQ(switcher.Selected, 0);
  switcher.KeyTab(true);
  EXPECT_EQ(switcher.Selected, 2);
  switcher.KeyTab(false);
  switcher.KeyTab(false);
  switcher.ControlReleased();
  EXPECT_EQ(files.ActiveIndex(), 1);

  // Shift+Tab from the first row wraps to the last; Escape changes nothing.
  files.SetActive(0);
  switcher.Show(-1);
  EXPECT_EQ(switcher.Selected, 2);
  switcher.Escape();
  switcher.ControlReleased();
  EXPECT_EQ(files.ActiveIndex(), 0);
  // With no document active the first Tab selects the first.
  files.SetActive(-1);
  switcher.Show(+1);
  EXPECT_EQ(switcher.Selected, 0);
  EXPECT_EQ(SwitcherStep(-1, 1, 0), -1);
}

TEST_F(DocumentsTest, SwitcherCells) {
  TOpenedFiles& files = TextFiles();
  files.OpenFile(Text("a.txt", "A"), false);
  files.Modified();
  Clock.Advance(1500);
  files.SaveFile(0, false, false, false);
  EXPECT_EQ(SwitcherCell(files, 0, 0), "1");
  EXPECT_EQ(SwitcherCell(files, 0, 1), "a.txt");
  EXPECT_EQ(SwitcherCell(files, 0, 2), Work());
  EXPECT_FALSE(SwitcherCell(files, 0, 3).empty());
  EXPECT_EQ(SwitcherCell(files, 0, 4), "1");
  EXPECT_FALSE(SwitcherCell(files, 0, 5).empty());
  EXPECT_EQ(SwitcherCell(files, 0, 6), "1.5");
  EXPECT_EQ(SwitcherSortNumber(files, 0, 6), 1500);
  EXPECT_TRUE(SwitcherRowBold(files, 0));
  // Ticks as the local times they were taken; no first change while the document is unchanged.
  EXPECT_EQ(SwitcherCell(files, 0, 7), "");
  files.Modified();
  EXPECT_EQ(SwitcherCell(files, 0, 7), DateTimeText(Clock.Now(), 0, ofDisplay));
  Clock.Advance(60'000);
  EXPECT_EQ(SwitcherCell(files, 0, 8), DateTimeText(Clock.Now() - 60'000 / 86'400'000.0, 0, ofDisplay));
  EXPECT_EQ(SwitcherColumnWidth(2, 900, 64), 300);
  EXPECT_EQ(SwitcherColumnWidth(0, 900, 64), 32);
  EXPECT_EQ(SwitcherColumnWidth(5, 900, 64), 64);
}

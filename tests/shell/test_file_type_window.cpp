// The rules of the "File Extensions" window: its cells, its menu's state over the focused row and
// its commands over the selected rows or every entry.

#include <gtest/gtest.h>

#include "shell/ShellFixture.h"
#include "shell/uFileExt.h"

TEST_F(ShellTest, FileTypeWindowCommandsReachTheRowsTheyName) {
  ::setenv("PATH", (Dir + "no-tools").c_str(), 1);
  FreeFileTypes();
  AddFileType("abc", "Alpha", "", {"Open", "Print"}, {"x %1", "x -p %1"});
  AddFileType("xyz", "Omega", "", {}, {});
  EXPECT_EQ(FileTypeCell(0, 3), "Open");
  EXPECT_EQ(FileTypeCell(0, 4), "x %1");
  EXPECT_EQ(FileTypeCell(1, 3), ""); // no action
  EXPECT_EQ(FileTypeCell(2, 0), ""); // no such row

  // Without a focused row only the "All" items work.
  EXPECT_FALSE(FileTypeItemState(fcRegister, -1).Enabled);
  EXPECT_FALSE(FileTypeItemState(fcUnregister, 5).Enabled);
  EXPECT_TRUE(FileTypeItemState(fcUnregisterAll, -1).Enabled);

  // Nothing selected: the focused row.
  FileTypeCommand(fcRegister, {}, 1);
  EXPECT_FALSE(FileTypes()[0].Registered);
  EXPECT_TRUE(FileTypes()[1].Registered);
  EXPECT_TRUE(Exists(Data() + "applications/zendrik-open-xyz.desktop"));
  // The check mark tells which of the two the focused entry is.
  EXPECT_TRUE(FileTypeItemState(fcRegister, 1).Checked);
  EXPECT_FALSE(FileTypeItemState(fcUnregister, 1).Checked);
  EXPECT_FALSE(FileTypeItemState(fcRegister, 0).Checked);
  EXPECT_TRUE(FileTypeItemState(fcUnregister, 0).Checked);

  // The selection wins over the focus.
  FileTypeCommand(fcUnregister, {1}, 0);
  EXPECT_FALSE(FileTypes()[1].Registered);
  FileTypeCommand(fcRegisterAll, {}, -1);
  EXPECT_EQ(TestFileTypes(), 2);
  EXPECT_EQ(FileTypesCaption(), "File Extensions 2 / 2");
  FileTypeCommand(fcUnregisterAll, {0}, 0);
  EXPECT_EQ(TestFileTypes(), 0);
  EXPECT_FALSE(Exists(Data() + "mime/packages/zendrik-abc.xml"));
  EXPECT_TRUE(Presenter.Shown.empty());
  FreeFileTypes();
}

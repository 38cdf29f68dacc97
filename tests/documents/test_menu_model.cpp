// Menu captions reachable by key, and the rows of "Properties...".

#include <gmock/gmock.h>

#include <sys/stat.h>

#include "documents/uFileProperties.h"
#include "documents/uMenuModel.h"
#include "storage/StorageFixture.h"
#include "text/uOutputFormat.h"

using ::testing::ElementsAre;

TEST(MenuModel, EveryCommandGetsAKeyOfItsOwn) {
  auto command = [](std::string caption) {
    TMenuEntry entry;
    entry.Caption = std::move(caption);
    return entry;
  };
  std::vector<TMenuEntry> entries = {
      command("New"),        command("Open..."),         command("&Reopen"), MenuSeparator(), command("Save"),
      command("Save As..."), command("Save Copy As..."), command("&& 1"),    command("...")};
  entries[2].Kind = mkSubMenu;
  entries[2].Items = {command("&0 a.tin"), command("Open All (1)")};
  AutoHotkeys(entries);
  std::vector<std::string> captions;
  for (const TMenuEntry& entry : entries) captions.push_back(entry.Caption);
  EXPECT_THAT(captions, ElementsAre("&New", "&Open...", "&Reopen", "-", "&Save", "S&ave As...",
                                    "Sa&ve Copy As...", "&& &1", "..."));
  EXPECT_EQ(entries[2].Items[1].Caption, "&Open All (1)"); // a level of its own
  EXPECT_EQ(MenuText("Tom & Jerry.tin"), "Tom && Jerry.tin");
}

TEST_F(StorageTest, PropertiesOfTheFileSet) {
  Put(Work() + "a.tin", std::string(1500, 'x'));
  ::chmod((Work() + "a.tin").c_str(), 0640);
  const auto rows = FilePropertyRows({Work() + "a.tin", Work() + "gone.tpl"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Name, "a.tin");
  EXPECT_EQ(rows[0].Folder, Work());
  EXPECT_EQ(rows[0].Size, ByteSizeText(1500, ofDisplay));
  EXPECT_EQ(rows[0].Permissions, "-rw-r-----");
  EXPECT_FALSE(rows[0].Modified.empty());
  EXPECT_FALSE(rows[0].Owner.empty());
  EXPECT_EQ(rows[1].Name, "gone.tpl");
  EXPECT_TRUE(rows[1].Size.empty());
  EXPECT_EQ(PermissionText(S_IFDIR | 0755), "drwxr-xr-x");
  EXPECT_EQ(FilePropertyCell(rows[0], 6), rows[0].Permissions);
}

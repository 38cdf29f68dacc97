// The recent-files list: order, open counts, the limit of 50, missing and network files, the menu
// captions and the stored form.

#include "DocumentsFixture.h"

#include "documents/uReopen.h"
#include "platform/uInputDialogs.h"

using ::testing::ElementsAre;

namespace {

std::vector<std::string> Names(const TReopen& reopen) {
  std::vector<std::string> names;
  for (const TReopenItem& item : reopen.Items) names.push_back(item.FileName);
  return names;
}

std::vector<std::string> MenuCaptions(const TReopen& reopen) {
  std::vector<std::string> captions;
  for (const TMenuEntry& entry : reopen.Menu()) captions.push_back(entry.Caption);
  return captions;
}

} // namespace

TEST_F(DocumentsTest, RecentFilesOrderAndOpenCounts) {
  TReopen reopen;
  reopen.MountTableSource = [] { return std::string("/dev/sda1 / ext4 rw 0 0\n"); };
  for (const char* name : {"c", "b", "a"}) Put(Work() + name, "");
  for (const char* name : {"c", "b", "a"}) reopen.AddFile(Work() + name);
  for (auto& item : reopen.Items) item.OpenedCount = 0;
  EXPECT_THAT(Names(reopen), ElementsAre(Work() + "a", Work() + "b", Work() + "c"));

  // Opening the third moves it to the top with a check mark; a second document on it shows " (2)".
  reopen.AddFile(Work() + "c");
  reopen.UpdateMenu();
  EXPECT_THAT(Names(reopen), ElementsAre(Work() + "c", Work() + "a", Work() + "b"));
  EXPECT_TRUE(reopen.Menu()[0].Checked);
  EXPECT_FALSE(reopen.Menu()[1].Checked);
  reopen.AddFile(Work() + "c");
  reopen.UpdateMenu();
  EXPECT_EQ(reopen.Menu()[0].Caption, "&0 " + Work() + "c (2)");
  EXPECT_EQ(reopen.Menu()[0].Name, "ReopenItem0");
  EXPECT_EQ(reopen.Menu()[0].Picture, 2);

  // Open entries go to the top when the first one is closed.
  reopen.FileClosed(Work() + "c");
  reopen.FileClosed(Work() + "c");
  reopen.Items[2].OpenedCount = 1; // b
  reopen.UpdateMenu();
  EXPECT_THAT(Names(reopen), ElementsAre(Work() + "b", Work() + "c", Work() + "a"));
  EXPECT_THAT(MenuCaptions(reopen),
              ElementsAre("&0 " + Work() + "b", "&1 " + Work() + "c", "&2 " + Work() + "a", "-",
                          "Open All (2)", "Clear If Not Exists (0)", "Reopen Limit (10)..."));
}

TEST_F(DocumentsTest, RecentFilesLimitsMissingAndNetworkFiles) {
  TReopen reopen;
  reopen.MountTableSource = [] {
    return std::string("/dev/sda1 / ext4 rw 0 0\nserver:/export /mnt/net\\040share nfs4 rw 0 0\n"
                       "/dev/sr0 /media/cd iso9660 ro 0 0\n");
  };
  // 50 entries: a new one drops the oldest. Entries from 10 on have no accelerator.
  for (int i = 0; i < 50; ++i) reopen.AddFile(Work() + "f" + std::to_string(i));
  reopen.AddFile(Work() + "newest");
  EXPECT_EQ(reopen.Count(), 50);
  EXPECT_EQ(reopen.Items.front().FileName, Work() + "newest");
  EXPECT_EQ(reopen.Items.back().FileName, Work() + "f1");
  for (auto& item : reopen.Items) item.OpenedCount = 0;
  reopen.Limit = 12;
  reopen.BuildMenu();
  reopen.UpdateMenu();
  EXPECT_EQ(reopen.Menu()[9].Caption, "&9 " + Work() + "f41");
  EXPECT_EQ(reopen.Menu()[10].Caption, "10 " + Work() + "f40");

  // Missing files are marked; network and removable ones are never looked at, nor cleared.
  reopen.Clear();
  Put(Work() + "here", "");
  for (const std::string& name : {std::string("/mnt/net share/t.tin"), std::string("/media/cd/t.tin"),
                                  Work() + "gone", Work() + "here"})
    reopen.AddFile(name);
  reopen.UpdateMenu();
  std::vector<int> states;
  for (const TReopenItem& item : reopen.Items) states.push_back(item.State);
  EXPECT_THAT(states, ElementsAre(2, 0, 1, 1));
  EXPECT_EQ(MenuCaptions(reopen)[6], "Clear If Not Exists (1)");
  reopen.Click("ClearIfNotExists1");
  EXPECT_THAT(Names(reopen), ElementsAre(Work() + "here", "/media/cd/t.tin", "/mnt/net share/t.tin"));

  // "Reopen Limit...": the number question, 0 to 50, starting at the limit.
  THeadlessInputDialogs input;
  SetInputDialogs(&input);
  input.Type("51");
  input.Type("1");
  reopen.Click("ReopenLimit1");
  SetInputDialogs(nullptr);
  ASSERT_EQ(input.Shown.size(), 1u);
  EXPECT_EQ(input.Shown[0].Caption, "Reopen Limit");
  EXPECT_EQ(input.Shown[0].Value, "12");
  EXPECT_EQ(input.Refusals.size(), 1u); // 51 is beyond the limit
  EXPECT_EQ(reopen.Limit, 1);
  EXPECT_EQ(reopen.MenuCount, 1);
  EXPECT_EQ(reopen.Menu().size(), 5u);
}

TEST_F(DocumentsTest, RecentFilesStoredFormAndOpenAll) {
  TDIniFile ini(Work() + "options.ini");
  ini.WriteInteger("Reopen", "Count", 70);
  for (int i = 0; i < 70; ++i) ini.WriteString("Reopen", std::to_string(i), "f" + std::to_string(i));
  TReopen reopen;
  reopen.RWOptions(ini, "Reopen", false);
  EXPECT_EQ(reopen.Count(), 50);
  EXPECT_EQ(reopen.Limit, 10);
  EXPECT_EQ(reopen.Items[49].FileName, "f49");

  reopen.Items.resize(3);
  reopen.RWOptions(ini, "Reopen", true);
  EXPECT_EQ(ini.ReadInteger("Reopen", "Count", 0), 3);
  EXPECT_EQ(ini.ReadInteger("Reopen", "Limit", 0), 10);

  // "Open All" opens the shown entries that are not open, and refreshes once.
  reopen.Items[1].OpenedCount = 1;
  reopen.BuildMenu();
  std::vector<std::string> opened;
  int changes = 0;
  reopen.OnOpen = [&](const std::string& name, bool readOnly) {
    EXPECT_FALSE(readOnly);
    opened.push_back(name);
    return true;
  };
  reopen.OnChange = [&] { ++changes; };
  reopen.Click("OpenAll1");
  EXPECT_THAT(opened, ElementsAre("f0", "f2"));
  EXPECT_EQ(changes, 1);
  reopen.Click("ReopenItem1");
  EXPECT_THAT(opened, ElementsAre("f0", "f2", "f1"));
  EXPECT_EQ(CaptionFromName("ClearIfNotExists1"), "Clear If Not Exists");
}

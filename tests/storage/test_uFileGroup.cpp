#include "StorageFixture.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "storage/uFileGroup.h"

namespace {

int renameCalls = 0, failingCall = 0;

int RenameFailingOnce(const char* from, const char* to) {
  if (++renameCalls == failingCall) {
    errno = EIO;
    return -1;
  }
  return ::rename(from, to);
}

ino_t Inode(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

using FileGroupTest = StorageTest;

TEST_F(FileGroupTest, EveryFileIsReplacedOrNoneIs) {
  const std::string a = Work() + "s.tro", b = Work() + "s.trd", c = Work() + "s.tpl", d = Work() + "s.tin";
  // A failure at each rename in turn: the first three replace a, b (missing before) and d; c is
  // unchanged and never renamed. Past the last rename nothing fails.
  for (failingCall = 1; failingCall <= 4; ++failingCall) {
    std::filesystem::remove(b);
    Put(a, "\xEF\xBB\xBF"
           "old rounds");
    Put(c, "\xEF\xBB\xBF"
           "players");
    Put(d, "\xEF\xBB\xBF"
           "old settings");
    const ino_t unchanged = Inode(c);
    renameCalls = 0;
    FileSystemCalls().Rename = RenameFailingOnce;
    bool committed = false;
    {
      TFileGroupWriter group;
      ASSERT_TRUE(group.Add(a, "new rounds"));
      ASSERT_TRUE(group.Add(b, "descriptions"));
      ASSERT_TRUE(group.Add(c, "players"));
      ASSERT_TRUE(group.Add(d, "new settings"));
      EXPECT_EQ(Slurp(a), "\xEF\xBB\xBF"
                          "old rounds"); // nothing replaced before the commit
      committed = group.Commit();
    }
    ResetFileSystemCalls();
    EXPECT_EQ(committed, failingCall > 3) << failingCall;
    if (committed) {
      EXPECT_EQ(Slurp(a), "\xEF\xBB\xBF"
                          "new rounds");
      EXPECT_EQ(Slurp(b), "\xEF\xBB\xBF"
                          "descriptions");
      EXPECT_EQ(Slurp(d), "\xEF\xBB\xBF"
                          "new settings");
    } else {
      EXPECT_EQ(Slurp(a), "\xEF\xBB\xBF"
                          "old rounds")
          << failingCall;
      EXPECT_FALSE(std::filesystem::exists(b)) << failingCall;
      EXPECT_EQ(Slurp(d), "\xEF\xBB\xBF"
                          "old settings")
          << failingCall;
    }
    EXPECT_EQ(Inode(c), unchanged);
    // Neither the new contents nor the kept old ones stay behind.
    const std::vector<std::string> files = committed
                                               ? std::vector<std::string>{"s.tin", "s.tpl", "s.trd", "s.tro"}
                                               : std::vector<std::string>{"s.tin", "s.tpl", "s.tro"};
    EXPECT_EQ(Entries(Work()), files) << failingCall;
    if (committed) std::filesystem::remove(b);
  }
}

TEST_F(FileGroupTest, AFolderInTheWayOrAFailedWriteChangesNothing) {
  const std::string a = Work() + "s.tro", b = Work() + "s.trd";
  Put(a, "old");
  std::filesystem::create_directory(b);
  {
    TFileGroupWriter group;
    ASSERT_TRUE(group.Add(a, "new", csAnsi));
    ASSERT_TRUE(group.Add(b, "descriptions", csAnsi));
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_EQ(Slurp(a), "old");
  EXPECT_TRUE(std::filesystem::is_directory(b));
  EXPECT_EQ(Entries(Work()), (std::vector<std::string>{"s.trd", "s.tro"}));
  ASSERT_FALSE(Presenter.Shown.empty()); // the failed replacement was reported

  FileSystemCalls().Write = [](int, const void*, std::size_t, off_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  {
    TFileGroupWriter group;
    EXPECT_FALSE(group.Add(Work() + "s.tpl", "players", csAnsi));
    EXPECT_FALSE(group.Add(a, "new", csAnsi)); // the group is spoilt
    EXPECT_FALSE(group.Commit());
  }
  ResetFileSystemCalls();
  EXPECT_EQ(Slurp(a), "old");
  EXPECT_EQ(Entries(Work()), (std::vector<std::string>{"s.trd", "s.tro"}));
}

TEST_F(FileGroupTest, StaleTemporaryFilesOfOneTargetGo) {
  Put(Work() + "s.tpl", "x");
  const std::vector<std::string> stale = {".~s.tpl.AbC123", ".~s.tpl.000000"};
  // Other files that merely look alike stay: another target's, a lock, wrong lengths, a folder.
  const std::vector<std::string> kept = {".~s.tpl.lock",    ".~s.tpl.AbC12",  ".~s.tpl.AbC1234",
                                         ".~s.tplx.AbC123", ".~s.tro.AbC123", ".~s.tpl.Ab-123"};
  for (const auto& name : stale) Put(Work() + name, "half");
  for (const auto& name : kept) Put(Work() + name, "other");
  std::filesystem::create_directory(Work() + ".~s.tpl.Folder");
  RemoveStaleTempFiles(Work() + "s.tpl");
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(Work() + name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(Work() + name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(Work() + ".~s.tpl.Folder"));
}

TEST_F(FileGroupTest, WholeFilesAreTextOrNothing) {
  struct Case {
    std::string Bytes;
    bool Read;
    std::string Text;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "[A]\r\nk=\xC3\xA9",
       true, "[A]\r\nk=\xC3\xA9"},
      {std::string("\xFF\xFE"
                   "[\0A\0]\0\r\0\n\0k\0=\0\xE9\0",
                   18),
       true, "[A]\r\nk=\xC3\xA9"},
      {std::string("\xFE\xFF"
                   "\0[\0A\0]",
                   8),
       true, "[A]"},
      {"k=\xE9", true, "k=\xC3\xA9"}, // no mark, no UTF-8: Windows-1250
      {std::string("\xFF\xFE"
                   "\0\xD8",
                   4),
       false, ""},
      {std::string("[A]\0k=1", 7), false, ""},
      {"\x2B\x2F\x76\x38[A]", false, ""},
  };
  for (const Case& c : cases) {
    Put(Work() + "w.ini", c.Bytes);
    std::string text = "before";
    EXPECT_EQ(ReadStringFromFile("w.ini", text), c.Read) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(text, c.Text) << testing::PrintToString(c.Bytes);
  }
  // A folder is no file to read: one question, then the read fails.
  std::filesystem::create_directory(Work() + "f.tpl");
  Presenter.Shown.clear();
  TFile file;
  EXPECT_FALSE(file.Open("f.tpl", fmReadOnly));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_NE(Presenter.Shown[0].Text.find(ErrorCodeText(EISDIR)), std::string::npos);
}

} // namespace

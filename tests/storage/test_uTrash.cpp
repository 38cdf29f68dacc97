// The desktop's trash and the kinds of mounts.

#include "StorageFixture.h"

#include <gmock/gmock.h>

#include "storage/uMounts.h"
#include "storage/uTrash.h"

using ::testing::HasSubstr;

// Points the data home into the test directory, so trashing a file does not reach the user's own
// trash. The variable and the top finder are process-wide, so TearDown undoes both before the next
// test.
class TrashTest : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ::setenv("XDG_DATA_HOME", (Dir + "data").c_str(), 1);
  }
  void TearDown() override {
    ResetTrashTopFinder();
    ::unsetenv("XDG_DATA_HOME");
    StorageTest::TearDown();
  }
};

TEST_F(TrashTest, FilesGoToTheHomeTrashWithTheirRestoreInformation) {
  Put(Work() + "a b%.tin", "first");
  std::string trashed;
  ASSERT_EQ(MoveToTrash(Work() + "a b%.tin", &trashed), trTrashed);
  EXPECT_EQ(trashed, Dir + "data/Trash/files/a b%.tin");
  EXPECT_EQ(Slurp(trashed), "first");
  EXPECT_FALSE(FileExistsEx(Work() + "a b%.tin"));
  const std::string info = Slurp(Dir + "data/Trash/info/a b%.tin.trashinfo");
  // The record stores the path escaped, a blank as %20 and a percent sign as %25, while the
  // trashed file keeps its plain name.
  EXPECT_THAT(info,
              HasSubstr("[Trash Info]\nPath=" + TrashPathEscape(Work()) + "a%20b%25.tin\nDeletionDate="));

  // A second file of the same name gets a name of its own; neither is lost.
  Put(Work() + "a b%.tin", "second");
  // The relative name is found in the work directory. The suffix .2 goes after the full name and
  // is used for the info file too, so the two still pair up.
  ASSERT_EQ(MoveToTrash("a b%.tin", &trashed), trTrashed);
  EXPECT_EQ(trashed, Dir + "data/Trash/files/a b%.tin.2");
  EXPECT_EQ(Slurp(Dir + "data/Trash/files/a b%.tin"), "first");
  EXPECT_TRUE(FileExistsEx(Dir + "data/Trash/info/a b%.tin.2.trashinfo"));
}

TEST_F(TrashTest, WithoutAUsableTrashNothingIsTouched) {
  // A plain file where a directory is needed: nothing can be created below it, so the home trash
  // is unusable.
  Put(Dir + "blocked", "");
  ::setenv("XDG_DATA_HOME", (Dir + "blocked/data").c_str(), 1);
  // An empty top directory means that the file's own file system offers no trash either.
  TrashTopFinder() = [](const std::string&) { return std::string(); };
  Put(Work() + "x.tin", "x");
  EXPECT_EQ(MoveToTrash(Work() + "x.tin"), trNoTrash);
  EXPECT_EQ(Slurp(Work() + "x.tin"), "x");
  EXPECT_EQ(MoveToTrash(Work() + "missing.tin"), trNoTrash);

  // The trash at the top of the file's own file system, when the home trash is elsewhere.
  static std::string top;
  top = Dir;
  TrashTopFinder() = [](const std::string&) { return top; };
  ASSERT_EQ(MoveToTrash(Work() + "x.tin"), trTrashed);
  const std::string own = Dir + ".Trash-" + std::to_string(::geteuid()) + "/";
  EXPECT_EQ(Slurp(own + "files/x.tin"), "x");
  // Here Path is relative to the top directory, unlike the absolute path recorded in the home
  // trash.
  EXPECT_THAT(Slurp(own + "info/x.tin.trashinfo"), HasSubstr("\nPath=work/x.tin\n"));
}

TEST(Mounts, KindOfTheMountHoldingAPath) {
  // A blank inside a path is written as the octal escape \040 in a mount table.
  const std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                            "server:/export /srv/net\\040share nfs4 rw 0 0\n"
                            "/dev/sdb1 /srv/net\\040share/local ext4 rw 0 0\n"
                            "/dev/sr0 /cdrom iso9660 ro 0 0\n"
                            "/dev/sdc1 /run/media/u/STICK vfat rw 0 0\n"
                            "host:/x /home/u/remote fuse.sshfs rw 0 0\n";
  struct TCase {
    const char* Path;
    TDriveKind Kind;
  };
  // The deepest mount holding the path decides: the local directory lies under both the nfs4 and
  // the inner ext4 mount and counts as fixed. Whole path components are compared, so "/srv/net
  // sharex" is not under "/srv/net share" and falls back to the root mount.
  for (const TCase& test :
       {TCase{"/home/u/a.tin", dkFixed}, TCase{"/srv/net share/a.tin", dkRemote},
        TCase{"/srv/net share/local/a.tin", dkFixed}, TCase{"/srv/net sharex/a.tin", dkFixed},
        TCase{"/cdrom/a.tin", dkRemovable}, TCase{"/run/media/u/STICK/a.tin", dkRemovable},
        TCase{"/home/u/remote/a.tin", dkRemote}})
    EXPECT_EQ(DriveKindFromMounts(test.Path, table), test.Kind) << test.Path;
}

#include "StorageFixture.h"

#include <sys/stat.h>
#include <thread>

using FilesTest = StorageTest;

TEST_F(FilesTest, FolderLayoutFollowsTheEnvironment) {
  EXPECT_EQ(WorkDir(), Work());
  EXPECT_EQ(DataDir(), Work() + "Data/");
  EXPECT_EQ(GraphDir(), Work() + "Graphics/");
  EXPECT_EQ(LocalDataDir(), Dir + "config/Zendrik/");
  EXPECT_FALSE(NotFirstRun());
  EXPECT_TRUE(std::filesystem::is_directory(LocalDataDir()));
  EXPECT_EQ(MainIniFileName(), LocalDataDir() + "zendrik.ini");
  EXPECT_EQ(LogFileName(), LocalDataDir() + "Log/zendrik.log");
  ResetFolders(Work());
  EXPECT_TRUE(NotFirstRun());
  Put(Work() + "zendrik.ini", ""); // a portable installation keeps everything beside the program
  ResetFolders(Work());
  EXPECT_EQ(MainIniFileName(), Work() + "zendrik.ini");
  EXPECT_EQ(LogFileName(), Work() + "Log/zendrik.log");
}

TEST_F(FilesTest, TemporaryFolderIsPrivateAndNeverPlanted) {
  const std::string expected = Dir + "tmp/_Zendrik-" + std::to_string(::geteuid()) + "/";
  EXPECT_EQ(AppTempDir(), expected);
  struct stat info {};
  ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());

  // A folder left open to others is closed again; a link planted under the name is never followed.
  ::chmod(expected.c_str(), 0777);
  ResetFolders(Work());
  ::lstat(expected.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  std::filesystem::remove_all(expected);
  std::filesystem::create_directories(Dir + "elsewhere");
  std::filesystem::create_directory_symlink(Dir + "elsewhere", expected.substr(0, expected.size() - 1));
  ResetFolders(Work());
  EXPECT_NE(AppTempDir(), expected);
  EXPECT_EQ(AppTempDir().rfind(expected.substr(0, expected.size() - 1) + "-", 0), 0u);
  ::lstat(AppTempDir().c_str(), &info);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A name is shown as the user would type it: never %NAME% nor relative to the program's folder.
TEST_F(FilesTest, DisplayedPathsArePlain) {
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", (Dir + "home/").c_str(), 1);
  ::setenv("ZENDRIK_T", (Dir + "home/tours").c_str(), 1);
  ResetFolders(Work());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {ShortenPath(Dir + "home/tours/a.tin"), "~/tours/a.tin"}, // stored as %ZENDRIK_T%/a.tin
      {"%HOME%/b.tin", "~/b.tin"},
      {Dir + "home", Dir + "home"}, // the home folder itself, and names only beginning like it
      {Dir + "homework/c.tin", Dir + "homework/c.tin"},
      {"Sample/Sample.tin", Work() + "Sample/Sample.tin"},
      {"/srv/t.tin", "/srv/t.tin"},
      {"", ""},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(DisplayPath(name), shown) << name;
  ::setenv("HOME", oldHome.c_str(), 1);
  ::unsetenv("ZENDRIK_T");
  ResetFolders(Work());
}

TEST_F(FilesTest, PathsExpandAndShorten) {
  ::setenv("ZENDRIK_T", (Dir + "tours").c_str(), 1);
  ResetFolders(Work());
  EXPECT_EQ(FullPath(""), Work());
  EXPECT_EQ(FullPath("Data\\x.txt"), Work() + "Data/x.txt");
  EXPECT_EQ(FullPath("/abs/x"), "/abs/x");
  EXPECT_EQ(FullPath("%ZENDRIK_T%/a.tin"), Dir + "tours/a.tin");
  EXPECT_EQ(ShortenPath(Work() + "Sample/a.tin"), "Sample/a.tin");
  EXPECT_EQ(FullPath(ShortenPath(Work() + "Sample/a.tin")), Work() + "Sample/a.tin");
  EXPECT_EQ(ShortenPath(Dir + "tours/a.tin"), "%ZENDRIK_T%/a.tin");
  EXPECT_EQ(ShortenPath(Dir + "toursx/a.tin").find("%ZENDRIK_T%"), std::string::npos); // whole folders only
  // The shell's current folder changes from run to run: a stored path never goes through it.
  const std::string oldPwd = std::getenv("PWD") ? std::getenv("PWD") : "";
  ::setenv("PWD", (Dir + "toursx").c_str(), 1);
  ResetFolders(Work());
  EXPECT_EQ(ShortenPath(Dir + "toursx/a.tin"), Dir + "toursx/a.tin");
  ::setenv("PWD", oldPwd.c_str(), 1);
  ResetFolders(Work());
  EXPECT_EQ(ExpandEnvVars("%NO_SUCH_VAR%x%"), "%NO_SUCH_VAR%x%");
  EXPECT_EQ(ExpandEnvVars("50% of %ZENDRIK_T%"), "50% of " + Dir + "tours");
  EXPECT_EQ(DelFileExt("a.b.tin"), "a.b");
  EXPECT_EQ(DelFileExt("dir.x/file"), "dir.x/file");
  ::unsetenv("ZENDRIK_T");
}

TEST_F(FilesTest, ExistenceAndCanonicalNames) {
  std::filesystem::create_directories(Work() + "d/e");
  Put(Work() + "d/f.txt", "x");
  EXPECT_TRUE(FileOrDirExists("d/"));
  EXPECT_FALSE(FileOrDirExists("d/f.txt/"));
  EXPECT_TRUE(FileOrDirExists("d/f.txt"));
  EXPECT_FALSE(FileOrDirExists(""));
  EXPECT_TRUE(SameFileName("d/f.txt", Work() + "d/e/../f.txt"));
  EXPECT_FALSE(SameFileName("d/f.txt", "d/g.txt"));
  EXPECT_EQ(ExistingDir(Work() + "d/e/x/y/z.txt"), Work() + "d/e/");
  const TFileDialogStart start = FileDialogStart("d/gone/t.tin");
  EXPECT_EQ(start.Folder, Work() + "d/");
  EXPECT_EQ(start.Name, "t.tin");
  EXPECT_EQ(FileDialogResult(Work() + "d/f.txt"), "d/f.txt");
}

TEST_F(FilesTest, UnchangedContentIsNotRewritten) {
  ASSERT_TRUE(WriteStringToFile("u.txt", "same"));
  EXPECT_EQ(Slurp(Work() + "u.txt"), "\xEF\xBB\xBFsame");
  const auto before = std::filesystem::last_write_time(Work() + "u.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(WriteStringToFile("u.txt", "same"));
  EXPECT_EQ(std::filesystem::last_write_time(Work() + "u.txt"), before);
  ASSERT_TRUE(WriteStringToFile("u.txt", "same", false, csAnsi)); // another mark, same text: untouched
  EXPECT_EQ(Slurp(Work() + "u.txt"), "\xEF\xBB\xBFsame");
  ASSERT_TRUE(WriteStringToFile("u.txt", "+", true));
  EXPECT_EQ(Slurp(Work() + "u.txt"), "\xEF\xBB\xBFsame+");
  std::string text;
  ASSERT_TRUE(ReadStringFromFile("u.txt", text));
  EXPECT_EQ(text, "same+");
  TArrayOfString lines{"keep"};
  Put(Work() + "l.txt", "a\r\nb");
  ASSERT_TRUE(ReadLinesFromFile("l.txt", lines));
  EXPECT_EQ(lines, (TArrayOfString{"keep", "a", "b"}));
  EXPECT_FALSE(ReadStringFromFile("missing.txt", text));
}

TEST_F(FilesTest, BlocksCopiesMovesAndDeletes) {
  const std::string bytes("\0\1\2\xEF", 4);
  ASSERT_TRUE(WriteBlockToFile("b.bin", bytes.data(), bytes.size()));
  std::vector<char> block;
  ASSERT_TRUE(ReadBlockFromFile("b.bin", block));
  EXPECT_EQ(std::string(block.begin(), block.end()), bytes);
  Put(Work() + "target.bin", "older and longer");
  EXPECT_TRUE(CopyFile("b.bin", "target.bin"));
  EXPECT_EQ(Slurp(Work() + "target.bin"), bytes);
  EXPECT_TRUE(MoveFile("target.bin", "moved.bin"));
  EXPECT_FALSE(std::filesystem::exists(Work() + "target.bin"));
  EXPECT_TRUE(DeleteFileEx("moved.bin"));
  EXPECT_FALSE(DeleteFileEx("moved.bin"));
  EXPECT_EQ(Presenter.Shown.back().Buttons, std::vector<std::string>{"OK"});

  Presenter.Shown.clear();
  Presenter.AnswerCaption("&Retry");
  Presenter.AnswerCaption("&Ignore");
  EXPECT_FALSE(CopyFile("missing.bin", "x.bin"));
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Error Code 2 - No such file or directory\nDuring copying file \n" + Work() +
                                         "missing.bin\nto\n" + Work() + "x.bin");
  Presenter.Shown.clear();
  EXPECT_FALSE(MoveFile("missing.bin", "x.bin")); // nobody answers: it stops asking after a few tries
  EXPECT_EQ(Presenter.Shown.size(), 3u);
  EXPECT_EQ(Entries(Work()), std::vector<std::string>{"b.bin"});
}

TEST_F(FilesTest, FoldersAndListings) {
  ASSERT_TRUE(CreateDirEx("a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(Work() + "a/b/c"));
  EXPECT_FALSE(CreateDir(""));
  Put(Work() + "a/z.TIN", "");
  Put(Work() + "a/y.txt", "");
  Put(Work() + "a/b/x.tin", "");
  TArrayOfString names;
  ReadDir(names, "a", true, true, true, {"tin"});
  EXPECT_EQ(names, (TArrayOfString{"b/", "z.TIN", "b/c/", "b/x.tin"}));
  names.clear();
  ReadDir(names, "a", false, false, true);
  EXPECT_EQ(names, (TArrayOfString{"y.txt", "z.TIN"}));
  double creation, access, write;
  EXPECT_TRUE(GetFileTimes("a/y.txt", creation, access, write));
  EXPECT_GT(write, 45000.0);
  EXPECT_FALSE(GetFileModified("a/none", write));
  EXPECT_EQ(write, 0);
}

TEST(FileDialogFilters, Texts) {
  EXPECT_EQ(AllFilesFilter(), "All Files (*.*)|*.*");
  EXPECT_EQ(TextFileFilter(), "Text file (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(WaveFilter(), "Sound Wave (*.wav)|*.wav");
  EXPECT_EQ(DialogFilter({"tin"}, {"Tournament Info"}), "Tournament Info (*.tin)|*.tin|All Files (*.*)|*.*");
  EXPECT_EQ(DialogFilter({"tin", "tpl"}, {"Info", "Players"}),
            "Any (tin, tpl)|*.tin;*.tpl|Info (*.tin)|*.tin|Players (*.tpl)|*.tpl|All Files (*.*)|*.*");
}

TEST(Utf8, ValidityAndWindows1250) {
  EXPECT_TRUE(IsValidUtf8("plain ascii text longer than eight"));
  EXPECT_TRUE(IsValidUtf8("\xC5\xA1\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));         // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // surrogate
  EXPECT_FALSE(IsValidUtf8("abc\xE2\x82"));      // cut short
  EXPECT_EQ(Windows1250ToUtf8("\x8A\xE8\x80"), "\xC5\xA0\xC4\x8D\xE2\x82\xAC"); // Š č €
}

#include "StorageFixture.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

using FileTest = StorageTest;

namespace {

std::vector<std::string> ReadAllLines(const std::string& name, std::uint8_t* charset = nullptr) {
  TFile file;
  std::vector<std::string> lines;
  if (!file.Open(name, fmReadOnly)) return {"<open failed>"};
  if (charset) *charset = file.Charset;
  std::string line;
  while (file.ReadLn(line)) lines.push_back(line);
  file.Close();
  return lines;
}

} // namespace

TEST_F(FileTest, ByteOrderMarksAreDetectedInTableOrder) {
  struct Case {
    std::string Bytes;
    std::uint8_t Charset;
    std::int64_t Header, Size;
  };
  const Case cases[] = {
      {"", csAnsi, 0, 0},
      {"abc", csAnsi, 0, 3},
      {"\xEF\xBB\xBFx", csUtf8, 3, 1},
      {std::string("\xFF\xFE\x00\x00\x41\x00", 6), csUtf16LE, 2, 4}, // UTF-32LE is taken as UTF-16LE
      {"\xFE\xFF", csUtf16BE, 2, 0},                                 // the blank filling does not matter
      {std::string("\x00\x00\xFE\xFF", 4), 4, 4, 0},
      {"\x2B\x2F\x76\x2F", 9, 4, 0},
      {"\xFB\xEE\x28\xFF", 13, 3, 1}, // 14 is never detected
      {"\x84\x31\x95\x33!", 15, 4, 1},
  };
  for (const auto& c : cases) {
    Put(Work() + "m.txt", c.Bytes);
    TFile file;
    ASSERT_TRUE(file.Open("m.txt", fmReadOnly));
    EXPECT_EQ(file.Charset, c.Charset) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(file.HeaderSize, c.Header) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(file.FileSize, c.Size) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(file.Eof(), c.Size == 0);
    file.Close();
  }
}

TEST_F(FileTest, LinesEndAtLineFeedAndDropCarriageReturns) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"a\rb\nc", {"ab", "c"}},
      {"x\n", {"x"}},
      {"\n", {""}},
      {"", {}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\xEF\xBB\xBF\xC5\xA1" "ach\n", {"\xC5\xA1" "ach"}},       // UTF-8 with a mark is kept
      {"\xC5\xA1" "ach\n", {"\xC5\xA1" "ach"}},                 // valid UTF-8 without a mark too
      {"\x9A" "ach\r\n", {"\xC5\xA1" "ach"}},                  // Windows-1250 "s with caron"
      {"\xEF\xBB\xBF\x9A\n", {"\x9A"}},                        // a marked file is not converted
  };
  for (const auto& c : cases) {
    Put(Work() + "l.txt", c.Bytes);
    EXPECT_EQ(ReadAllLines("l.txt"), c.Lines) << testing::PrintToString(c.Bytes);
  }
}

TEST_F(FileTest, LinesLongerThanTheWindowAndAcrossItsEdge) {
  std::string content, longLine(300'000, 'q');
  std::vector<std::string> expected;
  for (int i = 0; i < 20'000; ++i) {
    expected.push_back("line " + std::to_string(i));
    content += expected.back() + "\r\n";
  }
  expected.push_back(longLine);
  content += longLine;
  Put(Work() + "big.txt", content);
  EXPECT_EQ(ReadAllLines("big.txt"), expected);
}

TEST_F(FileTest, Utf16LittleEndianLinesAndUnsupportedCharsets) {
  Put(Work() + "w.txt", std::string("\xFF\xFE" "a\0\r\0\n\0" "\n\x01" "b\0", 12));
  TFile file;
  ASSERT_TRUE(file.Open("w.txt", fmReadOnly));
  EXPECT_EQ(file.Charset, csUtf16LE);
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, std::string("a\0", 2));
  ASSERT_TRUE(file.ReadLine(line)); // "\n\x01" is a character, not a line feed
  EXPECT_EQ(line, std::string("\n\x01" "b\0", 4));
  EXPECT_FALSE(file.ReadLine(line));
  file.Close();

  // ReadLn gives text or nothing: UTF-16 in either order is converted; a character set that is
  // not read, broken UTF-16 and NUL bytes stop the reading with one warning.
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
    const char* Warning;
  } cases[] = {
      {std::string("\xFF\xFE"
                   "a\0\r\0\n\0"
                   "\n\x01"
                   "b\0",
                   12),
       {"a", "\xC4\x8A"
             "b"},
       nullptr},
      {std::string("\xFE\xFF"
                   "\0a\0\r\0\n"
                   "\x01\n"
                   "\0b",
                   12),
       {"a", "\xC4\x8A"
             "b"},
       nullptr},
      {std::string("\xFF\xFE"
                   "\x3D\xD8\x00\xDE",
                   6),
       {"\xF0\x9F\x98\x80"},
       nullptr}, // a surrogate pair
      {std::string("\xFF\xFE"
                   "a\0\n\0"
                   "\x00\xDE\n\0",
                   10),
       {"a"},
       "File 'r.txt' cannot be read as text."},
      {std::string("\xFF\xFE"
                   "a\0b",
                   5),
       {},
       "File 'r.txt' cannot be read as text."}, // an odd byte at the end
      {std::string("\xFF\xFE\0\0a\0\0\0", 8), {}, "File 'r.txt' cannot be read as text."}, // UTF-32LE
      {std::string("ok\nn\0l\nmore\n", 13), {"ok"}, "File 'r.txt' cannot be read as text."},
      {std::string("\0\0\xFE\xFFx\n", 6), {}, "Unsupported charset in file 'r.txt'"},
      {"\x2B\x2F\x76\x38x\ny\n", {}, "Unsupported charset in file 'r.txt'"},
  };
  for (const Case& c : cases) {
    Put(Work() + "r.txt", c.Bytes);
    Presenter.Shown.clear();
    ASSERT_TRUE(file.Open("r.txt", fmReadOnly));
    std::vector<std::string> lines;
    while (file.ReadLn(line)) lines.push_back(line);
    EXPECT_FALSE(file.ReadLn(line)); // and no second warning
    file.Close();
    EXPECT_EQ(lines, c.Lines) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(file.Unreadable, c.Warning != nullptr) << testing::PrintToString(c.Bytes);
    ASSERT_EQ(Presenter.Shown.size(), c.Warning ? 1u : 0u) << testing::PrintToString(c.Bytes);
    if (c.Warning) {
      EXPECT_EQ(Presenter.Shown[0].Text, c.Warning);
    }
  }
}

TEST_F(FileTest, WrittenMarksByModeAndCharset) {
  struct Case {
    TFileMode Mode;
    std::uint8_t Charset;
    std::string Before, Text, After;
  };
  const Case cases[] = {
      {fmRewrite, csUtf8, "old", "\xC5\xA1", "\xEF\xBB\xBF\xC5\xA1"},
      {fmRewrite, csAnsi, "old", "ab", "ab"},
      {fmRewrite, csUtf16LE, "", "a\xC5\xA1", std::string("\xFF\xFE" "a\0\x61\x01", 6)},
      {fmAppend, csUtf8, "", "x", "\xEF\xBB\xBFx"},
      {fmAppend, csUtf8, "old", "x", "oldx"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Work() + "o.txt");
    if (!c.Before.empty()) Put(Work() + "o.txt", c.Before);
    TFile file;
    file.Charset = c.Charset;
    ASSERT_TRUE(file.Open("o.txt", c.Mode));
    file.WriteText(c.Text);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Slurp(Work() + "o.txt"), c.After) << testing::PrintToString(c.After);
  }
  std::filesystem::remove(Work() + "none.txt");
  TFile file;
  ASSERT_TRUE(file.Open("none.txt", fmAppend)); // a missing file is created, with its mark
  file.Close();
  EXPECT_EQ(Slurp(Work() + "none.txt"), "\xEF\xBB\xBF");
}

TEST_F(FileTest, OpenFailureAsksAndIgnoreGivesUp) {
  Presenter.AnswerCaption("&Retry");
  Presenter.AnswerCaption("&Ignore");
  TFile file;
  EXPECT_FALSE(file.Open("missing.txt", fmReadOnly));
  EXPECT_FALSE(file.Opened());
  ASSERT_EQ(Presenter.Shown.size(), 2u); // asked again after "Retry"
  EXPECT_EQ(Presenter.Shown[0].Text, "Error Code 2 - No such file or directory\n'" + Work() + "missing.txt'");
}

TEST_F(FileTest, SecondCloseWarnsAndFails) {
  Put(Work() + "c.txt", "c");
  TFile file;
  ASSERT_TRUE(file.Open("c.txt", fmReadOnly));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Cannot again close file '" + Work() + "c.txt'.");
}

TEST_F(FileTest, BlockIoSeekTruncateAndReadWrite) {
  Put(Work() + "b.bin", "\xEF\xBB\xBF" "0123456789");
  TFile file;
  ASSERT_TRUE(file.Open("b.bin", fmReadAndWrite));
  EXPECT_EQ(file.FileSize, 10);
  char buf[4] = {};
  ASSERT_TRUE(file.Seek(3));
  ASSERT_TRUE(file.BlockRead(buf, 4));
  EXPECT_EQ(std::string(buf, 4), "3456");
  EXPECT_FALSE(file.BlockRead(buf, 4)); // only three bytes left
  ASSERT_TRUE(file.Seek(2));
  ASSERT_TRUE(file.BlockWrite("xy", 2));
  ASSERT_TRUE(file.Seek(6));
  ASSERT_TRUE(file.Truncate());
  EXPECT_EQ(file.FileSize, 6);
  EXPECT_EQ(Slurp(Work() + "b.bin"), "\xEF\xBB\xBF" "0123456789"); // not replaced before Close
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Slurp(Work() + "b.bin"), "\xEF\xBB\xBF" "01xy45");
  EXPECT_EQ(Entries(Work()), std::vector<std::string>{"b.bin"});
}

TEST_F(FileTest, ProtectedWriteReplacesOnCloseAndLeavesNoTemporaryFile) {
  Put(Work() + "t.tin", "old");
  ::chmod((Work() + "t.tin").c_str(), 0640);
  TFile file;
  ASSERT_TRUE(file.Open("t.tin", fmRewrite));
  file.WriteText("new");
  EXPECT_EQ(Slurp(Work() + "t.tin"), "old");
  EXPECT_EQ(Entries(Work()).size(), 2u); // the target and its temporary file
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Slurp(Work() + "t.tin"), "\xEF\xBB\xBFnew");
  EXPECT_EQ(Entries(Work()), std::vector<std::string>{"t.tin"});
  struct stat info {};
  ::stat((Work() + "t.tin").c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u); // the replacement keeps the file's permissions
}

TEST_F(FileTest, DestroyingAnOpenWriteDiscardsIt) {
  Put(Work() + "d.tin", "old");
  {
    TFile file;
    ASSERT_TRUE(file.Open("d.tin", fmRewrite));
    file.WriteText("half");
  }
  EXPECT_EQ(Slurp(Work() + "d.tin"), "old");
  EXPECT_EQ(Entries(Work()), std::vector<std::string>{"d.tin"});
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text.rfind("Forcing close of file", 0), 0u);
}

TEST_F(FileTest, SymbolicLinkTargetIsReplacedThroughTheLink) {
  Put(Work() + "real.tin", "old");
  std::filesystem::create_symlink(Work() + "real.tin", Work() + "link.tin");
  ASSERT_TRUE(WriteStringToFile("link.tin", "new", false, csAnsi));
  EXPECT_TRUE(std::filesystem::is_symlink(Work() + "link.tin"));
  EXPECT_EQ(Slurp(Work() + "real.tin"), "new");
}

// Every step of a replacing write can fail; the old target must stay byte for byte and the failure
// must be reported and returned.
namespace {
int failAfter = 0;
int failCode = 0;
ssize_t FailingWrite(int fd, const void* buf, std::size_t count, off_t offset) {
  if (failAfter <= 0) {
    errno = failCode;
    return -1;
  }
  --failAfter;
  return ::pwrite(fd, buf, std::min<std::size_t>(count, 7), offset); // short writes until it fails
}
int FailingFsync(int) {
  errno = EIO;
  return -1;
}
int FailingRename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}
} // namespace

TEST_F(FileTest, FailedWriteAtAnyStepKeepsTheOldFile) {
  const std::string old = "\xEF\xBB\xBFprevious content\r\n";
  const std::string big(300'000, 'n');
  struct Step {
    const char* Name;
    void (*Inject)();
  };
  const Step steps[] = {
      {"full disk at once", [] { failAfter = 0, failCode = ENOSPC, FileSystemCalls().Write = FailingWrite; }},
      {"full disk mid-way", [] { failAfter = 3, failCode = ENOSPC, FileSystemCalls().Write = FailingWrite; }},
      {"flush to disk", [] { FileSystemCalls().Fsync = FailingFsync; }},
      {"rename", [] { FileSystemCalls().Rename = FailingRename; }},
  };
  for (const auto& step : steps) {
    for (const bool viaWhole : {false, true}) {
      Put(Work() + "s.tro", old);
      ResetMessageHistory();
      Presenter.Shown.clear();
      step.Inject();
      bool ok;
      if (viaWhole) {
        ok = WriteStringToFile("s.tro", big);
      } else {
        TFile file;
        ok = file.Open("s.tro", fmRewrite);
        ok = file.Write(big) && ok;
        ok = file.Close() && ok;
      }
      ResetFileSystemCalls();
      EXPECT_FALSE(ok) << step.Name;
      EXPECT_EQ(Slurp(Work() + "s.tro"), old) << step.Name;
      EXPECT_EQ(Entries(Work()), std::vector<std::string>{"s.tro"}) << step.Name;
      ASSERT_FALSE(Presenter.Shown.empty()) << step.Name;
      EXPECT_EQ(Presenter.Shown[0].Level, mlError) << step.Name;
    }
  }
}

TEST_F(FileTest, FullDeviceIsReportedAsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TFile file;
  file.Protection = false; // a device is written in place
  ASSERT_TRUE(file.Open("/dev/full", fmAppend));
  file.Write(std::string(1000, 'x'));
  EXPECT_FALSE(file.Close());
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_NE(Presenter.Shown[0].Text.find("No space left on device"), std::string::npos);
}

TEST_F(FileTest, TargetFolderGoneOrClosedKeepsEverythingElse) {
  std::filesystem::create_directories(Work() + "sub");
  TFile file;
  ASSERT_TRUE(file.Open("sub/x.tin", fmRewrite));
  file.WriteText("data");
  std::filesystem::remove_all(Work() + "sub");
  EXPECT_FALSE(file.Close());
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_EQ(Presenter.Shown.back().Text, "Error Code 2 - No such file or directory\n'" + Work() + "sub/x.tin'");

  Presenter.Shown.clear();
  EXPECT_FALSE(WriteStringToFile("nowhere/x.tin", "data"));
  EXPECT_FALSE(Presenter.Shown.empty());
}

TEST_F(FileTest, ClosedFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into closed folders; the injected failures cover it";
  std::filesystem::create_directories(Work() + "ro");
  Put(Work() + "ro/x.tin", "old");
  ::chmod((Work() + "ro").c_str(), 0555);
  EXPECT_FALSE(WriteStringToFile("ro/x.tin", "new"));
  ::chmod((Work() + "ro").c_str(), 0755);
  EXPECT_EQ(Slurp(Work() + "ro/x.tin"), "old");
}

TEST_F(FileTest, KilledWriterNeverLeavesAPartialTarget) {
  const std::string old = "old complete content";
  Put(Work() + "k.tro", old);
  const std::string fresh(8 << 20, 'z');
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Slow writes, announced once the first bytes reached the temporary file.
    ::close(pipeFds[0]);
    static int announceFd;
    announceFd = pipeFds[1];
    FileSystemCalls().Write = [](int fd, const void* buf, std::size_t count, off_t offset) -> ssize_t {
      const ssize_t n = ::pwrite(fd, buf, std::min<std::size_t>(count, 4096), offset);
      if (announceFd >= 0) {
        (void)::write(announceFd, "w", 1);
        ::close(announceFd);
        announceFd = -1;
      }
      ::usleep(1000);
      return n;
    };
    WriteStringToFile("k.tro", fresh);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char c;
  ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Slurp(Work() + "k.tro"), old);
}

// What an arbiter types at the edges: dates of any year in any locale, impossible dates, points out
// of range and characters beyond ASCII, through the real program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "cli_support.h"

namespace {

using clitest::CliFolder;
using clitest::ReadText;
using clitest::TRun;

using CliInputEdges = CliFolder;

// Runs the real program with LC_ALL set, putting the old value back.
class CliLocales : public CliFolder {
protected:
  // Changes the environment of the test process itself around the run, so the old state has to be
  // back before returning or later tests would run under this locale.
  TRun In(const char* locale, const std::vector<std::string>& args) {
    const char* old = std::getenv("LC_ALL");
    // Copied into a string because the setenv below may invalidate the pointer from getenv. The
    // optional keeps a variable that was unset apart from one set to an empty text.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("LC_ALL", locale, 1);
    TRun run = Process(args);
    if (saved)
      ::setenv("LC_ALL", saved->c_str(), 1);
    else
      ::unsetenv("LC_ALL");
    return run;
  }
};

TEST_F(CliLocales, DatesKeepTheirYearAndImpossibleOnesSaveNothing) {
  for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    // The first two characters of the locale keep the sets apart: "de_DE.UTF-8" gives t-de.tin,
    // and "C.UTF-8" gives t-C..tin with two dots.
    const std::string name = std::string("t-") + std::string(locale).substr(0, 2) + ".tin";
    TRun run = In(locale, {"new", name, "--start", "1850-01-01 10:00:00"});
    ASSERT_EQ(run.Code, 0) << locale << run.Err;
    EXPECT_NE(ReadText(Dir / name).find("StartTime=1850-01-01 10:00:00"), std::string::npos) << locale;
    for (const char* born : {"1920-05-05", "0001-01-01", "9999-12-31"})
      ASSERT_EQ(In(locale, {"add-player", name, "--name", std::string("P") + born, "--born", born}).Code, 0)
          << born;
    // Dropping the last three characters leaves the dot in place, so t-en.tin becomes t-en.tpl.
    const std::string players = ReadText(Dir / (name.substr(0, name.size() - 3) + "tpl"));
    // The tabs on both sides make the match cover the whole field, so a date with something added
    // before or after it would not pass.
    for (const char* born : {"\t1920-05-05\t", "\t0001-01-01\t", "\t9999-12-31\t"})
      EXPECT_NE(players.find(born), std::string::npos) << locale << " " << born;

    // An impossible day is refused: exit 1 and no file.
    run = In(locale, {"new", "bad.tin", "--start", "2026-02-31"});
    EXPECT_EQ(run.Code, 1) << locale;
    EXPECT_NE(run.Err.find("Invalid date '2026-02-31'."), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir / "bad.tin")) << locale;
    EXPECT_EQ(In(locale, {"add-player", name, "--name", "Q", "--born", "1999-02-31"}).Code, 1);
    EXPECT_EQ(ReadText(Dir / (name.substr(0, name.size() - 3) + "tpl")), players);
  }
}

TEST_F(CliInputEdges, PointsBeyondTheirBoundAreRefused) {
  TRun run = Cli({"new", Path("p.tin"), "--win", "30000000"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("out of range 0..100"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(Dir / "p.tin"));
  // 100 is the upper bound and still accepted. The file holds tenths of a point, so 100 is written
  // as 1000 and 50 as 500.
  ASSERT_EQ(Cli({"new", Path("p.tin"), "--win", "100", "--draw", "50"}).Code, 0);
  EXPECT_NE(ReadText(Dir / "p.tin").find("WinScore=1000\r\nDrawScore=500\r\n"), std::string::npos);
}

TEST_F(CliInputEdges, ExpressionsBeyondAscii) {
  // The character takes two bytes in UTF-8, and the message must quote both; one cut after the
  // first byte would not match.
  const TRun cut = Cli({"eval", "\u00E9+1"});
  EXPECT_EQ(cut.Code, 1);
  EXPECT_NE(cut.Err.find("Expression expected but '\u00E9' found"), std::string::npos) << cut.Err;
  // A bitwise complement of 0 sets every bit, which reads as -1; a logical not would give 1.
  const TRun negated = Cli({"eval", "\u00AC0"});
  EXPECT_EQ(negated.Code, 0) << negated.Err;
  EXPECT_EQ(negated.Out, "-1\n");
}

} // namespace

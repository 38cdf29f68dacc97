// zendrik-cli at the edges of its input: texts a file line cannot hold, sets whose load reported a
// problem, player lists that cannot be read, numbers under another locale, damaged or foreign
// encodings, failed saves, and what an arbiter reads at the terminal.

#include <gtest/gtest.h>

#include "cli_support.h"

namespace {

using clitest::CliFolder;
using clitest::Fields;
using clitest::Lines;
using clitest::ReadText;
using clitest::TRun;

class CliEdges : public CliFolder {
protected:
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir))
      if (entry.is_regular_file())
        files[entry.path().lexically_relative(Dir).string()] = ReadText(entry.path());
    return files;
  }
};

TEST_F(CliEdges, TypedTextsThatAFileLineCannotHoldAreRefused) {
  Ok({"new", "t.tin"});
  const auto before = Files();
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"add-player", "t.tin", "--name", ";Ann"},
       "Warning: 'Player Name' cannot contain ';', tabs or line breaks.\n"},
      {{"add-player", "t.tin", "--name", "Ann", "--club", "A;B"},
       "Warning: 'Club' cannot contain ';', tabs or line breaks.\n"},
      {{"options", "t.tin", "--name", "Two\nLines"}, "Warning: 'Title' cannot contain line breaks.\n"},
  };
  for (const Case& c : cases) {
    const TRun run = Process(c.Args);
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, c.Message);
  }
  EXPECT_EQ(Files(), before);
  // What is accepted comes back exactly.
  Ok({"add-player", "t.tin", "--name", "O'Neil, \"Jr.\" = #1", "--club", "[Main] 100%"});
  const auto row = Fields(Lines(Ok({"standings", "t.tin"}).Out).at(1));
  EXPECT_EQ(row[2], "O'Neil, \"Jr.\" = #1");
  EXPECT_EQ(row[4], "[Main] 100%");
}

TEST_F(CliEdges, AChangeIsRefusedWhenTheLoadReportedAProblem) {
  Ok({"new", "t.tin", "--type", "swiss"});
  Ok({"add-player", "t.tin", "--name", "A"});
  Ok({"add-player", "t.tin", "--name", "B"});
  Ok({"pair", "t.tin"});
  // A desk names a sixth player of two: the load leaves its seat empty and says so.
  std::ofstream(Dir / "t.tro", std::ios::binary) << "\xEF\xBB\xBF"
                                                    "0-5\r\n";
  const auto before = Files();
  const TRun run = Process({"result", "t.tin", "1", "1", "+"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("Round 1, desk 1: the black player is number 5, but the player list has only 2 players"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("has problems (above); nothing was changed."), std::string::npos) << run.Err;
  EXPECT_EQ(Files(), before);
  const TRun check = Process({"check", "t.tin"});
  EXPECT_EQ(check.Code, 1);
  EXPECT_EQ(check.Out, "2 players, 1 rounds, 1 problems\n");
  // A settings value out of range is such a problem too, and check counts it.
  std::string settings = ReadText(Dir / "t.tin");
  settings.replace(settings.find("WinScore=10"), 11, "WinScore=99999999999999");
  std::ofstream(Dir / "t.tin", std::ios::binary) << settings;
  EXPECT_EQ(Process({"add-player", "t.tin", "--name", "C"}).Code, 1);
  EXPECT_EQ(Process({"check", "t.tin"}).Out, "2 players, 1 rounds, 2 problems\n");
}

// A companion file names its set: the command works on the tournament, never saves settings over
// the rounds file or the player list.
TEST_F(CliEdges, AnyFileOfASetNamesItsTournament) {
  Ok({"new", "t.tin", "--type", "swiss", "--name", "Open"});
  Ok({"add-player", "t.tro", "--name", "A"});
  Ok({"add-player", "t.tpl", "--name", "B"});
  Ok({"pair", "t.TRD"});
  for (const char* companion : {"t.tro", "t.tpl"})
    EXPECT_EQ(ReadText(Dir / companion).find("[Main]"), std::string::npos) << companion;
  EXPECT_EQ(Lines(ReadText(Dir / "t.tro")).size(), 1u);
  EXPECT_NE(ReadText(Dir / "t.tin").find("Name=Open"), std::string::npos);
  EXPECT_EQ(Ok({"check", "t.tro"}).Out, "2 players, 1 rounds, 0 problems\n");
}

TEST_F(CliEdges, AnImportThatCannotBeReadImportsNothing) {
  Ok({"new", "t.tin"});
  std::filesystem::create_directory(Dir / "folder.tpl");
  std::ofstream(Dir / "letters.tpl") << ";Name\tDate\tRating\r\nAnn\t\t1500\r\nBob\t\t15OO\r\n";
  std::ofstream(Dir / "date.tpl") << "Ann\t1990-02-31\t1500\r\n";
  const auto before = Files();
  struct Case {
    const char* List;
    const char* Message;
  } cases[] = {
      {"missing.tpl", "Error: no player list '"},
      {"folder.tpl", "Error: no player list '"},
      {"letters.tpl", "Error: The player list '"},
      {"date.tpl", "Error: Invalid date"},
  };
  for (const Case& c : cases) {
    const TRun run = Process({"import", "t.tin", c.List});
    EXPECT_EQ(run.Code, 1) << c.List;
    EXPECT_EQ(run.Err.rfind(c.Message, 0), 0u) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  // The number error names the list, its line and the column of the rating.
  EXPECT_NE(Process({"import", "t.tin", "letters.tpl"}).Err.find("letters.tpl' cannot be read, line 3, column "),
            std::string::npos);
  EXPECT_EQ(Files(), before);
}

TEST_F(CliEdges, NumbersAndDatesInTheFileFormWhateverTheLocale) {
  const std::string german = "LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8";
  Ok({"new", "t.tin", "--win", "1.5", "--draw", "0.5", "--start", "2026-03-01"}, german);
  Ok({"add-player", "t.tin", "--name", "Ann", "--rating", "1,500", "--lot", "10"}, german);
  const std::string tin = ReadText(Dir / "t.tin");
  EXPECT_NE(tin.find("WinScore=15\r\n"), std::string::npos) << tin;
  EXPECT_NE(tin.find("DrawScore=5\r\n"), std::string::npos) << tin;
  EXPECT_NE(ReadText(Dir / "t.tpl").find("Ann\t\t1500\t10\t"), std::string::npos);
  const TRun options = Ok({"options", "t.tin"}, german);
  EXPECT_NE(options.Out.find("Start\t2026-03-01\n"), std::string::npos) << options.Out;
  EXPECT_NE(options.Out.find("Win\t1.5\n"), std::string::npos) << options.Out;
  EXPECT_NE(options.Out.find("Draw\t0.5\n"), std::string::npos) << options.Out;
}

TEST_F(CliEdges, SetsInOtherEncodingsAndFailedSaves) {
  // The sample as UTF-16 with its mark loads like the original.
  const std::filesystem::path sample = std::filesystem::path(ZENDRIK_TEST_DATA_DIR) / "../../data/Sample";
  std::filesystem::create_directory(Dir / "wide");
  for (const char* ext : {"tin", "tpl", "tro", "trd"}) {
    const std::string text = ReadText(sample / (std::string("Sample.") + ext)).substr(3);
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
      char32_t cp = length == 1 ? c : length == 2 ? c & 0x1F : c & 0x0F;
      for (std::size_t k = 1; k < length; ++k)
        cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      units += static_cast<char16_t>(cp);
      i += length;
    }
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) bytes += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    std::ofstream(Dir / "wide" / (std::string("Sample.") + ext), std::ios::binary) << bytes;
  }
  const TRun wide = Ok({"check", "wide/Sample.tin"});
  EXPECT_EQ(wide.Out, "13 players, 4 rounds, 0 problems\n");
  std::filesystem::copy(sample, Dir / "utf8");
  EXPECT_EQ(Ok({"standings", "wide/Sample.tin"}).Out, Ok({"standings", "utf8/Sample.tin"}).Out);

  // A player list that is no text: nothing is read, so nothing is written.
  std::ofstream(Dir / "wide" / "Sample.tpl", std::ios::binary) << std::string("\xFF\xFE\0\0A\0\0\0", 8);
  auto before = Files();
  EXPECT_EQ(Process({"add-player", "wide/Sample.tin", "--name", "New"}).Code, 2);
  EXPECT_EQ(Files(), before);

  // A save that cannot replace the descriptions leaves every file of the set as it was.
  std::filesystem::remove(Dir / "Club/Club.trd");
  std::filesystem::create_directory(Dir / "Club/Club.trd");
  before = Files();
  const TRun failed = Process({"result", "Club/Club.tin", "1", "1", "="});
  EXPECT_EQ(failed.Code, 1);
  EXPECT_NE(failed.Err.find("could not be saved; its files are as they were."), std::string::npos)
      << failed.Err;
  EXPECT_EQ(Files(), before);
}

TEST_F(CliEdges, WhatAnArbiterReadsAtTheTerminal) {
  const TRun unknown = Process({"result", "Club/Club.tin", "1", "1", "2:0"});
  EXPECT_EQ(unknown.Code, 2);
  for (const char* form : {"+ = - +k -k a ? F", "\"1 - 0\"", "\"1/2 - 1/2\"", "none", "expected"})
    EXPECT_NE(unknown.Err.find(form), std::string::npos) << form;
  const std::string help = Ok({"--help"}).Out;
  for (const char* text : {"--title GM|IM|FM|CM|WGM|WIM|WFM|WCM", "a aborted game", "? result unknown",
                           "F free round", "--wait S", "--  "})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  // The example list the README imports is shipped, and reads without a word.
  const std::filesystem::path list =
      std::filesystem::path(ZENDRIK_TEST_DATA_DIR) / "../../data/Players/club-players.tpl";
  Ok({"new", "open.tin", "--type", "swiss"});
  const TRun import = Ok({"import", "open.tin", list.string()});
  EXPECT_EQ(import.Out, "6 players imported\n");
  EXPECT_EQ(import.Err, "");
  // After "--" everything is an argument, also what looks like the program's own options.
  Ok({"new", "--", "-y"});
  EXPECT_TRUE(std::filesystem::exists(Dir / "-y.tin"));
  Ok({"add-player", "-y.tin", "--name=--yes"});
  EXPECT_EQ(Fields(Lines(Ok({"standings", "--", "-y.tin"}).Out).at(1))[2], "--yes");
}

} // namespace

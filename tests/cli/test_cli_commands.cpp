#include <gtest/gtest.h>

#include "cli/uCliPresenter.h"
#include "cli_support.h"
#include "storage/uMsg.h"

namespace {

using clitest::CliFolder;
using clitest::Fields;
using clitest::Lines;
using clitest::ReadText;

TEST(CliPresenter, AnswersWithoutAPersonAndNeverRetriesForever) {
  struct Case {
    bool yes;
    std::vector<std::string> buttons;
    int first, second; // answers to the same question twice
  } cases[] = {
      {false, {"&Yes", "&No"}, 1, 1},
      {true, {"&Yes", "&No"}, 0, 0},
      {false, {"&Retry", "&Ignore"}, 1, 1},
      {true, {"&Retry", "&Ignore"}, 0, 1},
      {false, {"&Yes", "&No", "Cancel"}, 1, 1},
      {true, {"OK"}, 0, 0},
      {false, {"OK"}, 0, 0},
      {false, {"Keep", "Drop"}, -1, -1},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    TCliMessagePresenter presenter(err, c.yes);
    TMessageRequest request;
    request.Level = mlConfirmation;
    request.Text = "Really?\nSecond line";
    request.Buttons = c.buttons;
    EXPECT_EQ(presenter.Present(request).Button, c.first) << c.buttons[0] << c.yes;
    EXPECT_EQ(presenter.Present(request).Button, c.second) << c.buttons[0] << c.yes;
    const auto lines = Lines(err.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Confirm: Really? | Second line", 0), 0u) << lines[0];
  }
}

TEST(CliPresenter, OneLinePerMessageWithItsLevel) {
  std::ostringstream err;
  TCliMessagePresenter presenter(err, false);
  TScopedMessagePresenter scope(presenter);
  ResetMessageHistory();
  Warning("Pairing canceled.");
  Error("Parsing file %1", {"a.tro\r\n[Error] (1, 1..2): x"});
  Information("Done.");
  EXPECT_EQ(err.str(), "Warning: Pairing canceled.\nError: Parsing file 'a.tro | [Error] (1, 1..2): x'\n"
                       "Information: Done.\n");
  EXPECT_EQ(presenter.Problems, 2);
  ResetMessageHistory();
}

using CliCommands = CliFolder;

TEST_F(CliCommands, StandingsInTheFileForm) {
  auto run = Cli({"standings", Path("Club/Club.tin")});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, ReadText(Dir / "Club/standings-final.txt"));
  auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Rank\tLot\tPlayer Name\tBorn Date\tClub\tFIDE Title\tRating\tOpponent Rating\t"
                      "Expected Score\tPerformance\tDelta Rating\tScore\tBuch.\tM-Buch.\tSB\tFirst\t"
                      "Federation\tFIDE ID\tSex");
  // The winner: two wins, the forfeit-free game against the only rated opponent counted.
  EXPECT_EQ(Fields(lines[1])[2], "Anna Alpha");
  EXPECT_EQ(Fields(lines[1])[11], "2.0");
  EXPECT_EQ(Fields(lines[4])[3], ""); // no birth date

  run = Cli({"standings", Path("Club/Club.tin"), "--round", "1"});
  EXPECT_EQ(run.Out, ReadText(Dir / "Club/standings-round1.txt"));
  run = Cli({"standings", Path("Club/Club.tin"), "--round", "0"});
  EXPECT_EQ(run.Code, 0);
  const auto presentation = Lines(run.Out);
  ASSERT_EQ(presentation.size(), 5u);
  for (std::size_t i = 1; i < presentation.size(); ++i) EXPECT_EQ(Fields(presentation[i])[11], "0.0");
  // A stale position in the metadata must not change what is shown.
  std::ofstream(Dir / "Club/Club.tin.metadata") << "1";
  EXPECT_EQ(Cli({"standings", Path("Club/Club.tin")}).Out, ReadText(Dir / "Club/standings-final.txt"));
}

TEST_F(CliCommands, UsageErrorsAndUnreadableInput) {
  const std::vector<std::vector<std::string>> usage = {
      {"standings"},
      {"standings", Path("Club/Club.tin"), "--round", "3"},
      {"standings", Path("Club/Club.tin"), "--round", "-1"},
      {"standings", Path("Club/Club.tin"), "--round"},
      {"standings", Path("Club/Club.tin"), "--bogus"},
      {"standings", Path("nowhere.tin")},
      {"result", Path("Club/Club.tin"), "3", "1", "+"},
      {"result", Path("Club/Club.tin"), "0", "1", "+"},
      {"result", Path("Club/Club.tin"), "1", "3", "+"},
      {"result", Path("Club/Club.tin"), "1", "x", "+"},
      {"result", Path("Club/Club.tin"), "1", "1", "2:0"},
      {"new", Path("x.tin"), "--type", "blitz"},
      {"add-player", Path("Club/Club.tin")},
      {"add-player", Path("Club/Club.tin"), "--name", "Z", "--title", "Boss"},
      {"eval"},
  };
  for (const auto& args : usage) {
    auto run = Cli(args);
    EXPECT_EQ(run.Code, 2) << args[0] << " " << (args.size() > 2 ? args[2] : "");
    EXPECT_NE(run.Err.find("Error: "), std::string::npos);
  }
  // Nothing was written by any of them.
  EXPECT_FALSE(std::filesystem::exists(Dir / "x.tin"));
  EXPECT_EQ(ReadText(Dir / "Club/Club.tro"), "0-1+\t2-3=\r\n3-0-\t1-2+k\r\n");
}

TEST_F(CliCommands, ResultTextsAndTheDeskRule) {
  struct Case {
    const char* text;
    const char* desk;
  } cases[] = {{"+", "0-1+"},       {"=", "0-1="},          {"-k", "0-1-k"},      {"a", "0-1a"},
               {"?", "0-1?"},       {"0 - 1", "0-1-"},      {"1/2-1/2", "0-1="},  {"1k - 0k", "0-1+k"},
               {"none", "0-1\t"},   {"expected", "0-1+"}};
  for (const Case& c : cases) {
    auto run = Cli({"result", Path("Club/Club.tin"), "1", "1", c.text});
    ASSERT_EQ(run.Code, 0) << c.text << run.Err;
    std::string rounds = ReadText(Dir / "Club/Club.tro");
    if (rounds.rfind("\xEF\xBB\xBF", 0) == 0) rounds.erase(0, 3);
    EXPECT_EQ(rounds.substr(0, std::string(c.desk).size()), c.desk) << c.text;
  }
}

TEST_F(CliCommands, PairRefusesMissingResultsAndFinishedRoundRobins) {
  ASSERT_EQ(Cli({"result", Path("Club/Club.tin"), "2", "1", "none"}).Code, 0);
  ASSERT_EQ(Cli({"result", Path("Club/Club.tin"), "2", "2", "none"}).Code, 0);
  const std::string before = ReadText(Dir / "Club/Club.tro");
  auto run = Cli({"pair", Path("Club/Club.tin")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "Warning: 2 results not found.\n  Round 2, desk 1: Dora Delta - Anna Alpha\n"
                     "  Round 2, desk 2: Bert Beta - Carl Gamma\n");
  EXPECT_EQ(ReadText(Dir / "Club/Club.tro"), before);

  ASSERT_EQ(Cli({"options", Path("Club/Club.tin"), "--type", "knockout"}).Code, 0);
  run = Cli({"options", Path("Club/Club.tin"), "--type", "roundrobin"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "Warning: Game type can not be changed.\n");

  ASSERT_EQ(Cli({"new", Path("rr"), "--type", "roundrobin"}).Code, 0);
  run = Cli({"pair", Path("rr.tin")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "Warning: Low number of players, minimum are 2 players.\n");
  ASSERT_EQ(Cli({"add-player", Path("rr.tin"), "--name", "A"}).Code, 0);
  ASSERT_EQ(Cli({"add-player", Path("rr.tin"), "--name", "B"}).Code, 0);
  ASSERT_EQ(Cli({"pair", Path("rr.tin")}).Code, 0);
  run = Cli({"pair", Path("rr.tin")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("Create Pairing is not available"), std::string::npos);
}

TEST_F(CliCommands, NewOptionsAndPlayers) {
  auto run = Cli({"new", Path("open.tin"), "--type", "swiss", "--pairing", "order", "--name", "Open", "--site",
                  "Town", "--start", "2026-02-01", "--win", "3", "--draw", "1.5", "--free", "2"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const std::string tin = ReadText(Dir / "open.tin");
  for (const char* line : {"Name=Open", "Site=Town", "TourType=ttSwiss", "PairingType=ptOld", "WinScore=30",
                           "WinCScore=30", "DrawScore=15", "FreeRoundScore=20", "StartTime=2026-02-01"})
    EXPECT_NE(tin.find(line), std::string::npos) << line << "\n" << tin;
  EXPECT_TRUE(std::filesystem::exists(Dir / "open.tpl") && std::filesystem::exists(Dir / "open.tro"));
  EXPECT_EQ(Cli({"new", Path("open.tin")}).Code, 1); // never overwrites

  ASSERT_EQ(Cli({"add-player", Path("open.tin"), "--name", "  Ann  ", "--born", "1990-01-02", "--rating",
                 "1800+50", "--club", " X ", "--title", "wgm"})
                .Code,
            0);
  EXPECT_EQ(ReadText(Dir / "open.tpl"), "\xEF\xBB\xBF;Name\tDate\tRating\tLot\tClub\tTitle\r\n"
                                        "Ann\t1990-01-02\t1850\t1\tX\tWGM\r\n");
  struct Refusal {
    std::vector<std::string> extra;
    const char* message;
  } refusals[] = {
      {{"--name", " "}, "Warning: Missing player name.\n"},
      {{"--name", "Ann", "--born", "1990-01-02"}, "Warning: Duplicate player 'Ann'.\n"},
      {{"--name", "Bob", "--lot", "1"}, "Warning: Duplicate lot 1.\n"},
      {{"--name", "Bob", "--born", "1990-02-31"}, "Error: Invalid date '1990-02-31'.\n"},
      {{"--name", "Bob", "--born", "soon"}, "Warning: Invalid date.\n"},
      {{"--name", "Bob", "--lot", "abc+"}, nullptr}, // the lot's input error
  };
  for (const Refusal& r : refusals) {
    std::vector<std::string> args = {"add-player", Path("open.tin")};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    run = Cli(args);
    EXPECT_EQ(run.Code, 1) << r.extra[1];
    if (r.message) {
      EXPECT_EQ(run.Err, r.message);
    }
  }
  ASSERT_EQ(Cli({"add-player", Path("open.tin"), "--name", "Ann"}).Code, 0); // other birth date
  run = Cli({"import", Path("open.tin"), Path("import.tpl")});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "2 players imported\n");
  const auto players = Lines(ReadText(Dir / "open.tpl"));
  ASSERT_EQ(players.size(), 5u);
  EXPECT_EQ(players[3], "Eva Epsilon\t1975-07-07\t2250\t3\tWest\tGM\r");
  EXPECT_EQ(players[4], "Fred Zeta\t\t0\t4\t\t\r");

  run = Cli({"import", Path("open.tin"), Path("bad-rating.tpl")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(Lines(ReadText(Dir / "open.tpl")).size(), 5u); // not saved

  run = Cli({"options", Path("open.tin")});
  EXPECT_EQ(run.Code, 0);
  EXPECT_NE(run.Out.find("System\tSwiss\n"), std::string::npos);
  EXPECT_NE(run.Out.find("Win\t3.0\n"), std::string::npos);
}

TEST_F(CliCommands, DeleteRoundsNeedsYes) {
  auto run = Cli({"delete-rounds", Path("Club/Club.tin"), "--keep", "0"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "Confirm: Delete 2 rounds? [No]\n");
  run = Cli({"--yes", "delete-rounds", Path("Club/Club.tin")});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Err, "Confirm: Delete 1 round? [Yes]\n");
  EXPECT_EQ(ReadText(Dir / "Club/Club.tro"), "\xEF\xBB\xBF" "0-1+\t2-3=\r\n");
  EXPECT_EQ(Cli({"delete-rounds", Path("Club/Club.tin"), "--keep", "1"}).Code, 1); // nothing after round 1
}

TEST_F(CliCommands, CheckEvalAndExport) {
  auto run = Cli({"check", Path("Club/Club.tin")});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "4 players, 2 rounds, 0 problems\n");
  run = Cli({"check", Path("Bad/Bad.tin")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err.rfind("Error: The rounds file '", 0), 0u);

  run = Cli({"eval", "1+2*3"});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "7\n");
  run = Cli({"eval", "1/4"});
  EXPECT_EQ(run.Out, "0.25\n");
  run = Cli({"eval", "ArcElo(0)"}); // the rating functions are registered
  EXPECT_EQ(run.Out, "0.5\n") << run.Err;
  run = Cli({"eval", "1+"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "[Error] (1, 3..3): Expression expected but '' found\n");
  EXPECT_EQ(run.Out, "");

  run = Cli({"export-html", Path("Club/Club.tin"), Path("Bad/Bad.tin")});
  EXPECT_EQ(run.Code, 0) << run.Err;
  const std::string page = ReadText(Dir / "Club/Club.html");
  EXPECT_NE(page.find("<title>Club Championship</title>"), std::string::npos);
  EXPECT_NE(page.find("Anna Alpha"), std::string::npos);
  // The page is the first tournament's alone: the players of the other one open beside it are not
  // on it.
  EXPECT_EQ(page.find("<td align=\"left\">A</td>"), std::string::npos) << page;
  EXPECT_FALSE(std::filesystem::exists(Dir / "Bad/Bad.html"));
  // Without a template there is nothing to export.
  EXPECT_EQ(Cli({"export-html", Path("Bad/Bad.tin")}).Code, 1);
}

} // namespace

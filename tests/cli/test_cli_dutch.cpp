#include <gtest/gtest.h>

#include "cli_support.h"

namespace {

using clitest::CliFolder;
using clitest::Lines;
using clitest::ReadText;

using CliDutch = CliFolder;

// Eight players, ranked by rating against the order they are added in.
void AddEight(CliDutch& test, const std::function<clitest::TRun(const std::vector<std::string>&)>& cli,
              const std::string& tin) {
  for (int i = 0; i < 8; ++i) {
    const std::string rating = std::to_string(1800 + 50 * ((i * 3) % 8));
    ASSERT_EQ(cli({"add-player", tin, "--name", "Player " + std::to_string(i + 1), "--rating", rating}).Code, 0);
  }
  (void)test;
}

void PlayRound(const std::function<clitest::TRun(const std::vector<std::string>&)>& cli, const std::string& tin,
               int round) {
  const char* results[] = {"+", "=", "-", "+"};
  for (int desk = 1; desk <= 4; ++desk)
    ASSERT_EQ(cli({"result", tin, std::to_string(round), std::to_string(desk), results[desk - 1]}).Code, 0);
}

TEST_F(CliDutch, ATournamentPairedByTheDutchSystemChecksClean) {
  const std::string tin = Path("open.tin");
  auto cli = [this](const std::vector<std::string>& args) { return Cli(args); };
  auto run = Cli({"new", tin, "--type", "swiss", "--pairing", "dutch", "--first-colour", "black", "--accelerated", "2"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const std::string text = ReadText(Dir / "open.tin");
  for (const char* line : {"PairingType=ptDutch", "FirstColour=fcBlack", "AcceleratedRounds=2"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  run = Cli({"options", tin});
  EXPECT_NE(run.Out.find("Pairing\tFIDE Dutch System\nMax Loses"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\nFirst Colour\tBlack\nAccelerated Rounds\t2\n"), std::string::npos) << run.Out;

  AddEight(*this, cli, tin);
  run = Cli({"pair", tin});
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Accelerated, the best four (Players 6, 3, 8 and 5) have a point and are paired among
  // themselves: the strongest meets the third with the initial colour, black.
  const auto desks = Lines(run.Out);
  ASSERT_EQ(desks.size(), 5u);
  const auto first = clitest::Fields(desks[1]);
  EXPECT_EQ(first[1] + " - " + first[2], "Player 8 - Player 6") << run.Out;
  PlayRound(cli, tin, 1);
  ASSERT_EQ(Cli({"pair", tin}).Code, 0);
  PlayRound(cli, tin, 2);
  ASSERT_EQ(Cli({"pair", tin}).Code, 0);
  run = Cli({"check-pairings", tin});
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_EQ(run.Out, "Round\tDesk\tPlayed\tRules\n3 rounds, 0 desks differ\n");

  // Once rounds exist the first colour and the acceleration stay.
  run = Cli({"options", tin, "--first-colour", "white"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "Warning: The first colour and the acceleration can not be changed once rounds exist.\n");
  EXPECT_EQ(Cli({"options", tin, "--first-colour", "blue"}).Code, 2);
}

TEST_F(CliDutch, TheCheckListsEveryDeskTheRulesPairOtherwise) {
  const std::string tin = Path("club.tin");
  auto cli = [this](const std::vector<std::string>& args) { return Cli(args); };
  ASSERT_EQ(Cli({"new", tin, "--type", "swiss", "--pairing", "order"}).Code, 0);
  AddEight(*this, cli, tin);
  ASSERT_EQ(Cli({"pair", tin}).Code, 0); // neighbours meet: 2-1, 4-3, ...
  auto run = Cli({"check-pairings", tin});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, "Error: The tournament is not a Swiss paired by the FIDE Dutch System.\n");

  ASSERT_EQ(Cli({"options", tin, "--pairing", "dutch"}).Code, 0);
  run = Cli({"check-pairings", tin});
  EXPECT_EQ(run.Code, 1);
  const auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 6u) << run.Out;
  EXPECT_EQ(lines[0], "Round\tDesk\tPlayed\tRules");
  // The order method kept the lots as they were added; by them the rules pair the top half
  // against the bottom half: 1-5, 6-2, 3-7, 8-4.
  EXPECT_EQ(lines[1], "1\t1\tPlayer 3 - Player 6\tPlayer 3 - Player 7") << run.Out;
  EXPECT_EQ(lines[4], "1\t4\tPlayer 1 - Player 4\tPlayer 1 - Player 5") << run.Out;
  EXPECT_EQ(lines[5], "1 round, 4 desks differ");
}

} // namespace

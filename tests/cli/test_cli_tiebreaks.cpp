// zendrik-cli and the tie-break list: setting it by the regulations' codes, the default back,
// refusing an unknown code with the known ones, the regulations' choices, and the standings with
// one column per tie-break under its acronym.

#include <gtest/gtest.h>

#include "cli_support.h"

namespace {

using clitest::Fields;
using clitest::Lines;
using clitest::ReadText;

using CliTieBreaks = clitest::CliFolder;

TEST_F(CliTieBreaks, ListSetShownAndRankedBy) {
  const std::string tin = Path("Club/Club.tin");
  auto run = Cli({"options", tin, "--tiebreaks", "bh-c1, BH,DE,WIN,ARO/C1"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(ReadText(Dir / "Club/Club.tin").find("TieBreaks=BH/C1,BH,DE,WIN,ARO/C1\r\n"), std::string::npos);
  run = Cli({"options", tin});
  EXPECT_NE(run.Out.find("\nTie-Breaks\tBH/C1,BH,DE,WIN,ARO/C1\nUnrated Opponents\tleave-out\n"
                         "Forfeits in Direct Encounter\tno\nUnplayed Rounds\tdate\n"),
            std::string::npos)
      << run.Out;

  run = Cli({"standings", tin});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 5u);
  const std::vector<std::string> header = Fields(lines[0]);
  EXPECT_EQ(std::vector<std::string>(header.begin() + 11, header.end()),
            (std::vector<std::string>{"Score", "BH/C1", "BH", "DE", "WIN", "ARO/C1", "First", "Federation", "FIDE ID",
                                      "Sex"}));
  // Carl and Dora have half a point each: Carl's forfeit loss is cut first from his Buchholz, and
  // Dora, with the higher Buchholz Cut-1, goes ahead. Bert's forfeit win counts against his own
  // score. With an unrated player the average rating is left out.
  const std::vector<std::vector<std::string>> rows = {{"Anna Alpha", "1.0", "1.5", "", "2", ""},
                                                      {"Bert Beta", "2.0", "3.0", "", "1", ""},
                                                      {"Dora Delta", "2.0", "2.5", "", "0", ""},
                                                      {"Carl Gamma", "0.5", "1.0", "", "0", ""}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> f = Fields(lines[i + 1]);
    EXPECT_EQ((std::vector<std::string>{f[2], f[12], f[13], f[14], f[15], f[16]}), rows[i]) << i;
  }

  // Unrated opponents counted with a rating: Anna's opponents 1900 and 1500, the lower one cut.
  ASSERT_EQ(Cli({"options", tin, "--unrated", "1500", "--forfeits-in-de", "yes", "--unplayed-rounds", "2026"}).Code,
            0);
  run = Cli({"options", tin});
  EXPECT_NE(run.Out.find("Unrated Opponents\t1500\nForfeits in Direct Encounter\tyes\nUnplayed Rounds\t2026\n"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(Fields(Lines(Cli({"standings", tin}).Out)[1])[16], "1900");

  // Back to the program's order: the settings file as before but for the choices set above.
  ASSERT_EQ(Cli({"options", tin, "--tiebreaks", "default", "--unrated", "leave-out", "--forfeits-in-de", "no",
                 "--unplayed-rounds", "date"})
                .Code,
            0);
  EXPECT_EQ(ReadText(Dir / "Club/Club.tin").find("TieBreaks"), std::string::npos);
  EXPECT_EQ(Cli({"standings", tin}).Out, ReadText(Dir / "Club/standings-final.txt"));
}

TEST_F(CliTieBreaks, BadValuesAreRefusedAndNothingIsSaved) {
  const std::string tin = Path("Club/Club.tin");
  const std::string before = ReadText(Dir / "Club/Club.tin");
  auto run = Cli({"options", tin, "--tiebreaks", "BH,XX/C1"});
  EXPECT_EQ(run.Code, 2);
  EXPECT_NE(run.Err.find("Unknown tie-break 'XX/C1'. Known: BH, FB, AOB, SB, KS, DE, WIN"), std::string::npos)
      << run.Err;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--tiebreaks", "WIN/C1"}, {"--unrated", "0"}, {"--unrated", "maybe"},
        {"--forfeits-in-de", "1"}, {"--unplayed-rounds", "2025"}}) {
    std::vector<std::string> line = {"options", tin};
    line.insert(line.end(), args.begin(), args.end());
    EXPECT_EQ(Cli(line).Code, 2) << args[0] << " " << args[1];
  }
  EXPECT_EQ(ReadText(Dir / "Club/Club.tin"), before);
  // none: no tie-break at all, ties by the order after the list.
  ASSERT_EQ(Cli({"options", tin, "--tiebreaks", "none"}).Code, 0);
  const auto header = Fields(Lines(Cli({"standings", tin}).Out)[0]);
  EXPECT_EQ(header[11], "Score");
  EXPECT_EQ(header[12], "First");
}

} // namespace

// The tournament report file commands through the real program: a tournament out and back in
// gives the same standings and desks, and nothing existing is ever overwritten.

#include <gtest/gtest.h>

#include "cli_support.h"

namespace {

using clitest::CliFolder;
using clitest::ReadText;

TEST_F(CliFolder, ReportFileOutAndBackInGivesTheSameTournament) {
  auto run = Process({"export-trf", "Club/Club.tin"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Without a target name the report lands beside the set, with the extension trf. Searching
  // backwards from position 0 can only match at the very start, so this checks the first four
  // bytes.
  EXPECT_EQ(ReadText(Dir / "Club/Club.trf").rfind("012 ", 0), 0u);
  run = Process({"export-trf", "Club/Club.tin", "out.trf"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(ReadText(Dir / "out.trf"), ReadText(Dir / "Club/Club.trf"));

  // The target is given without an extension, yet the set is opened as Copy.tin below.
  run = Process({"import-trf", "out.trf", "Copy"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_NE(run.Out.find(" players, "), std::string::npos) << run.Out;
  for (const char* round : {"0", "1", "2"}) {
    EXPECT_EQ(Process({"standings", "Copy.tin", "--round", round}).Out,
              Process({"standings", "Club/Club.tin", "--round", round}).Out)
        << round;
    EXPECT_EQ(Process({"desks", "Copy.tin", "--round", round}).Out,
              Process({"desks", "Club/Club.tin", "--round", round}).Out)
        << round;
  }

  // A second import would overwrite the set: refused, the set unchanged.
  const std::string before = ReadText(Dir / "Copy.tpl");
  // Spelled with its extension this time, the name still means the set that "Copy" created.
  run = Process({"import-trf", "out.trf", "Copy.tin"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("already exists"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadText(Dir / "Copy.tpl"), before);
}

TEST_F(CliFolder, ReportFileCommandsRefuseWhatTheyCannotDo) {
  const std::string tpl = ReadText(Dir / "Club/Club.tpl");
  // The target is the player list of the very set being exported, so writing the report there
  // would destroy its players.
  auto run = Process({"export-trf", "Club/Club.tin", "Club/Club.tpl"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("is a file of a tournament"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadText(Dir / "Club/Club.tpl"), tpl);

  // A missing argument or an input that does not exist exits with 2, while the refusals to
  // overwrite above exit with 1.
  EXPECT_EQ(Process({"export-trf"}).Code, 2);
  EXPECT_EQ(Process({"export-trf", "Missing.tin"}).Code, 2);
  EXPECT_EQ(Process({"import-trf", "missing.trf", "New.tin"}).Code, 2);

  {
    // The inner block closes the stream, so the bytes are on disk before the program reads them.
    // Binary mode keeps each \r\n as written.
    std::ofstream out(Dir / "bad.trf", std::ios::binary);
    // In the second line x1 stands in columns 7 and 8, inside the start rank field that begins at
    // column 5, hence the position (2, 5..9) expected below.
    out << "012 Broken\r\n001   x1      Alpha\r\n";
  }
  run = Process({"import-trf", "bad.trf", "New.tin"});
  EXPECT_EQ(run.Code, 2);
  EXPECT_NE(run.Err.find("Error: Parsing file"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("(2, 5..9): Start rank 'x1'"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(Dir / "New.tin"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "New.tpl"));
}

} // namespace

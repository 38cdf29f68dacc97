// The tournament report file commands through the real program: a tournament out and back in
// gives the same standings and desks, and nothing existing is ever overwritten.

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "cli_support.h"

namespace {

using clitest::CliFolder;
using clitest::Fields;
using clitest::Lines;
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

namespace {

TEST_F(CliFolder, AReportFileWithARoundToPairGoesOnFromIt) {
  // A pairing engine's file: 3/1/0 points lines, four rounds played of nine, byes asked for the
  // fifth in its column. The byes are the fifth round's requested byes, and pairing goes on at
  // round 5 without those players.
  const std::string source = std::string(ZENDRIK_TEST_DATA_DIR) + "/trf/EngineCr.trf";
  auto run = Process({"import-trf", source, "Engine.tin"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "12 players, 4 rounds imported\n");
  EXPECT_EQ(run.Err, "");
  run = Ok({"options", "Engine.tin"});
  for (const char* line : {"\nRounds\t9\n", "\nWin\t3.0\n", "\nDraw\t1.0\n"})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
  Ok({"pair", "Engine.tin"});
  const auto desks = Lines(Ok({"desks", "Engine.tin", "--round", "5"}).Out);
  ASSERT_EQ(desks.size(), 9u) << "a header, four desks, the free round and three byes";
  std::multimap<std::string, std::string> unseated; // what the round is -> who
  for (const std::string& line : desks)
    if (Fields(line)[0].empty()) unseated.emplace(Fields(line)[3], Fields(line)[1]);
  EXPECT_EQ(unseated.count("Free"), 1u);
  EXPECT_EQ(unseated.find("0 bye")->second, "Test0008 Player0008");
  ASSERT_EQ(unseated.count("½ bye"), 2u);
  EXPECT_EQ(unseated.lower_bound("½ bye")->second, "Test0003 Player0003");
  EXPECT_EQ(std::next(unseated.lower_bound("½ bye"))->second, "Test0011 Player0011");

  // The planned rounds are an option of their own; 0 gives the number back to the field.
  Ok({"options", "Engine.tin", "--rounds", "11"});
  EXPECT_NE(Ok({"options", "Engine.tin"}).Out.find("\nRounds\t11\n"), std::string::npos);
  Ok({"options", "Engine.tin", "--rounds", "0"});
  EXPECT_NE(Ok({"options", "Engine.tin"}).Out.find("\nRounds\t5\n"), std::string::npos) << "played: 5";
  Ok({"export-trf", "Engine.tin"});
  EXPECT_NE(ReadText(Dir / "Engine.trf").find("\r\nXXR 5\r\n"), std::string::npos);
}

TEST_F(CliFolder, AReportFileHandedOverBeforeARoundKeepsItsByes) {
  // After round 1 of 4, P2 asks for a half-point bye in round 2 and P6 leaves. The file shows
  // both in round 2's column, the half point counted, and a program that reads the file without
  // this program's records pairs round 2 without them.
  Ok({"new", "open.tin", "--type", "swiss", "--pairing", "fide", "--start", "2026-03-01"});
  for (int i = 1; i <= 6; ++i)
    Ok({"add-player", "open.tin", "--name", "P" + std::to_string(i), "--rating", std::to_string(2300 - 20 * i)});
  Ok({"options", "open.tin", "--rounds", "4"});
  Ok({"pair", "open.tin"});
  for (const char* desk : {"1", "2", "3"}) Ok({"result", "open.tin", "1", desk, "="});
  Ok({"bye", "open.tin", "2", "P2", "--points", "half"});
  Ok({"withdraw", "open.tin", "P6", "--from", "2"});
  EXPECT_EQ(Ok({"export-trf", "open.tin"}).Err, "");
  std::map<std::string, std::string> lines; // name -> its 001 record
  std::string foreign;
  for (const std::string& line : Lines(ReadText(Dir / "open.trf"))) {
    if (line.rfind("001 ", 0) == 0) lines[Fields(line.substr(14, 33) + "\t")[0].substr(0, 2)] = line;
    if (line.rfind("### Zendrik ", 0) != 0) foreign += line + "\r\n";
  }
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& [name, points, round2] :
       {std::tuple{"P1", " 0.5", ""}, {"P2", " 1.0", "0000 - H"}, {"P6", " 0.5", "0000 - Z"}}) {
    const std::string& line = lines[name];
    EXPECT_EQ(line.substr(80, 4), points) << line;
    EXPECT_EQ(line.size() > 101 ? line.substr(101, 8) : "", round2) << line;
  }

  std::ofstream(Dir / "foreign.trf", std::ios::binary) << foreign;
  const auto run = Ok({"import-trf", "foreign.trf", "copy.tin"});
  EXPECT_EQ(run.Out, "6 players, 1 rounds imported\n");
  EXPECT_EQ(run.Err, "");
  Ok({"pair", "copy.tin"});
  std::map<std::string, std::string> unseated; // name -> what round 2 is
  std::size_t desks = 0;
  for (const std::string& line : Lines(Ok({"desks", "copy.tin", "--round", "2"}).Out)) {
    const auto f = Fields(line);
    if (f[0].empty()) unseated[f[1]] = f[3];
    else if (f[0] != "Desk") ++desks;
  }
  EXPECT_EQ(unseated, (std::map<std::string, std::string>{{"P2", "½ bye"}, {"P6", "0 bye"}}));
  EXPECT_EQ(desks, 2u);
}

TEST_F(CliFolder, PlayersWithTheirFideFields) {
  Ok({"new", "fide.tin", "--type", "swiss"});
  Ok({"add-player", "fide.tin", "--name", "Anna Alpha", "--born", "2014", "--title", "WCM", "--federation", "cze",
      "--fide-id", "305421", "--sex", "w"});
  Ok({"add-player", "fide.tin", "--name", "Bert Beta", "--title", "CM"});
  const auto lines = Lines(Ok({"standings", "fide.tin"}).Out);
  ASSERT_EQ(lines.size(), 3u);
  // On no points and no rating the title decides: CM before WCM.
  const auto header = Fields(lines[0]);
  const auto anna = Fields(lines[2]);
  ASSERT_EQ(anna[2], "Anna Alpha");
  ASSERT_EQ(anna.size(), header.size());
  EXPECT_EQ(std::vector<std::string>(header.end() - 3, header.end()),
            (std::vector<std::string>{"Federation", "FIDE ID", "Sex"}));
  EXPECT_EQ(std::vector<std::string>(anna.end() - 3, anna.end()), (std::vector<std::string>{"CZE", "305421", "w"}));
  EXPECT_EQ(anna[3], "2014");
  EXPECT_EQ(anna[5], "WCM");
  EXPECT_EQ(Fields(lines[1])[5], "CM");
  EXPECT_NE(ReadText(Dir / "fide.tpl").find("\tFederation\tFIDE ID\tSex\r\n"), std::string::npos);

  // Each field is checked, and its message names it.
  auto run = Process({"add-player", "fide.tin", "--name", "Cyril", "--federation", "CZ1"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("Federation must be three letters."), std::string::npos) << run.Err;
  run = Process({"add-player", "fide.tin", "--name", "Cyril", "--fide-id", "3O5"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("FIDE ID must be digits only"), std::string::npos) << run.Err;
  EXPECT_EQ(Process({"add-player", "fide.tin", "--name", "Cyril", "--sex", "x"}).Code, 2);
  EXPECT_EQ(Lines(Ok({"standings", "fide.tin"}).Out).size(), 3u) << "nothing was added";
}

} // namespace

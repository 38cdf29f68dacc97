// A tournament day through the real program: byes, a withdrawal, a late entry, pairs kept apart and
// a hand exchange in a 15-player Swiss, with the scores checked against the arbiter's own sums.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cli_support.h"
#include "tournament/trf_columns.h"

namespace {

using clitest::CliFolder;
using clitest::Fields;
using clitest::Lines;
using clitest::ReadText;
using clitest::TRun;

class CliDay : public CliFolder {
protected:
  struct TRoundRows {
    std::vector<std::vector<std::string>> Desks; // white, black, result
    std::map<std::string, std::string> Unseated; // name -> what the round is
  };
  TRoundRows Round(const std::string& file, int round) {
    TRoundRows rows;
    const auto lines = Lines(Ok({"desks", file, "--round", std::to_string(round)}).Out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Fields(lines[i]);
      if (f[0].empty())
        rows.Unseated[f[1]] = f[3];
      else
        rows.Desks.push_back({f[1], f[2], f[3]});
    }
    return rows;
  }
  std::map<std::string, double> Scores(const std::string& file) {
    std::map<std::string, double> scores;
    const auto lines = Lines(Ok({"standings", file}).Out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Fields(lines[i]);
      scores[f[2]] = std::stod(f[11]);
    }
    return scores;
  }
};

TEST_F(CliDay, FifteenPlayersWithByesAWithdrawalALateEntryPairsKeptApartAndAHandExchange) {
  Ok({"new", "open.tin", "--type", "swiss", "--pairing", "fide", "--start", "2026-03-01"});
  for (int i = 1; i <= 15; ++i)
    Ok({"add-player", "open.tin", "--name", "P" + std::to_string(i), "--rating",
        std::to_string(2300 - 20 * i)});
  // Two brothers and two team-mates must not meet; P3 asked for a half-point bye in round 2, P5
  // cannot come to round 2 at all.
  Ok({"forbid", "open.tin", "P1", "P8"});
  Ok({"forbid", "open.tin", "P2", "P9"});
  Ok({"bye", "open.tin", "2", "P3", "--points", "half"});
  Ok({"bye", "open.tin", "2", "P5", "--points", "zero"});

  // The arbiter's own sums, from the desks printed after each round.
  std::map<std::string, double> expected;
  std::map<std::string, std::set<int>> absentIn = {{"P3", {2}}, {"P5", {2}}};
  const std::set<std::pair<std::string, std::string>> apart = {{"P1", "P8"}, {"P2", "P9"}};
  const char* cycle[] = {"+", "=", "-"};
  for (int round = 1; round <= 5; ++round) {
    if (round == 3) {
      // P7 leaves before round 3; P16 arrives and gets nothing for rounds 1 and 2.
      Ok({"withdraw", "open.tin", "P7", "--from", "3"});
      Ok({"add-player", "open.tin", "--name", "P16", "--rating", "1500", "--missed", "zero"});
      for (int r = 3; r <= 5; ++r) absentIn["P7"].insert(r);
      absentIn["P16"] = {1, 2};
    }
    Ok({"pair", "open.tin"});
    if (round == 3) {
      // Two players of desks 1 and 2 change places; the exchange is printed as the new desks.
      const auto before = Round("open.tin", 3);
      const TRun exchanged = Ok({"--yes", "exchange", "open.tin", "3", "1", "black", "2", "black"});
      const auto after = Round("open.tin", 3);
      EXPECT_EQ(after.Desks[0][1], before.Desks[1][1]);
      EXPECT_EQ(after.Desks[1][1], before.Desks[0][1]);
      EXPECT_EQ(exchanged.Out, Ok({"desks", "open.tin", "--round", "3"}).Out);
    }
    const auto rows = Round("open.tin", round);
    for (std::size_t d = 0; d < rows.Desks.size(); ++d) {
      const auto& desk = rows.Desks[d];
      for (const std::string& name : {desk[0], desk[1]})
        EXPECT_EQ(absentIn[name].count(round), 0u) << name << " paired in round " << round;
      EXPECT_EQ(apart.count(std::minmax(desk[0], desk[1])), 0u) << desk[0] << " met " << desk[1];
      const std::string result = cycle[(d + static_cast<std::size_t>(round)) % 3];
      Ok({"result", "open.tin", std::to_string(round), std::to_string(d + 1), result});
      expected[desk[0]] += result == "+" ? 1 : result == "=" ? 0.5 : 0;
      expected[desk[1]] += result == "-" ? 1 : result == "=" ? 0.5 : 0;
    }
    for (const auto& [name, what] : rows.Unseated) {
      if (what == "Free") expected[name] += 1;
      if (what == "½ bye") expected[name] += 0.5;
      EXPECT_EQ(what == "Free", absentIn[name].count(round) == 0) << name << " " << what;
    }
    if (round == 2) {
      EXPECT_EQ(rows.Unseated.at("P3"), "½ bye");
      EXPECT_EQ(rows.Unseated.at("P5"), "0 bye");
    }
    if (round >= 3) {
      EXPECT_EQ(rows.Unseated.at("P7"), "Withdrawn");
    }
  }
  const auto scores = Scores("open.tin");
  ASSERT_EQ(scores.size(), 16u);
  for (const auto& [name, score] : scores) {
    const std::string plain = name.substr(0, name.find(' '));
    EXPECT_DOUBLE_EQ(score, expected[plain]) << name;
  }
  EXPECT_EQ(scores.count("P7 (withdrawn)"), 1u);
  EXPECT_EQ(Ok({"check", "open.tin"}).Out, "16 players, 5 rounds, 0 problems\n");
  Ok({"export-html", "open.tin"});
  const std::string page = ReadText(Dir / "open.html");
  EXPECT_NE(page.find(">&frac12; bye<"), std::string::npos);
  EXPECT_NE(page.find(">0 bye<"), std::string::npos);
  EXPECT_NE(page.find("P7 (withdrawn)"), std::string::npos);
  // The records are in the settings file, where another run reads them.
  const std::string tin = ReadText(Dir / "open.tin");
  EXPECT_NE(tin.find("[Byes]\r\n"), std::string::npos);
  EXPECT_NE(tin.find("[LateEntries]\r\n15=3:zero\r\n"), std::string::npos);

  // The report file shows every round at no desk with its code and counts its points.
  EXPECT_EQ(Ok({"export-trf", "open.tin"}).Err, "") << "other programs count the points the tournament gives";
  const std::string trf = ReadText(Dir / "open.trf");
  const trfcheck::TReport report = trfcheck::Read(trf);
  ASSERT_TRUE(report.Problems.empty()) << report.Problems.front();
  std::map<std::string, std::string> cells; // name -> the result codes of rounds without an opponent
  for (const trfcheck::TPlayerLine& p : report.Players) {
    std::string codes;
    int counted = 0;
    for (const trfcheck::TCell& c : p.Cells) {
      codes += c.Opponent == "0000" ? c.Result : '.';
      counted += trfcheck::DefaultPoints(c.Result);
    }
    cells[trfcheck::Trimmed(p.Name)] = codes;
    EXPECT_DOUBLE_EQ(counted / 10.0, expected[trfcheck::Trimmed(p.Name)]) << p.Name;
  }
  EXPECT_EQ(cells["P3"].substr(1, 1), "H");
  EXPECT_EQ(cells["P5"].substr(1, 1), "Z");
  EXPECT_EQ(cells["P7"].substr(2), "ZZZ");
  EXPECT_EQ(cells["P16"].substr(0, 2), "ZZ");
  EXPECT_NE(trf.find("\r\nXXP    1    8\r\nXXP    2    9\r\n"), std::string::npos);
  // Imported again, the tournament is the same: standings, desks and every record.
  ASSERT_EQ(Process({"import-trf", "open.trf", "copy.tin"}).Err, "");
  auto section = [](const std::string& text, const std::string& name) {
    const std::size_t at = text.find("[" + name + "]\r\n");
    if (at == std::string::npos) return std::string();
    std::string lines = text.substr(at, text.find("\r\n[", at) - at);
    while (!lines.empty() && (lines.back() == '\n' || lines.back() == '\r')) lines.pop_back();
    return lines;
  };
  const std::string copy = ReadText(Dir / "copy.tin");
  for (const char* name : {"Byes", "Withdrawals", "LateEntries", "MustNotMeet"}) {
    EXPECT_NE(section(tin, name), "") << name;
    EXPECT_EQ(section(copy, name), section(tin, name)) << name;
  }
  for (int round = 0; round <= 5; ++round) {
    const std::string r = std::to_string(round);
    EXPECT_EQ(Ok({"standings", "copy.tin", "--round", r}).Out, Ok({"standings", "open.tin", "--round", r}).Out) << r;
    if (round > 0) {
      EXPECT_EQ(Ok({"desks", "copy.tin", "--round", r}).Out, Ok({"desks", "open.tin", "--round", r}).Out) << r;
    }
  }
  // Read as another program's file, without the program's own records: the cells give the same
  // byes, withdrawal and late entry, and the same standings.
  std::string foreign;
  for (const std::string& line : Lines(trf))
    if (line.rfind("### Zendrik ", 0) != 0) foreign += line + "\n";
  std::ofstream(Dir / "foreign.trf", std::ios::binary) << foreign;
  ASSERT_EQ(Process({"import-trf", "foreign.trf", "foreign.tin"}).Err, "");
  EXPECT_EQ(Ok({"standings", "foreign.tin"}).Out, Ok({"standings", "open.tin"}).Out);
  const std::string other = ReadText(Dir / "foreign.tin");
  for (const char* name : {"Byes", "Withdrawals", "LateEntries", "MustNotMeet"})
    EXPECT_EQ(section(other, name), section(tin, name)) << name;
}

TEST_F(CliDay, RefusalsSayWhyAndWarningsAreAsked) {
  Ok({"new", "t.tin", "--type", "swiss"});
  for (int i = 1; i <= 4; ++i)
    Ok({"add-player", "t.tin", "--name", "P" + std::to_string(i), "--rating",
        std::to_string(2000 - 100 * i)});
  Ok({"add-player", "t.tin", "--name", "Twin", "--lot", "7"});
  Ok({"add-player", "t.tin", "--name", "Twin", "--lot", "8", "--born", "2001-01-01"});
  Ok({"pair", "t.tin"});
  // Where a player sits: desk number and seat.
  auto seat = [&](int round, const std::string& name) {
    const auto lines = Lines(Ok({"desks", "t.tin", "--round", std::to_string(round)}).Out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Fields(lines[i]);
      if (f[1] == name) return std::pair{f[0], std::string("white")};
      if (f[2] == name) return std::pair{f[0], std::string("black")};
    }
    return std::pair{std::string(), std::string()};
  };
  const auto desk1 = Fields(Lines(Ok({"desks", "t.tin"}).Out).at(1));
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Err;
  } cases[] = {
      {{"bye", "t.tin", "1", desk1[1], "--points", "half"},
       1,
       "Error: '" + desk1[1] + "' plays at desk '1' of round '1'.\n"},
      {{"bye", "t.tin", "2", "P1", "--points", "most"}, 2, "Error: --points must be zero, half or full.\n"},
      {{"bye", "t.tin", "2", "P1"}, 2, "Error: bye needs --points zero|half|full or --remove.\n"},
      {{"bye", "t.tin", "0", "P1", "--points", "half"}, 2, "Error: ROUND must be a round number from 1.\n"},
      {{"bye", "t.tin", "2", "Nobody", "--points", "half"},
       1,
       "Error: no player with the lot or name 'Nobody'.\n"},
      {{"bye", "t.tin", "2", "Twin", "--points", "half"},
       1,
       "Error: more than one player has the lot or name 'Twin'.\n"},
      {{"bye", "t.tin", "2", "P1", "--remove"}, 1, "Error: 'P1' has no bye in round '2'.\n"},
      {{"withdraw", "t.tin", desk1[1], "--from", "1"},
       1,
       "Error: '" + desk1[1] + "' plays at desk '1' of round '1'.\n"},
      {{"reinstate", "t.tin", "P1"}, 1, "Error: 'P1' is not withdrawn from round '2' on.\n"},
      {{"forbid", "t.tin", "P1", "1"}, 1, "Error: A player cannot be kept apart from himself.\n"},
      {{"allow", "t.tin", "P1", "P2"}, 1, "Error: 'P1' and 'P2' are not kept apart.\n"},
      {{"exchange", "t.tin", "1", "1", "white", "1", "white"}, 1, "Error: Choose two different seats.\n"},
      {{"exchange", "t.tin", "1", "9", "white", "1", "black"},
       2,
       "Error: DESK must be a number from 1 to 3.\n"},
      {{"exchange", "t.tin", "1", "1", "left", "1", "black"}, 2, "Error: SEAT must be white or black.\n"},
      {{"pair-by-hand", "t.tin", "1", "P1", "P2"},
       1,
       "Error: 'P1' sits at desk '" + seat(1, "P1").first + "' already.\n"},
      {{"add-player", "t.tin", "--name", "Late", "--missed", "some"},
       2,
       "Error: --missed must be zero, half or free.\n"},
  };
  for (const Case& c : cases) {
    const TRun run = Process(c.Args);
    EXPECT_EQ(run.Code, c.Code) << c.Args[0] << " " << c.Args.back();
    EXPECT_EQ(run.Err, c.Err) << c.Args[0] << " " << c.Args.back();
  }
  for (int d = 1; d <= 3; ++d) Ok({"result", "t.tin", "1", std::to_string(d), "+"});
  EXPECT_EQ(Process({"exchange", "t.tin", "1", "1", "white", "2", "white"}).Err,
            "Error: The round has results; it can no longer be paired by hand.\n");
  Ok({"pair", "t.tin"});
  // Seating desk 1's white player against the one met in round 1 is asked about; without --yes
  // the answer is No and nothing changes.
  const auto desk = Fields(Lines(Ok({"desks", "t.tin"}).Out).at(1));
  const auto before = seat(1, desk[1]);
  const auto opponentLine =
      Fields(Lines(Ok({"desks", "t.tin", "--round", "1"}).Out).at(std::stoul(before.first)));
  const std::string met = opponentLine[1] == desk[1] ? opponentLine[2] : opponentLine[1];
  const auto where = seat(2, met);
  const std::vector<std::string> exchange = {"exchange", "t.tin",     "2",         "1",
                                             "black",    where.first, where.second};
  const TRun asked = Process(exchange);
  EXPECT_EQ(asked.Code, 1);
  EXPECT_NE(asked.Err.find("Confirm: '" + desk[1] + "' and '" + met + "' met in round '1'."),
            std::string::npos)
      << asked.Err;
  EXPECT_NE(asked.Err.find("Error: the pairing was not changed."), std::string::npos);
  EXPECT_EQ(seat(2, met), where);
  std::vector<std::string> yes = exchange;
  yes.insert(yes.begin(), "--yes");
  Ok(yes);
  EXPECT_EQ(seat(2, met), (std::pair{std::string("1"), std::string("black")}));
  // Taken apart, the two sit at no desk and can be paired again at a new desk.
  Ok({"unpair", "t.tin", "2", "1"});
  EXPECT_EQ(seat(2, met).first, "");
  EXPECT_EQ(Process({"pair-by-hand", "t.tin", "2", desk[1], met}).Code, 1); // they met: declined
  Ok({"--yes", "pair-by-hand", "t.tin", "2", desk[1], met});
  EXPECT_EQ(seat(2, met), (std::pair{std::string("3"), std::string("black")}));
}

TEST_F(CliDay, CheckReportsRecordsThatDoNotFit) {
  Ok({"new", "t.tin", "--type", "swiss"});
  for (int i = 1; i <= 4; ++i) Ok({"add-player", "t.tin", "--name", "P" + std::to_string(i)});
  Ok({"pair", "t.tin"});
  std::string tin = ReadText(Dir / "t.tin");
  tin += "\r\n[Byes]\r\n0=1:half\r\n[MustNotMeet]\r\n1=9\r\n";
  std::ofstream(Dir / "t.tin", std::ios::binary) << tin;
  const TRun run = Process({"check", "t.tin"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "4 players, 1 rounds, 2 problems\n");
  EXPECT_NE(run.Err.find("Warning: 'P1' has a bye in round '1' but plays at desk"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("Warning: A pair that must not meet names player '#10', who does not exist."),
            std::string::npos);
}

} // namespace

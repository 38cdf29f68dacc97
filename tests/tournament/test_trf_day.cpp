// The tournament day in report files: byes, withdrawals, late entries and pairs kept apart go out
// in the cells and records pairing programs read, with points they count the same, and come back
// the same; a file of another program gives them by its cells.

#include <gmock/gmock.h>

#include <cctype>
#include <map>

#include "TrfFixture.h"
#include "engine/tour_fixtures.h"
#include "evaluator/uParserMsg.h"
#include "text/uOutputFormat.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"
#include "trf_columns.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

using TrfDay = TrfTest;

// The file without the program's own records, as another program would have written it.
std::string WithoutProgramRecords(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find("\r\n", pos);
    const std::string line = text.substr(pos, end - pos);
    if (line.rfind("### Zendrik ", 0) != 0) out += line + "\r\n";
    pos = end + 2;
  }
  return out;
}

// The cells of a player as "0000-H", "   3w1", ...
std::vector<std::string> Cells(const trfcheck::TPlayerLine& p) {
  std::vector<std::string> cells;
  for (const trfcheck::TCell& c : p.Cells) cells.push_back(c.Opponent + c.Colour + c.Result);
  return cells;
}

// Nine players, five rounds planned, three played: half-point and zero-point byes in round 2, a
// full-point bye in round 3, a withdrawal from round 3 on, a late entry for round 3 with nothing
// for rounds 1 and 2, a half-point bye asked for round 4 (still to be paired) and a zero-point bye
// for round 5; two players kept apart and club-mates apart in rounds 1 and 2.
TTour DayTournament(const std::array<std::int32_t, ResultCount>& scores) {
  TTour t = fixtures::MakeTour({2400, 2300, 2200, 2100, 2000, 1900, 1800, 1700});
  t.Scores = scores;
  t.PlannedRounds = 5;
  t.Players[4].Club = t.Players[5].Club = "ŠK Brno";
  t.Recompute(false);
  t.OrderPlayersByRank();
  EXPECT_EQ(RequestBye(t, 0, 1, bkHalf), "");
  EXPECT_EQ(RequestBye(t, 1, 1, bkZero), "");
  EXPECT_EQ(RequestBye(t, 2, 2, bkFull), "");
  EXPECT_EQ(RequestBye(t, 4, 3, bkHalf), "");
  EXPECT_EQ(RequestBye(t, 5, 4, bkZero), "");
  EXPECT_EQ(Forbid(t, 0, 6), "");
  t.MustNotMeet.SameClubRounds = 2;
  const TResult cycle[] = {rsWin, rsDraw, rsLoss};
  for (int round = 0; round < 3; ++round) {
    if (round == 2) {
      EXPECT_EQ(Withdraw(t, 3, 2), "");
      TPlayer late;
      late.Name = "Late Comer";
      late.Lot = 9;
      late.Rating = 1600;
      SetLateEntry(t, t.AddPlayer(late), 2, mpZero);
    }
    EXPECT_TRUE(fixtures::PairNextRound(t)) << round;
    fixtures::SetResults(t, [&](int desk) { return cycle[(desk + round) % 3]; });
  }
  t.Recompute(false);
  return t;
}

} // namespace

TEST_F(TrfDay, ByesWithdrawalsAndLateEntriesGoOutAsPairingProgramsCountThemAndComeBack) {
  struct TPoints {
    const char* Name;
    std::array<std::int32_t, ResultCount> Scores;
  };
  // The points of today and 3/1/0 with the free round a win: the second needs the points lines.
  const TPoints systems[] = {{"1/0.5/0", {0, 10, 5, 0, 10, 0, 0, 0, 10}}, {"3/1/0", {0, 30, 10, 0, 30, 0, 0, 0, 30}}};
  for (const TPoints& system : systems) {
    SCOPED_TRACE(system.Name);
    TTour t = DayTournament(system.Scores);
    TTrfExportNotes notes;
    const std::string text = TrfText(t, &notes);
    EXPECT_EQ(notes.Text(), "") << "other programs count the points the tournament gives";
    trfcheck::TReport report = trfcheck::Read(text);
    ASSERT_THAT(report.Problems, IsEmpty());
    ASSERT_EQ(report.Players.size(), 9u);

    // Start ranks are the lots: the players as the pairing renumbered them, the late entry last.
    const auto cells = [&](int player) { return Cells(report.Players[static_cast<std::size_t>(player)]); };
    EXPECT_EQ(cells(0)[1], "0000-H");
    EXPECT_EQ(cells(1)[1], "0000-Z");
    EXPECT_EQ(cells(2)[2], "0000-F");
    EXPECT_EQ(cells(3)[2], "0000-Z");
    EXPECT_EQ(cells(8)[0], "0000-Z");
    EXPECT_EQ(cells(8)[1], "0000-Z");
    // Round 4, still to be paired, in its column: the half-point bye and the withdrawn player.
    EXPECT_EQ(cells(4).size(), 4u);
    EXPECT_EQ(cells(4)[3], "0000-H");
    EXPECT_EQ(cells(3).size(), 4u);
    EXPECT_EQ(cells(3)[3], "0000-Z");
    for (int player : {0, 1, 2, 5, 6, 7, 8}) EXPECT_EQ(cells(player).size(), 3u) << player;
    // Points a pairing program counts from the cells and the points lines, the byes of round 4
    // with them: the file's points.
    const trfcheck::TPointLines lines = trfcheck::PointLines(report);
    for (const trfcheck::TPlayerLine& p : report.Players) {
      int counted = 0;
      for (const trfcheck::TCell& cell : p.Cells) counted += trfcheck::CellPoints(cell, lines);
      EXPECT_EQ(NumberToText(counted, 1, ofFile), trfcheck::Trimmed(p.Points)) << p.Name;
    }
    EXPECT_THAT(report.Header["XXR"], ElementsAre("5"));
    EXPECT_THAT(report.Header["XXP"], ElementsAre("   1    7"));

    // Read back: the same records, pairs and standings, and the same file once more.
    std::string dropped;
    TTour back = Read(text, dropped);
    EXPECT_EQ(dropped, "");
    EXPECT_EQ(back.Absences, t.Absences);
    EXPECT_EQ(back.MustNotMeet, t.MustNotMeet);
    back.Recompute(false);
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(back.Players[i].Score, t.Players[i].Score) << i;
      EXPECT_EQ(back.Players[i].Rank, t.Players[i].Rank) << i;
    }
    EXPECT_EQ(TrfText(back), text);

    // Without the program's records the cells tell the same, but for the bye of round 5 and the
    // club-mates, which have no form there.
    TTour foreign = Read(WithoutProgramRecords(text), dropped);
    EXPECT_EQ(dropped, "");
    TAbsences expected = t.Absences;
    std::erase_if(expected.Byes, [](const TRequestedBye& b) { return b.Round == 4; });
    EXPECT_EQ(foreign.Absences, expected);
    EXPECT_EQ(foreign.MustNotMeet.Pairs, t.MustNotMeet.Pairs);
    foreign.Recompute(false);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(foreign.Players[i].Score, t.Players[i].Score) << i;
  }
}

TEST_F(TrfDay, ALateEntryForTheFreeRoundsPointsTakesTheCodeWorthAsMuch) {
  // The free round worth a draw: "F" would count a win, "H" counts what the tournament gives.
  TTour t = fixtures::MakeTour({2000, 1900, 1800});
  t.Scores[FreeRoundScore] = 5;
  fixtures::AddRound(t, {{0, 1, rsWin}});
  SetLateEntry(t, 2, 1, mpFree);
  fixtures::AddRound(t, {{2, 0, rsDraw}});
  t.Recompute(false);
  TTrfExportNotes notes;
  const trfcheck::TReport report = trfcheck::Read(TrfText(t, &notes));
  EXPECT_EQ(notes.Text(), "");
  EXPECT_EQ(Cells(report.Players[2])[0], "0000-H");
  EXPECT_EQ(Cells(report.Players[1])[1], "0000-U") << "the pairing's bye stays what it is";
}

// ---------------------------------------------------------------------------------------------
// Files of other programs: what a player's cells make of the rounds at no desk.

TEST_F(TrfDay, TheCellsOfAnotherProgramGiveByesWithdrawalsAndLateEntries) {
  using trfcheck::TCell;
  struct TCase {
    const char* Cells;  // the player's rounds: 'g' a game against the other player, else the code
    const char* Header; // records before the players
    std::vector<TRequestedBye> Byes;
    std::vector<TWithdrawal> Withdrawals;
    std::vector<TLateEntry> Late;
  };
  const TCase cases[] = {
      // Absent before the first game, all for the same points: joined late.
      {"ZZgg", "", {}, {}, {{0, 2, mpZero}}},
      {"Hgg", "", {}, {}, {{0, 1, mpHalf}}},
      {"Fgg", "", {}, {}, {{0, 1, mpFree}}},
      {"ZHgg", "", {{0, 0, bkZero}, {0, 1, bkHalf}}, {}, {}},
      // Between games: byes of their kind.
      {"gZgHgF", "", {{0, 1, bkZero}, {0, 3, bkHalf}, {0, 5, bkFull}}, {}, {}},
      // Absent to the end of a tournament over: withdrawn; with rounds left, absent in them.
      {"gZZ", "", {}, {{0, 1, OpenEnd}}, {}},
      {"gZZ", "XXR 5\r\n", {{0, 1, bkZero}, {0, 2, bkZero}}, {}, {}},
      // ... and withdrawn when also absent in the round still to be paired ('z' its column).
      {"gZz", "XXR 5\r\n", {}, {{0, 1, OpenEnd}}, {}},
      {"gz", "XXR 5\r\n", {{0, 1, bkZero}}, {}, {}},
      {"ZgZZ", "", {}, {{0, 2, OpenEnd}}, {{0, 1, mpZero}}},
      // Points the file counts otherwise than such a bye: a desk of its own.
      {"gHg", "XXS HPB=0\r\n", {}, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cells + std::string(" ") + c.Header);
    // Gamma and Delta play every round, so that each column holds a game.
    std::vector<TCell> mine, other, gamma, delta;
    for (const char* k = c.Cells; *k; ++k) {
      const bool pending = *k != 'g' && std::islower(*k);
      if (*k == 'g') {
        mine.push_back({"2", 'w', '1'});
        other.push_back({"1", 'b', '0'});
      } else {
        mine.push_back({"0000", '-', static_cast<char>(std::toupper(*k))});
        if (!pending) other.push_back({"0000", '-', 'U'});
      }
      if (!pending) {
        gamma.push_back({"4", 'w', '='});
        delta.push_back({"3", 'b', '='});
      }
    }
    const std::string text = std::string(c.Header) + trfcheck::Write({"1", "", "Alpha", "", "", mine}) + "\r\n" +
                             trfcheck::Write({"2", "", "Beta", "", "", other}) + "\r\n" +
                             trfcheck::Write({"3", "", "Gamma", "", "", gamma}) + "\r\n" +
                             trfcheck::Write({"4", "", "Delta", "", "", delta}) + "\r\n";
    std::string dropped;
    const TTour t = Read(text, dropped);
    EXPECT_EQ(t.Absences.Byes, c.Byes);
    EXPECT_EQ(t.Absences.Withdrawals, c.Withdrawals);
    EXPECT_EQ(t.Absences.LateEntries, c.Late);
    EXPECT_EQ(dropped, "");
    if (c.Byes.empty() && c.Late.empty() && c.Withdrawals.empty()) {
      EXPECT_EQ(t.Rounds[1].Desks.back().Black, -1) << "the half point stays a desk";
    }
  }
}

TEST_F(TrfDay, PairsKeptApartFromTheFile) {
  using trfcheck::Write;
  std::string players;
  for (const char* rank : {"1", "2", "3", "4"})
    players += Write({rank, "", std::string("P") + rank, "", "", {}}) + "\r\n";
  // A group of three, a pair, and what the program cannot read.
  std::string dropped;
  TTour t = Read(players + "XXP 1 2 3\r\nXXP    2    4\r\nXXP 1 9\r\nXXP 1 x\r\n", dropped);
  EXPECT_THAT(t.MustNotMeet.Pairs,
              ElementsAre(TForbiddenPair{0, 1}, TForbiddenPair{0, 2}, TForbiddenPair{1, 2}, TForbiddenPair{1, 3}));
  EXPECT_THAT(dropped, HasSubstr("forbidden pairs (XXP) the program could not read"));
  EXPECT_THAT(t.Report.PlayerRecords, IsEmpty()) << "the pairs are the tournament's now";
  // Written back one pair a line.
  EXPECT_THAT(trfcheck::Read(TrfText(t)).Header["XXP"],
              ElementsAre("   1    2", "   1    3", "   2    3", "   2    4"));
}

TEST_F(TrfDay, TheProgramsRecordsOfAbsencesAreCheckedAtTheirColumns) {
  using trfcheck::Write;
  const std::string a = Write({"1", "", "Alpha", "", "", {{"2", 'w', '1'}}});
  const std::string b = Write({"2", "", "Beta", "", "", {{"1", 'b', '0'}}});
  const std::string players = a + "\r\n" + b + "\r\n";
  EXPECT_THAT(Problems(players + "### Zendrik Byes 1 2:most\r\n"),
              ElementsAre(HasSubstr("(3, 20..26): Unknown value '2:most'.")));
  EXPECT_THAT(Problems(players + "### Zendrik Withdrawals 3 2-\r\n"),
              ElementsAre(HasSubstr("Start rank '3' is unknown.")));
  EXPECT_THAT(Problems(players + "### Zendrik LateEntry x 2:zero\r\n"), ElementsAre(HasSubstr("'x' is no number")));
}

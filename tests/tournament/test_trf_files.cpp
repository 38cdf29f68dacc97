// Report files as other programs write them (a rating officer's export, an online server's Swiss,
// a pairing engine's test file with bare CR endings, Latin-1 and Windows-1250 files, the 2026
// layout, a team event, points in the points column only): each imports with the scores of its
// points column, and its export gives back every player field and round cell, in a file that a
// pairing program can read (points lines that count the points column, the rounds to play, the
// first colour). Then the single rules behind that: points systems, the round still to be
// paired, names, kept records.

#include <gmock/gmock.h>

#include <fstream>
#include <map>

#include "TrfFixture.h"
#include "engine/tour_fixtures.h"
#include "evaluator/uParserMsg.h"
#include "text/uOutputFormat.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"
#include "tournament/uTrfLayout.h"
#include "trf_columns.h"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// The source's text in UTF-8 with CR LF endings, for the test's own column reader.
std::string SourceText(const std::string& name) {
  std::ifstream in(TrfFixture(name), std::ios::binary);
  const std::string text = TrfDecodeText(std::string(std::istreambuf_iterator<char>(in), {}));
  std::string lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines += text.substr(pos, end - pos) + "\r\n";
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// A field as a reader compares it: blank-padding aside, a year-only birth date in its one form.
std::string Field(const std::string& text) {
  std::string t = trfcheck::Trimmed(text);
  if (t.size() == 4 && t.find_first_not_of("0123456789") == std::string::npos) t += "/00/00";
  return t == "0" ? "" : t;
}

using TrfFiles = TrfTest;

struct TForeignFile {
  const char* Name;
  std::int32_t Players, Rounds, TotalRounds;
  std::vector<std::string> Said;     // in the import's message; none at all when empty
  std::vector<std::string> LeftOut;  // header records not written back (listed by the message)
  std::vector<std::string> ZeroBye;  // start ranks whose "0000 - U" cells became "0000 - Z"
  std::vector<std::string> Pending;  // start ranks whose points include a bye of the round to come
  std::map<std::string, char> Next;  // the byes of the round to come: start rank, code
};

const TForeignFile ForeignFiles[] = {
    {"RatingOfficer.trf", 9, 5, 5, {}, {}, {}, {}, {}},
    {"OnlineSwiss.trf", 10, 3, 7, {}, {"042 2024-05-01"}, {}, {}, {}},
    {"EngineCr.trf", 12, 4, 9, {}, {}, {}, {"3"}, {{"3", 'H'}, {"8", 'Z'}, {"11", 'H'}}},
    {"Latin1.trf", 8, 3, 3, {}, {}, {}, {}, {}},
    {"Accelerated1250.trf", 8, 2, 7, {"acceleration points (XXA) other than those of the Baku method"}, {}, {}, {}, {}},
    // The byes of the 2026 record go out in the column of their round, as the pairing programs'
    // extension writes them.
    {"Layout2026.trf", 8, 3, 7, {}, {"142 7", "240 H   4 0003 0007"}, {}, {}, {{"3", 'H'}, {"7", 'H'}}},
    {"TeamSwiss.trf", 6, 2, 3, {"team event", "'4' boards without a game"}, {"082 3", "013 Team A", "013 Team B", "013 Team C"},
     {"3", "4", "5", "6"}, {}, {}},
    {"PointsColumnOnly.trf", 5, 3, 3, {"fits a win '3.0', a draw '1.0' and the pairing-allocated bye '3.0'"},
     {}, {}, {}, {}},
    // Round 4 is paired, not played: it goes out, but a bye asked for it stays in its column.
    {"SpringOpen.trf", 7, 4, 4, {}, {}, {}, {}, {{"2", 'F'}}},
};

} // namespace

TEST_F(TrfFiles, EveryFieldAndCellOfOtherProgramsFilesComesBack) {
  for (const TForeignFile& f : ForeignFiles) {
    SCOPED_TRACE(f.Name);
    const trfcheck::TReport source = trfcheck::Read(SourceText(f.Name));
    ASSERT_THAT(source.Problems, IsEmpty()) << "the fixture itself is off its columns";
    Presenter.Shown.clear();
    TTour t = ImportAndLoad(TrfFixture(f.Name), std::string(f.Name).substr(0, std::string(f.Name).find('.')));
    ASSERT_EQ(t.PlayerCount, f.Players);
    EXPECT_EQ(t.RoundCount, f.Rounds);
    if (f.Said.empty()) {
      EXPECT_THAT(ShownTexts(), IsEmpty());
    } else {
      ASSERT_EQ(Presenter.Shown.size(), 1u);
      for (const std::string& said : f.Said) EXPECT_THAT(Presenter.Shown[0].Text, HasSubstr(said));
    }

    // The scores are the file's points (a bye of the round to come may be in them already).
    t.Recompute(true);
    std::map<std::string, const TPlayer*> byRank;
    for (std::size_t i = 0; i < static_cast<std::size_t>(t.PlayerCount); ++i)
      byRank[std::to_string(t.Players[i].Lot)] = &t.Players[i];
    for (const trfcheck::TPlayerLine& line : source.Players) {
      const std::string rank = trfcheck::Trimmed(line.StartRank);
      const bool pending = std::find(f.Pending.begin(), f.Pending.end(), rank) != f.Pending.end();
      if (pending) continue;
      EXPECT_EQ(NumberToText(byRank.at(rank)->Score, 1, ofFile), trfcheck::Trimmed(line.Points)) << rank;
    }

    // The export: the same fields and cells of every round played.
    TTrfExportNotes notes;
    const std::string text = TrfText(t, &notes);
    trfcheck::TReport out = trfcheck::Read(text);
    ASSERT_THAT(out.Problems, IsEmpty());
    ASSERT_EQ(out.Players.size(), source.Players.size());
    for (std::size_t k = 0; k < source.Players.size(); ++k) {
      const trfcheck::TPlayerLine &a = source.Players[k], &b = out.Players[k];
      SCOPED_TRACE(a.Name);
      const std::string rank = trfcheck::Trimmed(a.StartRank);
      EXPECT_EQ(Field(a.StartRank), Field(b.StartRank));
      EXPECT_EQ(a.Sex, b.Sex);
      for (const auto& [x, y] : {std::pair{&a.Title, &b.Title}, {&a.Name, &b.Name}, {&a.Rating, &b.Rating},
                                 {&a.Federation, &b.Federation}, {&a.FideId, &b.FideId}, {&a.Born, &b.Born}})
        EXPECT_EQ(Field(*x), Field(*y));
      const auto next = f.Next.find(rank);
      ASSERT_EQ(b.Cells.size(), static_cast<std::size_t>(notes.RoundsWritten) + (next != f.Next.end()));
      if (next != f.Next.end()) {
        const trfcheck::TCell& bye = b.Cells.back();
        EXPECT_EQ(bye.Opponent + bye.Colour + bye.Result, std::string("0000-") + next->second);
      }
      for (std::size_t r = 0; r < b.Cells.size(); ++r) {
        if (r >= a.Cells.size()) continue; // a bye the source gave in a record
        trfcheck::TCell expected = a.Cells[r];
        if (expected.Opponent == "0000" && (expected.Result == '-' || expected.Result == ' ')) expected.Result = 'Z';
        if (expected.Result == 'U' && std::find(f.ZeroBye.begin(), f.ZeroBye.end(), rank) != f.ZeroBye.end())
          expected.Result = 'Z';
        EXPECT_EQ(expected.Opponent, b.Cells[r].Opponent) << "round " << r + 1;
        EXPECT_EQ(expected.Colour, b.Cells[r].Colour) << "round " << r + 1;
        EXPECT_EQ(expected.Result, b.Cells[r].Result) << "round " << r + 1;
      }
    }
    // Every header record the program could not take goes back as it came.
    std::map<std::string, std::vector<std::string>> written;
    for (const auto& [code, values] : out.Header)
      for (const std::string& value : values) written[code].push_back(trfcheck::Trimmed(value));
    for (const auto& [code, values] : source.Header)
      for (const std::string& value : values) {
        const std::string line = code + " " + value;
        const bool leftOut = std::any_of(f.LeftOut.begin(), f.LeftOut.end(),
                                         [&](const std::string& l) { return line.rfind(l, 0) == 0; });
        if (code == "062" || code == "072" || code == "XXR" || code.rfind("BB", 0) == 0 || code == "162" || leftOut)
          continue;
        EXPECT_THAT(written[code], Contains(trfcheck::Trimmed(value))) << line;
      }

    // What a pairing program needs to pair the next round: the rounds to play, the first colour,
    // and points lines by which the points column counts.
    EXPECT_THAT(out.Header["XXR"], ElementsAre(std::to_string(f.TotalRounds)));
    EXPECT_EQ(out.Header["XXC"].size(), 1u);
    const trfcheck::TPointLines points = trfcheck::PointLines(out);
    for (const trfcheck::TPlayerLine& p : out.Players) {
      int counted = 0;
      for (const trfcheck::TCell& cell : p.Cells) counted += trfcheck::CellPoints(cell, points);
      EXPECT_EQ(NumberToText(counted, 1, ofFile), trfcheck::Trimmed(p.Points)) << p.Name;
    }

    // Exported twice, or imported again and exported, the file is the same.
    EXPECT_EQ(TrfText(t), text);
    std::string dropped;
    TTour again = Read(text, dropped);
    EXPECT_EQ(TrfText(again), text);
  }
}

TEST_F(TrfFiles, CharacterSetsAndNames) {
  // Latin-1 from a western program: the names as written, never turned round.
  TTour latin = ImportAndLoad(TrfFixture("Latin1.trf"), "Latin");
  EXPECT_EQ(latin.Players[0].Name, "Muñoz Pérez, Ángel");
  EXPECT_EQ(latin.Players[3].Name, "Guijarro Galán José Luis");
  EXPECT_EQ(latin.Players[5].Name, "Ødegaard, Øystein");
  // Windows-1250 from a Central European one.
  TTour central = ImportAndLoad(TrfFixture("Accelerated1250.trf"), "Central");
  EXPECT_EQ(central.Players[0].Name, "Dvořák, Jiří");
  EXPECT_EQ(central.Players[2].Name, "Łukasiewicz, Paweł");
  EXPECT_EQ(central.Players[7].Name, "Ďurišová, Zuzana");
  EXPECT_EQ(central.Name, "Pražský podzim");

  // A file of an earlier version turned names round and kept the full name in its own record; it
  // still reads as the name that was stored.
  const std::string earlier = trfcheck::Write({"1", "", "Alpha, Anna", "", "", {{"2", 'w', '1'}}}) + "\r\n" +
                              trfcheck::Write({"2", "", "Beta Bea", "", "", {{"1", 'b', '0'}}}) +
                              "\r\n### Zendrik Name 1 Anna Alpha\r\n### Zendrik Name 2 Bea Beta Longer\r\n";
  std::string dropped;
  TTour t = Read(earlier, dropped);
  EXPECT_EQ(t.Players[0].Name, "Anna Alpha");
  EXPECT_EQ(t.Players[1].Name, "Beta Bea") << "a name record the column no longer shows does not count";
  // Written now, the name stands as it is stored.
  EXPECT_THAT(TrfText(t), AllOf(HasSubstr("001    1      Anna Alpha "), Not(HasSubstr("Zendrik Name"))));
}

TEST_F(TrfFiles, PointsSystemsOfTheFile) {
  // Three players of a round robin, 3/1/0: a win, a draw, a pairing-allocated bye each way it may
  // be written.
  auto file = [](const std::string& header, bool pabIsWin) {
    const std::string beta = pabIsWin ? "3.0" : "1.0", gamma = pabIsWin ? "4.0" : "2.0";
    std::string a = trfcheck::Write({"1", "", "Alpha", "", "", {{"2", 'w', '1'}, {"3", 'b', '='}}, "", "", "", "4.0"});
    std::string b = trfcheck::Write({"2", "", "Beta", "", "", {{"1", 'b', '0'}, {"0000", '-', 'U'}}, "", "", "", beta});
    std::string c = trfcheck::Write({"3", "", "Gamma", "", "", {{"0000", '-', 'U'}, {"1", 'w', '='}}, "", "", "", gamma});
    return header + a + "\r\n" + b + "\r\n" + c + "\r\n";
  };
  struct TCase {
    const char* Header;
    std::int32_t Pab; // the pairing-allocated bye
    const char* Said;
  };
  const TCase cases[] = {
      {"BBW  3.0\r\nBBD  1.0\r\n", 30, ""},
      {"162  W 3.0    D 1.0\r\n", 30, ""},
      {"XXS W=3 D=1\r\n", 30, ""},
      {"XXS PAB=1 W=3 D=1\r\n", 10, ""},
      {"", 30, "its points column fits a win '3.0', a draw '1.0'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Header);
    std::string dropped;
    TTour t = Read(file(c.Header, c.Pab == 30), dropped);
    EXPECT_EQ(t.Scores[WinScore], 30);
    EXPECT_EQ(t.Scores[WinCScore], 30);
    EXPECT_EQ(t.Scores[DrawScore], 10);
    EXPECT_EQ(t.Scores[FreeRoundScore], c.Pab);
    if (*c.Said == 0) {
      EXPECT_EQ(dropped, "");
    } else {
      EXPECT_THAT(dropped, HasSubstr(c.Said));
    }
    // Written back in the lines pairing programs read, and the 2026 record.
    trfcheck::TReport out = trfcheck::Read(TrfText(t));
    EXPECT_THAT(out.Header["BBW"], ElementsAre(" 3.0"));
    EXPECT_THAT(out.Header["BBD"], ElementsAre(" 1.0"));
    EXPECT_THAT(out.Header["BBU"], ElementsAre(c.Pab == 30 ? " 3.0" : " 1.0"));
    EXPECT_THAT(out.Header["162"], ElementsAre(c.Pab == 30 ? " W 3.0    D 1.0" : " W 3.0    D 1.0    P 1.0"));
  }
  // Points by colour that differ have no place; the rest is read.
  std::string dropped;
  TTour t = Read(file("XXS WW=3 BW=2 D=1\r\n", true), dropped);
  EXPECT_THAT(dropped, HasSubstr("points that differ by colour"));
  // A points system the tournament cannot write for other programs is said at the export.
  t.Scores[WinCScore] = 20;
  TTrfExportNotes notes;
  TrfText(t, &notes);
  EXPECT_EQ(notes.PointsDiffer, 0) << "nobody won by forfeit";
  t.Rounds[0].Desks[0].Result = rsWinForfeit;
  DeriveRoundEntries(t);
  TrfText(t, &notes);
  EXPECT_EQ(notes.PointsDiffer, 1);
  EXPECT_THAT(notes.Text(), HasSubstr("Other programs count other points for '1' players"));
}

TEST_F(TrfFiles, TheByesOfTheRoundStillToBePairedAreItsRequestedByes) {
  using trfcheck::Write;
  auto player = [](const char* rank, const char* name, trfcheck::TCell cell) {
    return Write({rank, "", name, "", "", {cell}});
  };
  const std::string a = player("1", "Alpha", {"2", 'w', '1'}), b = player("2", "Beta", {"1", 'b', '0'}),
                    c = player("3", "Gamma", {"4", 'w', '='}), d = player("4", "Delta", {"3", 'b', '='}),
                    e = player("5", "Eta", {"0000", '-', 'U'}), f = player("6", "Phi", {"0000", '-', 'Z'});
  const std::string played = a + "\r\n" + b + "\r\n" + c + "\r\n" + d + "\r\n" + e + "\r\n" + f + "\r\n";
  struct TCase {
    std::string Text;
    std::vector<TRequestedBye> Byes;
    std::vector<TWithdrawal> Withdrawals;
    const char* Said;
  };
  // In the column of round 2 (a pairing bye given in advance is the pairing's to give), in the
  // record of absences, in the 2026 byes record (also for a later round). Absent in round 1 and
  // again in round 2, the sixth player has left.
  const TCase cases[] = {
      {a + "  0000 - H\r\n" + b + "\r\n" + c + "  0000 - Z\r\n" + d + "\r\n" + e + "  0000 - F\r\n" + f +
           "  0000 - U\r\n",
       {{0, 1, bkHalf}, {2, 1, bkZero}, {4, 1, bkFull}, {5, 0, bkZero}},
       {},
       "Round '2' is still to be paired; the byes asked for it are not kept (start ranks '6 (U)')."},
      {played + "XXZ    3    6\r\n", {{2, 1, bkZero}}, {{5, 0, OpenEnd}}, ""},
      {played + "240 H   2 0002\r\n240 Z   9 0001\r\n", {{0, 8, bkZero}, {1, 1, bkHalf}, {5, 0, bkZero}}, {}, ""},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Text);
    std::string dropped;
    TTour t = Read(k.Text, dropped);
    EXPECT_EQ(t.RoundCount, 1) << "the byes are no round";
    EXPECT_EQ(t.Absences.Byes, k.Byes);
    EXPECT_EQ(t.Absences.Withdrawals, k.Withdrawals);
    EXPECT_EQ(dropped, k.Said);
    // Written and read again, the records are the same.
    std::string again;
    EXPECT_EQ(Read(TrfText(t), again).Absences, t.Absences);
    // The next round is paired from here, without the players who are not there.
    t.Recompute(false);
    ASSERT_TRUE(t.CreateNextRound());
    ASSERT_EQ(t.RoundCount, 2);
    for (const TDesk& desk : t.Rounds[1].Desks)
      for (std::int32_t seat : {desk.White, desk.Black})
        EXPECT_FALSE(IsAbsent(t, seat, 1)) << t.Players[static_cast<std::size_t>(seat)].Name;
  }
}

TEST_F(TrfFiles, GamesNotPlayedYetAndTheRoundsLeftOut) {
  using trfcheck::Write;
  // "*" (2026 layout): paired, not played yet. The round goes out of the export, named.
  const std::string text = Write({"1", "", "Alpha", "", "", {{"2", 'w', '1'}, {"3", 'w', '*'}}}) + "\r\n" +
                           Write({"2", "", "Beta", "", "", {{"1", 'b', '0'}, {"0000", '-', 'U'}}}) + "\r\n" +
                           Write({"3", "", "Gamma", "", "", {{"0000", '-', 'U'}, {"1", 'b', '*'}}}) + "\r\n";
  std::string dropped;
  TTour t = Read(text, dropped);
  ASSERT_EQ(t.RoundCount, 2);
  EXPECT_EQ(t.Rounds[1].Desks[0].Result, rsNone);
  TTrfExportNotes notes;
  trfcheck::TReport out = trfcheck::Read(TrfText(t, &notes));
  EXPECT_EQ(notes.Text(), "Round '2' is not in the report file: its results are not all known.");
  for (const trfcheck::TPlayerLine& p : out.Players) EXPECT_EQ(p.Cells.size(), 1u);
  EXPECT_EQ(trfcheck::Trimmed(out.Players[1].Points), "0.0") << "the points of the rounds written";
  // Through the export command: written, and the note shown as one warning.
  Presenter.Shown.clear();
  ASSERT_TRUE(ExportToTrf(t, Work() + "Open.trf"));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Level, mlWarning);
}

TEST_F(TrfFiles, RecordsNamingPlayersGoBackWhileTheStartRanksMeanTheSamePlayers) {
  TTour t = ImportAndLoad(TrfFixture("Accelerated1250.trf"), "Accelerated");
  const std::string text = TrfText(t);
  EXPECT_THAT(text, AllOf(HasSubstr("\r\nXXA    1  1.0  1.0  0.0\r\n"), HasSubstr("\r\n102 IA Novák, Petr\r\n"),
                          HasSubstr("\r\n092 Individual: Swiss-System (accelerated)\r\n")));
  // A late entry with the lot 1 moves every start rank: the accelerations would name others now.
  TPlayer late;
  late.Name = "Late, Entry";
  late.Lot = 0;
  t.AddPlayer(late);
  TTrfExportNotes notes;
  const std::string changed = TrfText(t, &notes);
  EXPECT_THAT(changed, AllOf(Not(HasSubstr("XXA")), HasSubstr("\r\n102 IA Novák, Petr\r\n")));
  EXPECT_EQ(notes.RecordsLeftOut, 4);
  EXPECT_THAT(notes.Text(), HasSubstr("'4' imported records that name players by their start ranks are left out"));
  // The file's type text goes back only while it still names the tournament's system.
  t.TourType = ttKnockOut;
  EXPECT_THAT(TrfText(t), HasSubstr("\r\n092 Single Elimination (Knock Out)\r\n"));
}

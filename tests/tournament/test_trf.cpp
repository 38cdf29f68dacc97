// Tournament report files: the columns the export writes, reading a file as other programs write
// it, the problems of malformed files, and random tournaments of every system through export and
// import unchanged.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "TrfFixture.h"
#include "engine/tour_fixtures.h"
#include "evaluator/uParserMsg.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"
#include "tournament/uTrfLayout.h"
#include "trf_columns.h"

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// What a desk says without its comment. The comparison and PrintTo let gmock match whole rounds
// and print readable rows when they differ.
struct TDeskRow {
  std::int32_t White, Black;
  TResult Result;
  bool operator==(const TDeskRow&) const = default;
  friend void PrintTo(const TDeskRow& d, std::ostream* os) {
    *os << d.White << "-" << d.Black << " " << ResultShortTexts[d.Result];
  }
};
// Goes by DeskCount and not by the size of Desks, because the vector may hold more items than the
// round has desks.
std::vector<TDeskRow> Desks(const TTour& t, int round) {
  std::vector<TDeskRow> rows;
  const TRound& r = t.Rounds[static_cast<std::size_t>(round)];
  for (std::int32_t d = 0; d < r.DeskCount; ++d)
    rows.push_back({r.Desks[static_cast<std::size_t>(d)].White, r.Desks[static_cast<std::size_t>(d)].Black,
                    r.Desks[static_cast<std::size_t>(d)].Result});
  return rows;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A file in the layout other programs write: federations, FIDE numbers, sex, titles CM and WIM, a
// year-only birth date, every header record, every kind of bye, forfeits, a double forfeit and a
// last round paired but not played. Everything is kept, so the import has nothing to say.

TEST_F(TrfTest, ReadsAFileAsOtherProgramsWriteIt) {
  const std::string fixture = TrfFixture("SpringOpen.trf");
  const trfcheck::TReport layout = trfcheck::Read(Slurp(fixture));
  ASSERT_THAT(layout.Problems, IsEmpty()) << "the fixture itself is off its columns";

  const TTour t = ImportAndLoad(fixture, "Spring");
  EXPECT_THAT(ShownTexts(), IsEmpty());
  EXPECT_THAT(t.Report.Records,
              ElementsAre("032 CZE", "052 2026/03/17", "092 Individual: Swiss-System", "102 IA Novák, Jiří",
                          "112 FA Malá, Eva", "122 90 min/40 moves + 30 min + 30 sec increment",
                          HasSubstr("26/03/14  26/03/15  26/03/16  26/03/17")));

  EXPECT_EQ(t.Name, "Spring Open 2026");
  EXPECT_EQ(t.Site, "Brno");
  EXPECT_DOUBLE_EQ(t.StartTime, Date(2026, 3, 14));
  EXPECT_EQ(t.TourType, ttSwiss);
  ASSERT_EQ(t.PlayerCount, 7);
  const auto& p = t.Players;
  EXPECT_EQ(p[0].Name, "Kowalski, Jan");
  EXPECT_EQ(p[0].Title, ftGM);
  EXPECT_EQ(p[0].Rating, 2550);
  EXPECT_EQ(p[0].Sex, sxMan);
  EXPECT_EQ(p[0].Federation, "POL");
  EXPECT_EQ(p[0].FideId, "1100001");
  EXPECT_DOUBLE_EQ(p[0].BornDate, Date(1980, 4, 12));
  EXPECT_FALSE(p[0].BornYearOnly);
  EXPECT_EQ(p[1].Name, "Nováková, Jana");
  EXPECT_EQ(p[1].Title, ftWIM);
  EXPECT_EQ(p[1].Sex, sxWoman);
  EXPECT_EQ(p[2].Name, "Horák, Tomáš");
  EXPECT_DOUBLE_EQ(p[2].BornDate, Date(1985, 1, 1));
  EXPECT_TRUE(p[2].BornYearOnly);
  EXPECT_EQ(p[3].Title, ftCM);
  EXPECT_EQ(p[4].FideId, "");
  EXPECT_EQ(p[5].Rating, 0);
  EXPECT_EQ(p[5].BornDate, 0);
  for (std::int32_t i = 0; i < 7; ++i) EXPECT_EQ(p[static_cast<std::size_t>(i)].Lot, i + 1);

  ASSERT_EQ(t.RoundCount, 4);
  EXPECT_EQ(t.CurrentRound, 3);
  // Round 1: all on 0 points, so by start rank; the pairing's bye sits at no desk.
  EXPECT_THAT(Desks(t, 0),
              ElementsAre(TDeskRow{0, 3, rsWin}, TDeskRow{1, 4, rsDraw}, TDeskRow{2, 5, rsLoss}));
  EXPECT_EQ(p[6].Entries[0], (TRoundEntry{FreeOpponent, 0, 0}));
  // Round 2: the games on 1 point first, then the one on a half; round 3: both sides lost by
  // forfeit; round 4: paired, not played.
  EXPECT_THAT(Desks(t, 1), ElementsAre(TDeskRow{2, 0, rsDraw}, TDeskRow{5, 6, rsWin}, TDeskRow{3, 1, rsWinForfeit}));
  EXPECT_THAT(Desks(t, 2), ElementsAre(TDeskRow{0, 5, rsWin}, TDeskRow{6, 3, rsLoss}, TDeskRow{1, 2, rsAborted}));
  EXPECT_THAT(Desks(t, 3), ElementsAre(TDeskRow{3, 0, rsNone}, TDeskRow{5, 4, rsNone}, TDeskRow{2, 6, rsNone}));
  // The byes sit at no desk: a half-point bye and an absence of the fifth player, who plays on,
  // and a full-point bye of the second.
  EXPECT_THAT(t.Absences.Byes, ElementsAre(TRequestedBye{1, 3, bkFull}, TRequestedBye{4, 1, bkHalf},
                                           TRequestedBye{4, 2, bkZero}));
  EXPECT_THAT(t.Absences.Withdrawals, IsEmpty());
  EXPECT_THAT(t.Absences.LateEntries, IsEmpty());

  // The standings count what the file's points column says.
  TTour standings = t;
  standings.Recompute(false);
  for (const trfcheck::TPlayerLine& line : layout.Players) {
    const std::size_t i = static_cast<std::size_t>(std::stoi(line.StartRank) - 1);
    EXPECT_EQ(NumberToText(standings.Players[i].Score, 1, ofFile), trfcheck::Trimmed(line.Points))
        << line.Name;
  }
  EXPECT_EQ(standings.MissingResultCount(), 6);
}

TEST_F(TrfTest, ForeignCellsAndPointsThatDiffer) {
  using trfcheck::TCell;
  // Lower-case letters, colours left out of a forfeit, not-rated games, the rating list's title
  // letters, and points counted by another scoring.
  const std::string text =
      "012 Club Night\r\n092 Round Robin\r\n" +
      trfcheck::Write({"1", "g", "Alpha, Anna", "", "", {{"2", '-', '+'}, {"3", 'b', 'd'}}}) + "\r\n" +
      trfcheck::Write({"2", "wf", "Beta, Bea", "", "", {{"1", '-', '-'}, {"0000", '-', 'u'}}}) + "\r\n" +
      trfcheck::Write({"3", "", "Gamma, Gus", "", "", {{"0000", '-', 'h'}, {"1", 'w', 'D'}}}) +
      "\r\nXXR 2\r\n";
  TParserMessages messages;
  TTour t;
  std::string dropped;
  ASSERT_TRUE(ReadTrf(text, t, messages, dropped)) << messages.MessagesText();
  EXPECT_EQ(t.TourType, ttEvery);
  EXPECT_EQ(t.Players[0].Title, ftGM);
  EXPECT_EQ(t.Players[1].Title, ftWFM);
  EXPECT_THAT(Desks(t, 0), ElementsAre(TDeskRow{0, 1, rsWinForfeit}));
  EXPECT_THAT(Desks(t, 1), ElementsAre(TDeskRow{2, 0, rsDraw}));
  EXPECT_EQ(t.Players[1].Entries[1].Opponent, FreeOpponent);
  // A half-point bye before the first game: joined for round 2 with a draw's points for round 1.
  EXPECT_THAT(t.Absences.LateEntries, ElementsAre(TLateEntry{2, 1, mpHalf}));
  EXPECT_EQ(t.PlannedRounds, 2);
  // The forfeit without colours and the draw of less than one move keep their marks.
  EXPECT_THAT(t.Report.Desks, ElementsAre(TReportDesk{0, 0, 1, true, false}, TReportDesk{1, 2, 0, false, true}));
  EXPECT_EQ(dropped, "");

  // Points in the file that neither the tournament's scores nor a common system give are pointed out.
  std::string withPoints = trfcheck::Write({"1", "", "Alpha, Anna", "", "", {{"2", 'w', '1'}}});
  withPoints.replace(80, 4, " 4.0");
  ASSERT_TRUE(
      ReadTrf(withPoints + "\r\n" + trfcheck::Write({"2", "", "Beta, Bea", "", "", {{"1", 'b', '0'}}}), t,
              messages, dropped));
  EXPECT_THAT(dropped, HasSubstr("The points of '1' players in the file differ"));
}

// The cases vary a correct pair of records in one place each, so the position and the wording of a
// problem can be checked alone.
TEST_F(TrfTest, MalformedFilesAreReportedAtTheirLineAndColumn) {
  using trfcheck::TCell;
  using trfcheck::Write;
  // The correct pair: player 1 has white and wins, player 2 has black and loses, and each names
  // the other.
  const std::string a = Write({"1", "", "Alpha", "", "", {{"2", 'w', '1'}}});
  const std::string b = Write({"2", "", "Beta", "", "", {{"1", 'b', '0'}}});
  auto lines = [](std::initializer_list<std::string> l) {
    std::string text;
    for (const std::string& s : l) text += s + "\r\n";
    return text;
  };
  struct TCase {
    std::string Text;
    std::string Expected;
  };
  // A position is line and column from 1, with the end one past the last character. The start rank
  // fills columns 5 to 8 and is reported as 5..9; the first round has its opponent in 92 to 95,
  // the colour in 97 and the result in 99. A problem of the whole text, such as no player records,
  // is placed behind its last line.
  const TCase cases[] = {
      {lines({Write({"x1", "", "Alpha", "", "", {}})}), "(1, 5..9): Start rank 'x1' is no number"},
      {lines({a, Write({"1", "", "Beta", "", "", {{"1", 'b', '0'}}})}),
       "(2, 5..9): Start rank '1' is used twice."},
      {lines({Write({"1", "", "Alpha", "", "", {{"9", 'w', '1'}}})}),
       "(1, 92..96): Opponent '9' is no start rank"},
      {lines({Write({"1", "", "Alpha", "", "", {{"1", 'w', '1'}}})}),
       "(1, 92..96): Opponent '1' is the player"},
      {lines({a, Write({"2", "", "Beta", "", "", {{"0000", '-', 'U'}}})}),
       "(1, 92..96): Opponent '2' does not name this player in round '1'."},
      {lines({a, Write({"2", "", "Beta", "", "", {{"1", 'w', '0'}}})}),
       "(2, 97..98): Both players of the game have colour 'w'."},
      {lines({a, Write({"2", "", "Beta", "", "", {{"1", 'b', '1'}}})}),
       "(2, 99..100): Result '1' does not match the opponent's result '1'."},
      {lines({a, Write({"2", "", "Beta", "", "", {{"1", 'b', 'X'}}})}), "(2, 99..100): Result 'X' is none"},
      {lines({a, Write({"2", "", "Beta", "", "", {{"1", 'x', '0'}}})}),
       "(2, 97..98): Colour 'x' is not w, b or -."},
      {lines({Write({"1", "", "Alpha", "", "1990/13/01", {}})}),
       "(1, 70..80): Birth date '1990/13/01' is no date."},
      {lines({Write({"1", "", "Alpha", "21O0", "", {}})}), "(1, 49..53): Rating '21O0' is no number."},
      {lines({"Dear arbiter,", "", "the results are attached."}), "(4, 1..2): No player records (001)"},
      {lines({a, b, "### Zendrik Desks 1 2"}),
       "(3, 21..22): Start rank '2' has no desk as white in round '1'."},
      {lines({a, b, "### Zendrik Desks 2 1"}), "(3, 1..22): Round '2' does not exist."},
      {lines({a, b, "### Zendrik Order 2"}), "The order does not list every player."},
      {lines({a, b, "### Zendrik TourType ttDutch"}), "(3, 22..29): Unknown value 'ttDutch'."},
      {lines({a, b, "### Zendrik Comment 1 5 late"}), "Desk '5' does not exist in round '1'."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // ElementsAre with a single matcher asks for exactly one problem, so a follow-up complaint
    // about the same cell or from the opponent's side fails the case.
    EXPECT_THAT(Problems(c.Text), ElementsAre(HasSubstr(c.Expected)));
  }

  // Through the command: shown at once, naming the file, and nothing is created.
  Put(Work() + "bad.trf", cases[2].Text);
  // The third case, with the unknown opponent 9, now comes from a file.
  EXPECT_EQ(ImportFromTrf(Work() + "bad.trf", Work() + "Bad.tin"), tiUnreadable);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_THAT(Presenter.Shown[0].Text, AllOf(HasSubstr("bad.trf"), HasSubstr("(1, 92..96)")));
  for (const char* ext : {"tin", "tpl", "tro", "trd"})
    EXPECT_FALSE(FileExistsEx(Work() + "Bad." + ext)) << ext;
}

TEST_F(TrfTest, ImportNeverOverwritesASet) {
  // Just one of the four files exists, and the least important one for a load; it must still be
  // enough to refuse the import.
  Put(Work() + "Spring.trd", "kept\r\n");
  EXPECT_EQ(ImportFromTrf(TrfFixture("SpringOpen.trf"), Work() + "Spring"), tiRefused);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_THAT(Presenter.Shown[0].Text, HasSubstr("Spring.trd' already exists"));
  EXPECT_EQ(Slurp(Work() + "Spring.trd"), "kept\r\n");
  // The check comes before the first write, so a refusal leaves no half of a set behind.
  EXPECT_FALSE(FileExistsEx(Work() + "Spring.tin"));
}

// ---------------------------------------------------------------------------------------------
// The export against the published columns.

TEST_F(TrfTest, ExportKeepsThePublishedColumns) {
  ASSERT_TRUE(LoadTournament(CopySet("Good")));
  TTour& t = *ActiveTour;
  // Rounds 2 and 3 have a result unknown and games without one: no reader takes such a round, so
  // it goes out with the ones after it, and the export says so.
  TTrfExportNotes notes;
  TrfText(t, &notes);
  EXPECT_EQ(notes.RoundsWritten, 1);
  EXPECT_EQ(notes.Text(), "Rounds '2' to '4' are not in the report file: the results of round '2' are not all known.");
  for (TRound& round : t.Rounds)
    for (TDesk& desk : round.Desks)
      if (desk.Result == rsNone || desk.Result == rsUnknown) desk.Result = rsDraw;
  DeriveRoundEntries(t);
  t.CurrentRound = 0;
  // Lots out of list order: start ranks follow the lots.
  std::swap(t.Players[0].Lot, t.Players[9].Lot);
  TPlayer& jana = t.Players[0];
  jana.Sex = sxWoman;
  jana.Federation = "CZE";
  jana.FideId = "305421";
  t.Players[2].BornDate = Date(1975, 1, 1);
  t.Players[2].BornYearOnly = true;
  t.Players[3].Title = ftWCM;
  const std::string text = TrfText(t);
  EXPECT_EQ(t.CurrentRound, 0);
  // The menu's form: the active tournament to the chosen file, without a word.
  ASSERT_TRUE(ExportToTrf(Work() + "Good.trf"));
  EXPECT_EQ(Slurp(Work() + "Good.trf"), text);
  EXPECT_THAT(ShownTexts(), IsEmpty());
  EXPECT_EQ(t.Players[0].Score, 10) << "the standings of the shown round are back";

  trfcheck::TReport r = trfcheck::Read(text);
  ASSERT_THAT(r.Problems, IsEmpty());
  EXPECT_THAT(r.Header["012"], ElementsAre("Club Championship 2026"));
  EXPECT_THAT(r.Header["022"], ElementsAre("Brno"));
  EXPECT_THAT(r.Header["042"], ElementsAre("2026/03/14"));
  EXPECT_THAT(r.Header["062"], ElementsAre("10"));
  EXPECT_THAT(r.Header["072"], ElementsAre("9"));
  EXPECT_THAT(r.Header["092"], ElementsAre("Swiss"));
  // The rounds the tournament is to have (from the field: 10 players, 4 rounds) and the colour of
  // the first board in round 1: the player of start rank 1 had black.
  EXPECT_THAT(r.Header["XXR"], ElementsAre("4"));
  EXPECT_THAT(r.Header["XXC"], ElementsAre("black1"));
  // The standard points need no lines.
  EXPECT_EQ(r.Header.count("BBW") + r.Header.count("162"), 0u);
  ASSERT_EQ(r.Players.size(), 10u);

  const trfcheck::TPlayerLine& first = r.Players[0]; // lot 1: the tenth player
  EXPECT_EQ(first.StartRank, "   1");
  EXPECT_EQ(trfcheck::Trimmed(first.Name), "O'Brien & <Sons> \"Ltd\"") << "as stored, never turned round";
  EXPECT_EQ(first.Sex, " ");
  EXPECT_EQ(first.Federation, "   ");
  EXPECT_EQ(first.FideId, "           ");
  const trfcheck::TPlayerLine& janaLine = r.Players[9]; // lot 10 now
  EXPECT_EQ(janaLine.StartRank, "  10");
  EXPECT_EQ(janaLine.Sex, "w");
  EXPECT_EQ(janaLine.Title, "WIM");
  EXPECT_EQ(janaLine.Name, "Nováková, Jana                   ");
  EXPECT_EQ(janaLine.Rating, "2310");
  EXPECT_EQ(janaLine.Federation, "CZE");
  EXPECT_EQ(janaLine.FideId, "     305421");
  EXPECT_EQ(janaLine.Born, "1990/05/01");
  EXPECT_EQ(r.Players[4].Title, " GM");
  EXPECT_EQ(r.Players[3].Title, "WCM");
  EXPECT_EQ(r.Players[3].Rating, "    ") << "unrated";
  EXPECT_EQ(r.Players[2].Born, "1975/00/00") << "the year only";

  // Every game from both sides, points by the results, ranks a permutation.
  std::map<std::string, const trfcheck::TPlayerLine*> byRank;
  for (const auto& p : r.Players) byRank[trfcheck::Trimmed(p.StartRank)] = &p;
  std::vector<std::string> ranks;
  for (const auto& p : r.Players) {
    ASSERT_EQ(p.Cells.size(), 4u);
    int points = 0;
    for (std::size_t k = 0; k < p.Cells.size(); ++k) {
      const trfcheck::TCell& c = p.Cells[k];
      points += trfcheck::DefaultPoints(c.Result);
      if (c.Opponent == "0000") continue;
      const trfcheck::TCell& back = byRank.at(trfcheck::Trimmed(c.Opponent))->Cells[k];
      EXPECT_EQ(trfcheck::Trimmed(back.Opponent), trfcheck::Trimmed(p.StartRank));
      EXPECT_NE(back.Colour, c.Colour);
    }
    EXPECT_EQ(NumberToText(points, 1, ofFile), trfcheck::Trimmed(p.Points)) << p.Name;
    ranks.push_back(trfcheck::Trimmed(p.Rank));
  }
  std::sort(ranks.begin(), ranks.end(),
            [](const auto& x, const auto& y) { return std::stoi(x) < std::stoi(y); });
  EXPECT_THAT(ranks, ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10"));

  // Round 1 of lot 1 (the tenth player): black against the fifth player (lot 5), lost on forfeit
  // ... as the rounds file says: 4-9-k, the fifth player white.
  EXPECT_EQ(first.Cells[0].Opponent, "   5");
  EXPECT_EQ(first.Cells[0].Colour, 'b');
  EXPECT_EQ(first.Cells[0].Result, '+');
  // The aborted game reads "-" from both sides; the free desk is a full-point bye; round 4 has no
  // desks: pairing byes.
  EXPECT_EQ(byRank.at("6")->Cells[1].Result, '-');
  EXPECT_EQ(byRank.at("2")->Cells[1].Result, '-');
  EXPECT_EQ(byRank.at("7")->Cells[1].Result, '=');
  EXPECT_EQ(byRank.at("5")->Cells[2].Opponent, "0000");
  EXPECT_EQ(byRank.at("5")->Cells[2].Result, 'F');
  EXPECT_EQ(byRank.at("3")->Cells[3].Result, 'U');
}

TEST(TrfLayout, NamesTitlesAndDates) {
  struct TName {
    const char* Name;
    const char* Column;
  };
  for (const TName& n : std::initializer_list<TName>{
           {"Nováková, Jana", "Nováková, Jana"},
           {"Guijarro Galan Jose Luis", "Guijarro Galan Jose Luis"},
           {"Madonna", "Madonna"},
           {"  Tab\tName ", "Tab Name"},
           {"Aleksandra Konstantinovna Kosteniuková", "Aleksandra Konstantinovna Kosteni"},
           {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa  B", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}})
    EXPECT_EQ(TrfNameText(n.Name), n.Column) << n.Name;
  // The form of earlier versions, in which their records of full names are read.
  for (const TName& n : std::initializer_list<TName>{
           {"Anna Alpha", "Alpha, Anna"},
           {"Nováková, Jana", "Nováková, Jana"},
           {"Jan Ludvík van Beethoven", "Beethoven, Jan Ludvík van"},
           {"Peter \vLee", "Lee, Peter"}, // what a reader trims does not lead the column
           {"Aleksandra Konstantinovna Kosteniuková", "Kosteniuková, Aleksandra Konstant"}})
    EXPECT_EQ(TrfTurnedNameText(n.Name), n.Column) << n.Name;

  bool known = false;
  EXPECT_EQ(TrfTitleFromText(" GM", known), ftGM);
  EXPECT_TRUE(known);
  EXPECT_EQ(TrfTitleFromText("wg", known), ftWGM);
  EXPECT_EQ(TrfTitleFromText("m", known), ftIM);
  EXPECT_EQ(TrfTitleFromText("   ", known), ft);
  EXPECT_TRUE(known);
  EXPECT_EQ(TrfTitleFromText("WCM", known), ftWCM);
  EXPECT_EQ(TrfTitleFromText(" CM", known), ftCM);
  EXPECT_EQ(TrfTitleFromText("wc", known), ftWCM);
  EXPECT_EQ(TrfTitleFromText("c", known), ftCM);
  EXPECT_TRUE(known);
  EXPECT_EQ(TrfTitleFromText("AGM", known), ft);
  EXPECT_FALSE(known);

  double date = 0;
  EXPECT_EQ(TrfReadDate("1990/05/01", date), tdDate);
  EXPECT_DOUBLE_EQ(date, Date(1990, 5, 1));
  EXPECT_EQ(TrfReadDate("01.05.1990", date), tdDate);
  EXPECT_DOUBLE_EQ(date, Date(1990, 5, 1));
  EXPECT_EQ(TrfReadDate("1990", date), tdYearOnly);
  EXPECT_DOUBLE_EQ(date, Date(1990, 1, 1));
  EXPECT_EQ(TrfReadDate("1990/00/00", date), tdYearOnly);
  EXPECT_EQ(TrfReadDate("0000/00/00", date), tdNone);
  EXPECT_EQ(TrfReadDate("          ", date), tdNone);
  EXPECT_EQ(TrfReadDate("90/05/01", date), tdBad);
  EXPECT_EQ(TrfReadDate("2001/02/29", date), tdBad);
  EXPECT_EQ(TrfDateText(Date(2008, 2, 29)), "2008/02/29");
  EXPECT_EQ(TrfYearText(Date(2014, 1, 1)), "2014/00/00");
  // What the player list could not keep.
  EXPECT_EQ(TrfStoredText(" Smith; John "), "Smith, John");
}

// ---------------------------------------------------------------------------------------------
// Random tournaments of all three systems with every result code, desks without a black player,
// comments, descriptions and awkward names, through export, import, saving and loading.

namespace {

const char* const Surnames[] = {"Nováková", "Dvořák", "O'Brien", "van der Berg", "Černý", "Smith-Jones"};
const char* const Firsts[] = {"Jana", "Petr Pavel", "Eva", "Anna-Marie", "Jiří", "Li"};

// Every round finished (no reader takes a round with a result missing or unknown) unless
// unfinished, when the last one may have any result.
TTour RandomTournament(std::mt19937& rng, TTourType type, bool unfinished = false) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  // A finished result: neither none (0) nor unknown (7).
  auto finished = [&] {
    static constexpr TResult codes[] = {rsWin, rsDraw, rsLoss, rsWinForfeit, rsLossForfeit, rsAborted, rsFree};
    return codes[pick(7)];
  };
  TTour t;
  t.Name = "Random " + std::to_string(pick(1000));
  t.Site = pick(2) ? "Brno" : "";
  t.StartTime = pick(3) ? Date(2026, 1 + pick(12), 1 + pick(28)) + pick(24 * 60) * 60000 / 86400000.0 : 0;
  t.TourType = type;
  t.PairingType = pick(2) ? ptFIDE : ptOld;
  t.MaxLoses = static_cast<std::uint32_t>(1 + pick(2));
  if (pick(2)) t.Scores = {0, 30, 10, 0, 30, 5, 5, 0, 20};
  const int n = 2 + pick(13);
  std::vector<std::int32_t> lots(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) lots[static_cast<std::size_t>(i)] = i + 1 + (pick(5) == 0 ? 20 : 0);
  std::shuffle(lots.begin(), lots.end(), rng);
  for (int i = 0; i < n; ++i) {
    TPlayer p;
    const std::string surname = Surnames[pick(6)], first = Firsts[pick(6)];
    switch (pick(4)) {
    case 0:
      p.Name = surname + ", " + first;
      break;
    case 1:
      p.Name = first + " " + surname;
      break;
    case 2:
      p.Name = surname;
      break;
    default:
      p.Name = first + " " + surname + " Longname-Withmanyletters";
    }
    p.Name += " " + std::to_string(i); // every player can be told apart by name
    p.Lot = lots[static_cast<std::size_t>(i)];
    p.Title = static_cast<TFIDETitle>(pick(FIDETitleCount));
    p.Rating = pick(4) ? 1400 + pick(1200) : 0;
    p.BornDate = pick(4) ? Date(1950 + pick(60), 1 + pick(12), 1 + pick(28)) : 0;
    p.BornYearOnly = p.BornDate != 0 && pick(4) == 0;
    if (p.BornYearOnly) p.BornDate = Date(1950 + pick(60), 1, 1);
    p.Sex = static_cast<TSex>(pick(SexCount));
    p.Federation = pick(2) ? std::string(1, static_cast<char>('A' + pick(26))) + "UT" : "";
    p.FideId = pick(2) ? std::to_string(pick(30000000)) : "";
    p.Club = pick(2) ? "ŠK Club " + std::to_string(pick(5)) : "";
    t.AddPlayer(p);
  }
  auto setResults = [&] {
    TRound& round = t.Rounds[static_cast<std::size_t>(t.CurrentRound)];
    const bool any = unfinished && t.CurrentRound == t.RoundCount - 1;
    fixtures::SetResults(t, [&](int) { return any ? static_cast<TResult>(pick(ResultCount)) : finished(); });
    for (std::int32_t d = 0; d < round.DeskCount; ++d)
      if (pick(6) == 0) round.Desks[static_cast<std::size_t>(d)].Comment = "note " + std::to_string(d);
    // A player the pairing left out sometimes gets a desk of his own, with any result.
    for (std::int32_t i = 0; i < t.PlayerCount; ++i) {
      TRoundEntry& e =
          t.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(t.CurrentRound)];
      if (e.Opponent != FreeOpponent || pick(2) || IsAbsent(t, i, t.CurrentRound)) continue;
      e = {NoOpponent, 1, any ? static_cast<TResult>(pick(ResultCount)) : finished()};
      round.Desks.resize(static_cast<std::size_t>(round.DeskCount));
      round.Desks.push_back({i, -1, e.Result, ""});
      ++round.DeskCount;
    }
  };
  // Now and then byes (also of rounds to come), withdrawals (for good or some rounds), late entries
  // and players kept apart.
  const TByeKind byes[] = {bkZero, bkHalf, bkFull};
  auto dayRecords = [&](int round) {
    for (int k = pick(3); k > 0; --k) RequestBye(t, pick(t.PlayerCount), round + pick(3), byes[pick(3)]);
    if (pick(6) == 0) Withdraw(t, pick(t.PlayerCount), round + pick(2), pick(2) ? OpenEnd : round + 2);
  };
  if (pick(3) == 0) Forbid(t, pick(n), pick(n));
  t.MustNotMeet.SameClubRounds = pick(4) == 0 ? 1 + pick(2) : 0;
  if (type == ttEvery) {
    dayRecords(0);
    dayRecords(2);
    t.CreateRoundRobin();
    for (t.CurrentRound = 0; t.CurrentRound < t.RoundCount; ++t.CurrentRound) setResults();
    t.CurrentRound = t.RoundCount - 1;
  } else {
    t.Recompute(false);
    t.OrderPlayersByRank();
    for (int round = 0, rounds = 1 + pick(6); round < rounds; ++round) {
      dayRecords(round);
      if (round > 0 && pick(5) == 0) {
        TPlayer late;
        late.Name = "Late Comer " + std::to_string(round);
        late.Lot = t.FirstFreeLot();
        const TMissedPoints missed[] = {mpZero, mpHalf, mpFree};
        SetLateEntry(t, t.AddPlayer(late), round, missed[pick(3)]);
      }
      t.Recompute(false);
      if (!t.CreateNextRound()) break;
      setResults();
    }
  }
  for (int r = 0; r < t.RoundCount; ++r)
    if (pick(3) == 0) {
      t.RoundDescriptions.resize(static_cast<std::size_t>(r) + 1);
      t.RoundDescriptions[static_cast<std::size_t>(r)] = "Round  " + std::to_string(r + 1) + " ";
    }
  // Now and then a forfeit without colours or a game of less than one move, in desk order.
  for (int r = 0; r < t.RoundCount; ++r) {
    const TRound& round = t.Rounds[static_cast<std::size_t>(r)];
    for (std::int32_t d = 0; d < round.DeskCount; ++d) {
      const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      if (desk.Black < 0 || pick(3) != 0) continue;
      const bool forfeit = desk.Result == rsWinForfeit || desk.Result == rsLossForfeit || desk.Result == rsAborted;
      const bool played = desk.Result >= rsWin && desk.Result <= rsLoss;
      if (forfeit || played) t.Report.Desks.push_back({r, desk.White, desk.Black, forfeit, played});
    }
  }
  if (type != ttEvery && pick(2)) t.PlannedRounds = t.RoundCount + pick(4);
  return t;
}

void ExpectSameTournament(TTour& a, TTour& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Site, b.Site);
  EXPECT_EQ(a.StartTime, b.StartTime);
  EXPECT_EQ(a.TourType, b.TourType);
  EXPECT_EQ(a.PairingType, b.PairingType);
  EXPECT_EQ(a.MaxLoses, b.MaxLoses);
  EXPECT_EQ(a.Scores, b.Scores);
  EXPECT_EQ(a.RoundDescriptions, b.RoundDescriptions);
  ASSERT_EQ(a.PlayerCount, b.PlayerCount);
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.PlayerCount); ++i) {
    const TPlayer &p = a.Players[i], &q = b.Players[i];
    EXPECT_EQ(p.Name, q.Name);
    EXPECT_EQ(p.Lot, q.Lot) << p.Name;
    EXPECT_EQ(p.Title, q.Title) << p.Name;
    EXPECT_EQ(p.BornDate, q.BornDate) << p.Name;
    EXPECT_EQ(p.Rating, q.Rating) << p.Name;
    EXPECT_EQ(p.Club, q.Club) << p.Name;
    EXPECT_EQ(std::tie(p.Sex, p.Federation, p.FideId, p.BornYearOnly),
              std::tie(q.Sex, q.Federation, q.FideId, q.BornYearOnly))
        << p.Name;
  }
  EXPECT_EQ(a.Report.Desks, b.Report.Desks);
  EXPECT_EQ(a.Absences, b.Absences);
  EXPECT_EQ(a.MustNotMeet, b.MustNotMeet);
  ASSERT_EQ(a.RoundCount, b.RoundCount);
  EXPECT_EQ(a.CurrentRound, b.CurrentRound);
  for (int r = 0; r < a.RoundCount; ++r) {
    EXPECT_EQ(Desks(a, r), Desks(b, r)) << "round " << r + 1;
    for (std::int32_t d = 0; d < a.Rounds[static_cast<std::size_t>(r)].DeskCount; ++d)
      EXPECT_EQ(a.Rounds[static_cast<std::size_t>(r)].Desks[static_cast<std::size_t>(d)].Comment,
                b.Rounds[static_cast<std::size_t>(r)].Desks[static_cast<std::size_t>(d)].Comment);
  }
  a.Recompute(false);
  b.Recompute(false);
  EXPECT_EQ(a.StandingsOrder, b.StandingsOrder);
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.PlayerCount); ++i) {
    const TPlayer &p = a.Players[i], &q = b.Players[i];
    EXPECT_EQ(std::tie(p.Score, p.Buchholz, p.MedianBuchholz, p.SonnebornBerger, p.First, p.OpponentRating,
                       p.ExpectedScore, p.Performance, p.DeltaRating, p.Rank, p.EliminatedIn),
              std::tie(q.Score, q.Buchholz, q.MedianBuchholz, q.SonnebornBerger, q.First, q.OpponentRating,
                       q.ExpectedScore, q.Performance, q.DeltaRating, q.Rank, q.EliminatedIn))
        << p.Name;
  }
}

} // namespace

TEST_F(TrfTest, RandomTournamentsComeBackUnchanged) {
  std::mt19937 rng(20260314);
  std::map<TResult, int> codes;
  std::map<TAbsence, int> absences;
  int noBlack = 0;
  for (int k = 0; k < 60; ++k) {
    const TTourType type = static_cast<TTourType>(k % 3);
    SCOPED_TRACE("tournament " + std::to_string(k) + ", " + TourTypeNames[type]);
    // A round robin's schedule is all there at once; the others may have a round in play.
    const bool unfinished = k >= 3 && type != ttEvery && k % 2 == 0;
    TTour a = RandomTournament(rng, type, unfinished);
    const std::int32_t total = a.TotalRounds();
    Presenter.Shown.clear(); // a pairing that found no more rounds says so
    for (const TRound& round : a.Rounds)
      for (std::int32_t d = 0; d < round.DeskCount; ++d) {
        ++codes[round.Desks[static_cast<std::size_t>(d)].Result];
        noBlack += round.Desks[static_cast<std::size_t>(d)].Black < 0;
      }
    for (std::int32_t i = 0; i < a.PlayerCount; ++i)
      for (std::int32_t r = 0; r < a.RoundCount; ++r) ++absences[RoundAbsence(a, i, r)];
    TTour b;
    std::string text;
    if (k < 3) {
      // One of each system the whole way: saved and loaded, exported, imported into a new set
      // that loads without a message.
      const std::string original = Work() + "Original" + std::to_string(k) + ".tin";
      ASSERT_TRUE(SaveTournament(a, original));
      ASSERT_TRUE(LoadTournament(a, original));
      const std::string trf = Work() + "Report" + std::to_string(k) + ".trf";
      ASSERT_TRUE(ExportToTrf(a, trf));
      text = Slurp(trf);
      b = ImportAndLoad(trf, "Copy" + std::to_string(k));
      // The points of an aborted game or a free round other than a win's may be worth noting.
      EXPECT_THAT(ShownTexts(), Each(HasSubstr("Other programs count other points")));
    } else {
      TTrfExportNotes notes;
      text = TrfText(a, &notes);
      TParserMessages messages;
      std::string dropped;
      ASSERT_TRUE(ReadTrf(text, b, messages, dropped)) << messages.MessagesText();
      EXPECT_EQ(dropped, "");
      // A round in play is not in the file: the tournament comes back without it.
      EXPECT_EQ(notes.RoundsWritten + notes.RoundsLeftOut, a.RoundCount);
      if (notes.RoundsLeftOut > 0) {
        // The records stay as they were: a late entry may join after the rounds written.
        const TAbsences records = a.Absences;
        std::erase_if(a.Report.Desks, [&](const TReportDesk& d) { return d.Round >= notes.RoundsWritten; });
        a.TruncateRounds(notes.RoundsWritten);
        a.Absences = records;
        a.CurrentRound = a.RoundCount - 1;
      }
    }
    ASSERT_THAT(trfcheck::Read(text).Problems, IsEmpty());
    EXPECT_EQ(b.TotalRounds(), total);
    ExpectSameTournament(a, b);
    EXPECT_EQ(TrfText(b), text);
  }
  for (int code = 0; code < ResultCount; ++code) EXPECT_GT(codes[static_cast<TResult>(code)], 0) << code;
  EXPECT_GT(noBlack, 5);
  for (int kind = abPairingBye; kind <= abLateFree; ++kind) EXPECT_GT(absences[static_cast<TAbsence>(kind)], 0) << kind;
}

TEST_F(TrfTest, MoreThan9999PlayersTakeTheBlankColumnBeforeTheirNumbers) {
  TTour t;
  for (int i = 0; i < 10001; ++i) {
    TPlayer p;
    p.Name = "P" + std::to_string(i);
    p.Lot = i + 1;
    // The last rating has six digits and cannot fit into a column of four.
    p.Rating = i == 10000 ? 123456 : 1500;
    t.AddPlayer(p);
  }
  // Indexes 9999 and 10000 are the start ranks 10000 and 10001, the two that need a fifth digit.
  fixtures::AddRound(t, {{9999, 10000, rsWin}});
  const std::string trf = Work() + "huge.trf";
  ASSERT_TRUE(ExportToTrf(t, trf));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_THAT(Presenter.Shown[0].Text, HasSubstr("more than 9999 players"));
  const std::string text = Slurp(trf);
  // A four-digit number has a blank between the 001 and itself; the fifth digit takes that place.
  EXPECT_THAT(text, HasSubstr("\r\n00110000 "));
  EXPECT_THAT(text, HasSubstr(" 10001 w 1\r\n"));
  // The extra line names the start rank and the full rating, and the import takes the value from
  // here.
  EXPECT_THAT(text, HasSubstr("### Zendrik Rating 10001 123456\r\n"));
  TTour back;
  TParserMessages messages;
  std::string dropped;
  ASSERT_TRUE(ReadTrf(text, back, messages, dropped)) << messages.MessagesText();
  EXPECT_EQ(back.Players[10000].Rating, 123456);
  EXPECT_THAT(Desks(back, 0), ElementsAre(TDeskRow{9999, 10000, rsWin}));
}

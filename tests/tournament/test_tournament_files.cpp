// The tournament file set: reading every field form, the load and save sequences, what a load derives,
// the watch registrations and the reload after an outside change.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TournamentFixture.h"
#include "evaluator/uParserMsg.h"
#include "platform/uClock.h"
#include "storage/uFiles.h"
#include "text/uInputFormat.h"
#include "tournament/uTournamentFiles.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// One open document, enough for the reload path.
class TOneDocument : public TTournamentDocuments {
public:
  explicit TOneDocument(std::string fileName) : Name(std::move(fileName)) {}
  std::int32_t Count() const override { return 1; }
  std::int32_t ActiveIndex() const override { return 0; }
  void SetActive(std::int32_t) override {}
  std::string FileName(std::int32_t) const override { return Name; }
  // A name that is not this document's gives -1. The comparison goes through SameFileName, so
  // spellings it takes for the same file match as well.
  std::int32_t FindItem(const std::string& fileName) const override { return SameFileName(fileName, Name) ? 0 : -1; }
  // Hands out the global ActiveTour whatever the index, so a reload works on the same tournament
  // the test looks at.
  TTour* Tour(std::int32_t) override { return ActiveTour; }
  // Counts the notices of a reload: the number goes up after one that worked and must stand still
  // after one that failed.
  void Changed() override { ++Changes; }
  std::string Name;
  int Changes = 0;
};

} // namespace

// Follows one set from its settings file to the entries derived from its desks. Player and round
// indexes start at 0, so Rounds[3] is the fourth round.
TEST_F(TournamentTest, LoadsEveryFieldOfTheGoodSet) {
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(LoadTournament(tin));
  ASSERT_NE(ActiveTour, nullptr);
  const TTour& t = *ActiveTour;
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Presenter.Shown.empty()) << ShownTexts().front();

  EXPECT_EQ(t.Name, "Club Championship 2026");
  EXPECT_EQ(t.Site, "Brno");
  EXPECT_EQ(t.TourType, ttSwiss);
  EXPECT_EQ(t.PairingType, ptFIDE);
  // Times are counted in days, with the time of day as the fraction: 10.0 / 24 is ten o'clock.
  EXPECT_DOUBLE_EQ(t.StartTime, Date(2026, 3, 14) + 10.0 / 24);

  ASSERT_EQ(t.PlayerCount, 10);
  EXPECT_EQ(t.Players[0].Name, "Nováková, Jana");
  EXPECT_EQ(t.Players[0].Club, "ŠK Lokomotiva");
  EXPECT_EQ(t.Players[0].Title, ftWIM);
  EXPECT_DOUBLE_EQ(t.Players[0].BornDate, Date(1990, 5, 1));
  EXPECT_EQ(t.Players[4].Title, ftGM);
  EXPECT_EQ(t.Players[2].BornDate, 0);
  EXPECT_EQ(t.Players[3].Rating, 0);
  EXPECT_EQ(t.Players[9].Lot, 10);

  ASSERT_EQ(t.RoundCount, 4);
  // A load lands on the last round, index 3 of four, even though that round has no desks yet.
  EXPECT_EQ(t.CurrentRound, 3);
  EXPECT_EQ(t.Rounds[3].DeskCount, 0);
  const auto& r2 = t.Rounds[1].Desks;
  ASSERT_EQ(t.Rounds[1].DeskCount, 5);
  EXPECT_EQ(r2[0].Result, rsAborted);
  EXPECT_EQ(r2[1].Result, rsUnknown);
  EXPECT_EQ(r2[2].Comment, "long game");
  EXPECT_EQ(r2[3].Result, rsDraw);
  EXPECT_EQ(r2[3].Comment, "agreed after move 12");
  EXPECT_EQ(r2[4].Result, rsNone);
  const auto& r3 = t.Rounds[2].Desks;
  EXPECT_EQ(r3[1].Result, rsNone);
  EXPECT_EQ(r3[2].Black, -1);
  EXPECT_EQ(r3[2].Result, rsFree);
  EXPECT_EQ(r3[3].Comment, "adjourned");
  // The list ends at the last round that has a text: three items for four rounds, with an empty
  // one holding the place of the second.
  EXPECT_THAT(t.RoundDescriptions, ElementsAre("Opening round", "", "Final round <b>"));

  // Entries from the desks, each seen from its holder's side.
  EXPECT_EQ(t.Players[3].Entries[0], (TRoundEntry{8, 1, rsWinForfeit}));
  // An entry is opponent, colour and result, with 1 for white and -1 for black. Player 3 won this
  // desk by forfeit as white, so player 8 holds it as black with the loss.
  EXPECT_EQ(t.Players[8].Entries[0], (TRoundEntry{3, -1, rsLossForfeit}));
  EXPECT_EQ(t.Players[4].Entries[0], (TRoundEntry{9, 1, rsLossForfeit}));
  EXPECT_EQ(t.Players[9].Entries[0], (TRoundEntry{4, -1, rsWinForfeit}));
  EXPECT_EQ(t.Players[7].Entries[0], (TRoundEntry{2, -1, rsWin}));
  EXPECT_EQ(t.Players[4].Entries[2], (TRoundEntry{NoOpponent, 1, rsFree}));
  // Two ways to have no opponent: player 4 sits alone at a desk, with colour 1 and a result, while
  // player 7 sits at no desk and has 0 for both.
  EXPECT_EQ(t.Players[7].Entries[2], (TRoundEntry{FreeOpponent, 0, 0}));
  // The fourth round has no desks, but each player still needs an entry for it, because Entries is
  // indexed by round.
  for (const TPlayer& p : t.Players) EXPECT_EQ(p.Entries.size(), 4u);
}

TEST_F(TournamentTest, SavingWhatWasLoadedRewritesNothing) {
  const std::string tin = CopySet("Good");
  const std::string dir = ExtractFilePath(tin);
  ASSERT_TRUE(LoadTournament(tin));
  const auto before = Snapshot(dir);
  // Equal bytes cannot tell a skipped write from a new file with the same content; a changed inode
  // can.
  std::map<std::string, ino_t> inodes;
  for (const auto& [name, content] : before) inodes[name] = Inode(dir + name);

  ASSERT_TRUE(SaveTournament(tin));
  // The program's own version may differ from the fixture's; everything else is byte for byte.
  for (const char* ext : {"tpl", "tro", "trd"}) {
    const std::string name = std::string("Good.") + ext;
    EXPECT_EQ(Slurp(dir + name), before.at(name).first) << name;
    EXPECT_EQ(Inode(dir + name), inodes.at(name)) << name << " was rewritten";
  }
  // A second save of the same tournament leaves even the settings file alone.
  const ino_t tinInode = Inode(tin);
  // The inode to compare with is taken after the first save, because that save may have put a new
  // version into the settings.
  ASSERT_TRUE(SaveTournament(tin));
  EXPECT_EQ(Inode(tin), tinInode);

  // Under another name the companions are the same bytes, and the settings read back the same.
  const std::string copy = Work() + "Copy.tin";
  ASSERT_TRUE(SaveTournament(copy));
  // The tin is left out because its version line may differ; its values are compared after reading
  // it back.
  for (const char* ext : {"tpl", "tro", "trd"})
    EXPECT_EQ(Slurp(Work() + "Copy." + ext), before.at(std::string("Good.") + ext).first) << ext;
  // A copy by value, since the next load changes what ActiveTour gives.
  const TTour original = *ActiveTour;
  ASSERT_TRUE(LoadTournament(copy));
  EXPECT_EQ(ActiveTour->Name, original.Name);
  EXPECT_EQ(ActiveTour->StartTime, original.StartTime);
  EXPECT_EQ(ActiveTour->Scores, original.Scores);
  EXPECT_EQ(ActiveTour->TourType, original.TourType);
  EXPECT_TRUE(Presenter.Shown.empty());
}

// ReadWriteTournamentInfo goes both ways: true as the last argument writes the file, false reads
// it. The values set here differ from the defaults where a default could hide a key that was not
// read.
TEST_F(TournamentTest, SettingsKeysAndTheirDefaults) {
  TTour tour;
  tour.Name = "Open";
  tour.TourType = ttKnockOut;
  tour.PairingType = ptOld;
  tour.MaxLoses = 2;
  // Scores are tenths of a point, so 4 is 0.4 and not the usual half point, which is 5.
  tour.Scores[DrawScore] = 4;
  tour.StartTime = Date(2025, 1, 2) + 0.5;
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "a.tin", true));
  const std::string text = Slurp(Work() + "a.tin");
  // The patterns run across line ends, so they also fix the order of neighbouring keys and show
  // that an empty Site is still written.
  EXPECT_THAT(text, AllOf(HasSubstr("\r\n[Main]\r\nProgram=Zendrik\r\nVersion="), HasSubstr("Name=Open\r\nSite=\r\n"),
                          HasSubstr("StartTime=2025-01-02 12:00:00"), HasSubstr("TourType=ttKnockOut\r\n"),
                          HasSubstr("PairingType=ptOld\r\nMaxLoses=2\r\n"), HasSubstr("DrawScore=4\r\n"),
                          HasSubstr("AbortScore=0\r\n")));
  TTour back;
  ReadWriteTournamentInfo(back, Work() + "a.tin", false);
  EXPECT_EQ(back.TourType, ttKnockOut);
  EXPECT_EQ(back.PairingType, ptOld);
  EXPECT_EQ(back.MaxLoses, 2u);
  EXPECT_EQ(back.Scores, tour.Scores);
  EXPECT_DOUBLE_EQ(back.StartTime, tour.StartTime);

  // No settings file: every default stays, except that there is no start time.
  TTour fresh;
  // A missing settings file is no failure: the call returns true, and reading must not create the
  // file either.
  EXPECT_TRUE(ReadWriteTournamentInfo(fresh, Work() + "missing.tin", false));
  EXPECT_EQ(fresh.StartTime, 0);
  EXPECT_EQ(fresh.Scores, TTour().Scores);
  EXPECT_EQ(fresh.TourType, TTour().TourType);
  EXPECT_FALSE(FileExistsEx(Work() + "missing.tin"));

  // ... and a tournament without a start time keeps having none after saving and loading.
  ASSERT_TRUE(ReadWriteTournamentInfo(fresh, Work() + "none.tin", true));
  EXPECT_THAT(Slurp(Work() + "none.tin"), HasSubstr("\r\nStartTime=\r\n"));
  TTour again;
  ReadWriteTournamentInfo(again, Work() + "none.tin", false);
  EXPECT_EQ(again.StartTime, 0);
}

TEST_F(TournamentTest, TheDutchSystemsOptionsAreKeptForItsTournamentsOnly) {
  TTour tour;
  tour.TourType = ttSwiss;
  tour.PairingType = ptDutch;
  tour.FirstColour = fcDrawn;
  tour.DrawnColour = fcBlack;
  tour.AcceleratedRounds = 4;
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "dutch.tin", true));
  EXPECT_THAT(Slurp(Work() + "dutch.tin"), AllOf(HasSubstr("PairingType=ptDutch\r\n"), HasSubstr("FirstColour=fcDrawn\r\n"),
                                                 HasSubstr("DrawnColour=fcBlack\r\n"), HasSubstr("AcceleratedRounds=4\r\n")));
  TTour back;
  ReadWriteTournamentInfo(back, Work() + "dutch.tin", false);
  EXPECT_EQ(back.PairingType, ptDutch);
  EXPECT_EQ(back.FirstColour, fcDrawn);
  EXPECT_EQ(back.DrawnColour, fcBlack);
  EXPECT_EQ(back.AcceleratedRounds, 4);
  // The other methods' files carry none of these keys, as before.
  tour.PairingType = ptFIDE;
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "fide.tin", true));
  EXPECT_THAT(Slurp(Work() + "fide.tin"), Not(AnyOf(HasSubstr("FirstColour"), HasSubstr("Accelerated"))));
}

TEST_F(TournamentTest, PlannedRoundsAndReportFactsAreKeptOnlyWhenThere) {
  TTour tour;
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "plain.tin", true));
  EXPECT_THAT(Slurp(Work() + "plain.tin"), AllOf(Not(HasSubstr("Rounds=")), Not(HasSubstr("[Report]"))));

  tour.PlannedRounds = 9;
  tour.Report.Records = {"102 IA Kranjc, Matej", "132" + std::string(88, ' ') + "25/06/02  25/06/03"};
  tour.Report.PlayerRecords = {"XXA    1  1.0"};
  tour.Report.Players = "2:00ff";
  tour.Report.Desks = {{0, 1, 0, true, false}, {2, 3, 4, false, true}};
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "a.tin", true));
  EXPECT_THAT(Slurp(Work() + "a.tin"),
              AllOf(HasSubstr("\r\nRounds=9\r\n"), HasSubstr("[Report]\r\nRecord1=102 IA Kranjc, Matej\r\n"),
                    HasSubstr("Desk1=1 1 0 colourless\r\nDesk2=3 3 4 unrated\r\n")));
  TTour back;
  ASSERT_TRUE(ReadWriteTournamentInfo(back, Work() + "a.tin", false));
  EXPECT_EQ(back.PlannedRounds, 9);
  EXPECT_EQ(back.Report, tour.Report) << "the blanks of a record are its columns";

  // Gone from the file once the tournament has them no longer; a mark that cannot be read is said.
  back.PlannedRounds = 0;
  back.Report = {};
  ASSERT_TRUE(ReadWriteTournamentInfo(back, Work() + "a.tin", true));
  EXPECT_THAT(Slurp(Work() + "a.tin"), AllOf(Not(HasSubstr("Rounds=")), Not(HasSubstr("Record1")), Not(HasSubstr("Desk1"))));
  Put(Work() + "b.tin", "[Main]\r\n[Report]\r\nDesk1=1 2 x\r\n"); // (a settings file has its section)
  ASSERT_TRUE(ReadWriteTournamentInfo(back, Work() + "b.tin", false));
  EXPECT_TRUE(back.Report.Desks.empty());
  EXPECT_THAT(ShownTexts(), ElementsAre(HasSubstr("Value '1 2 x' of '[Report] Desk1'")));
}

// Three values: one far above the range, one below it and one exactly on the upper limit.
TEST_F(TournamentTest, PointSettingsAreBoundWhenRead) {
  Put(Work() + "p.tin", "[Main]\r\nWinScore=2147483647\r\nDrawScore=-5\r\nFreeRoundScore=1000\r\n");
  TTour tour;
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "p.tin", false));
  // Beyond what the options accept: reported, and the default stays.
  EXPECT_EQ(tour.Scores[WinScore], 10);
  EXPECT_EQ(tour.Scores[DrawScore], 5);
  // The limit itself is still accepted, so 1000 comes through without a message and two warnings
  // remain, for the win and the draw score.
  EXPECT_EQ(tour.Scores[FreeRoundScore], MaxResultPoints);
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_EQ(Presenter.Shown[0].Level, mlWarning);
  EXPECT_EQ(Presenter.Shown[0].Text, "Value '2147483647' of '[Main] WinScore' in file '" + Work() +
                                         "p.tin' is out of range; the default is used.");
}

// Each player of the set stands for one written form of a line. A field that is left out gives its
// empty value, and a lot left out is filled like lot 0.
TEST_F(TournamentTest, PlayerListReadingRules) {
  const std::string tin = CopySet("Forms");
  ASSERT_TRUE(LoadTournament(tin));
  const TTour& t = *ActiveTour;
  ASSERT_EQ(t.PlayerCount, 7);
  const auto& p = t.Players;
  EXPECT_EQ(p[0].Name, "Name Only");
  EXPECT_EQ(p[0].BornDate, 0);
  EXPECT_EQ(p[0].Rating, 0);
  EXPECT_EQ(p[0].Lot, 1);
  EXPECT_EQ(p[0].Club, "");
  EXPECT_EQ(p[0].Title, ft);
  // Lot 0 takes the first free lot; the rating is an expression; the club is trimmed.
  EXPECT_EQ(p[1].Lot, 2);
  EXPECT_EQ(p[1].Rating, 1850);
  EXPECT_EQ(p[1].Club, "Club");
  EXPECT_EQ(p[1].Title, ftGM);
  EXPECT_DOUBLE_EQ(p[1].BornDate, Date(1990, 5, 1));
  // An explicit lot is kept even when another player holds it.
  EXPECT_EQ(p[2].Lot, 1);
  EXPECT_EQ(p[2].Title, ftGM);
  EXPECT_DOUBLE_EQ(p[2].BornDate, Date(1990, 5, 1));
  // Lots 1 and 2 are taken by now, so the first free one is 3.
  EXPECT_EQ(p[3].Lot, 3);
  EXPECT_EQ(p[4].Name, "Semi");
  EXPECT_EQ(p[4].Lot, 4);
  EXPECT_EQ(p[4].Rating, 0);
  EXPECT_EQ(p[5].Title, ftIM);
  EXPECT_EQ(p[5].Lot, 5);
  EXPECT_EQ(p[6].Title, ft);
  // A second lot 5: duplicates stay as they are in the list, so a lot does not identify a player.
  EXPECT_EQ(p[6].Lot, 5);
  EXPECT_EQ(t.CurrentRound, -1);

  // A title is written by its display name and read back.
  TTour one;
  one.AddPlayer();
  one.Players[0].Name = "Kasparov";
  one.Players[0].Title = ftGM;
  // The fields are name, birth date, rating, lot, club and title. A missing date leaves its field
  // empty, while a rating or lot of 0 is written as a digit.
  EXPECT_THAT(PlayerListText(one), HasSubstr("Kasparov\t\t0\t0\t\tGM\r\n"));
  // Reading a title ignores case and takes both the display name and the name with the ft prefix;
  // a blank inside the text makes it no title.
  EXPECT_EQ(TitleFromText("gm"), ftGM);
  EXPECT_EQ(TitleFromText("FTWFM"), ftWFM);
  EXPECT_EQ(TitleFromText("G M"), ft);
}

TEST_F(TournamentTest, PlayerListKeepsTheFideFieldsInColumnsOfTheirOwn) {
  TTour t;
  TPlayer anna;
  anna.Name = "Anna";
  anna.Lot = 1;
  anna.Title = ftWCM;
  t.AddPlayer(anna);
  // Without the fields the list is the six columns of every earlier version.
  EXPECT_EQ(PlayerListText(t), ";Name\tDate\tRating\tLot\tClub\tTitle\r\nAnna\t\t0\t1\t\tWCM\r\n");
  TPlayer bert;
  bert.Name = "Bert";
  bert.Lot = 2;
  bert.BornDate = Date(2014, 1, 1);
  bert.BornYearOnly = true;
  bert.Federation = "CZE";
  bert.FideId = "0305421";
  bert.Sex = sxMan;
  t.AddPlayer(bert);
  const std::string text = PlayerListText(t);
  EXPECT_EQ(text, ";Name\tDate\tRating\tLot\tClub\tTitle\tFederation\tFIDE ID\tSex\r\n"
                  "Anna\t\t0\t1\t\tWCM\t\t\t\r\n"
                  "Bert\t2014\t0\t2\t\t\tCZE\t0305421\tm\r\n");
  // Read back; and a reader of the six columns finds them where they always were.
  Put(Work() + "list.tpl", text);
  TTour back;
  ASSERT_TRUE(LoadPlayerList(back, Work() + "list.tpl"));
  EXPECT_THAT(ShownTexts(), ::testing::IsEmpty());
  ASSERT_EQ(back.PlayerCount, 2);
  const TPlayer& b = back.Players[1];
  EXPECT_EQ(std::tie(b.Federation, b.FideId, b.Sex, b.BornYearOnly, b.Title, back.Players[0].Title),
            std::tie(bert.Federation, bert.FideId, bert.Sex, bert.BornYearOnly, bert.Title, anna.Title));
  EXPECT_DOUBLE_EQ(b.BornDate, Date(2014, 1, 1));

  // The header names the columns, in any order; a list without one has them after the title. A
  // value that is none of its kind is reported at its place and left empty.
  Put(Work() + "named.tpl", ";Name\tDate\tRating\tLot\tClub\tTitle\tSex\tNote\tFederation\r\n"
                            "Cyril\t\t0\t0\t\t\tw\tfree text\tsvk\r\n"
                            "Dora\t\t0\t0\t\t\tx\t\tSK\r\n");
  Put(Work() + "plain.tpl", "Emil\t\t0\t0\t\tCM\tAUT\t1601234\tm\r\n");
  TTour other;
  ASSERT_TRUE(LoadPlayerList(other, Work() + "named.tpl"));
  ASSERT_TRUE(LoadPlayerList(other, Work() + "plain.tpl"));
  ASSERT_EQ(other.PlayerCount, 3);
  EXPECT_EQ(other.Players[0].Sex, sxWoman);
  EXPECT_EQ(other.Players[0].Federation, "SVK");
  EXPECT_EQ(other.Players[0].FideId, "");
  EXPECT_EQ(other.Players[1].Name, "Dora") << "the player is read all the same";
  EXPECT_EQ(other.Players[1].Sex, sxNone);
  EXPECT_EQ(other.Players[1].Federation, "");
  const TPlayer& emil = other.Players[2];
  EXPECT_EQ(emil.Title, ftCM);
  EXPECT_EQ(emil.Federation, "AUT");
  EXPECT_EQ(emil.FideId, "1601234");
  EXPECT_EQ(emil.Sex, sxMan);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_THAT(Presenter.Shown[0].Text,
              AllOf(HasSubstr("named.tpl"), HasSubstr("(3, 13..14): Sex 'x' is neither m nor w; it was left empty."),
                    HasSubstr("(3, 16..18): Federation 'SK' is not three letters; it was left empty.")));
}

TEST_F(TournamentTest, BadDeskFieldsAreReportedAndSurvived) {
  const std::string tin = CopySet("BadRounds");
  ASSERT_TRUE(LoadTournament(tin));
  const TTour& t = *ActiveTour;
  const auto shown = ShownTexts();
  // Every problem once, after the file, as a sentence naming the round and desk (the desk counted
  // as the file lists it) and saying what was repaired; no parser coordinates.
  ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
  EXPECT_THAT(
      shown[0],
      AllOf(StartsWith("The rounds file '" + FullPath(TournamentFileName(tin, "tro")) +
                       "' is damaged; the tournament was repaired:\n"),
            HasSubstr("\nRound 1, desk 1: the result \"+x\" is none of the rounds file's; the desk has no result now."),
            HasSubstr("\nRound 1, desk 2: the result \"=k\""),
            HasSubstr("\nRound 1, desk 3: the black player \"5f\" is no player number; the black seat was left empty."),
            HasSubstr("\nRound 2, desk 1: the white player is number 99, but the player list has only 8 players (0 to "
                      "7); the desk was left out."),
            HasSubstr("\nRound 2, desk 2: the white player \"abc\" is no player number; the desk was left out."),
            Not(HasSubstr("(1, ")), Not(HasSubstr("'99'"))));
  ASSERT_EQ(t.RoundCount, 5);
  ASSERT_EQ(t.Rounds[0].DeskCount, 3);
  EXPECT_EQ(t.Rounds[0].Desks[0].Result, rsNone);
  EXPECT_EQ(t.Rounds[0].Desks[1].Black, 3);
  EXPECT_EQ(t.Rounds[0].Desks[2].Black, -1);
  // Nobody is moved to a desk that names another player: a desk without its white player is left
  // out, a one-character field is no desk.
  ASSERT_EQ(t.Rounds[1].DeskCount, 2);
  EXPECT_EQ(t.Rounds[1].Desks[0].White, 3);
  EXPECT_EQ(t.Rounds[1].Desks[0].Result, rsNone);
  EXPECT_EQ(t.Rounds[1].Desks[0].Comment, "comment");
  EXPECT_EQ(t.Rounds[1].Desks[1].Result, rsFree);
  // The last player sits at the one desk that names him, not also at the desk of player 99.
  EXPECT_EQ(t.Players[7].Entries[1], (TRoundEntry{3, -1, rsNone}));
  EXPECT_EQ(t.Rounds[2].DeskCount, 0);
  for (const TPlayer& p : t.Players) EXPECT_EQ(p.Entries[2], (TRoundEntry{FreeOpponent, 0, 0}));
  EXPECT_EQ(t.Rounds[3].Desks[0].Result, rsWinForfeit);
  EXPECT_EQ(t.Rounds[3].Desks[1].Result, rsLossForfeit);
  EXPECT_EQ(t.Players[3].Entries[3], (TRoundEntry{2, -1, rsWinForfeit}));
  // The black index is an expression too; its end is the first result character.
  EXPECT_EQ(t.Rounds[4].Desks[0].Black, 2);
  EXPECT_EQ(t.Rounds[4].Desks[0].Result, rsLoss);
  EXPECT_EQ(t.CurrentRound, 4);
}

TEST_F(TournamentTest, TwoFieldLineFromTheExamples) {
  TTour t;
  for (int i = 0; i < 3; ++i) t.AddPlayer();
  // Tabs separate the desks of a round. "0-1+" is white 0 against black 1, won by white; "2-F" has
  // no black index, so the F directly after the dash is the result.
  Put(Work() + "x.tro", "0-1+\t2-F\r\n");
  ASSERT_TRUE(LoadRounds(t, Work() + "x.tro"));
  EXPECT_EQ(t.Players[0].Entries[0], (TRoundEntry{1, 1, rsWin}));
  EXPECT_EQ(t.Players[1].Entries[0], (TRoundEntry{0, -1, rsLoss}));
  EXPECT_EQ(t.Players[2].Entries[0], (TRoundEntry{NoOpponent, 1, rsFree}));
  EXPECT_EQ(t.Rounds[0].DeskCount, 2);
}

TEST_F(TournamentTest, SeatsInEveryNumberFormReadAsTheEvaluatorReadsThem) {
  TTour t;
  for (int i = 0; i < 12; ++i) t.AddPlayer();
  // Leading zeros, a sign, ten digits and an expression; the black seat ends at the result.
  Put(Work() + "x.tro", "007-0011+\t+2-3=\t0000000004-5-\t1+0-6+\r\n");
  ASSERT_TRUE(LoadRounds(t, Work() + "x.tro"));
  EXPECT_THAT(ShownTexts(), ::testing::IsEmpty());
  ASSERT_EQ(t.Rounds[0].DeskCount, 4);
  const std::pair<std::int32_t, std::int32_t> seats[] = {{7, 11}, {2, 3}, {4, 5}, {1, 6}};
  for (std::size_t d = 0; d < std::size(seats); ++d) {
    EXPECT_EQ(t.Rounds[0].Desks[d].White, seats[d].first) << d;
    EXPECT_EQ(t.Rounds[0].Desks[d].Black, seats[d].second) << d;
  }
}

TEST_F(TournamentTest, PlayersWithoutALotTakeTheFirstFreeOneWhateverTheOthersHold) {
  // Lots far beyond the list's size, one taken after the free ones before it, and the largest.
  Put(Work() + "lots.tpl", "A\t\t0\t200000\r\nB\t\t0\t0\r\nC\t\t0\t2\r\nD\t\t0\t0\r\n"
                           "E\t\t0\t2147483647\r\nF\t\t0\t0\r\nG\t\t0\t4\r\nH\t\t0\t0\r\n");
  TTour t;
  ASSERT_TRUE(LoadPlayerList(t, Work() + "lots.tpl"));
  std::vector<std::int32_t> lots;
  for (const TPlayer& p : t.Players) lots.push_back(p.Lot);
  EXPECT_THAT(lots, ElementsAre(200000, 1, 2, 3, 2147483647, 4, 4, 5));
}

// A bad number in the player list is harder than a bad one in the rounds: the exception leaves
// LoadTournament instead of being collected into a message.
TEST_F(TournamentTest, NumbersThatAreNoNumbersEndTheLoadAndChangeNothingOnDisk) {
  for (const char* name : {"BadRating", "BadLot", "HugeRating"}) {
    SCOPED_TRACE(name);
    const std::string tin = CopySet(name);
    const auto before = Snapshot(ExtractFilePath(tin));
    EXPECT_THROW(LoadTournament(tin), EConvertError);
    EXPECT_EQ(Snapshot(ExtractFilePath(tin)), before);
    // A load that ends early must not leave files under watch.
    EXPECT_TRUE(WatchList().empty());
    // The players before the bad line were read.
    ASSERT_NE(ActiveTour, nullptr);
    EXPECT_EQ(ActiveTour->PlayerCount, 1);
  }
}

TEST_F(TournamentTest, InvalidDateIsShownAndGivesNoDate) {
  ASSERT_TRUE(LoadTournament(CopySet("BadDate")));
  // The day is refused and not carried over into March. Unlike a bad rating, it does not stop the
  // reading, so the second player still gets a date.
  EXPECT_THAT(ShownTexts(), ElementsAre("Invalid date '2001-02-30'."));
  EXPECT_EQ(ActiveTour->Players[0].BornDate, 0);
  EXPECT_DOUBLE_EQ(ActiveTour->Players[1].BornDate, Date(2001, 2, 28));
}

TEST_F(TournamentTest, DesksWithoutPlayersFailTheLoad) {
  EXPECT_FALSE(LoadTournament(CopySet("NoPlayers")));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_THAT(Presenter.Shown[0].Text, HasSubstr("Round 1, desk 1: the player list is empty; the desk was left out."));
  EXPECT_EQ(ActiveTour->Rounds[0].DeskCount, 0);
  EXPECT_TRUE(WatchList().empty());

  ASSERT_TRUE(LoadTournament(CopySet("Empty")));
  EXPECT_EQ(ActiveTour->PlayerCount, 0);
  EXPECT_EQ(ActiveTour->RoundCount, 0);
  EXPECT_EQ(ActiveTour->CurrentRound, -1);
}

TEST_F(TournamentTest, MissingCompanionsAskAndFail) {
  Presenter.DefaultAnswer.Button = -1;
  const std::string tin = CopySet("NoRounds");
  EXPECT_FALSE(LoadTournament(tin));
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_THAT(Presenter.Shown.back().Text, HasSubstr("NoRounds.tro"));
  EXPECT_EQ(ActiveTour->StartTime, 0);
  // The player list is read before the rounds, so its player is there although the load failed.
  EXPECT_EQ(ActiveTour->PlayerCount, 1);

  Presenter.Shown.clear();
  EXPECT_FALSE(LoadTournament(Work() + "Nothing.tin"));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  // One message, and it names the tpl: the load stops at the first companion it cannot read and
  // does not go on to the tro.
  EXPECT_THAT(Presenter.Shown[0].Text, HasSubstr("Nothing.tpl"));
}

TEST_F(TournamentTest, SaveWritesEveryCompanionAndStopsAtTheFirstFailure) {
  std::string name = Work() + "New";
  // The name is passed by reference and comes back with the extension added.
  NewTournament(name);
  EXPECT_EQ(name, Work() + "New.tin");
  ASSERT_TRUE(SaveTournament(name));
  for (const char* ext : {"tin", "tpl", "tro", "trd"}) EXPECT_TRUE(FileExistsEx(Work() + "New." + ext)) << ext;
  // A tournament without rounds gives a file that holds just the UTF-8 byte order mark.
  EXPECT_EQ(Slurp(Work() + "New.tro"), "\xEF\xBB\xBF");

  // Nothing can be written: the save fails and the settings file keeps its content.
  ActiveTour->Name = "Changed";
  ActiveTour->AddPlayer();
  const std::string tinBefore = Slurp(name);
  // Makes each write fail as on a full disk. The replacement stays in force until
  // ResetFileSystemCalls.
  FileSystemCalls().Write = [](int, const void*, std::size_t, off_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  Presenter.DefaultAnswer.Button = -1;
  EXPECT_FALSE(SaveTournament(name));
  ResetFileSystemCalls();
  EXPECT_EQ(Slurp(name), tinBefore);
  // The two watched files stay registered after a failed save, so outside changes are still
  // noticed.
  EXPECT_EQ(WatchList().size(), 2u);
}

TEST_F(TournamentTest, FieldsThatWouldBreakTheLineAreWrittenAsSpaces) {
  TTour t;
  t.AddPlayer();
  t.AddPlayer();
  t.Players[0].Name = "Tab\tName";
  t.Players[1].Club = "Two\r\nLines";
  // Each tab or line end becomes one space, so the text keeps its length: the CR and LF in the
  // club give two spaces.
  t.Rounds.push_back({{TDesk{0, 1, rsDraw, "a\tb"}}, 1});
  t.RoundCount = 1;
  EXPECT_EQ(RoundsText(t), "0-1= a b\r\n");
  EXPECT_THAT(PlayerListText(t), AllOf(HasSubstr("Tab Name\t"), HasSubstr("\tTwo  Lines\t")));
}

TEST_F(TournamentTest, WatchFollowsTheDocument) {
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(LoadTournament(tin));
  // Only the player list and the rounds are watched, not the settings or the descriptions.
  ASSERT_EQ(WatchList().size(), 2u);
  EXPECT_TRUE(SameFileName(WatchList()[0].FileName, TournamentFileName(tin, "tpl")));
  EXPECT_TRUE(SameFileName(WatchList()[1].FileName, TournamentFileName(tin, "tro")));

  // The program's own save is no outside change.
  ActiveTour->Players[0].Rating = 2311;
  ASSERT_TRUE(SaveTournament(tin));
  // Without the save renewing what the watch remembers, this activation would take the new tpl for
  // a change from outside and ask.
  ApplicationActivated();
  EXPECT_TRUE(Presenter.Shown.empty());

  ReleaseTournament(tin);
  EXPECT_TRUE(WatchList().empty());
  EXPECT_EQ(ActiveTour, nullptr);
}

TEST_F(TournamentTest, OutsideChangeReloadsTheDocument) {
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(LoadTournament(tin));
  TOneDocument document(tin);
  SetTournamentDocuments(&document);
  // Kept to show that a reload refills the same object, so pointers to it stay valid.
  TTour* const active = ActiveTour;
  // Moves off the last round, so that the 3 expected below can come only from the reload.
  ActiveTour->CurrentRound = 0;

  // Another program appends a player (the file time must move on).
  const std::string tpl = TournamentFileName(tin, "tpl");
  Put(tpl, Slurp(tpl) + "Late Entry\t\t1600\t11\t\t\r\n");
  std::filesystem::last_write_time(tpl, std::filesystem::last_write_time(tpl) + std::chrono::seconds(2));
  // The answer has to be queued first, because the question comes up inside ApplicationActivated.
  Presenter.Answer(mbYes);
  ApplicationActivated();
  EXPECT_EQ(ActiveTour, active);
  EXPECT_EQ(ActiveTour->PlayerCount, 11);
  EXPECT_EQ(ActiveTour->CurrentRound, 3);
  EXPECT_EQ(document.Changes, 1);
  EXPECT_EQ(WatchList().size(), 2u);

  // A change that does not load keeps the tournament in memory.
  Put(tpl, Slurp(tpl) + "Broken\t\tabc\t12\t\t\r\n");
  std::filesystem::last_write_time(tpl, std::filesystem::last_write_time(tpl) + std::chrono::seconds(4));
  Presenter.Shown.clear();
  Presenter.Answer(mbYes);
  ApplicationActivated();
  // A direct load keeps the players read before the bad line; a reload must not touch the eleven
  // already in memory.
  EXPECT_EQ(ActiveTour->PlayerCount, 11);
  EXPECT_EQ(document.Changes, 1);
  EXPECT_EQ(Presenter.Shown.back().Level, mlError);
  EXPECT_EQ(WatchList().size(), 2u);
}

TEST_F(TournamentTest, NewTournamentRunsTheOptionsDialog) {
  std::string name = "Open2026";
  TTour* seen = nullptr;
  // The callback gets the active tournament itself, so what the dialog sets is in place when
  // NewTournament returns.
  NewTournament(name, [&](TTour& tour) {
    seen = &tour;
    tour.TourType = ttSwiss;
  });
  EXPECT_EQ(name, "Open2026.tin");
  EXPECT_EQ(seen, ActiveTour);
  EXPECT_EQ(ActiveTour->TourType, ttSwiss);
  EXPECT_EQ(ActiveTour->PlayerCount, 0);
}

// The records of byes, withdrawals, late entries and players kept apart in the settings file.

#include <gmock/gmock.h>

#include "TournamentFixture.h"
#include "storage/uFiles.h"
#include "tournament/uTournamentFiles.h"

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(TournamentTest, AbsenceRecordsComeBackFromTheSettingsFileInTheDocumentedLayout) {
  const std::string tin = CopySet("Good");
  const std::string before = Slurp(tin);
  ASSERT_TRUE(LoadTournament(tin));
  TTour& t = *ActiveTour;
  EXPECT_TRUE(t.Absences.Empty());
  EXPECT_TRUE(t.MustNotMeet.Empty());
  // A set written before keeps its settings file as it was when it is saved again.
  ASSERT_TRUE(SaveTournament(tin));
  EXPECT_EQ(Slurp(tin), before);

  // Rounds count from 0 in memory and from 1 in the file: {2, 3, bkHalf} is written as "2=4:half",
  // and the withdrawal {4, 2, OpenEnd} as "4=3-". The keys and the pairs kept apart are written
  // unshifted.
  t.Absences.Byes = {{2, 3, bkHalf}, {2, 5, bkZero}, {7, 3, bkFull}};
  t.Absences.Withdrawals = {{4, 2, OpenEnd}, {6, 3, 3}};
  t.Absences.LateEntries = {{9, 2, mpHalf}};
  t.MustNotMeet.Pairs = {{0, 1}, {0, 5}, {3, 8}};
  t.MustNotMeet.SameClubRounds = 2;
  // Copies, because the next load replaces the active tournament's contents and t would no longer
  // hold what was saved.
  const TAbsences absences = t.Absences;
  const TMustNotMeet apart = t.MustNotMeet;
  ASSERT_TRUE(SaveTournament(tin));
  const std::string text = Slurp(tin);
  EXPECT_THAT(text, HasSubstr("AvoidSameClub=2\r\n"));
  EXPECT_THAT(text, HasSubstr("[Byes]\r\n2=4:half 6:zero\r\n7=4:full\r\n"));
  EXPECT_THAT(text, HasSubstr("[Withdrawals]\r\n4=3-\r\n6=4-4\r\n"));
  EXPECT_THAT(text, HasSubstr("[LateEntries]\r\n9=3:half\r\n"));
  EXPECT_THAT(text, HasSubstr("[MustNotMeet]\r\n0=1 5\r\n3=8\r\n"));

  ASSERT_TRUE(LoadTournament(tin));
  EXPECT_TRUE(Presenter.Shown.empty());
  EXPECT_EQ(ActiveTour->Absences, absences);
  EXPECT_EQ(ActiveTour->MustNotMeet, apart);

  // Removing every record leaves no key behind.
  ActiveTour->Absences = {};
  ActiveTour->MustNotMeet = {};
  ASSERT_TRUE(SaveTournament(tin));
  EXPECT_THAT(Slurp(tin), Not(HasSubstr("AvoidSameClub")));
  EXPECT_THAT(Slurp(tin), Not(HasSubstr("=4:half")));
}

TEST_F(TournamentTest, UnreadableAbsenceRecordsAreReportedAndLeftOut) {
  const std::string tin = CopySet("Good");
  std::string text = Slurp(tin);
  // 8 is the length of "[Main]\r\n", so the key becomes the first one of that section.
  text.insert(text.find("[Main]\r\n") + 8, "AvoidSameClub=-1\r\n");
  // Good and bad items share a line on purpose: "4:half", "6-" and "4" must survive beside a round
  // 0, an unknown word, a range that ends before it starts and a player paired with himself.
  text += "\r\n[Byes]\r\n2=4:half 0:half 5:most\r\nx=3:zero\r\n[Withdrawals]\r\n3=5-2 6-\r\n"
          "[MustNotMeet]\r\n1=1 4\r\n";
  ASSERT_TRUE(WriteStringToFile(tin, text, false, 0));
  ASSERT_TRUE(LoadTournament(tin));
  const TTour& t = *ActiveTour;
  EXPECT_EQ(t.Absences.Byes, (std::vector<TRequestedBye>{{2, 3, bkHalf}}));
  EXPECT_EQ(t.Absences.Withdrawals, (std::vector<TWithdrawal>{{3, 5, OpenEnd}}));
  EXPECT_EQ(t.MustNotMeet.Pairs, (std::vector<TForbiddenPair>{{1, 4}}));
  const std::vector<std::string> shown = ShownTexts();
  // One message for each bad item: the negative club setting, "0:half", "5:most", the key "x",
  // "5-2" and the pair 1=1.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(t.MustNotMeet.SameClubRounds, 0);
  EXPECT_EQ(shown[1], "Value '0:half' of '[Byes] 2' in file '" + tin + "' cannot be read; it is left out.");
}

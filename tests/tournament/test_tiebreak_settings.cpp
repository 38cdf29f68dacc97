// A tournament's tie-break list in its settings file: the default leaves the file as it always
// was, a list and the regulations' choices are written and read back, a list changed back to the
// default leaves no key behind, and a list that cannot be read is reported.

#include <gmock/gmock.h>

#include "TournamentFixture.h"
#include "tournament/uTournamentFiles.h"

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(TournamentTest, TieBreakListInTheSettingsFile) {
  TTour tour;
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "a.tin", true));
  const std::string plain = Slurp(Work() + "a.tin");
  for (const char* key : {"TieBreaks", "DirectEncounterForfeits", "UnratedRule", "UnratedRating", "UnplayedRule"})
    EXPECT_THAT(plain, Not(HasSubstr(key))) << key;

  std::string message;
  ASSERT_TRUE(ParseTieBreakList("BH/C1,BH,DE,WIN,ARO/C1", tour.TieBreaks, message));
  tour.TieBreaks.Settings = {true, urFixedRating, 1500, upCappedScore};
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "a.tin", true));
  const std::string text = Slurp(Work() + "a.tin");
  EXPECT_THAT(text, HasSubstr("TieBreaks=BH/C1,BH,DE,WIN,ARO/C1\r\n"));
  EXPECT_THAT(text, HasSubstr("UnratedRule=urFixedRating\r\n"));
  EXPECT_THAT(text, HasSubstr("UnplayedRule=upCappedScore\r\n"));
  TTour back;
  ASSERT_TRUE(ReadWriteTournamentInfo(back, Work() + "a.tin", false));
  EXPECT_EQ(back.TieBreaks, tour.TieBreaks);

  // Back to the default: the keys go.
  tour.TieBreaks = TTieBreakList{};
  ASSERT_TRUE(ReadWriteTournamentInfo(tour, Work() + "a.tin", true));
  EXPECT_EQ(Slurp(Work() + "a.tin"), plain);

  // A list another program or a hand spoiled: reported, the default used.
  Put(Work() + "b.tin", "[Main]\r\nTieBreaks=BH,XYZ\r\nUnratedRating=abc\r\n");
  TTour spoiled;
  spoiled.TieBreaks.Default = false;
  ASSERT_TRUE(ReadWriteTournamentInfo(spoiled, Work() + "b.tin", false));
  EXPECT_TRUE(spoiled.TieBreaks.Default);
  EXPECT_EQ(spoiled.TieBreaks.Settings.UnratedRating, DefaultUnratedRating);
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_THAT(ShownTexts()[0], HasSubstr("BH,XYZ"));
}

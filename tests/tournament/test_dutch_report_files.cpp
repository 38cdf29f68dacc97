#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "TrfFixture.h"
#include "engine/dutch_cases.h"
#include "engine/dutch_random.h"
#include "engine/uDutchTour.h"
#include "trf_columns.h"
#include "tournament/uTrfExport.h"

namespace {

// The endorsed engine's tournaments read as report files into the program's own tournament: every
// round of them is what the Dutch system pairs from the tournament's rounds (its games, forfeits,
// requested byes, free rounds and points as the program keeps them). The files name no pairing
// method, so the test sets it; their first colour comes from their colour record.
TEST_F(TrfTest, TheEndorsedEnginesTournamentsArePairedAsTheDutchSystemPairsThem) {
  const auto files = dutchcases::CaseFiles(ZENDRIK_TEST_DATA_DIR "/dutch");
  std::int32_t checked = 0;
  for (std::size_t k = 0; k < files.size(); k += 7 * dutchrandom::Share()) {
    std::ifstream in(files[k], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string dropped;
    TTour tour = Read(text.str(), dropped);
    tour.PairingType = ptDutch;
    EXPECT_EQ(tour.FirstColour, dutchcases::ReadCase(files[k]).Initial == dutch::clWhite ? fcWhite : fcBlack);
    bool cancelled = false;
    const auto found = CheckDutchPairings(tour, {}, cancelled);
    EXPECT_TRUE(found.empty()) << files[k].filename() << ": round " << found.front().Round + 1 << ", desk "
                               << found.front().Desk + 1 << ": " << PairingDeskText(tour, found.front().Played)
                               << ", by the rules " << PairingDeskText(tour, found.front().Rules);
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Eight players before round 1 with the given header records.
std::string EightPlayers(const std::string& header) {
  std::string text = "012 Open\r\n" + header;
  for (int k = 1; k <= 8; ++k)
    text += trfcheck::Write({std::to_string(k), "", "Player " + std::to_string(k), std::to_string(2400 - 10 * k), "", {}}) +
            "\r\n";
  return text;
}

// The Baku acceleration of the first three rounds of eight players: group A is the first four.
const std::string BakuLines = "XXA    1  1.0  1.0  0.5\r\nXXA    2  1.0  1.0  0.5\r\n"
                              "XXA    3  1.0  1.0  0.5\r\nXXA    4  1.0  1.0  0.5\r\n";

TEST_F(TrfTest, TheDutchSystemsAccelerationAndFirstColourComeFromTheFileAndGoBack) {
  struct TCase {
    const char* What;
    std::string Header, Extra;
    TPairingType Pairing;
    std::int32_t Accelerated;
    TFirstColour Colour;
    bool Dropped; // the summary names virtual points the Baku method does not give
  };
  const TCase cases[] = {
      {"Baku points", "XXR 7\r\nXXC black1\r\n", BakuLines, ptDutch, 3, fcBlack, false},
      {"the type code's Baku", "XXR 9\r\n192 FIDE_DUTCH_2026_BAKU\r\n152 W\r\n", "", ptDutch, 5, fcWhite, false},
      {"the type code alone", "192 FIDE_DUTCH_2026\r\n", "", ptDutch, 0, fcDrawn, false},
      {"other virtual points", "XXC white1\r\n", "XXA    1  2.0\r\n", ptFIDE, 0, fcWhite, true},
      {"the program's own method", "### Zendrik PairingType ptFIDE\r\n", BakuLines, ptFIDE, 0, fcDrawn, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::string dropped;
    TTour t = Read(EightPlayers(c.Header) + c.Extra, dropped);
    EXPECT_EQ(t.PairingType, c.Pairing);
    EXPECT_EQ(t.AcceleratedRounds, c.Accelerated);
    if (c.Colour != fcDrawn) {
      EXPECT_EQ(t.FirstColour, c.Colour);
    }
    EXPECT_EQ(dropped.find("(XXA)") != std::string::npos, c.Dropped) << dropped;
    // Every virtual point goes back: from the setting, or kept as the file had it.
    const std::string text = TrfText(t);
    if (!c.Extra.empty()) {
      EXPECT_THAT(text, HasSubstr("\r\n" + c.Extra));
    }
  }
}

TEST_F(TrfTest, ADutchTournamentWritesItsOwnFirstColourAndAcceleration) {
  std::string dropped;
  TTour t = Read(EightPlayers("XXR 7\r\nXXC rank white1\r\n152 W\r\n") + BakuLines, dropped);
  // Changed before round 1: the kept records follow, the acceleration is written anew.
  t.FirstColour = fcBlack;
  t.AcceleratedRounds = 2;
  const std::string text = TrfText(t);
  EXPECT_THAT(text, AllOf(HasSubstr("\r\nXXC rank black1\r\n"), HasSubstr("\r\n152 B\r\n"), Not(HasSubstr("white1")),
                          HasSubstr("\r\nXXA    4  1.0  0.5\r\n"), Not(HasSubstr("XXA    5"))));
  // A colour still to be drawn states none of its own.
  t.FirstColour = fcDrawn;
  EXPECT_THAT(TrfText(t), HasSubstr("\r\nXXC rank white1\r\n"));
  // Read again, the file gives the same settings.
  t.FirstColour = fcBlack;
  TTour back = Read(TrfText(t), dropped);
  EXPECT_EQ(back.PairingType, ptDutch);
  EXPECT_EQ(back.AcceleratedRounds, 2);
  EXPECT_EQ(back.FirstColour, fcBlack);
}

} // namespace

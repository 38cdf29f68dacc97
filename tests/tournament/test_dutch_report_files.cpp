#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TrfFixture.h"
#include "engine/dutch_cases.h"
#include "engine/dutch_random.h"
#include "engine/uDutchTour.h"

namespace {

// The endorsed engine's tournaments read as report files into the program's own tournament: every
// round of them is what the Dutch system pairs from the tournament's rounds (its games, forfeits,
// requested byes, free rounds and points as the program keeps them). The files' first colour
// lives in a record the program does not read yet, so the test sets it.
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
    tour.FirstColour = dutchcases::ReadCase(files[k]).Initial == dutch::clWhite ? fcWhite : fcBlack;
    bool cancelled = false;
    const auto found = CheckDutchPairings(tour, {}, cancelled);
    EXPECT_TRUE(found.empty()) << files[k].filename() << ": round " << found.front().Round + 1 << ", desk "
                               << found.front().Desk + 1 << ": " << PairingDeskText(tour, found.front().Played)
                               << ", by the rules " << PairingDeskText(tour, found.front().Rules);
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

} // namespace

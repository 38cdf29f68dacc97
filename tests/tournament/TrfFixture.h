#pragma once
// What the report file tests share: the fixture files of other programs, an import into a new file
// set that is then loaded as the user would open it, and the reading of a text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TournamentFixture.h"
#include "evaluator/uParserMsg.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfImport.h"

inline std::string TrfFixture(const std::string& name) {
  return std::string(ZENDRIK_TEST_DATA_DIR) + "/trf/" + name;
}

class TrfTest : public TournamentTest {
protected:
  // Imports into a new set and loads it again; the set loads without a word.
  TTour ImportAndLoad(const std::string& trf, const std::string& name) {
    const std::string tin = Work() + name + ".tin";
    EXPECT_EQ(ImportFromTrf(trf, tin), tiImported);
    const std::size_t shown = Presenter.Shown.size();
    TTour tour;
    EXPECT_TRUE(LoadTournament(tour, tin));
    EXPECT_EQ(Presenter.Shown.size(), shown) << "the imported set loads with a message";
    ClearWatchList();
    return tour;
  }
  // A text that must read; dropped gets the summary.
  static TTour Read(const std::string& text, std::string& dropped) {
    TParserMessages messages;
    TTour tour;
    EXPECT_TRUE(ReadTrf(text, tour, messages, dropped)) << messages.MessagesText();
    return tour;
  }
  // The problems of a text that must not read, one report line each.
  static std::vector<std::string> Problems(const std::string& text) {
    TParserMessages messages;
    TTour tour;
    std::string dropped;
    EXPECT_FALSE(ReadTrf(text, tour, messages, dropped));
    std::vector<std::string> lines;
    messages.FillLines(lines);
    return lines;
  }
};

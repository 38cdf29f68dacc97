// Tie-breaks of real tournaments: report files made by another program's random tournament
// generator (forfeits, half-point byes, withdrawals, one with three points for a win), read in
// and ranked under every list, after the last round and half way, against the reference reading
// of the regulations.

#include <gtest/gtest.h>

#include "engine/tiebreak_reference.h"
#include "evaluator/uParserMsg.h"
#include "storage/StorageFixture.h"
#include "tournament/uTrfImport.h"

TEST_F(StorageTest, TieBreaksOfReportFilesOfOtherPrograms) {
  for (const char* name : {"case-0012", "case-0016", "case-0026", "case-0264"}) {
    const std::string text = Slurp(std::string(ZENDRIK_TEST_DATA_DIR) + "/trf/fide/" + name + ".trf");
    TTour t;
    TParserMessages messages;
    std::string dropped;
    ASSERT_TRUE(ReadTrf(text, t, messages, dropped)) << name << ": " << messages.MessagesText();
    ASSERT_GT(t.RoundCount, 2) << name;
    for (const std::int32_t shown : {t.RoundCount - 1, t.RoundCount / 2}) {
      t.CurrentRound = shown;
      for (const char* list : reference::Lists) {
        t.TieBreaks.Settings.Unrated = urFixedRating; // some players are unrated
        EXPECT_TRUE(reference::Matches(t, list)) << name << " after round " << shown + 1;
        t.TieBreaks.Settings.Unrated = urLeaveOut;
        EXPECT_TRUE(reference::Matches(t, list)) << name << " after round " << shown + 1;
      }
    }
  }
}

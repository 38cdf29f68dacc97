// Tie-breaks of real tournaments: report files made by another program's random tournament
// generator (forfeits, half-point byes, withdrawals, one with three points for a win), read in
// and ranked under every list, after the last round and half way, against the reference reading
// of the regulations.

#include <gtest/gtest.h>

#include "engine/tiebreak_reference.h"
#include "evaluator/uParserMsg.h"
#include "storage/StorageFixture.h"
#include "tournament/uTrfExport.h"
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

// The list in the report file: the 2026 record with the regulations' codes when they can name it,
// the program's own records for the rest and for the choices the regulations leave open, and a
// list of another program read while its codes are known.
TEST_F(StorageTest, TieBreakListInReportFiles) {
  const std::string base = Slurp(std::string(ZENDRIK_TEST_DATA_DIR) + "/trf/fide/case-0016.trf");
  auto read = [](const std::string& text, TTour& t, std::string& dropped) {
    TParserMessages messages;
    const bool ok = ReadTrf(text, t, messages, dropped);
    EXPECT_TRUE(ok) << messages.MessagesText();
    return ok;
  };
  auto line = [](const std::string& text, std::string_view code) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      const std::string l = text.substr(at, end - at);
      if (l.compare(0, code.size(), code) == 0) return l;
      at = end == std::string::npos ? text.size() : end + 2;
    }
    return std::string();
  };
  struct Case {
    const char* List;
    const char* Record; // the 2026 record, "" for none
  };
  const Case cases[] = {
      {"default", ""},                                      // the program's order of old: no record
      {"none", ""},                                         // no tie-break at all
      {"BH/C1,BH,DE,WIN,ARO/C1", "202 BH/C1,BH,DE,WIN,ARO/C1"},
      {"KS/L+2,SB/M2", "202 KS/L+2,SB/M2"},
      {"BH,Buch.,SB", ""},                                  // a program's own form has no code there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.List);
    TTour t;
    std::string dropped, message;
    ASSERT_TRUE(read(base + "202 SB,BH\r\n", t, dropped));
    ASSERT_TRUE(ParseTieBreakList(c.List, t.TieBreaks, message)) << message;
    t.TieBreaks.Settings = {true, urFixedRating, 1500, upOwnScore};
    const std::string text = TrfText(t);
    // The file's own list is not written back once the tournament has another.
    EXPECT_EQ(line(text, "202"), c.Record);
    TTour back;
    ASSERT_TRUE(read(text, back, dropped));
    EXPECT_EQ(back.TieBreaks, t.TieBreaks);
  }

  struct Foreign {
    const char* Record;
    const char* List;    // as read
    const char* Dropped; // part of the summary, "" for nothing
  };
  const Foreign foreign[] = {
      {"202 BH/C1, BH, DE, WIN", "BH/C1,BH,DE,WIN", ""},
      {"202 bh-c1,ge", "BH/C1,REP", ""},
      {"202 BH/C1,EDE,BH/P", "default", "tie-break list 'BH/C1,EDE,BH/P'"},
      {"202", "default", ""},
  };
  for (const Foreign& f : foreign) {
    SCOPED_TRACE(f.Record);
    TTour t;
    std::string dropped;
    ASSERT_TRUE(read(base + f.Record + "\r\n", t, dropped));
    EXPECT_EQ(TieBreakListText(t.TieBreaks), f.List);
    EXPECT_EQ(t.TieBreaks.Settings, TTieBreakSettings{});
    if (*f.Dropped == '\0')
      EXPECT_EQ(dropped, "");
    else
      EXPECT_NE(dropped.find(f.Dropped), std::string::npos) << dropped;
  }
}

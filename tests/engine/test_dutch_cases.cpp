/*
 * Replays recorded tournaments through the pairing engine and compares each round with the
 * recorded pairs and bye. A round's input is built from the case and the round number alone, so a
 * mismatch does not carry over into later rounds. Mismatches are collected as text and judged once
 * at the end, so one run shows them together with the engine's counters.
 */
#include <gtest/gtest.h>

#include "dutch_cases.h"
#include "dutch_random.h"

namespace {

// Players are indices into c.Tpn, and the text shows the numbers found there; a negative bye means
// nobody sits out.
std::string Describe(const dutchcases::TCase& c, const std::vector<dutch::TPair>& pairs, std::int32_t bye) {
  std::vector<dutch::TPair> sorted = pairs;
  std::sort(sorted.begin(), sorted.end(), [](const dutch::TPair& a, const dutch::TPair& b) { return a.White < b.White; });
  std::string text;
  for (const dutch::TPair& p : sorted)
    text += std::to_string(c.Tpn[static_cast<std::size_t>(p.White)]) + "-" +
            std::to_string(c.Tpn[static_cast<std::size_t>(p.Black)]) + " ";
  if (bye >= 0) text += "bye " + std::to_string(c.Tpn[static_cast<std::size_t>(bye)]);
  return text;
}

TEST(DutchCases, EveryRoundOfEveryCaseComesOutAsTheEndorsedEngineMadeIt) {
  std::int32_t rounds = 0, identical = 0;
  dutch::TRoundStats stats;
  std::vector<std::string> differing;
  const auto files = dutchcases::CaseFiles(ZENDRIK_TEST_DATA_DIR "/dutch");
  // Checked before the stride below thins the list, so an absent or incomplete data directory
  // stops the test instead of passing with few or no rounds.
  ASSERT_EQ(files.size(), 300u);
  for (std::size_t k = 0; k < files.size(); k += dutchrandom::Share()) {
    const dutchcases::TCase c = dutchcases::ReadCase(files[k]);
    for (std::int32_t r = 1; r <= c.Rounds; ++r) {
      ++rounds;
      const dutch::TRoundOutput out = dutch::PairRound(dutchcases::Problem(c, r));
      stats.Brackets += out.Stats.Brackets;
      stats.Exact += out.Stats.Exact;
      stats.Counted += out.Stats.Counted;
      stats.Alone += out.Stats.Alone;
      stats.WithNext += out.Stats.WithNext;
      stats.Fallback += out.Stats.Fallback;
      const dutchcases::TExpected want = dutchcases::Expected(c, r);
      std::vector<dutch::TPair> got = out.Pairs;
      // Vector equality depends on order. Only the engine's pairs are sorted here, so Expected
      // must deliver its pairs by ascending White.
      std::sort(got.begin(), got.end(), [](const dutch::TPair& a, const dutch::TPair& b) { return a.White < b.White; });
      if (out.Status == dutch::psPaired && got == want.Pairs && out.Bye == want.Bye) {
        ++identical;
        continue;
      }
      differing.push_back(c.Name + " round " + std::to_string(r) + ":\n  expected " + Describe(c, want.Pairs, want.Bye) +
                          "\n  paired   " + Describe(c, got, out.Bye));
    }
  }
  std::string report;
  for (std::size_t k = 0; k < std::min<std::size_t>(differing.size(), 30); ++k) report += differing[k] + "\n";
  RecordProperty("rounds", rounds);
  RecordProperty("brackets", stats.Brackets);
  RecordProperty("exact", stats.Exact);
  RecordProperty("counted", stats.Counted);
  RecordProperty("alone", stats.Alone);
  RecordProperty("withnext", stats.WithNext);
  RecordProperty("fallback", stats.Fallback);
  EXPECT_EQ(identical, rounds) << identical << " of " << rounds << " rounds identical\n" << report;
}

} // namespace

// The catalogue against the plain reading of the regulations (tiebreak_reference.h) on random
// tournaments: Swiss fields with byes of every kind, forfeits, withdrawals, repeated pairings and
// unrated players, and round robins, under several lists and settings, value for value and rank
// for rank.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/uAbsences.h"
#include "engine/uTour.h"
#include "tiebreak_reference.h"
#include "tour_fixtures.h"

namespace {

using fixtures::TGame;

TResult RandomResult(std::mt19937& rng, bool last) {
  const int roll = static_cast<int>(rng() % 100);
  if (last && roll < 4) return roll < 2 ? rsNone : rsUnknown;
  if (roll < 35) return rsWin;
  if (roll < 60) return rsDraw;
  if (roll < 88) return rsLoss;
  if (roll < 93) return rsWinForfeit;
  if (roll < 98) return rsLossForfeit;
  return rsAborted;
}

void SetPoints(TTour& t, int style) {
  if (style == 1) { // three for a win
    t.Scores[WinScore] = t.Scores[WinCScore] = t.Scores[FreeRoundScore] = 30;
    t.Scores[DrawScore] = 10;
  } else if (style == 2) { // a free round worth half a point
    t.Scores[FreeRoundScore] = 5;
  }
}

// Byes and withdrawals either as desks without an opponent (what a report file brings) or as the
// arbiter's records, with players at no desk; the records also make late entries.
TTour RandomSwiss(std::mt19937& rng, bool records = false) {
  const int n = 4 + static_cast<int>(rng() % 17);
  const int rounds = 2 + static_cast<int>(rng() % 8);
  std::vector<int> ratings;
  const bool someUnrated = rng() % 2 == 0;
  for (int i = 0; i < n; ++i)
    ratings.push_back(someUnrated && rng() % 6 == 0 ? 0 : 1400 + static_cast<int>(rng() % 1000));
  TTour t = fixtures::MakeTour(ratings, rng() % 5 == 0 ? ttKnockOut : ttSwiss);
  t.MaxLoses = 3;
  SetPoints(t, static_cast<int>(rng() % 3));
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d", i);
    t.Players[static_cast<std::size_t>(i)].Name = name;
  }
  std::vector<int> withdrawn(static_cast<std::size_t>(n), rounds);
  for (int i = 0; i < n; ++i)
    if (rng() % 8 == 0) withdrawn[static_cast<std::size_t>(i)] = static_cast<int>(rng() % static_cast<unsigned>(rounds));
  if (records)
    for (int i = 0; i < n && rounds > 1; ++i)
      if (rng() % 10 == 0)
        SetLateEntry(t, i, 1 + static_cast<int>(rng() % static_cast<unsigned>(rounds - 1)),
                     static_cast<TMissedPoints>(rng() % MissedPointsCount));
  for (int r = 0; r < rounds; ++r) {
    std::vector<TGame> games;
    std::vector<int> pool;
    for (int i = 0; i < n && records; ++i) {
      // A withdrawal for good, or for a round or two; and requested byes of every kind.
      if (r == withdrawn[static_cast<std::size_t>(i)]) {
        const int to = rng() % 2 ? OpenEnd : r + static_cast<int>(rng() % 2);
        EXPECT_EQ(Withdraw(t, i, r, to), "");
      }
      if (rng() % 12 == 0) RequestBye(t, i, r, static_cast<TByeKind>(rng() % ByeKindCount));
      if (!IsAbsent(t, i, r)) pool.push_back(i);
    }
    for (int i = 0; i < n && !records; ++i) {
      if (r >= withdrawn[static_cast<std::size_t>(i)]) {
        games.push_back({i, -1, rsLossForfeit}); // absent from here on
        continue;
      }
      const int roll = static_cast<int>(rng() % 40);
      if (roll == 0) games.push_back({i, -1, rsDraw});      // half-point bye
      else if (roll == 1) games.push_back({i, -1, rsNone}); // zero-point bye
      else if (roll == 2) games.push_back({i, -1, rsWin});  // full-point bye
      else pool.push_back(i);
    }
    std::shuffle(pool.begin(), pool.end(), rng);
    for (std::size_t k = 0; k + 1 < pool.size(); k += 2)
      games.push_back({pool[k], pool[k + 1], RandomResult(rng, r == rounds - 1)});
    // The odd one out: the pairing's bye, without a desk or on a free desk.
    if (pool.size() % 2 == 1 && rng() % 3 == 0) games.push_back({pool.back(), -1, rsFree});
    fixtures::AddRound(t, games);
  }
  t.StartTime = rng() % 2 ? 45000 : 46100;
  return t;
}

TTour RandomRoundRobin(std::mt19937& rng) {
  const int n = 3 + static_cast<int>(rng() % 8);
  std::vector<int> ratings;
  for (int i = 0; i < n; ++i) ratings.push_back(1500 + static_cast<int>(rng() % 800));
  TTour t = fixtures::MakeTour(ratings, ttEvery);
  SetPoints(t, static_cast<int>(rng() % 3));
  for (int i = 0; i < n; ++i) t.Players[static_cast<std::size_t>(i)].Name = "R" + std::to_string(10 + i);
  t.CreateRoundRobin();
  for (std::int32_t r = 0; r < t.RoundCount; ++r) {
    TRound& round = t.Rounds[static_cast<std::size_t>(r)];
    for (std::int32_t d = 0; d < round.DeskCount; ++d) {
      TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      desk.Result = RandomResult(rng, false);
      t.Players[static_cast<std::size_t>(desk.White)].Entries[static_cast<std::size_t>(r)].Result = desk.Result;
      t.Players[static_cast<std::size_t>(desk.Black)].Entries[static_cast<std::size_t>(r)].Result =
          InverseResult(desk.Result);
    }
  }
  // Now and then the standings of an earlier round.
  t.CurrentRound = static_cast<std::int32_t>(rng() % static_cast<unsigned>(std::max(t.RoundCount, 1)));
  return t;
}


// Every list under random settings, value for value and rank for rank; the number of tournaments
// that had records of byes and withdrawals.
int CheckRandomSwiss(std::uint32_t seed, int count, bool records) {
  std::mt19937 rng(seed);
  int withRecords = 0;
  for (int n = 0; n < count; ++n) {
    TTour t = RandomSwiss(rng, records);
    withRecords += !t.Absences.Empty();
    TTieBreakSettings& s = t.TieBreaks.Settings;
    for (const char* list : reference::Lists) {
      s.Unrated = static_cast<TUnratedRule>(rng() % 3);
      s.Unplayed = static_cast<TUnplayedRule>(rng() % 3);
      s.ForfeitsInDirectEncounter = rng() % 2 == 0;
      EXPECT_TRUE(reference::Matches(t, list)) << "swiss " << n;
      if (::testing::Test::HasFailure()) return withRecords;
    }
  }
  return withRecords;
}

TEST(TieBreakReference, RandomSwissTournaments) {
  CheckRandomSwiss(2024, 150, false);
}

TEST(TieBreakReference, RandomSwissTournamentsWithByesAndWithdrawalsRecorded) {
  EXPECT_GT(CheckRandomSwiss(2020, 100, true), 80);
}

TEST(TieBreakReference, RandomRoundRobins) {
  std::mt19937 rng(77);
  for (int n = 0; n < 120; ++n) {
    TTour t = RandomRoundRobin(rng);
    for (const char* list : reference::Lists) {
      t.TieBreaks.Settings.ForfeitsInDirectEncounter = rng() % 2 == 0;
      ASSERT_TRUE(reference::Matches(t, list)) << "round robin " << n;
    }
  }
}

} // namespace

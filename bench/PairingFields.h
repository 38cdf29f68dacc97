#pragma once
// Tournaments the pairing benchmarks share: random Swiss fields played round by round with the
// engine's own pairings, a Swiss whose history is most of a round robin, and knock-outs where
// players have several lives.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/uDesk.h"
#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"
#include "tournament/uTournamentFiles.h"

namespace pairing_fields {

inline THeadlessMessagePresenter& Quiet() {
  static THeadlessMessagePresenter presenter;
  static TScopedMessagePresenter scope(presenter);
  return presenter;
}

// Over-the-board results only: two forfeit wins with white after two blacks leave a player who
// may take neither colour, and such a field is unpairable by the rules.
inline TResult RandomResult(std::mt19937& rng) {
  static const TResult results[] = {rsWin, rsWin, rsWin, rsDraw, rsDraw, rsLoss, rsLoss, rsLoss};
  return results[std::uniform_int_distribution<std::size_t>(0, std::size(results) - 1)(rng)];
}

inline TTour Field(int players, TTourType type, std::uint32_t seed) {
  std::mt19937 rng(seed);
  TTour t;
  t.StartTime = 45000;
  t.TourType = type;
  for (int i = 0; i < players; ++i) {
    TPlayer p;
    p.Name = "Player " + std::to_string(i);
    p.Lot = i + 1;
    p.Rating = std::uniform_int_distribution<int>(0, 9)(rng) == 0
                   ? 0
                   : std::uniform_int_distribution<int>(1200, 2700)(rng);
    p.BornDate = 20000 + std::uniform_int_distribution<int>(0, 15000)(rng);
    t.AddPlayer(p);
  }
  t.Recompute(false);
  t.OrderPlayersByRank();
  return t;
}

// Rounds of random desks set straight into the entries (no pairing search), every result from
// RandomResult; byes puts that many players in a hundred on a bye desk (half and zero points in
// turn) and forfeits makes every 97th desk a forfeit win. The last round is shown.
inline void RandomRounds(TTour& t, int rounds, std::uint32_t seed, bool byes = false, bool forfeits = false) {
  std::mt19937 rng(seed);
  const int players = t.PlayerCount;
  std::vector<int> order(static_cast<std::size_t>(players));
  for (int r = 0; r < rounds; ++r) {
    for (int i = 0; i < players; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    t.Rounds.push_back({});
    TRound& round = t.Rounds.back();
    ++t.RoundCount;
    for (TPlayer& p : t.Players) p.Entries.push_back({FreeOpponent, 0, 0});
    std::size_t b = 0;
    for (; byes && b < order.size() / 100; ++b) {
      const int p = order[b];
      const TResult bye = b % 2 == 0 ? rsDraw : rsNone;
      round.Desks.push_back({p, -1, bye, ""});
      t.Players[static_cast<std::size_t>(p)].Entries.back() = {NoOpponent, 1, bye};
    }
    for (; b + 1 < order.size(); b += 2) {
      const int w = order[b], k = order[b + 1];
      const TResult res = forfeits && b % 97 == 0 ? rsWinForfeit : RandomResult(rng);
      round.Desks.push_back({w, k, res, ""});
      t.Players[static_cast<std::size_t>(w)].Entries.back() = {k, 1, res};
      t.Players[static_cast<std::size_t>(k)].Entries.back() = {w, -1, InverseResult(res)};
    }
    round.DeskCount = static_cast<int>(round.Desks.size());
  }
  t.CurrentRound = t.RoundCount - 1;
}

inline void PlayRound(TTour& t, std::mt19937& rng) {
  const TRound& round = t.Rounds[static_cast<std::size_t>(t.CurrentRound)];
  for (int b = 0; b < round.DeskCount; ++b) SetResult(t, {2 * b}, RandomResult(rng));
}

// Draws and forfeits keep players in, so a knock-out with several lives runs long.
inline void PlayKnockOutRound(TTour& t, std::mt19937& rng) {
  static const TResult results[] = {rsWin, rsLoss, rsDraw, rsDraw, rsWinForfeit, rsLossForfeit};
  const TRound& round = t.Rounds[static_cast<std::size_t>(t.CurrentRound)];
  for (int b = 0; b < round.DeskCount; ++b)
    SetResult(t, {2 * b},
              results[std::uniform_int_distribution<std::size_t>(0, std::size(results) - 1)(rng)]);
}

// A Swiss field with `rounds` rounds paired by the engine and random results.
inline TTour Played(int players, int rounds, std::uint32_t seed) {
  TTour t = Field(players, ttSwiss, seed);
  std::mt19937 rng(seed + 1);
  for (int r = 0; r < rounds; ++r) {
    t.Recompute(false);
    if (!t.CreateNextRound()) break;
    PlayRound(t, rng);
  }
  t.Recompute(false);
  return t;
}

// A Swiss of an even number of players whose past rounds are a round robin schedule without its
// last `missing` rounds, with random results: the next round must be found among few pairs.
inline TTour RoundRobinMinus(int players, int missing, std::uint32_t seed) {
  TTour t = Field(players, ttSwiss, seed);
  t.CreateRoundRobin();
  const std::int32_t rounds = std::max(t.RoundCount - missing, 0);
  t.Rounds.resize(static_cast<std::size_t>(rounds));
  t.RoundCount = rounds;
  std::mt19937 rng(seed + 1);
  t.RoundDescriptions.clear();
  for (TRound& round : t.Rounds) {
    for (std::int32_t d = 0; d < round.DeskCount; ++d)
      round.Desks[static_cast<std::size_t>(d)].Result = RandomResult(rng);
    t.RoundDescriptions.push_back("");
  }
  t.CurrentRound = rounds - 1;
  const std::size_t count = static_cast<std::size_t>(t.PlayerCount);
  for (std::size_t i = 0; i < count; ++i)
    t.Players[i].Entries.assign(static_cast<std::size_t>(rounds), TRoundEntry{FreeOpponent, 0, 0});
  for (std::size_t r = 0; r < t.Rounds.size(); ++r)
    for (std::int32_t d = 0; d < t.Rounds[r].DeskCount; ++d) {
      const TDesk& desk = t.Rounds[r].Desks[static_cast<std::size_t>(d)];
      t.Players[static_cast<std::size_t>(desk.White)].Entries[r] = {desk.Black, 1, desk.Result};
      t.Players[static_cast<std::size_t>(desk.Black)].Entries[r] = {desk.White, -1,
                                                                    InverseResult(desk.Result)};
    }
  t.Recompute(false);
  return t;
}

// An odd Swiss field after `rounds` rounds where the player nearest the middle of the ranking who
// played every round had white in all of them, so it may take neither colour: it must be the free
// player, and everybody below it must meet somebody above it.
inline TTour LockedMiddle(int players, int rounds, std::uint32_t seed) {
  TTour t = Played(players, rounds, seed);
  const std::vector<std::int32_t> order = t.RankPlayers(t.PairingType == ptFIDE);
  const std::size_t middle = order.size() / 2;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::int32_t x = order[(middle + (k % 2 == 0 ? k / 2 : order.size() - 1 - k / 2)) % order.size()];
    const auto& entries = t.Players[static_cast<std::size_t>(x)].Entries;
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const TRoundEntry& e) { return e.Opponent < 0 || e.Opponent >= t.PlayerCount; }))
      continue;
    for (TRound& round : t.Rounds)
      for (std::int32_t d = 0; d < round.DeskCount; ++d) {
        TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
        if (desk.Black == x) {
          std::swap(desk.White, desk.Black);
          desk.Result = InverseResult(desk.Result);
        }
      }
    break;
  }
  DeriveRoundEntries(t);
  t.Recompute(false);
  return t;
}

// A knock-out where each player has `lives` lost games, played until at most `left` players are
// still in or the next round cannot be paired; the tournament before that next round.
inline TTour KnockOutDownTo(int players, std::uint32_t lives, int left, std::uint32_t seed) {
  TTour t = Field(players, ttKnockOut, seed);
  t.MaxLoses = lives;
  std::mt19937 rng(seed);
  for (int r = 0; r < 1000; ++r) {
    t.Recompute(false);
    int in = 0;
    for (const TPlayer& p : t.Players) in += p.EliminatedIn == -1;
    if (in <= left) break;
    TTour probe = t;
    if (!probe.CreateNextRound()) break;
    t = std::move(probe);
    PlayKnockOutRound(t, rng);
  }
  t.Recompute(false);
  return t;
}

} // namespace pairing_fields

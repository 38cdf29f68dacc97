// Standings and pairing speed: Recompute on large fields, CreateNextRound at several rounds,
// and unpairable fields, each of the latter beside the unpruned search (capped).

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>

#include "../tests/engine/plain_pairing.h"
#include "PairingFields.h"
#include "engine/uDesk.h"
#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"

namespace {

using namespace pairing_fields;

void BM_Recompute(benchmark::State& state) {
  Quiet();
  const int players = static_cast<int>(state.range(0));
  // Random pairings without the search: Recompute only reads the entries.
  TTour t = Field(players, ttSwiss, 7);
  RandomRounds(t, 11, 8);
  for (auto _ : state) {
    t.Recompute(false);
    benchmark::DoNotOptimize(t.StandingsOrder.data());
  }
}
BENCHMARK(BM_Recompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CreateNextRound(benchmark::State& state) {
  Quiet();
  const int players = static_cast<int>(state.range(0));
  const int round = static_cast<int>(state.range(1)); // 1-based round to pair
  static std::map<std::pair<int, int>, TTour> cache;
  auto key = std::make_pair(players, round);
  if (!cache.count(key)) cache.emplace(key, Played(players, round - 1, 11));
  const TTour& base = cache.at(key);
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    TTour t = base;
    state.ResumeTiming();
    ok = t.CreateNextRound();
    benchmark::DoNotOptimize(t.RoundCount);
  }
  state.counters["paired"] = ok ? 1 : 0;
  state.counters["rounds_before"] = base.RoundCount;
}
BENCHMARK(BM_CreateNextRound)->ArgsProduct({{100, 1000, 5000}, {1, 5, 9}})->Unit(benchmark::kMillisecond);

// The unpairable fields.
TTour TwoPlayersRoundTwo() {
  TTour t = Field(2, ttSwiss, 3);
  t.CreateNextRound();
  SetResult(t, {0}, rsDraw);
  t.Recompute(false);
  return t;
}

TTour TwelvePlayersRoundEleven() {
  for (std::uint32_t seed = 1;; ++seed) {
    TTour t = Field(12, ttSwiss, seed);
    std::mt19937 rng(seed);
    int r = 0;
    for (; r < 10; ++r) {
      t.Recompute(false);
      if (!t.CreateNextRound()) break;
      PlayRound(t, rng);
    }
    if (r < 10) continue;
    t.Recompute(false);
    TTour probe = t;
    if (!probe.CreateNextRound()) return t;
  }
}

TTour KnockOutNearItsEnd() {
  for (std::uint32_t seed = 1;; ++seed) {
    TTour t = Field(40, ttKnockOut, seed);
    t.MaxLoses = 3;
    std::mt19937 rng(seed);
    for (int r = 0; r < 60; ++r) {
      t.Recompute(false);
      int in = 0;
      for (const TPlayer& p : t.Players) in += p.EliminatedIn == -1;
      TTour probe = t;
      if (!probe.CreateNextRound()) {
        if (in >= 8) return t; // unpairable while several players are still in
        break;
      }
      t.CreateNextRound();
      PlayKnockOutRound(t, rng);
    }
  }
}

const TTour& Unpairable(int which) {
  static const TTour fields[] = {TwoPlayersRoundTwo(), TwelvePlayersRoundEleven(), KnockOutNearItsEnd()};
  return fields[which];
}

void BM_UnpairablePruned(benchmark::State& state) {
  Quiet();
  const TTour& base = Unpairable(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TTour t = base;
    bool ok = t.CreateNextRound();
    if (ok) state.SkipWithError("paired");
    Quiet().Shown.clear();
  }
}
BENCHMARK(BM_UnpairablePruned)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The unpruned search on the same fields, stopped after 10 s ("> cap").
void BM_UnpairablePlain(benchmark::State& state) {
  Quiet();
  const TTour& base = Unpairable(static_cast<int>(state.range(0)));
  bool capped = false;
  for (auto _ : state) {
    TTour t = base;
    bool timedOut = false;
    bool ok = plain::CreateNextRound(t, 0, &timedOut, std::chrono::milliseconds(10000));
    if (ok) state.SkipWithError("paired");
    capped = capped || timedOut;
  }
  state.counters["capped_at_10s"] = capped ? 1 : 0;
}
BENCHMARK(BM_UnpairablePlain)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Pairable but hard for the plain search: an odd Swiss field whose middle player may take
// neither colour, so everyone below it has to meet someone above it.
const TTour& OddFieldWithALockedPlayer() {
  static const TTour field = [] {
    TTour t = Field(41, ttSwiss, 5);
    t.PairingType = ptOld;
    t.CreateNextRound();
    const TRound& round = t.Rounds[0];
    for (int b = 0; b < round.DeskCount; ++b) SetResult(t, {2 * b}, rsDraw);
    t.Recompute(false);
    std::vector<std::int32_t> order = t.RankPlayers(false);
    t.Players[static_cast<std::size_t>(order[20])].First = 5;
    return t;
  }();
  return field;
}

void BM_HardPairablePruned(benchmark::State& state) {
  Quiet();
  for (auto _ : state) {
    TTour t = OddFieldWithALockedPlayer();
    if (!t.CreateNextRound()) state.SkipWithError("not paired");
  }
}
BENCHMARK(BM_HardPairablePruned)->Unit(benchmark::kMillisecond);

void BM_HardPairablePlain(benchmark::State& state) {
  Quiet();
  bool capped = false;
  for (auto _ : state) {
    TTour t = OddFieldWithALockedPlayer();
    bool timedOut = false;
    plain::CreateNextRound(t, 0, &timedOut, std::chrono::milliseconds(10000));
    capped = capped || timedOut;
  }
  state.counters["capped_at_10s"] = capped ? 1 : 0;
}
BENCHMARK(BM_HardPairablePlain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

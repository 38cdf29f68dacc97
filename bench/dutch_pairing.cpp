// Dutch system speed and memory: the next round of large random fields (results by rating,
// forfeits, byes, late entries and withdrawals as a real open has them) at several round numbers.
// The history is made once per field by the engine itself. Counters: the heap the pairing had in
// use at its peak (beyond what it was given), and how its brackets were paired.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <map>
#include <new>
#include <random>

#include "../tests/engine/dutch_random.h"
#include "engine/uDutch.h"

namespace {

std::size_t Live = 0, Peak = 0;

} // namespace

// Heap accounting for the whole program: the live bytes and their high-water mark. (The
// compiler sees the replaced operators inlined into the library's allocations and cannot tell
// that they pair up.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  Live += malloc_usable_size(p);
  if (Live > Peak) Peak = Live;
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  Live -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

struct TField {
  dutch::TRoundInput Input;
  std::size_t Games = 0;
};

// A field of `players` before round `round` (from 1), with an open's usual mix of events.
const TField& Field(std::int32_t players, std::int32_t round) {
  static std::map<std::pair<std::int32_t, std::int32_t>, TField> cache;
  const auto key = std::make_pair(players, round);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::mt19937 rng(static_cast<std::uint32_t>(players * 31 + round));
  dutchrandom::TSettings s;
  s.Players = players;
  s.Rounds = 11;
  s.Forfeit = 0.02;
  s.Absent = 0.02;
  s.Withdraw = 0.005;
  s.Late = 0.01;
  dutchrandom::TTournament t = dutchrandom::Start(s, rng);
  for (std::int32_t r = 0; r + 1 < round; ++r) {
    const auto absent = dutchrandom::PrepareRound(t, s, r, rng);
    dutchrandom::PlayRound(t, s, dutch::PairRound(t.Input), absent, rng);
  }
  dutchrandom::PrepareRound(t, s, round - 1, rng);
  TField f;
  f.Input = t.Input;
  for (const auto& p : f.Input.Players) f.Games += p.Rounds.size();
  return cache[key] = std::move(f);
}

void BM_DutchNextRound(benchmark::State& state) {
  const auto players = static_cast<std::int32_t>(state.range(0));
  const auto round = static_cast<std::int32_t>(state.range(1));
  const TField& field = Field(players, round);
  dutch::TRoundOutput out;
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = Live;
    Peak = Live;
    out = dutch::PairRound(field.Input);
    peak = std::max(peak, Peak - before);
    benchmark::DoNotOptimize(out.Pairs.data());
  }
  state.counters["paired"] = out.Status == dutch::psPaired ? 1 : 0;
  state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["bytes_per_player"] = static_cast<double>(peak) / players;
  state.counters["brackets"] = out.Stats.Brackets;
  state.counters["counted"] = out.Stats.Counted;
  state.counters["alone"] = out.Stats.Alone;
  state.counters["with_next"] = out.Stats.WithNext;
  state.counters["exact"] = out.Stats.Exact + out.Stats.Fallback;
}
BENCHMARK(BM_DutchNextRound)->ArgsProduct({{1000, 2000, 10000}, {2, 5, 9, 11}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

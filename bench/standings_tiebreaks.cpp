// The standings with tie-break lists beside today's: Recompute on a Swiss field of 10,000 players
// after 11 rounds (random pairings, with forfeits, byes and unrated players) with the default list
// and with lists of eight tie-breaks from the regulations' catalogue.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "PairingFields.h"
#include "engine/uTour.h"

namespace {

using namespace pairing_fields;

TTour Played(int players) {
  TTour t = Field(players, ttSwiss, 7);
  RandomRounds(t, 11, 8, true, true);
  return t;
}

void Run(benchmark::State& state, const char* list) {
  Quiet();
  TTour t = Played(static_cast<int>(state.range(0)));
  std::string message;
  ParseTieBreakList(list, t.TieBreaks, message);
  // Unrated players would take the rating tie-breaks out of the list: count them instead.
  t.TieBreaks.Settings.Unrated = urFixedRating;
  for (auto _ : state) {
    t.Recompute(false);
    benchmark::DoNotOptimize(t.StandingsOrder.data());
  }
}

void BM_RecomputeDefaultList(benchmark::State& state) {
  Run(state, "default");
}
BENCHMARK(BM_RecomputeDefaultList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RecomputeEightTieBreaks(benchmark::State& state) {
  Run(state, "BH/C1,BH,DE,WIN,ARO/C1,SB/C1,PS,TPR");
}
BENCHMARK(BM_RecomputeEightTieBreaks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The costliest eight: Fore Buchholz and the opponents' averages look at every player twice, the
// perfect performance searches a rating per player, and direct encounter comes first, on whole
// score groups.
void BM_RecomputeEightCostlyTieBreaks(benchmark::State& state) {
  Run(state, "DE,FB/M1,AOB,SB/C2,KS,PTP,APPO,APRO");
}
BENCHMARK(BM_RecomputeEightCostlyTieBreaks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

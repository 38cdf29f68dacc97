// Costs of a large tournament on disk: loading and saving a file set of 10,000 players and 11 rounds
// (unchanged saves compare and write nothing; changed ones rewrite). The web page of it is measured
// by html_export.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchTournament.h"
#include "engine/uTour.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "tournament/uTournamentFiles.h"

namespace {

TTour& Big() {
  static TTour tour = MakeTournament(10000, 11);
  return tour;
}

const std::string& BigFile() {
  static const std::string name = [] {
    const std::string file = Folder() + "Big.tin";
    if (!SaveTournament(Big(), file)) std::abort();
    ClearWatchList();
    return file;
  }();
  return name;
}

void BM_LoadTournament(benchmark::State& state) {
  const std::string& file = BigFile();
  TTour tour;
  for (auto _ : state) {
    if (!LoadTournament(tour, file)) state.SkipWithError("load failed");
    ClearWatchList();
    benchmark::DoNotOptimize(tour.PlayerCount);
  }
}
BENCHMARK(BM_LoadTournament)->Unit(benchmark::kMillisecond);

void BM_SaveTournamentUnchanged(benchmark::State& state) {
  const std::string& file = BigFile();
  for (auto _ : state) {
    if (!SaveTournament(Big(), file)) state.SkipWithError("save failed");
    ClearWatchList();
  }
}
BENCHMARK(BM_SaveTournamentUnchanged)->Unit(benchmark::kMillisecond);

void BM_SaveTournamentChanged(benchmark::State& state) {
  const std::string& file = BigFile();
  TTour& tour = Big();
  for (auto _ : state) {
    // One rating and one result differ from the files on disk: the player list and the rounds
    // file are rewritten.
    tour.Players[0].Rating ^= 1;
    tour.Rounds[0].Desks[0].Result = tour.Rounds[0].Desks[0].Result == rsWin ? rsDraw : rsWin;
    if (!SaveTournament(tour, file)) state.SkipWithError("save failed");
    ClearWatchList();
  }
}
BENCHMARK(BM_SaveTournamentChanged)->Unit(benchmark::kMillisecond);

void BM_FileTexts(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerListText(Big()).size());
    benchmark::DoNotOptimize(RoundsText(Big()).size());
  }
}
BENCHMARK(BM_FileTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

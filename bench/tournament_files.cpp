// Costs of a large tournament on disk: loading and saving a file set of 10,000 players and 11 rounds
// (unchanged saves compare and write nothing; changed ones rewrite), and a changing command on it
// with and without taking the set's lock. The web page of it is measured by html_export.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchTournament.h"
#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"
#include "storage/uFileLock.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "tournament/uTournamentFiles.h"

namespace {

TTour& Big() {
  static TTour tour = MakeTournament(10000, 11);
  return tour;
}

// The big tournament saved in the folder under that name.
std::string SaveBig(const std::string& name) {
  const std::string file = Folder() + name;
  if (!SaveTournament(Big(), file)) std::abort();
  ClearWatchList();
  return file;
}

const std::string& BigFile() {
  static const std::string name = SaveBig("Big.tin");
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

// A changing command of zendrik-cli on the set (its own copy): load, one result changed, save.
// With the lock every run takes the set's lock and gives it up, as every command does; without
// it the lock is taken once for all runs, so that a run only loads and saves.
void BM_ChangeCommand(benchmark::State& state, bool lockEveryRun) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  static const std::string file = SaveBig("Change.tin");
  TFileLock held;
  if (!lockEveryRun && !LockTournament(held, file, lmExclusive)) state.SkipWithError("in use");
  TResult result = rsWin;
  for (auto _ : state) {
    TFileLock lock;
    if (lockEveryRun && !LockTournament(lock, file, lmExclusive)) state.SkipWithError("in use");
    TTour tour;
    if (!LoadTournament(tour, file)) state.SkipWithError("load failed");
    result = result == rsWin ? rsDraw : rsWin;
    tour.Rounds[0].Desks[0].Result = result;
    if (!SaveTournament(tour, file)) state.SkipWithError("save failed");
    ClearWatchList();
  }
}
BENCHMARK_CAPTURE(BM_ChangeCommand, WithLock, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeCommand, WithoutLock, false)->Unit(benchmark::kMillisecond);

// The lock alone: taken and given up, its file made and removed each time.
void BM_TournamentLock(benchmark::State& state) {
  const std::string file = Folder() + "Lock.tin";
  for (auto _ : state) {
    TFileLock lock;
    if (!LockTournament(lock, file, lmExclusive) || !lock.Held()) state.SkipWithError("not locked");
  }
}
BENCHMARK(BM_TournamentLock)->Unit(benchmark::kMicrosecond);

void BM_FileTexts(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerListText(Big()).size());
    benchmark::DoNotOptimize(RoundsText(Big()).size());
  }
}
BENCHMARK(BM_FileTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

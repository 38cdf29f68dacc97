// The cost of "zendrik-cli pair" on a 1,000-player Swiss after three played rounds: load the file
// set, recompute the standings, run the Create Pairing flow and save, each iteration from a fresh
// copy of the same files (the copy is not timed). Process start-up is left out; it is the same for
// every command.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "platform/uMessagePresenter.h"
#include "tournament/uMainCommands.h"
#include "tournament/uTournamentFiles.h"

namespace {

namespace fs = std::filesystem;

// Prepared builds the played field on its first call and saves it under "source"; later calls
// return the same paths. BM_CliPair1000 copies that folder over "work" before each iteration, then
// loads, ranks, pairs and saves there, so no iteration starts from the four rounds the previous
// one saved. A failing step marks the run as an error. main deletes the scratch folder after the
// benchmarks, taking its path from Prepared too.
struct TPrepared {
  fs::path Dir;
  fs::path Source;
  fs::path Work;
};

const TPrepared& Prepared() {
  static const TPrepared prepared = [] {
    TPrepared p;
    // The process id keeps concurrent runs apart; remove_all clears what an earlier process with
    // the same id may have left.
    p.Dir = fs::temp_directory_path() / ("zendrik-bench-pair-" + std::to_string(::getpid()));
    fs::remove_all(p.Dir);
    fs::create_directories(p.Dir / "source");
    fs::create_directories(p.Dir / "work");
    TTour tour;
    tour.TourType = ttSwiss;
    tour.PairingType = ptFIDE;
    tour.StartTime = 46000;
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
      TPlayer player;
      player.Name = "Player " + std::to_string(i + 1);
      player.Lot = i + 1;
      player.Rating = 1200 + static_cast<std::int32_t>(random() % 1400);
      player.BornDate = 30000 + static_cast<double>(random() % 9000);
      tour.AddPlayer(player);
    }
    const TResult results[] = {rsWin, rsDraw, rsLoss};
    for (int round = 0; round < 3; ++round) {
      tour.Recompute(false);
      CreatePairing(tour);
      TRound& r = tour.Rounds[static_cast<std::size_t>(tour.CurrentRound)];
      for (std::int32_t d = 0; d < r.DeskCount; ++d) {
        TDesk& desk = r.Desks[static_cast<std::size_t>(d)];
        // The result goes into the desk and into both players' entries, inverted for black.
        // Indexing by both sides needs two real players at each desk, which suits an even field of
        // 1000.
        desk.Result = results[random() % 3];
        tour.Players[static_cast<std::size_t>(desk.White)].Entries[static_cast<std::size_t>(round)].Result = desk.Result;
        tour.Players[static_cast<std::size_t>(desk.Black)].Entries[static_cast<std::size_t>(round)].Result =
            InverseResult(desk.Result);
      }
    }
    p.Source = p.Dir / "source" / "Big.tin";
    p.Work = p.Dir / "work" / "Big.tin";
    SaveTournament(tour, p.Source.string());
    return p;
  }();
  return prepared;
}

void BM_CliPair1000(benchmark::State& state) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  const TPrepared& p = Prepared();
  for (auto _ : state) {
    state.PauseTiming();
    // The previous iteration saved into "work", and without overwrite_existing the copy would fail
    // on files already there.
    fs::copy(p.Dir / "source", p.Dir / "work", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    TTour tour;
    if (!LoadTournament(tour, p.Work.string()))
      state.SkipWithError(presenter.Shown.empty() ? "load failed" : presenter.Shown.back().Text.c_str());
    // Round indexes start at 0, so three loaded rounds give 2, the last played one.
    tour.CurrentRound = tour.RoundCount - 1;
    RefreshStandings(tour);
    if (CreatePairing(tour) != cpPaired) state.SkipWithError("pairing failed");
    if (!SaveTournament(tour, p.Work.string())) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(tour.RoundCount);
  }
}
BENCHMARK(BM_CliPair1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // With the error_code overload a failed delete doesn't throw, and the exit code stays 0.
  fs::remove_all(Prepared().Dir, ec);
  return 0;
}

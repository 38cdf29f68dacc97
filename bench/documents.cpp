// Costs of the open documents: switching between two open 10,000-player tournaments (the move of
// the active tournament and the refresh of the "File", "Window" and tournament menus, without view
// windows; once more with the standings recomputed as the main window's refresh does), and
// reopening five tournaments at start from the options file (Sample-sized and 10,000 players).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchTournament.h"
#include "documents/uOpenedFiles.h"
#include "documents/uTourDocuments.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "tournament/uActiveTour.h"
#include "tournament/uMainCommands.h"

namespace {

// A saved tournament of that size under that name; its settings file.
std::string SavedTournament(const std::string& name, std::int32_t players, std::int32_t rounds) {
  const std::string file = Folder() + name + ".tin";
  if (!FileExistsEx(file)) {
    TTour tour = MakeTournament(players, rounds);
    if (!SaveTournament(tour, file)) std::abort();
    ClearWatchList();
  }
  return file;
}

// The main window's menus as a refresh rebuilds them: the manager's entries (with their keys) and
// the tournament commands' state.
std::size_t RefreshMenus(const TOpenedFiles& files) {
  std::vector<TMenuEntry> file = files.FileMenu(), window = files.WindowMenu();
  AutoHotkeys(file);
  AutoHotkeys(window);
  const TMainMenuState state = MainMenuState(ActiveTour);
  return file.size() + window.size() + state.SelectRounds.size();
}

void Switch(benchmark::State& state, bool recompute) {
  TOpenedFiles files;
  TTourDocuments documents(files);
  std::size_t entries = 0;
  documents.OnRefresh = [&] {
    if (recompute && ActiveTour != nullptr) RefreshStandings(*ActiveTour);
    entries = RefreshMenus(files);
  };
  files.CreateMenu();
  if (!files.OpenFile(SavedTournament("First", 10000, 11), false) ||
      !files.OpenFile(SavedTournament("Second", 10000, 11), false))
    state.SkipWithError("open failed");
  for (auto _ : state) {
    files.SelectWindow(files.ActiveIndex() == 0 ? 1 : 0);
    benchmark::DoNotOptimize(entries);
  }
}

void BM_SwitchTwoBigTournaments(benchmark::State& state) {
  Switch(state, false);
}
BENCHMARK(BM_SwitchTwoBigTournaments)->Unit(benchmark::kMicrosecond);

void BM_SwitchTwoBigTournamentsWithStandings(benchmark::State& state) {
  Switch(state, true);
}
BENCHMARK(BM_SwitchTwoBigTournamentsWithStandings)->Unit(benchmark::kMillisecond);

// Five tournaments of state.range(0) players reopened as the program starts: the options file is
// read, every tournament loaded and its shown round restored.
void BM_ReopenFiveAtStart(benchmark::State& state) {
  const auto players = static_cast<std::int32_t>(state.range(0));
  TDIniFile options(Folder() + "options" + std::to_string(players) + ".ini");
  options.WriteInteger("Opened Files", "Count", 5);
  for (int i = 0; i < 5; ++i)
    options.WriteString(
        "Opened Files", std::to_string(i),
        SavedTournament("Reopen" + std::to_string(players) + "-" + std::to_string(i), players, 9));
  options.WriteInteger("Opened Files", "Index", 2);
  for (auto _ : state) {
    auto files = std::make_unique<TOpenedFiles>();
    auto documents = std::make_unique<TTourDocuments>(*files);
    files->OptionsFile = &options;
    files->CreateMenu();
    if (files->Count() != 5) state.SkipWithError("not every tournament came back");
    state.PauseTiming();
    files->OptionsFile = nullptr;
    documents.reset();
    files.reset();
    ClearWatchList();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReopenFiveAtStart)->Arg(14)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

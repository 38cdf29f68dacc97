// Costs of a large tournament on disk and on the web page: loading and saving a file set of 10,000
// players and 11 rounds (unchanged saves compare and write nothing; changed ones rewrite), and the
// HTML export of it. The results table grows with the square of the players and is measured on a
// smaller field.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "BenchTournaments.h"
#include "engine/uTour.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uTournamentFiles.h"

namespace {

const std::string& Folder() {
  static const std::string folder = MakeBenchFolder("/tmp/zendrik-bench");
  return folder;
}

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

class TOneTournament : public TTournamentDocuments {
public:
  explicit TOneTournament(TTour& tour) : Held(tour) {}
  std::int32_t Count() const override { return 1; }
  std::int32_t ActiveIndex() const override { return 0; }
  void SetActive(std::int32_t) override {}
  std::string FileName(std::int32_t) const override { return Folder() + "Big.tin"; }
  std::int32_t FindItem(const std::string&) const override { return 0; }
  TTour* Tour(std::int32_t) override { return &Held; }
  void Changed() override {}
  TTour& Held;
};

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

void BM_HtmlExport(benchmark::State& state) {
  TOneTournament documents(Big());
  const std::string page = "<body>%title% %date% %avgelo%%players1%%playerssortedbylot%<table>%players%</table>"
                           "%cross1%<table>%round1%</table><table>%round11%</table>%rounds%</body>";
  std::size_t size = 0;
  for (auto _ : state) {
    size = FillHtmlTemplate(documents, page).size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["page_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_HtmlExport)->Unit(benchmark::kMillisecond);

void BM_HtmlResultsTable(benchmark::State& state) {
  TTour tour = MakeTournament(static_cast<std::int32_t>(state.range(0)), 11);
  for (auto _ : state) benchmark::DoNotOptimize(HtmlResultsTable(tour, false).size());
}
BENCHMARK(BM_HtmlResultsTable)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

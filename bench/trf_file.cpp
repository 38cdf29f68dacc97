// Costs of the tournament report file for a tournament of 10,000 players and 11 finished rounds:
// writing its text (standings over all rounds included), writing the file, reading the text back
// into a tournament, and the whole import into a new file set.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchTournament.h"
#include "evaluator/uParserMsg.h"
#include "storage/uWatch.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"

namespace {

// Every round finished, as a tournament is when its report goes out: an unknown result ("? - ?")
// becomes a draw.
TTour& Big() {
  static TTour tour = [] {
    TTour t = MakeTournament(10000, 11);
    for (TRound& round : t.Rounds)
      for (TDesk& desk : round.Desks)
        if (desk.Result == rsUnknown) desk.Result = rsDraw;
    DeriveRoundEntries(t);
    t.Recompute(true);
    return t;
  }();
  return tour;
}

const std::string& BigText() {
  static const std::string text = TrfText(Big());
  return text;
}

const std::string& BigFile() {
  static const std::string name = [] {
    const std::string file = Folder() + "Big.trf";
    if (!ExportToTrf(Big(), file)) std::abort();
    return file;
  }();
  return name;
}

void BM_TrfText(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    size = TrfText(Big()).size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_TrfText)->Unit(benchmark::kMillisecond);

void BM_ExportToTrf(benchmark::State& state) {
  const std::string file = Folder() + "Export.trf";
  for (auto _ : state) {
    // A file that exists with other content is replaced, as a second export after a change is.
    state.PauseTiming();
    std::filesystem::remove(file);
    state.ResumeTiming();
    if (!ExportToTrf(Big(), file)) state.SkipWithError("export failed");
  }
}
BENCHMARK(BM_ExportToTrf)->Unit(benchmark::kMillisecond);

void BM_ReadTrf(benchmark::State& state) {
  const std::string& text = BigText();
  for (auto _ : state) {
    TTour tour;
    TParserMessages messages;
    std::string dropped;
    if (!ReadTrf(text, tour, messages, dropped)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(tour.PlayerCount);
  }
}
BENCHMARK(BM_ReadTrf)->Unit(benchmark::kMillisecond);

void BM_ImportFromTrf(benchmark::State& state) {
  const std::string& source = BigFile();
  int k = 0;
  for (auto _ : state) {
    const std::string tin = Folder() + "Imported" + std::to_string(k++) + ".tin";
    if (ImportFromTrf(source, tin) != tiImported) state.SkipWithError("import failed");
    state.PauseTiming();
    for (const char* ext : {"tin", "tpl", "tro", "trd"})
      std::filesystem::remove(TournamentFileName(tin, ext));
    ClearWatchList();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportFromTrf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The standings of a 10,000-player, 11-round tournament as a PDF file: building the print tables,
// cutting them into pages and painting every page (about 200 of them).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPdfWriter>

#include "BenchGui.h"
#include "BenchTournament.h"
#include "gui/uQtPrint.h"

namespace {

void BM_StandingsPdf(benchmark::State& state) {
  TTour tour = MakeTournament(static_cast<std::int32_t>(state.range(0)), 11);
  tour.Recompute(false);
  int pages = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::vector<TPrintTable> tables = PrintTables(tour, pcStandings, TTableOptions{});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    pages = PrintPageCount(writer, tables);
    PaintPrintPages(writer, PrintHeading(tour), tables);
    bytes = buffer.size();
  }
  state.counters["pages"] = pages;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StandingsPdf)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  return RunGuiBenchmarks(argc, argv);
}

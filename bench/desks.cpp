// The desks window's share of entering one result in a large tournament: the result itself, the
// standings recomputed up to the shown round, and the cells of one screen of the grid (the grid
// asks only for the rows it shows).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchTournament.h"
#include "engine/uDesk.h"
#include "tournament/uMainCommands.h"

namespace {

constexpr std::int32_t ScreenRows = 40;

std::size_t PaintScreen(const TTour& t, std::int32_t firstRow) {
  std::size_t length = 0;
  const std::int32_t rows = DeskRowCount(&t);
  for (std::int32_t row = firstRow; row < firstRow + ScreenRows && row < rows; ++row)
    for (int column = 0; column < DeskColumnCount; ++column) length += DeskCellText(t, column, row).size();
  return length;
}

void BM_DeskResultEntered(benchmark::State& state) {
  TTour t = MakeTournament(static_cast<std::int32_t>(state.range(0)), 11);
  t.CurrentRound = t.RoundCount - 1;
  const std::int32_t rows = DeskRowCount(&t);
  std::int32_t row = 0;
  int code = rsWin;
  for (auto _ : state) {
    SetResult(t, {row}, code);
    RefreshStandings(t);
    benchmark::DoNotOptimize(PaintScreen(t, row));
    row = (row + 2 * 97) % rows;
    code = code == rsWin ? rsDraw : rsWin;
  }
}
BENCHMARK(BM_DeskResultEntered)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One screen of cells alone, as every repaint asks for it.
void BM_DeskScreenCells(benchmark::State& state) {
  TTour t = MakeTournament(10000, 11);
  t.CurrentRound = t.RoundCount - 1;
  for (auto _ : state) benchmark::DoNotOptimize(PaintScreen(t, 2000));
}
BENCHMARK(BM_DeskScreenCells)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

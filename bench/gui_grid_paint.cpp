// One full repaint of the grid widget (offscreen) for 1,000 and for 100,000 rows: the grid asks
// OnGetData only for the rows in view, so both should cost the same.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>

#include "gui/uDView.h"

namespace {

void BM_RepaintGrid(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  TDView view;
  view.resize(800, 600);
  view.OnGetData = [](TDViewState&, std::string& data, std::int32_t column, std::int32_t row, const TRect&) {
    data = column == 0 ? "Player " + std::to_string(row) : std::to_string(row % 97 + column);
  };
  for (const char* caption : {"Player Name", "Rating", "Club", "Score", "Buch.", "SB"})
    view.AddColumn(caption, 120);
  view.SetRowCount(rows);
  view.SetSortColumns({{1, true}, {0, false}});
  view.show();
  QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::int64_t cells = 0;
  for (auto _ : state) {
    view.viewport()->render(&image);
    cells += view.VisiblePositionCount() * view.ShownColumnCount();
  }
  state.counters["cells/paint"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RepaintGrid)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

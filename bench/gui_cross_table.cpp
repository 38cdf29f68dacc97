// The table window's grid with the cross table player against player for 1,000 players and 11
// rounds (1,016 columns), offscreen: the refresh after a change (rows, columns, sort and the scan for
// empty columns) and one repaint of the view scrolled into the middle of the table. The counters
// show how many cells the grid asked for: a repaint asks only for the cells in view.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <string>

#include "BenchTournament.h"
#include "gui/uDView.h"
#include "tournament/uTable.h"

namespace {

struct TCrossTable {
  explicit TCrossTable(std::int32_t players) : Tour(MakeTournament(players, 11)) {
    View.resize(1000, 700);
    Table.Options.CrossRound = false;
    // Counts the cells the grid asks for, then answers as the window does.
    auto answer = View.OnGetData;
    View.OnGetData = [this, answer](TDViewState& sender, std::string& data, std::int32_t column,
                                    std::int32_t row, const TRect& rect) {
      ++Asked;
      answer(sender, data, column, row, rect);
    };
    View.show();
    Table.Refresh();
  }
  TTour Tour;
  TTour* Active = &Tour;
  TDView View;
  TTableGrid Table{View, Active};
  std::int64_t Asked = 0;
};

void BM_CrossTableByPlayerRefresh(benchmark::State& state) {
  TCrossTable table(static_cast<std::int32_t>(state.range(0)));
  table.Asked = 0;
  for (auto _ : state) table.Table.Refresh();
  state.counters["cells/refresh"] =
      static_cast<double>(table.Asked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrossTableByPlayerRefresh)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CrossTableByPlayerRepaint(benchmark::State& state) {
  TCrossTable table(static_cast<std::int32_t>(state.range(0)));
  // The middle of the table, where neither the standings nor the first opponents are in view.
  table.View.horizontalScrollBar()->setValue(table.View.horizontalScrollBar()->maximum() / 2);
  table.View.verticalScrollBar()->setValue(table.View.verticalScrollBar()->maximum() / 2);
  QImage image(table.View.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  table.View.viewport()->render(&image);
  table.Asked = 0;
  for (auto _ : state) table.View.viewport()->render(&image);
  state.counters["cells/paint"] = static_cast<double>(table.Asked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrossTableByPlayerRepaint)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Folder();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

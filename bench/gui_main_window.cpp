// The main window with both view windows on a 10,000-player, 11-round tournament (offscreen):
// opening the saved tournament until the main, table and desks windows have painted, and the
// refresh after one result was entered (the standings recomputed, both views, the menus).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

#include "BenchGui.h"
#include "BenchTournament.h"
#include "engine/uDesk.h"
#include "gui/uMain.h"
#include "gui/ufDesk.h"
#include "gui/ufTable.h"
#include "storage/uWatch.h"

namespace {

std::string SavedTournament() {
  const std::string file = Folder() + "Large.tin";
  if (!FileExistsEx(file)) {
    TTour tour = MakeTournament(10000, 11);
    if (!SaveTournament(tour, file)) std::abort();
    ClearWatchList();
  }
  return file;
}

// What the screen would show: every window painted once.
void Paint(TfMain& window) {
  for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(window.fTable),
                     static_cast<QWidget*>(window.fDesk)})
    benchmark::DoNotOptimize(w->grab());
}

void BM_OpenUntilPainted(benchmark::State& state) {
  const std::string file = SavedTournament();
  TfMain window;
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    if (!window.OpenedFiles.OpenFile(file, false) || ActiveTour->PlayerCount != 10000) {
      state.SkipWithError("open failed");
      break;
    }
    QApplication::processEvents();
    Paint(window);
    state.PauseTiming();
    window.OpenedFiles.CloseFile(0);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenUntilPainted)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefreshAfterOneResult(benchmark::State& state) {
  TfMain window;
  window.show();
  QApplication::processEvents();
  if (!window.OpenedFiles.OpenFile(SavedTournament(), false)) state.SkipWithError("open failed");
  QApplication::processEvents();
  int tag = 1;
  for (auto _ : state) {
    tag = tag == 1 ? 2 : 1; // a win, then a draw, on the first desk of the last round
    SetResult(*ActiveTour, {0}, tag);
    window.MarkModified();
    window.Refresh();
    if (state.range(0) != 0) Paint(window);
  }
  window.OpenedFiles.GetItem(0)->Modified = false;
}
// Arg 0: the refresh alone; 1: with the windows painted after it.
BENCHMARK(BM_RefreshAfterOneResult)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  return RunGuiBenchmarks(argc, argv);
}

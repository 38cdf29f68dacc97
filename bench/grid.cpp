// Costs of the grid's rules on a 100,000-row table answered by OnGetData: a two-column sort
// through the cell texts (no OnColumnClick), the same sort through an OnColumnClick handler that
// sorts its own keys, and filtering. Names and clubs repeat, so both sort keys matter.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "controls/uDView.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"

namespace {

constexpr std::int32_t Rows = 100'000;

struct TTable {
  std::vector<std::string> Names;
  std::vector<std::string> Clubs;
  std::vector<std::int32_t> Scores; // tenths of a point
};

const TTable& Table() {
  static const TTable table = [] {
    const char* first[] = {"Jan",    "Petr", "Eva",   "Tomáš", "Lucie",
                           "Martin", "Jana", "Pavel", "Alena", "Karel"};
    const char* last[] = {"Novák", "Svoboda", "Dvořák", "Černý", "Procházka", "Kučera", "Veselý", "Horák"};
    TTable t;
    std::mt19937 random(11);
    for (std::int32_t i = 0; i < Rows; ++i) {
      t.Names.push_back(std::string(last[random() % 8]) + " " + first[random() % 10] + " " +
                        std::to_string(random() % 5000));
      t.Clubs.push_back("ŠK Club " + std::to_string(random() % 300));
      t.Scores.push_back(static_cast<std::int32_t>(random() % 19) * 5);
    }
    return t;
  }();
  return table;
}

// A grid of name, club and score answered from the table, as a window answers it.
void Setup(TDViewState& grid) {
  const TTable& t = Table();
  grid.OnGetData = [&t](TDViewState&, std::string& data, std::int32_t column, std::int32_t row,
                        const TRect&) {
    const auto r = static_cast<std::size_t>(row);
    switch (column) {
    case 0:
      data = t.Names[r];
      break;
    case 1:
      data = t.Clubs[r];
      break;
    default:
      data = NumberToText(t.Scores[r], 1, ofDisplay);
      break;
    }
  };
  grid.AddColumn("Player Name");
  grid.AddColumn("Club");
  grid.AddColumn("Score");
  grid.SetRowCount(Rows);
}

void BM_SortTwoColumnsByText(benchmark::State& state) {
  TDViewState grid;
  Setup(grid);
  bool descending = false;
  for (auto _ : state) {
    grid.SetSortColumns({{1, descending}, {0, false}}); // club, then name
    descending = !descending;
    benchmark::DoNotOptimize(grid.DisplayOrder().data());
  }
}
BENCHMARK(BM_SortTwoColumnsByText)->Unit(benchmark::kMillisecond);

void BM_SortTwoColumnsByHandler(benchmark::State& state) {
  TDViewState grid;
  Setup(grid);
  const TTable& t = Table();
  std::vector<std::int32_t> keys;
  grid.OnColumnClick = [&](TDViewState& sender, const TColumn&) {
    const auto order = sender.ShownOrder();
    if (sender.CurrentSortColumn() == 2) {
      keys.resize(order.size());
      for (std::size_t i = 0; i < order.size(); ++i) keys[i] = t.Scores[static_cast<std::size_t>(order[i])];
      SortSigned(true, false, order, keys);
    } else {
      SortStrings(order, sender.CurrentSortColumn() == 0 ? t.Names : t.Clubs,
                  static_cast<std::int32_t>(order.size()), false);
    }
  };
  bool descending = false;
  for (auto _ : state) {
    grid.SetSortColumns({{2, descending}, {0, false}}); // score, then name
    descending = !descending;
    benchmark::DoNotOptimize(grid.DisplayOrder().data());
  }
}
BENCHMARK(BM_SortTwoColumnsByHandler)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
  TDViewState grid;
  Setup(grid);
  const char* filters[] = {"novák", "club 12"};
  std::size_t i = 0;
  for (auto _ : state) {
    grid.SetFilterText(filters[i++ % 2]);
    benchmark::DoNotOptimize(grid.ShownRowCount());
  }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

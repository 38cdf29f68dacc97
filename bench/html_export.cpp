// The web page of a large tournament: the whole export (template read, filled, page written) of the
// shipped template for 1,000, 10,000 and 100,000 players over 11 rounds, reporting the page size
// (per player, to show it grows with the games) and the export's peak heap beyond what was held
// before it. The results table of every player against every player grows with the square of the
// field; the shipped template leaves it out above 40 players, and it is measured apart.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <new>
#include <string>

#include "BenchTournament.h"
#include "storage/uFiles.h"
#include "tournament/uHtmlExport.h"

// Heap bytes in use and their peak, counted by the global allocation functions of this program.
namespace {
std::size_t HeapInUse = 0;
std::size_t HeapPeak = 0;

// Kept out of line, so the compiler does not pair a malloc seen through operator new with a free.
[[gnu::noinline]] void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  HeapInUse += malloc_usable_size(p);
  if (HeapInUse > HeapPeak) HeapPeak = HeapInUse;
  return p;
}

[[gnu::noinline]] void Uncounted(void* p) {
  if (p == nullptr) return;
  HeapInUse -= malloc_usable_size(p);
  std::free(p);
}
} // namespace

void* operator new(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

// The shipped template, as the build copies it beside the programs.
std::string ShippedTemplate() {
  std::string text;
  if (!ReadStringFromFile(ZENDRIK_SOURCE_DIR "/data/Template.html", text)) std::abort();
  return text;
}

class TOneTournament : public TTournamentDocuments {
public:
  TOneTournament(TTour& tour, std::string fileName) : Held(tour), Name(std::move(fileName)) {}
  std::int32_t Count() const override { return 1; }
  std::int32_t ActiveIndex() const override { return 0; }
  void SetActive(std::int32_t) override {}
  std::string FileName(std::int32_t) const override { return Name; }
  std::int32_t FindItem(const std::string&) const override { return 0; }
  TTour* Tour(std::int32_t) override { return &Held; }
  void Changed() override {}
  TTour& Held;
  std::string Name;
};

TTour& Field(std::int32_t players) {
  static std::map<std::int32_t, TTour> fields;
  auto it = fields.find(players);
  if (it == fields.end()) it = fields.emplace(players, MakeTournament(players, 11)).first;
  return it->second;
}

void BM_HtmlExport(benchmark::State& state) {
  const auto players = static_cast<std::int32_t>(state.range(0));
  const std::string folder = Folder() + std::to_string(players) + "/";
  if (!CreateDirEx(folder) || !WriteStringToFile(folder + "Template.html", ShippedTemplate(), false, 0))
    state.SkipWithError("no template");
  TOneTournament documents(Field(players), folder + "Open.tin");
  std::size_t peak = 0;
  for (auto _ : state) {
    // A changed page is written each time: the round description differs.
    documents.Held.RoundDescriptions[0] = "Round 1 " + std::to_string(state.iterations());
    const std::size_t before = HeapInUse;
    HeapPeak = before;
    if (!ExportToHtml(documents)) state.SkipWithError("export failed");
    peak = std::max(peak, HeapPeak - before);
  }
  const double page = static_cast<double>(std::filesystem::file_size(folder + "Open.html"));
  state.counters["page_MB"] = page / 1e6;
  state.counters["page_bytes_per_player"] = page / static_cast<double>(players);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_page_byte"] = static_cast<double>(peak) / page;
}
BENCHMARK(BM_HtmlExport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HtmlResultsTable(benchmark::State& state) {
  TTour tour = MakeTournament(static_cast<std::int32_t>(state.range(0)), 11);
  std::size_t size = 0;
  for (auto _ : state) {
    size = HtmlResultsTable(tour, false).size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["table_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_HtmlResultsTable)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

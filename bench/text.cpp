// Costs of the hot text paths: grid cells format integers on every repaint, and the standings sort
// by several keys with the stable index sort.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/uOutputFormat.h"
#include "text/uSorts.h"

namespace {

// Values of every length, so that no branch predictor learns one digit count.
std::vector<std::int32_t> Values() {
  std::vector<std::int32_t> values(4096);
  std::mt19937 random(1);
  for (auto& v : values) {
    const int digits = static_cast<int>(random() % 9) + 1;
    std::int32_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    v = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(limit));
    if (random() % 4 == 0) v = -v;
  }
  return values;
}

void BM_ToCharsBaseline(benchmark::State& state) {
  const auto values = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    char buf[12];
    const auto result = std::to_chars(buf, buf + sizeof buf, values[i++ & 4095]);
    std::string text(buf, result.ptr);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ToCharsBaseline);

void BM_NumberToTextInt32File(benchmark::State& state) {
  const auto values = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = NumberToText(values[i++ & 4095], ofFile);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_NumberToTextInt32File);

void BM_NumberToTextInt32Display(benchmark::State& state) {
  ReadLocaleFormats("de_DE");
  const auto values = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = NumberToText(values[i++ & 4095], ofDisplay);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_NumberToTextInt32Display);

void BM_NumberToTextScaledHtml(benchmark::State& state) {
  const auto values = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = NumberToText(values[i++ & 4095], 2, ofHtml);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_NumberToTextScaledHtml);

constexpr std::size_t SortCount = 100'000;

std::vector<std::int32_t> SortKeys(std::int32_t spread) {
  std::vector<std::int32_t> keys(SortCount);
  std::mt19937 random(2);
  for (auto& k : keys)
    k = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(spread)) - spread / 2;
  return keys;
}

// spread (the argument): how many different keys (scores have few, ratings many).
void SortSignedBench(benchmark::State& state, bool stable) {
  const auto source = SortKeys(static_cast<std::int32_t>(state.range(0)));
  std::vector<std::int32_t> keys(SortCount);
  std::vector<std::int32_t> index(SortCount);
  for (auto _ : state) {
    keys = source;
    std::iota(index.begin(), index.end(), 0);
    SortSigned(stable, false, index, keys);
    benchmark::DoNotOptimize(index.data());
  }
}

void BM_SortSignedStable(benchmark::State& state) { SortSignedBench(state, true); }
BENCHMARK(BM_SortSignedStable)->Arg(100)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

void BM_StdStableSort(benchmark::State& state) {
  const auto source = SortKeys(static_cast<std::int32_t>(state.range(0)));
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs(SortCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < SortCount; ++i) pairs[i] = {source[i], static_cast<std::int32_t>(i)};
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_StdStableSort)->Arg(100)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

void BM_SortSignedUnstable(benchmark::State& state) { SortSignedBench(state, false); }
BENCHMARK(BM_SortSignedUnstable)->Arg(100)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

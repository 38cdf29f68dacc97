// Every rating and lot of a player list is read through TextToInt, and typed fields through the
// expression parser: the cost of a plain number, of a small expression and of a date per call.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "evaluator/uParserMsg.h"
#include "text/uInputFormat.h"

namespace {

void BM_TextToIntPlain(benchmark::State& state) {
  const std::array<std::string, 4> texts{"1850", "2405", "17", "10000"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextToInt(texts[i++ & 3], false, 0, 0, 2147483647, 1, nullptr));
  }
}
BENCHMARK(BM_TextToIntPlain);

// Signs and decimal points read without the parser as well.
void BM_TextToIntPlainSignedAndDecimal(benchmark::State& state) {
  const std::array<std::string, 4> texts{"-1", "2.5", "+17", "0.5"};
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TextToInt(texts[i++ & 3], false, -100, 0, 1000, 10, nullptr));
}
BENCHMARK(BM_TextToIntPlainSignedAndDecimal);

void BM_TextToIntThroughParser(benchmark::State& state) {
  // A trailing blank keeps the text off the fast path: the same number through the full evaluation.
  const std::string text = "1850 ";
  for (auto _ : state) benchmark::DoNotOptimize(TextToInt(text, false, 0, 0, 2147483647, 1, nullptr));
}
BENCHMARK(BM_TextToIntThroughParser);

void BM_TextToRealExpression(benchmark::State& state) {
  const std::string text = "Avg(1800; 1900) + 2*(3+4)";
  for (auto _ : state) benchmark::DoNotOptimize(TextToReal(text, false, nullptr, 0, 0, 1e6L));
}
BENCHMARK(BM_TextToRealExpression);

void BM_TextToDateFile(benchmark::State& state) {
  const std::string text = "1985-05-12";
  for (auto _ : state) benchmark::DoNotOptimize(TextToDate(text, ifFile));
}
BENCHMARK(BM_TextToDateFile);

} // namespace

BENCHMARK_MAIN();

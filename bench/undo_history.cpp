// What the undo history costs on a large tournament: recording a result (the comparison after every
// change), a refresh without a change (navigation), undoing and redoing a result, recording a whole
// new round, and the memory the history holds (counter "history_bytes", with "bytes_per_step" for
// the steps alone).

#include <benchmark/benchmark.h>

#include "BenchTournament.h"
#include "engine/uDesk.h"
#include "tournament/uUndo.h"

namespace {

void BM_UndoRecordResult(benchmark::State& state) {
  TTour t = MakeTournament(static_cast<std::int32_t>(state.range(0)), 9);
  t.CurrentRound = t.RoundCount - 1;
  TUndoHistory& history = TUndoHistory::Of(t);
  history.Record(t);
  const std::size_t baseBytes = history.MemoryBytes();
  const std::int32_t rows = DeskRowCount(&t);
  std::int32_t row = 0;
  int code = rsWin;
  for (auto _ : state) {
    SetResult(t, {row}, code);
    benchmark::DoNotOptimize(history.Record(t));
    row = (row + 2 * 97) % rows;
    code = code == rsWin ? rsDraw : rsWin;
  }
  const std::size_t steps = history.StepCount();
  state.counters["history_bytes"] = static_cast<double>(history.MemoryBytes());
  state.counters["base_bytes"] = static_cast<double>(baseBytes);
  state.counters["bytes_per_step"] =
      steps > 0 ? static_cast<double>(history.MemoryBytes() - baseBytes) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_UndoRecordResult)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UndoRecordNothingChanged(benchmark::State& state) {
  TTour t = MakeTournament(static_cast<std::int32_t>(state.range(0)), 9);
  TUndoHistory& history = TUndoHistory::Of(t);
  history.Record(t);
  for (auto _ : state) {
    t.CurrentRound = (t.CurrentRound + 1) % t.RoundCount;
    benchmark::DoNotOptimize(history.Record(t));
  }
}
BENCHMARK(BM_UndoRecordNothingChanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UndoAndRedoAResult(benchmark::State& state) {
  TTour t = MakeTournament(static_cast<std::int32_t>(state.range(0)), 9);
  t.CurrentRound = t.RoundCount - 1;
  TUndoHistory& history = TUndoHistory::Of(t);
  history.Record(t);
  SetResult(t, {0}, rsDraw);
  history.Record(t);
  for (auto _ : state) {
    history.Undo(t);
    history.Redo(t);
  }
}
BENCHMARK(BM_UndoAndRedoAResult)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A new round appears (as after a pairing): the step holds the whole round.
void BM_UndoRecordNewRound(benchmark::State& state) {
  const TTour full = MakeTournament(static_cast<std::int32_t>(state.range(0)), 10);
  TTour t = full;
  t.TruncateRounds(9);
  TUndoHistory& history = TUndoHistory::Of(t);
  history.Record(t);
  std::size_t stepBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.Rounds.push_back(full.Rounds[9]);
    ++t.RoundCount;
    DeriveRoundEntries(t);
    const std::size_t before = history.MemoryBytes();
    state.ResumeTiming();
    history.Record(t);
    state.PauseTiming();
    stepBytes = history.MemoryBytes() - before;
    history.Undo(t);
    state.ResumeTiming();
  }
  state.counters["step_bytes"] = static_cast<double>(stepBytes);
}
BENCHMARK(BM_UndoRecordNewRound)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

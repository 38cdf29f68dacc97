// Costs of a large tournament on disk: loading and saving a file set of 10,000 players and 11 rounds
// (the load beside ReadLn also at 1,000 and 100,000)
// (unchanged saves compare and write nothing; changed ones rewrite), each beside reading the lines
// of the same four files (ReadLn) or writing their bytes in the same iterations, and a changing
// command on it with and without taking the set's lock. The web page of it is measured by
// html_export.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchTournament.h"
#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"
#include "storage/uFile.h"
#include "storage/uFileLock.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "tournament/uTournamentFiles.h"

namespace {

TTour& Big() {
  static TTour tour = MakeTournament(10000, 11);
  return tour;
}

// The big tournament saved in the folder under that name.
std::string SaveBig(const std::string& name) {
  const std::string file = Folder() + name;
  if (!SaveTournament(Big(), file)) std::abort();
  ClearWatchList();
  return file;
}

const std::string& BigFile() {
  static const std::string name = SaveBig("Big.tin");
  return name;
}

void BM_LoadTournament(benchmark::State& state) {
  const std::string& file = BigFile();
  TTour tour;
  for (auto _ : state) {
    if (!LoadTournament(tour, file)) state.SkipWithError("load failed");
    ClearWatchList();
    benchmark::DoNotOptimize(tour.PlayerCount);
  }
}
BENCHMARK(BM_LoadTournament)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

const char* const SetExtensions[] = {".tin", ".tpl", ".tro", ".trd"};

// Every line of the four files of the set through the file reader the load uses; the bytes read.
std::size_t ReadLines(const std::string& file) {
  std::size_t bytes = 0;
  std::string line;
  for (const char* ext : SetExtensions) {
    TFile f;
    if (!f.Open(DelFileExt(file) + ext, fmReadOnly)) std::abort();
    while (f.ReadLn(line)) bytes += line.size() + 2;
    f.Close();
  }
  return bytes;
}

// The set of that many players and 11 rounds, saved once.
const std::string& SetFile(std::int32_t players) {
  if (players == 10000) return BigFile();
  static std::map<std::int32_t, std::string> files;
  auto found = files.find(players);
  if (found == files.end()) {
    TTour tour = MakeTournament(players, 11);
    const std::string file = Folder() + "Set" + std::to_string(players) + ".tin";
    if (!SaveTournament(tour, file)) std::abort();
    ClearWatchList();
    found = files.emplace(players, file).first;
  }
  return found->second;
}

// The load, timed, beside ReadLn over the same files in the same iterations (bytes: the lines'
// bytes read).
void BM_LoadBesideReadLn(benchmark::State& state) {
  const std::string& file = SetFile(static_cast<std::int32_t>(state.range(0)));
  TTour tour;
  double load = 0, lines = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    bytes = ReadLines(file);
    benchmark::DoNotOptimize(bytes);
    lines += Seconds(start);
    start = Clock::now();
    if (!LoadTournament(tour, file)) state.SkipWithError("load failed");
    const double l = Seconds(start);
    state.SetIterationTime(l);
    load += l;
    ClearWatchList();
  }
  state.counters["readln_ms"] = 1000 * lines / static_cast<double>(state.iterations());
  state.counters["ratio"] = load / lines;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadBesideReadLn)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(100000);

// Writes the texts to those files as they are, each closed (and with sync also flushed to the disk,
// as a save does before it replaces a file).
void WriteBytes(const std::string& base, const std::string* texts, bool sync) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = base + SetExtensions[i];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, texts[i].data(), texts[i].size()) != static_cast<ssize_t>(texts[i].size())) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
  }
}

// A changed save, timed, beside writing the same bytes to other files in the same iterations.
void BM_SaveBesideWrite(benchmark::State& state) {
  const std::string& file = BigFile();
  TTour& tour = Big();
  const std::string copy = Folder() + "BytesOnly";
  double save = 0, write = 0, synced = 0;
  for (auto _ : state) {
    tour.Players[0].Rating ^= 1;
    tour.Rounds[0].Desks[0].Result = tour.Rounds[0].Desks[0].Result == rsWin ? rsDraw : rsWin;
    Clock::time_point start = Clock::now();
    if (!SaveTournament(tour, file)) state.SkipWithError("save failed");
    const double s = Seconds(start);
    state.SetIterationTime(s);
    save += s;
    ClearWatchList();
    std::string texts[4];
    for (int i = 0; i < 4; ++i)
      if (!ReadStringFromFile(DelFileExt(file) + SetExtensions[i], texts[i])) std::abort();
    start = Clock::now();
    WriteBytes(copy, texts, false);
    write += Seconds(start);
    start = Clock::now();
    WriteBytes(copy, texts, true);
    synced += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["write_ms"] = 1000 * write / n;
  state.counters["write_fsync_ms"] = 1000 * synced / n;
  state.counters["ratio"] = save / write;
  state.counters["ratio_fsync"] = save / synced;
}
BENCHMARK(BM_SaveBesideWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveTournamentUnchanged(benchmark::State& state) {
  const std::string& file = BigFile();
  for (auto _ : state) {
    if (!SaveTournament(Big(), file)) state.SkipWithError("save failed");
    ClearWatchList();
  }
}
BENCHMARK(BM_SaveTournamentUnchanged)->Unit(benchmark::kMillisecond);

void BM_SaveTournamentChanged(benchmark::State& state) {
  const std::string& file = BigFile();
  TTour& tour = Big();
  for (auto _ : state) {
    // One rating and one result differ from the files on disk: the player list and the rounds
    // file are rewritten.
    tour.Players[0].Rating ^= 1;
    tour.Rounds[0].Desks[0].Result = tour.Rounds[0].Desks[0].Result == rsWin ? rsDraw : rsWin;
    if (!SaveTournament(tour, file)) state.SkipWithError("save failed");
    ClearWatchList();
  }
}
BENCHMARK(BM_SaveTournamentChanged)->Unit(benchmark::kMillisecond);

// A changing command of zendrik-cli on the set (its own copy): load, one result changed, save.
// With the lock every run takes the set's lock and gives it up, as every command does; without
// it the lock is taken once for all runs, so that a run only loads and saves.
void BM_ChangeCommand(benchmark::State& state, bool lockEveryRun) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  static const std::string file = SaveBig("Change.tin");
  TFileLock held;
  if (!lockEveryRun && !LockTournament(held, file, lmExclusive)) state.SkipWithError("in use");
  TResult result = rsWin;
  for (auto _ : state) {
    TFileLock lock;
    if (lockEveryRun && !LockTournament(lock, file, lmExclusive)) state.SkipWithError("in use");
    TTour tour;
    if (!LoadTournament(tour, file)) state.SkipWithError("load failed");
    result = result == rsWin ? rsDraw : rsWin;
    tour.Rounds[0].Desks[0].Result = result;
    if (!SaveTournament(tour, file)) state.SkipWithError("save failed");
    ClearWatchList();
  }
}
BENCHMARK_CAPTURE(BM_ChangeCommand, WithLock, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeCommand, WithoutLock, false)->Unit(benchmark::kMillisecond);

// The lock alone: taken and given up, its file made and removed each time.
void BM_TournamentLock(benchmark::State& state) {
  const std::string file = Folder() + "Lock.tin";
  for (auto _ : state) {
    TFileLock lock;
    if (!LockTournament(lock, file, lmExclusive) || !lock.Held()) state.SkipWithError("not locked");
  }
}
BENCHMARK(BM_TournamentLock)->Unit(benchmark::kMicrosecond);

void BM_FileTexts(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerListText(Big()).size());
    benchmark::DoNotOptimize(RoundsText(Big()).size());
  }
}
BENCHMARK(BM_FileTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

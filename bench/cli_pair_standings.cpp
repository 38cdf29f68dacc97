// "zendrik-cli pair" beside "zendrik-cli standings" on the same Swiss file set, in-process (process
// start-up left out, it is the same for both): from 1,000 to 100,000 players, before each round.
// Pair loads the set, recomputes the standings, pairs the next round, saves and prints its desks;
// standings loads, recomputes and prints the table. The time reported is the pair's; "standings_ms"
// is the standings command of the same iterations and "ratio" the one over the other, so both come
// from the same moments of a shared machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>

#include "BenchTournament.h"
#include "PairingFields.h"
#include "cli/uCli.h"
#include "storage/uWatch.h"

namespace {

using namespace pairing_fields;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Output nobody reads.
class TNullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The file set of a field of `players` before round `round` (from 1), written once per program:
// the rounds before it paired by the engine, with random results.
const std::string& SetBefore(int players, int round) {
  static std::map<std::pair<int, int>, std::string> sets;
  static std::map<int, std::pair<TTour, int>> played; // the field so far and the rounds it has
  const auto key = std::make_pair(players, round);
  if (auto found = sets.find(key); found != sets.end()) return found->second;
  auto [it, fresh] = played.try_emplace(players, Field(players, ttSwiss, 7), 0);
  TTour& t = it->second.first;
  std::mt19937 rng(static_cast<std::uint32_t>(players));
  while (it->second.second < round - 1) {
    t.Recompute(false);
    if (!t.CreateNextRound()) std::abort();
    PlayRound(t, rng);
    ++it->second.second;
  }
  t.Recompute(false);
  const std::string folder = Folder() + std::to_string(players) + "-" + std::to_string(round) + "/";
  fs::create_directories(folder);
  if (!SaveTournament(t, folder + "t.tin")) std::abort();
  return sets.emplace(key, folder + "t.tin").first->second;
}

void PairBesideStandings(benchmark::State& state) {
  Quiet();
  const int players = static_cast<int>(state.range(0)), round = static_cast<int>(state.range(1));
  const std::string& source = SetBefore(players, round);
  const fs::path work = fs::path(Folder()) / "work";
  TNullBuffer nothing;
  std::ostream out(&nothing);
  double pair = 0, standings = 0;
  for (auto _ : state) {
    fs::remove_all(work);
    fs::create_directories(work);
    for (const char* ext : {".tin", ".tpl", ".tro", ".trd"})
      fs::copy_file(fs::path(source).replace_extension(ext), work / (std::string("t") + ext));
    Clock::time_point start = Clock::now();
    if (RunCli({"standings", source}, out, out) != 0) state.SkipWithError("standings failed");
    const double s = Seconds(start);
    // A command's process watches the one set it loaded; here the runs share a process.
    ClearWatchList();
    start = Clock::now();
    if (RunCli({"pair", (work / "t.tin").string()}, out, out) != 0) state.SkipWithError("pair failed");
    const double p = Seconds(start);
    ClearWatchList();
    state.SetIterationTime(p);
    pair += p;
    standings += s;
  }
  state.counters["standings_ms"] = 1000 * standings / static_cast<double>(state.iterations());
  state.counters["ratio"] = pair / standings;
}

void RegisterAll() {
  for (int players : {1000, 3000, 10000, 30000, 100000})
    for (int round : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
      if (players > 10000 && round != 1 && round != 2 && round != 5 && round != 9) continue;
      benchmark::RegisterBenchmark(
          ("PairBesideStandings/" + std::to_string(players) + "/round" + std::to_string(round)).c_str(),
          PairBesideStandings)
          ->Args({players, round})
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(players >= 30000 ? 3 : 5);
    }
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

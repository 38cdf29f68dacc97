// The next round of large and hard fields beside the standings of the same field: each iteration
// loads the file set and recomputes the standings (as "zendrik-cli standings" does), then pairs
// the next round. The time reported is the pairing's; "standings_ms" is the load and recompute
// of the same iterations and "ratio" the one over the other, so both come from the same moments
// of a shared machine.
//
// --scan=<kind>,<players>,<seeds> (kind: swiss, rr, ko, locked) instead plays many fields of one kind,
// times every next round against loading and recomputing that field once, and prints the slowest,
// worst last: a search for slow fields.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchTournament.h"
#include "PairingFields.h"
#include "tournament/uMainCommands.h"

namespace {

using namespace pairing_fields;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The file set of a field, written once per program.
const std::string& FileOf(const std::string& name, const std::function<TTour()>& make) {
  static std::map<std::string, std::string> files;
  auto found = files.find(name);
  if (found != files.end()) return found->second;
  const std::string file = Folder() + name + "/t.tin";
  fs::create_directories(Folder() + name);
  TTour t = make();
  if (!SaveTournament(t, file)) std::abort();
  return files.emplace(name, file).first->second;
}

// Copies a file set from outside into the scratch folder, so that loading it writes nothing there.
TTour CopyOf(const std::string& folder) {
  TTour t;
  const std::string to = Folder() + fs::path(folder).filename().string();
  fs::create_directories(to);
  fs::copy(folder, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(to))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
  if (!LoadTournament(t, to + "/t.tin")) {
    for (const auto& shown : Quiet().Shown) std::fprintf(stderr, "%s\n", shown.Text.c_str());
    std::abort();
  }
  return t;
}

void PairField(benchmark::State& state, const std::string& name, const std::function<TTour()>& make) {
  Quiet();
  const std::string& file = FileOf(name, make);
  double standings = 0, pairing = 0;
  bool paired = false;
  std::int64_t players = 0, rounds = 0;
  for (auto _ : state) {
    TTour t;
    const Clock::time_point start = Clock::now();
    if (!LoadTournament(t, file)) state.SkipWithError("load failed");
    t.CurrentRound = t.RoundCount - 1;
    RefreshStandings(t);
    benchmark::DoNotOptimize(t.StandingsOrder.data());
    const double s = Seconds(start);
    const Clock::time_point pairStart = Clock::now();
    paired = t.CreateNextRound();
    const double p = Seconds(pairStart);
    state.SetIterationTime(p);
    standings += s;
    pairing += p;
    players = t.PlayerCount;
    rounds = t.RoundCount - (paired ? 1 : 0);
    Quiet().Shown.clear();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["standings_ms"] = 1000 * standings / n;
  state.counters["ratio"] = pairing / standings;
  state.counters["paired"] = paired ? 1 : 0;
  state.counters["players"] = static_cast<double>(players);
  state.counters["rounds_before"] = static_cast<double>(rounds);
}

void Register(const std::string& name, std::function<TTour()> make, int iterations) {
  benchmark::RegisterBenchmark(("Pair/" + name).c_str(),
                               [name, make](benchmark::State& state) { PairField(state, name, make); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(iterations);
}

void RegisterAll() {
  for (const char* shared : {"swiss-b5000-s13_r2", "swiss-b10000-s32_r3"}) {
    const std::string folder = std::string("/work/shared/fields/") + shared;
    if (fs::exists(folder + "/t.tin"))
      Register(
          shared, [folder] { return CopyOf(folder); }, 5);
  }
  for (int players : {1000, 5000, 10000, 20000})
    for (int round : {1, 4, 9})
      Register(
          "Swiss" + std::to_string(players) + "/round" + std::to_string(round),
          [=] { return Played(players, round - 1, 11); }, players >= 20000 ? 3 : 5);
  for (int missing : {1, 3, 9})
    Register(
        "RoundRobin1000Minus" + std::to_string(missing), [=] { return RoundRobinMinus(1000, missing, 3); },
        3);
  for (int players : {1001, 5001, 10001})
    Register(
        "LockedMiddle" + std::to_string(players) + "/round5", [=] { return LockedMiddle(players, 4, 7); }, 3);
  Register(
      "KnockOut1000ThreeLives/8left", [] { return KnockOutDownTo(1000, 3, 8, 5); }, 5);
  Register(
      "KnockOut5000ThreeLives/40left", [] { return KnockOutDownTo(5000, 3, 40, 5); }, 5);
}

// Plays `seeds` fields of one kind round by round and times every pairing against loading and
// recomputing the same field.
void Scan(const std::string& kind, int players, int seeds) {
  Quiet();
  struct TSample {
    double Ratio, Pairing, Standings;
    std::uint32_t Seed;
    int Round;
    bool Paired;
    std::uint64_t Refused, Searches;
  };
  std::vector<TSample> slow;
  double worst = 0;
  fs::create_directories(Folder() + "scan");
  const std::string file = Folder() + "scan/t.tin";
  for (std::uint32_t seed = 1; seed <= static_cast<std::uint32_t>(seeds); ++seed) {
    std::mt19937 rng(seed + 1);
    // The least of three runs of each, against the noise of a shared machine.
    auto measure = [&](TTour& t, int round) {
      t.Recompute(false);
      if (!SaveTournament(t, file)) std::abort();
      double s = 1e9, p = 1e9;
      bool paired = false;
      for (int run = 0; run < 3; ++run) {
        Clock::time_point start = Clock::now();
        TTour loaded;
        if (!LoadTournament(loaded, file)) std::abort();
        loaded.CurrentRound = loaded.RoundCount - 1;
        RefreshStandings(loaded);
        benchmark::DoNotOptimize(loaded.StandingsOrder.data());
        s = std::min(s, Seconds(start));
        start = Clock::now();
        paired = loaded.CreateNextRound();
        p = std::min(p, Seconds(start));
        if (run == 2) t = std::move(loaded);
        Quiet().Shown.clear();
      }
      worst = std::max(worst, p / s);
      slow.push_back({p / s, p, s, seed, round, paired, LastPairingStats.Refused, LastPairingStats.Searches});
      return paired;
    };
    if (kind == "locked") {
      for (int rounds = 1; rounds <= 8; rounds += 3) {
        TTour t = LockedMiddle(players, rounds, seed);
        measure(t, rounds + 1);
      }
      continue;
    }
    if (kind == "rr") {
      for (int missing = 1; missing <= 9; ++missing) {
        TTour t = RoundRobinMinus(players, missing, seed);
        measure(t, -missing);
      }
      continue;
    }
    TTour t = Field(players, kind == "ko" ? ttKnockOut : ttSwiss, seed);
    t.MaxLoses = 3;
    for (int r = 0; r < (kind == "ko" ? 1000 : 9); ++r) {
      if (!measure(t, r + 1)) break;
      if (kind == "ko")
        PlayKnockOutRound(t, rng);
      else
        PlayRound(t, rng);
    }
  }
  std::sort(slow.begin(), slow.end(), [](const TSample& a, const TSample& b) { return a.Ratio < b.Ratio; });
  if (slow.size() > 12) slow.erase(slow.begin(), slow.end() - 12);
  for (const TSample& s : slow)
    std::printf("%s %d seed %u round %d %s: pair %.1f ms, standings %.1f ms, ratio %.2f (%llu refused, %llu "
                "searches)\n",
                kind.c_str(), players, s.Seed, s.Round, s.Paired ? "paired" : "refused", 1000 * s.Pairing,
                1000 * s.Standings, s.Ratio, static_cast<unsigned long long>(s.Refused),
                static_cast<unsigned long long>(s.Searches));
  std::printf("%s %d: %d seeds, worst ratio to loading and recomputing %.2f\n", kind.c_str(), players, seeds,
              worst);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--scan=", 7) == 0) {
      char kind[8] = {};
      int players = 0, seeds = 0;
      if (std::sscanf(argv[i] + 7, "%7[a-z],%d,%d", kind, &players, &seeds) != 3) return 1;
      Scan(kind, players, seeds);
      return 0;
    }
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

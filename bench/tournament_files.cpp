// Costs of a large tournament on disk and on the web page: loading and saving a file set of 10,000
// players and 11 rounds (unchanged saves compare and write nothing; changed ones rewrite), a
// changing command on it with and without taking the set's lock, and the HTML export of it. The
// results table grows with the square of the players and is measured on a smaller field.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/uTour.h"
#include "platform/uMessagePresenter.h"
#include "storage/uFileLock.h"
#include "storage/uFiles.h"
#include "storage/uWatch.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uTournamentFiles.h"

namespace {

TTour MakeTournament(std::int32_t players, std::int32_t rounds) {
  std::mt19937 random(7);
  TTour t;
  t.Name = "Benchmark Open";
  t.TourType = ttSwiss;
  for (std::int32_t i = 0; i < players; ++i) {
    TPlayer p;
    p.Name = "Player " + std::to_string(random() % 100000) + ", Name" + std::to_string(i);
    p.Club = "Club " + std::to_string(i % 97);
    p.Rating = i % 13 == 0 ? 0 : 1200 + static_cast<std::int32_t>(random() % 1500);
    p.BornDate = i % 7 == 0 ? 0 : 20000 + static_cast<double>(random() % 20000);
    p.Lot = i + 1;
    p.Title = static_cast<TFIDETitle>(i % 29 < 7 ? i % 29 : 0);
    t.AddPlayer(p);
  }
  std::vector<std::int32_t> order(static_cast<std::size_t>(players));
  for (std::int32_t i = 0; i < players; ++i) order[static_cast<std::size_t>(i)] = i;
  for (std::int32_t r = 0; r < rounds; ++r) {
    std::shuffle(order.begin(), order.end(), random);
    TRound round;
    for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
      TDesk desk{order[k], order[k + 1], static_cast<TResult>(1 + random() % 7), ""};
      if (random() % 50 == 0) desk.Comment = "agreed after move " + std::to_string(random() % 60);
      round.Desks.push_back(desk);
    }
    if (order.size() % 2 != 0) round.Desks.push_back(TDesk{order.back(), -1, rsFree, ""});
    round.DeskCount = static_cast<std::int32_t>(round.Desks.size());
    t.Rounds.push_back(std::move(round));
    ++t.RoundCount;
    t.RoundDescriptions.push_back("Round " + std::to_string(r + 1));
  }
  DeriveRoundEntries(t);
  t.Recompute(true);
  return t;
}

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/zendrik-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    ResetFolders(std::string(pattern) + "/");
    return std::string(pattern) + "/";
  }();
  return folder;
}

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

class TOneTournament : public TTournamentDocuments {
public:
  explicit TOneTournament(TTour& tour) : Held(tour) {}
  std::int32_t Count() const override { return 1; }
  std::int32_t ActiveIndex() const override { return 0; }
  void SetActive(std::int32_t) override {}
  std::string FileName(std::int32_t) const override { return Folder() + "Big.tin"; }
  std::int32_t FindItem(const std::string&) const override { return 0; }
  TTour* Tour(std::int32_t) override { return &Held; }
  void Changed() override {}
  TTour& Held;
};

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

void BM_HtmlExport(benchmark::State& state) {
  TOneTournament documents(Big());
  const std::string page = "<body>%title% %date% %avgelo%%players1%%playerssortedbylot%<table>%players%</table>"
                           "%cross1%<table>%round1%</table><table>%round11%</table>%rounds%</body>";
  std::size_t size = 0;
  for (auto _ : state) {
    size = FillHtmlTemplate(documents, page).size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["page_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_HtmlExport)->Unit(benchmark::kMillisecond);

void BM_HtmlResultsTable(benchmark::State& state) {
  TTour tour = MakeTournament(static_cast<std::int32_t>(state.range(0)), 11);
  for (auto _ : state) benchmark::DoNotOptimize(HtmlResultsTable(tour, false).size());
}
BENCHMARK(BM_HtmlResultsTable)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

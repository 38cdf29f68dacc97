#pragma once
// What the tournament benchmarks share: a scratch folder that stands in for the program's folder, and
// a large Swiss tournament: players with names, clubs, ratings, birth dates and titles, and rounds of
// random desks with every result code and now and then a comment.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/uTour.h"
#include "storage/uFiles.h"
#include "tournament/uTournamentFiles.h"

// Made once per program in $TMPDIR (default /tmp), with the folder layout pointed at it, and
// removed with everything in it when the program ends.
inline const std::string& Folder() {
  // The name outlives every static object, for the removal at the end.
  static char made[4096] = {};
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zendrik-bench-XXXXXX";
    if (pattern.size() >= sizeof made || ::mkdtemp(pattern.data()) == nullptr) std::abort();
    pattern.copy(made, pattern.size());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    ResetFolders(pattern + "/");
    return pattern + "/";
  }();
  return folder;
}

inline TTour MakeTournament(std::int32_t players, std::int32_t rounds) {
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

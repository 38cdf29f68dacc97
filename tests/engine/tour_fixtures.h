#pragma once
// Small builders shared by the engine tests: a field of players and result entry by desk.

#include <string>
#include <vector>

#include "engine/uDesk.h"
#include "engine/uTour.h"

namespace fixtures {

inline TTour MakeTour(const std::vector<int>& ratings, TTourType type = ttSwiss,
                      TPairingType pairing = ptFIDE) {
  TTour t;
  t.StartTime = 45000;
  t.TourType = type;
  t.PairingType = pairing;
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    TPlayer p;
    p.Name = "Player " + std::to_string(100 + i);
    p.Lot = static_cast<int>(i) + 1;
    p.Rating = ratings[i];
    p.BornDate = 20000;
    t.AddPlayer(p);
  }
  return t;
}

// The pairing command's sequence: standings, renumbering before the first round, pairing.
inline bool PairNextRound(TTour& t) {
  t.Recompute(false);
  if (t.RoundCount == 0) {
    t.OrderPlayersByRank();
    t.Recompute(false);
  }
  return t.CreateNextRound();
}

// Sets every desk of the shown round with result(desk index).
template <class F> void SetResults(TTour& t, F result) {
  const TRound& round = t.Rounds[static_cast<std::size_t>(t.CurrentRound)];
  for (int b = 0; b < round.DeskCount; ++b) SetResult(t, {2 * b}, result(b));
}

// Desks of a round as "w-b" with 1-based player numbers, white first.
inline std::string DeskList(const TTour& t, int round) {
  std::string text;
  const TRound& r = t.Rounds[static_cast<std::size_t>(round)];
  for (int b = 0; b < r.DeskCount; ++b) {
    if (!text.empty()) text += ", ";
    text += std::to_string(r.Desks[static_cast<std::size_t>(b)].White + 1) + "-" +
            std::to_string(r.Desks[static_cast<std::size_t>(b)].Black + 1);
  }
  return text;
}

} // namespace fixtures

namespace fixtures {

struct TGame {
  int White, Black;
  TResult Result;
};

// Appends a round with these desks; everyone else has a free round. The round is shown.
inline void AddRound(TTour& t, const std::vector<TGame>& games) {
  int r = t.RoundCount++;
  t.Rounds.resize(static_cast<std::size_t>(t.RoundCount));
  for (TPlayer& p : t.Players) p.Entries.push_back({FreeOpponent, 0, 0});
  TRound& round = t.Rounds[static_cast<std::size_t>(r)];
  for (const TGame& g : games) {
    round.Desks.push_back({g.White, g.Black, g.Result, ""});
    t.Players[static_cast<std::size_t>(g.White)].Entries[static_cast<std::size_t>(r)] = {
        g.Black < 0 ? NoOpponent : g.Black, 1, g.Result};
    if (g.Black >= 0)
      t.Players[static_cast<std::size_t>(g.Black)].Entries[static_cast<std::size_t>(r)] = {
          g.White, -1, InverseResult(g.Result)};
  }
  round.DeskCount = static_cast<int>(games.size());
  t.CurrentRound = r;
}

// Five players (lots 11 to 15, so a lot never looks like a rank) and three rounds, the third
// shown: Anna and Bert meet twice, and Emil, Dora and Cyril each have one free round.
inline TTour FivePlayersThreeRounds() {
  TTour t;
  t.StartTime = 45000;
  t.TourType = ttSwiss;
  const char* names[] = {"Anna", "Bert", "Cyril", "Dora", "Emil"};
  for (int i = 0; i < 5; ++i) {
    TPlayer p;
    p.Name = names[i];
    p.Lot = 11 + i;
    p.Rating = 2200 - 100 * i;
    t.AddPlayer(p);
  }
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsDraw}});
  AddRound(t, {{4, 0, rsLoss}, {1, 2, rsWin}});
  AddRound(t, {{1, 0, rsDraw}, {3, 4, rsWin}});
  return t;
}

} // namespace fixtures

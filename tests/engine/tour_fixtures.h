#pragma once
// Small builders shared by the engine tests: a field of players and result entry by desk.

#include <string>
#include <vector>

#include "engine/uDesk.h"
#include "engine/uTour.h"

namespace fixtures {

inline TTour MakeTour(const std::vector<int>& ratings, TTourType type = ttSwiss, TPairingType pairing = ptFIDE) {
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

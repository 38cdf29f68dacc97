// The FIDE (Dutch) system.
//
// (The method is described here in full once it is settled.)

#include "engine/uDutch.h"

#include <algorithm>

#include "engine/uDutchBracket.h"
#include "engine/uDutchRound.h"
#include "engine/uDutchWeights.h"

namespace dutch {

namespace {

// Whether the players can all be paired, with the bye (an odd number of players) going to an
// eligible player of at most this pairing score.
bool Completable(const TRoundState& round, bool bye, TPoints byeScore, const TCancelHook* cancel) {
  const std::int32_t n = round.Count();
  TWeightedGraph graph(n + (bye ? 1 : 0));
  TWeightLayout layout;
  const std::int32_t f = layout.Add(n);
  layout.Finish();
  for (std::int32_t a = 0; a < n; ++a) {
    for (std::int32_t b = a + 1; b < n; ++b)
      if (round.MayMeet(a, b)) {
        graph.StartEdge(a, b);
        graph.Term(f, 1);
      }
    if (bye && round.At(a).PabEligible && round.At(a).PairScore <= byeScore) {
      graph.StartEdge(a, n);
      graph.Term(f, 1);
    }
  }
  const std::vector<std::int32_t> mate = graph.Solve(layout, cancel);
  return std::none_of(mate.begin(), mate.end(), [](std::int32_t m) { return m < 0; });
}

} // namespace

TRoundOutput PairRound(const TRoundInput& input, const TCancelHook& cancel) {
  return PairRound(input, tsAuto, cancel);
}

TRoundOutput PairRound(const TRoundInput& input, TSolverChoice /*solver*/, const TCancelHook& cancel) {
  TRoundOutput out;
  const TCancelHook* hook = cancel ? &cancel : nullptr;
  try {
    const TRoundState round(input);
    const std::int32_t n = round.Count();
    const bool bye = n % 2 == 1;
    TPoints byeScore = 0;
    if (bye) {
      // The lowest score the bye can go to (C5).
      std::vector<TPoints> scores;
      for (const TState& s : round.Players)
        if (s.PabEligible) scores.push_back(s.PairScore);
      std::sort(scores.begin(), scores.end());
      scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
      bool found = false;
      for (TPoints s : scores)
        if (Completable(round, true, s, hook)) {
          byeScore = s;
          found = true;
          break;
        }
      if (!found) return out;
    } else if (!Completable(round, false, 0, hook)) {
      return out;
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    std::int32_t pab = -1;
    std::vector<std::int32_t> floaters;
    for (std::int32_t first = 0; first < n;) {
      std::int32_t end = first;
      while (end < n && round.At(end).PairScore == round.At(first).PairScore) ++end;
      std::int32_t nextEnd = end;
      while (nextEnd < n && round.At(nextEnd).PairScore == round.At(end).PairScore) ++nextEnd;
      TBracket bracket;
      bracket.Mdps = floaters;
      for (std::int32_t p = first; p < end; ++p) bracket.Residents.push_back(p);
      for (std::int32_t p = end; p < n; ++p) bracket.Lower.push_back(p);
      bracket.NextCount = nextEnd - end;
      bracket.Bye = bye;
      bracket.ByeScore = byeScore;
      const TBracketPairing result = PairBracketExactly(round, bracket, hook);
      pairs.insert(pairs.end(), result.Pairs.begin(), result.Pairs.end());
      floaters = result.Floaters;
      if (end == n) {
        pab = result.Bye;
        pairs.insert(pairs.end(), result.Completion.begin(), result.Completion.end());
      }
      first = end;
    }

    // Board order: the higher score of the pair's higher-ranked player, the higher sum of the
    // two scores, the smaller pairing number of the higher-ranked player.
    std::sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
      const std::int32_t hx = std::min(x.first, x.second), hy = std::min(y.first, y.second);
      if (round.At(hx).PairScore != round.At(hy).PairScore) return round.At(hx).PairScore > round.At(hy).PairScore;
      const TPoints sx = round.At(x.first).PairScore + round.At(x.second).PairScore;
      const TPoints sy = round.At(y.first).PairScore + round.At(y.second).PairScore;
      if (sx != sy) return sx > sy;
      return round.At(hx).Tpn < round.At(hy).Tpn;
    });
    for (const auto& [a, b] : pairs) {
      const bool aWhite = round.Allocate(a, b) == clWhite;
      out.Pairs.push_back({round.At(aWhite ? a : b).Input, round.At(aWhite ? b : a).Input});
    }
    out.Bye = pab >= 0 ? round.At(pab).Input : -1;
    out.Status = psPaired;
  } catch (const TCancelled&) {
    out = {};
    out.Status = psCancelled;
  }
  return out;
}

std::vector<std::vector<TPoints>> BakuVirtualPoints(std::int32_t players, std::int32_t totalRounds,
                                                    const TScoring& scoring) {
  std::vector<std::vector<TPoints>> points(static_cast<std::size_t>(std::max(players, 0)),
                                           std::vector<TPoints>(static_cast<std::size_t>(std::max(totalRounds, 0)), 0));
  const std::int32_t groupA = 2 * ((players + 3) / 4);
  const std::int32_t accelerated = (totalRounds + 1) / 2;
  const std::int32_t full = (accelerated + 1) / 2;
  for (std::int32_t p = 0; p < std::min(groupA, players); ++p)
    for (std::int32_t r = 0; r < accelerated; ++r)
      points[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)] = r < full ? scoring.Win : scoring.Win / 2;
  return points;
}

} // namespace dutch

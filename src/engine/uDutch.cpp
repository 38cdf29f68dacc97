// The FIDE (Dutch) system.
//
// (The method is described here in full once it is settled.)

#include "engine/uDutch.h"

#include <algorithm>

#include "engine/uDutchBracket.h"
#include "engine/uDutchComplete.h"
#include "engine/uDutchMatching.h"
#include "engine/uDutchRound.h"

namespace dutch {

namespace {

// Brackets of the round with this many players still to pair, or fewer, are paired exactly over
// all of them; larger rounds pair a bracket alone first (by counting from this size on) and check
// the result against the rest of the round.
constexpr std::int32_t kExactRound = 24;
constexpr std::int32_t kFastBracket = 16;
constexpr std::int32_t kExactBracket = 160;

TBracketPairing PairBracket(const TRoundState& round, const TBracket& bracket, TSolverChoice solver,
                            const TCancelHook* cancel, TRoundStats& stats) {
  ++stats.Brackets;
  const std::int32_t size = static_cast<std::int32_t>(bracket.Mdps.size() + bracket.Residents.size());
  if (solver == tsExact || size + static_cast<std::int32_t>(bracket.Lower.size()) <= kExactRound) {
    ++stats.Exact;
    return PairBracketExactly(round, bracket, cancel);
  }
  TBracket alone = bracket;
  alone.Local = true;
  std::optional<TBracketPairing> paired;
  bool counted = false;
  if (size >= kFastBracket) {
    paired = PairBracketFast(round, alone);
    counted = paired.has_value();
  }
  if (!paired && size <= kExactBracket) paired = PairBracketExactly(round, alone, cancel);
  if (paired && CompletesAsBest(round, bracket, *paired)) {
    ++(counted ? stats.Counted : stats.Alone);
    return *paired;
  }
  // The next bracket could not do its best with these floaters: pair the two brackets together
  // (the players further down assumed to take whatever the next one leaves), then check that
  // they can.
  if (!bracket.Lower.empty() && size + bracket.NextCount <= kExactBracket) {
    alone.WithNext = true;
    TBracketPairing both = PairBracketExactly(round, alone, cancel);
    if (CompletesBelow(round, bracket, both)) {
      ++stats.WithNext;
      return both;
    }
  }
  ++stats.Fallback;
  return PairBracketExactly(round, bracket, cancel);
}

} // namespace

TRoundOutput PairRound(const TRoundInput& input, const TCancelHook& cancel) {
  return PairRound(input, tsAuto, cancel);
}

TRoundOutput PairRound(const TRoundInput& input, TSolverChoice solver, const TCancelHook& cancel) {
  TRoundOutput out;
  const TCancelHook* hook = cancel ? &cancel : nullptr;
  try {
    const TRoundState round(input);
    const std::int32_t n = round.Count();
    const bool bye = n % 2 == 1;
    TPoints byeScore = 0;
    std::vector<std::int32_t> everybody(static_cast<std::size_t>(n));
    for (std::int32_t p = 0; p < n; ++p) everybody[static_cast<std::size_t>(p)] = p;
    if (bye) {
      // The lowest score the bye can go to (C5).
      std::vector<TPoints> scores;
      for (const TState& s : round.Players)
        if (s.PabEligible) scores.push_back(s.PairScore);
      std::sort(scores.begin(), scores.end());
      scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
      bool found = false;
      for (TPoints s : scores) {
        if (hook && cancel()) throw TCancelled{};
        if (TCompletion(round, everybody, true, s, true).Perfect()) {
          byeScore = s;
          found = true;
          break;
        }
      }
      if (!found) return out;
    } else if (!TCompletion(round, everybody, false, 0).Perfect()) {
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
      if (hook && cancel()) throw TCancelled{};
      const TBracketPairing result = PairBracket(round, bracket, solver, hook, out.Stats);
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

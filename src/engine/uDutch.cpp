// The FIDE (Dutch) system: one round of a Swiss tournament.
//
// The rules pair a round bracket by bracket from the highest score down. A bracket is a score
// group (its residents) with the players the bracket above left unpaired (the moved-down players,
// MDPs). Its pairing is a candidate: pairs of an MDP and a resident or of two residents, the rest
// moving down to the next bracket. The candidate taken is the best by the criteria in their
// order, and among equally good ones the first that the rules' sequence of candidates produces.
//
// 1. The players (uDutchRound). Only the players to be paired this round take part, ordered by
//    pairing score (points and acceleration points) and pairing number. Each brings its colour
//    difference and preference (absolute, strong, mild; played games only, forfeits carry no
//    colour), its floats in the two rounds before (a game against a higher or lower score, a bye
//    or a win without playing), whether it may still take the pairing-allocated bye, its rounds
//    without a game, and in the last round whether it is a topscorer. Two players may meet unless
//    they met over the board, must be kept apart (TPlayerInput::Apart, treated as a meeting) or,
//    neither a topscorer, both must have the same colour (C1, C3).
// 2. The bye's score (C5): the lowest pairing score of an eligible player who, left over, lets
//    everybody else be paired; found on the graph of the players who may meet (uDutchComplete).
//    With no complete pairing at all the round cannot be paired.
// 3. The exact method for a bracket (uDutchExact): one heaviest matching (the blossom method,
//    uDutchMatching) over the bracket and every player below it, the criteria being bit fields of
//    one weight, most important first: a pair for everybody still to pair (C4: the round stays
//    complete), the bye on a player of the bye's score, the bracket's pairs (C6) and the scores of
//    those it leaves over (C7), what the next bracket can then pair (C8), the unplayed rounds of a
//    bye that is the bracket's only floater (C9), the colours (C10-C13), the floats (C14-C21); and
//    last the candidate order. A candidate of a homogeneous bracket or remainder is first produced
//    by the exchange whose S1 holds the lower number of each of its pairs, so the order is a sum
//    over pairs: fewer numbers exchanged, a smaller sum, the larger moved out first, the smaller
//    moved in first, then S1's opponents in turn. With MDPs a first solution fixes their pairs
//    (the set of paired MDPs, then their opponents in order); a second pairs the remainder, whose
//    players are numbered afresh. Cubic in the players still to pair, so for small rounds only.
// 4. Large rounds. A bracket is paired alone first. A large bracket is paired by counting
//    (uDutchFast): the colour types and float flags bound what any candidate can reach, and the
//    candidate is built in the rules' order, each step taking the first opponent with which the
//    bound stays in reach (the last steps checked exactly); ending on the bound proves it the first
//    of the best. Otherwise, if small enough, it is paired alone by the exact method. The result
//    then has to be the best over the round as well (uDutchVerify): the players below must still
//    be completable with the bye where it must go, and the next bracket must be able to pair every
//    player moved down and all its own but one, which is the most any candidate could leave it.
//    When that fails the bracket is paired exactly together with the next score group, the players
//    further down checked to take what it leaves; the exact method over all players is the last
//    resort. Each way out is taken only when it proves itself, so the round is the one the rules
//    define; the tests compare it with the exact method and with a brute force of the rules.
// 5. Colours by the allocation rules (5.2): both preferences, the stronger one (the wider
//    difference between two absolute ones), the latest round the two had different colours, the
//    higher-ranked player's preference, the initial colour by the parity of the higher-ranked
//    player's pairing number. Boards are ordered by the higher score of the pair's better player,
//    the sum of both scores, and that player's pairing number.
//
// Where the rules leave a point open, tournaments paired by an endorsed engine decide: C9 counts
// only when the bracket leaves exactly one player, who takes the bye; C14 and C16 count the
// residents a bracket leaves over; an MDP left over counts, in C18 and C20, a larger difference than
// any pair would give it; C13 counts strong and absolute preferences; the initial colour alternates
// over the pairing numbers of the players taken into account so far (paired in an earlier round
// or to be paired now); two MDPs are never paired in a bracket.
//
// Memory is linear in the field and its games, apart from the exact method on its small sets. The
// caller's hook is asked between brackets and at every stage of a matching, so that a long search
// can be cancelled.

#include "engine/uDutch.h"

#include <algorithm>
#include <exception>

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
  } catch (const std::exception&) {
    // Out of memory, or a bracket too large for the exact method's weights (which only a field
    // where no other way out proves itself would ask for): no pairing rather than a wrong one.
    out = {};
    out.Status = psImpossible;
  }
  return out;
}

std::vector<std::vector<TPoints>> BakuVirtualPoints(std::int32_t players, std::int32_t acceleratedRounds,
                                                    const TScoring& scoring) {
  return BakuVirtualPoints(players, acceleratedRounds, scoring, 2 * ((players + 3) / 4));
}

std::vector<std::vector<TPoints>> BakuVirtualPoints(std::int32_t players, std::int32_t acceleratedRounds,
                                                    const TScoring& scoring, std::int32_t groupA) {
  const std::int32_t rounds = std::max(acceleratedRounds, 0);
  std::vector<std::vector<TPoints>> points(static_cast<std::size_t>(std::max(players, 0)),
                                           std::vector<TPoints>(static_cast<std::size_t>(rounds), 0));
  groupA = std::clamp(groupA, 0, std::max(players, 0));
  const std::int32_t full = (rounds + 1) / 2;
  for (std::int32_t p = 0; p < groupA; ++p)
    for (std::int32_t r = 0; r < rounds; ++r)
      points[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)] = r < full ? scoring.Win : scoring.Win / 2;
  return points;
}

} // namespace dutch

#pragma once
// A brute-force Dutch pairing for small fields, written straight from the rules' text: every
// pairing of a bracket is evaluated on the criteria in their order (completion and the next
// bracket by exhaustive search), and among the best the first one the rules' own candidate order
// produces (exchanges and transpositions of S2, sets of moved-down players, the remainder) is
// taken. It shares with the engine only the facts about single players and pairs (colour
// preferences, floats, who may meet, the colour a pair gets).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/uDutch.h"
#include "engine/uDutchRound.h"

namespace dutchbrute {

using dutch::TPoints;
using TCrit = std::vector<std::int64_t>; // compared lexicographically, smaller is better
using TPairSet = std::vector<std::pair<std::int32_t, std::int32_t>>; // (smaller, larger), sorted

class TBrute {
public:
  explicit TBrute(const dutch::TRoundInput& input) : R(input), N(R.Count()) {}

  // Rounds whose last bracket leaves two or more players that only the completion could pair
  // are outside what the bracket procedure describes; they are reported as such.
  bool Unusual = false;

  dutch::TRoundOutput Pair() {
    dutch::TRoundOutput out;
    const std::uint32_t all = N >= 32 ? 0xFFFFFFFFU : (1U << N) - 1;
    RoundBye = Best(all);
    if (RoundBye >= Inf) return out;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    std::vector<std::int32_t> floaters;
    std::int32_t bye = -1;
    for (std::int32_t first = 0; first < N;) {
      std::int32_t end = first;
      while (end < N && R.At(end).PairScore == R.At(first).PairScore) ++end;
      std::int32_t nextEnd = end;
      while (nextEnd < N && R.At(nextEnd).PairScore == R.At(end).PairScore) ++nextEnd;
      std::vector<std::int32_t> bracket = floaters, next;
      const std::int32_t m0 = static_cast<std::int32_t>(floaters.size());
      for (std::int32_t p = first; p < end; ++p) bracket.push_back(p);
      for (std::int32_t p = end; p < nextEnd; ++p) next.push_back(p);
      std::uint32_t lower = 0;
      for (std::int32_t p = end; p < N; ++p) lower |= 1U << p;
      const TPairSet chosen = SolveBracket(bracket, m0, lower, next);
      std::uint32_t used = 0;
      for (const auto& [a, b] : chosen) {
        pairs.emplace_back(a, b);
        used |= (1U << a) | (1U << b);
      }
      floaters.clear();
      for (std::int32_t p : bracket)
        if (!(used & (1U << p))) floaters.push_back(p);
      std::sort(floaters.begin(), floaters.end());
      first = end;
    }
    if (floaters.size() > 1) {
      Unusual = true;
      return out;
    }
    if (floaters.size() == 1) bye = floaters.front();
    for (const auto& [a, b] : pairs) {
      const bool aWhite = R.Allocate(a, b) == dutch::clWhite;
      out.Pairs.push_back({R.At(aWhite ? a : b).Input, R.At(aWhite ? b : a).Input});
    }
    out.Bye = bye >= 0 ? R.At(bye).Input : -1;
    out.Status = dutch::psPaired;
    return out;
  }

private:
  static constexpr std::int64_t Inf = std::int64_t{1} << 50;

  // Even sets: 0 when the players can all be paired, otherwise Inf. Odd sets: one more than the
  // lowest pairing score the bye can go to with everybody else paired, otherwise Inf.
  std::int64_t Best(std::uint32_t mask) {
    if (mask == 0) return 0;
    auto it = Memo.find(mask);
    if (it != Memo.end()) return it->second;
    const std::int32_t i = __builtin_ctz(mask);
    const std::uint32_t rest = mask & ~(1U << i);
    std::int64_t result = Inf;
    if (__builtin_popcount(mask) % 2 == 1 && R.At(i).PabEligible && Best(rest) == 0) result = R.At(i).PairScore + 1;
    for (std::int32_t j = i + 1; j < N; ++j)
      if ((rest & (1U << j)) && R.MayMeet(i, j)) result = std::min(result, Best(rest & ~(1U << j)));
    Memo[mask] = result;
    return result;
  }

  // A list compared from its largest member down, shorter lists first among equal beginnings:
  // padded to the field's size with a value below every member.
  void PushList(TCrit& c, std::vector<std::int64_t>& list) const {
    std::sort(list.begin(), list.end(), std::greater<>());
    c.insert(c.end(), list.begin(), list.end());
    c.insert(c.end(), static_cast<std::size_t>(N) - list.size(), -1);
  }

  // Every pairing of the players of a bracket (moved-down players first, `m0` of them) that the
  // bracket may make: pairs of a moved-down player and a resident, or of two residents.
  // Pairings leaving more than `MaxFloaters` players unpaired are skipped (once a candidate
  // with the lowest bye score and fewer floaters is known, they cannot be better).
  void Enumerate(const std::vector<std::int32_t>& b, std::int32_t m0, std::size_t k, std::uint32_t used, TPairSet& current,
                 const std::function<void(const TPairSet&, std::uint32_t)>& visit, std::int32_t floated = 0) {
    while (k < b.size() && (used & (1U << b[k]))) ++k;
    if (k == b.size()) {
      visit(current, used);
      return;
    }
    const std::int32_t x = b[k];
    if (floated < MaxFloaters) Enumerate(b, m0, k + 1, used, current, visit, floated + 1);
    for (std::size_t l = k + 1; l < b.size(); ++l) {
      const std::int32_t y = b[l];
      if ((used & (1U << y)) || !R.MayMeet(x, y)) continue;
      if (static_cast<std::int32_t>(k) < m0 && static_cast<std::int32_t>(l) < m0) continue;
      current.emplace_back(std::min(x, y), std::max(x, y));
      Enumerate(b, m0, k + 1, used | (1U << x) | (1U << y), current, visit, floated);
      current.pop_back();
    }
  }

  // The best the next bracket (the floaters moved down and the next score group) can do on
  // C6 and C7 while the round stays complete with the bye as low as before.
  const TCrit& NextBracket(std::uint32_t floaters, std::uint32_t lower, const std::vector<std::int32_t>& next) {
    const auto key = std::make_pair(floaters, lower);
    auto it = NextMemo.find(key);
    if (it != NextMemo.end()) return it->second;
    std::vector<std::int32_t> b;
    for (std::int32_t p = 0; p < N; ++p)
      if (floaters & (1U << p)) b.push_back(p);
    const std::int32_t m0 = static_cast<std::int32_t>(b.size());
    std::uint32_t nextMask = 0;
    for (std::int32_t p : next) {
      b.push_back(p);
      nextMask |= 1U << p;
    }
    const std::int64_t target = Best(floaters | lower);
    TCrit best;
    bool any = false;
    TPairSet current;
    const std::int32_t outerMax = MaxFloaters;
    MaxFloaters = static_cast<std::int32_t>(b.size());
    Enumerate(b, m0, 0, 0, current, [&](const TPairSet&, std::uint32_t used) {
      std::uint32_t left = 0;
      for (std::int32_t p : b)
        if (!(used & (1U << p))) left |= 1U << p;
      if (Best(left | (lower & ~nextMask)) != target) return;
      TCrit c{__builtin_popcount(left)};
      std::vector<std::int64_t> scores;
      for (std::int32_t p : b)
        if (left & (1U << p)) scores.push_back(R.At(p).PairScore);
      PushList(c, scores);
      if (!any || c < best) best = c;
      any = true;
    });
    MaxFloaters = outerMax;
    return NextMemo[key] = best;
  }

  // The criteria of one candidate, computed stage by stage: as soon as a stage shows the
  // candidate worse than `best`, the rest is skipped and false returned.
  bool Criteria(const std::vector<std::int32_t>& b, std::int32_t m0, const TPairSet& pairs, std::uint32_t used,
                std::uint32_t lower, const std::vector<std::int32_t>& next, const TCrit* best, TCrit& c) {
    c.clear();
    bool better = best == nullptr;
    auto stageOk = [&]() {
      if (better) return true;
      for (std::size_t k = 0; k < c.size(); ++k) {
        if (c[k] < (*best)[k]) {
          better = true;
          return true;
        }
        if (c[k] > (*best)[k]) return false;
      }
      return true;
    };
    std::uint32_t floaters = 0;
    for (std::int32_t p : b)
      if (!(used & (1U << p))) floaters |= 1U << p;
    const std::int64_t bestBye = Best(floaters | lower);
    if (bestBye >= Inf) return false;
    c.push_back(bestBye); // C5 (C4 is feasibility)
    c.push_back(__builtin_popcount(floaters)); // C6
    Scratch.clear();
    for (std::int32_t p : b)
      if (floaters & (1U << p)) Scratch.push_back(R.At(p).PairScore);
    PushList(c, Scratch); // C7
    if (!stageOk()) return false;
    if (!next.empty()) {
      const TCrit& n = NextBracket(floaters, lower, next); // C8
      c.insert(c.end(), n.begin(), n.end());
    }
    // C9: the one downfloater takes the bye (it has the bye's score).
    std::int64_t unplayed = 0;
    if (__builtin_popcount(floaters) == 1 && (N % 2 == 1)) {
      const std::int32_t d = __builtin_ctz(floaters);
      if (R.At(d).PabEligible && R.At(d).PairScore + 1 == RoundBye) unplayed = R.At(d).Unplayed;
    }
    c.push_back(unplayed);
    std::int64_t beyond = 0, third = 0, missed = 0, strong = 0;
    for (const auto& [x, y] : pairs) {
      const dutch::TColourCost cc = R.Cost(x, y);
      beyond += cc.Beyond;
      third += cc.Third;
      missed += cc.Missed;
      strong += cc.MissedStrong;
    }
    c.insert(c.end(), {beyond, third, missed, strong}); // C10-C13
    if (!stageOk()) return false;
    std::int64_t down1 = 0, up1 = 0, down2 = 0, up2 = 0;
    std::vector<std::int64_t> d1, u1, d2, u2;
    const TPoints lowest = R.At(b.back()).PairScore;
    for (std::size_t k = static_cast<std::size_t>(m0); k < b.size(); ++k)
      if (floaters & (1U << b[k])) {
        down1 += R.At(b[k]).Down1;
        down2 += R.At(b[k]).Down2;
      }
    for (std::int32_t k = 0; k < m0; ++k) {
      const std::int32_t m = b[static_cast<std::size_t>(k)];
      std::int32_t opponent = -1;
      for (const auto& [x, y] : pairs)
        if (x == m || y == m) opponent = x == m ? y : x;
      // A moved-down player left unpaired counts a difference larger than any pair gives it.
      const std::int64_t diff = opponent >= 0 ? R.At(m).PairScore - R.At(opponent).PairScore : R.At(m).PairScore - lowest + 1;
      if (R.At(m).Down1) d1.push_back(diff);
      if (R.At(m).Down2) d2.push_back(diff);
      if (opponent >= 0) {
        up1 += R.At(opponent).Up1;
        up2 += R.At(opponent).Up2;
        if (R.At(opponent).Up1) u1.push_back(diff);
        if (R.At(opponent).Up2) u2.push_back(diff);
      }
    }
    c.insert(c.end(), {down1, up1, down2, up2}); // C14-C17
    for (auto* list : {&d1, &u1, &d2, &u2}) PushList(c, *list); // C18-C21
    return stageOk();
  }

  // The best candidates that hold every pair chosen so far: one level per chosen pair.
  bool Push(std::int32_t a, std::int32_t b) {
    const std::pair<std::int32_t, std::int32_t> p(std::min(a, b), std::max(a, b));
    std::vector<std::int32_t> next;
    for (std::int32_t i : Consistent.back()) {
      const TPairSet& o = (*Optimal)[static_cast<std::size_t>(i)];
      if (std::binary_search(o.begin(), o.end(), p)) next.push_back(i);
    }
    if (next.empty()) return false;
    Consistent.push_back(std::move(next));
    return true;
  }
  void Pop() { Consistent.pop_back(); }
  // Whether the pairs chosen are one of the best candidates.
  bool Complete() const {
    for (std::int32_t i : Consistent.back())
      if ((*Optimal)[static_cast<std::size_t>(i)].size() + 1 == Consistent.size()) return true;
    return false;
  }

  // Candidates of a homogeneous bracket or remainder in the rules' order: exchanges, then the
  // transpositions of S2. `positions` are the players (BSN order); true at the first candidate
  // that, with the pairs chosen before, is one of the best.
  bool HomogeneousOrder(const std::vector<std::int32_t>& positions, std::int32_t pairs) {
    const std::int32_t n = static_cast<std::int32_t>(positions.size());
    struct TExchange {
      std::vector<std::int32_t> A, B; // BSNs from 1, moved S1 -> S2 and S2 -> S1
    };
    std::vector<TExchange> exchanges;
    std::vector<std::int32_t> s1, s2;
    for (std::int32_t i = 1; i <= pairs; ++i) s1.push_back(i);
    for (std::int32_t i = pairs + 1; i <= n; ++i) s2.push_back(i);
    const std::int32_t maxK = std::min(pairs, n - pairs);
    for (std::int32_t k = 0; k <= maxK; ++k) {
      std::vector<std::vector<std::int32_t>> as, bs;
      Subsets(s1, k, as);
      Subsets(s2, k, bs);
      for (const auto& a : as)
        for (const auto& bb : bs) exchanges.push_back({a, bb});
    }
    auto sum = [](const std::vector<std::int32_t>& v) {
      std::int64_t s = 0;
      for (std::int32_t x : v) s += x;
      return s;
    };
    std::stable_sort(exchanges.begin(), exchanges.end(), [&](const TExchange& x, const TExchange& y) {
      if (x.A.size() != y.A.size()) return x.A.size() < y.A.size();
      const std::int64_t dx = sum(x.B) - sum(x.A), dy = sum(y.B) - sum(y.A);
      if (dx != dy) return dx < dy;
      std::vector<std::int32_t> ax = x.A, ay = y.A;
      std::sort(ax.rbegin(), ax.rend());
      std::sort(ay.rbegin(), ay.rend());
      if (ax != ay) return ax > ay;
      return x.B < y.B; // ascending sets, the smaller first
    });
    for (const TExchange& e : exchanges) {
      std::vector<std::int32_t> t1, t2;
      for (std::int32_t x : s1)
        if (std::find(e.A.begin(), e.A.end(), x) == e.A.end()) t1.push_back(x);
      for (std::int32_t x : e.B) t1.push_back(x);
      for (std::int32_t x : s2)
        if (std::find(e.B.begin(), e.B.end(), x) == e.B.end()) t2.push_back(x);
      for (std::int32_t x : e.A) t2.push_back(x);
      std::sort(t1.begin(), t1.end());
      std::sort(t2.begin(), t2.end());
      std::vector<char> usedS2(t2.size(), 0);
      std::function<bool(std::size_t)> dfs = [&](std::size_t i) -> bool {
        if (i == t1.size()) return Complete();
        for (std::size_t j = 0; j < t2.size(); ++j) {
          if (usedS2[j]) continue;
          const std::int32_t a = positions[static_cast<std::size_t>(t1[i] - 1)], b = positions[static_cast<std::size_t>(t2[j] - 1)];
          if (!Push(a, b)) continue;
          usedS2[j] = 1;
          if (dfs(i + 1)) return true;
          usedS2[j] = 0;
          Pop();
        }
        return false;
      };
      if (dfs(0)) return true;
    }
    return false;
  }

  static void Subsets(const std::vector<std::int32_t>& from, std::int32_t k, std::vector<std::vector<std::int32_t>>& out) {
    std::vector<std::int32_t> cur;
    std::function<void(std::size_t)> rec = [&](std::size_t i) {
      if (static_cast<std::int32_t>(cur.size()) == k) {
        out.push_back(cur);
        return;
      }
      for (std::size_t j = i; j < from.size(); ++j) {
        cur.push_back(from[j]);
        rec(j + 1);
        cur.pop_back();
      }
    };
    rec(0);
  }

  TPairSet SolveBracket(const std::vector<std::int32_t>& b, std::int32_t m0, std::uint32_t lower,
                        const std::vector<std::int32_t>& next) {
    // The best criteria over every pairing of the bracket.
    std::vector<TPairSet> optimal;
    TCrit best, c;
    TPairSet current;
    MaxFloaters = static_cast<std::int32_t>(b.size());
    Enumerate(b, m0, 0, 0, current, [&](const TPairSet& pairs, std::uint32_t used) {
      if (!Criteria(b, m0, pairs, used, lower, next, optimal.empty() ? nullptr : &best, c)) return;
      TPairSet sorted = pairs;
      std::sort(sorted.begin(), sorted.end());
      if (optimal.empty() || c < best) {
        best = c;
        optimal = {sorted};
        if (best[0] == RoundBye) MaxFloaters = static_cast<std::int32_t>(best[1]);
      } else if (c == best) {
        optimal.push_back(sorted);
      }
    });
    if (optimal.empty()) return {};
    Optimal = &optimal;
    Consistent.assign(1, {});
    for (std::size_t i = 0; i < optimal.size(); ++i) Consistent[0].push_back(static_cast<std::int32_t>(i));
    auto isMdp = [&](std::int32_t p) { return std::find(b.begin(), b.begin() + m0, p) != b.begin() + m0; };
    // The number of paired moved-down players and of remainder pairs is the same in every best
    // candidate (C6 and C7 fix them).
    std::int32_t m1 = 0, remainderPairs = 0;
    for (const auto& [x, y] : optimal.front()) {
      if (isMdp(x) || isMdp(y)) ++m1;
      else ++remainderPairs;
    }
    std::vector<std::int32_t> residents(b.begin() + m0, b.end());
    // Sets of M1 moved-down players (by BSN, the smaller first), then their opponents in the
    // order of the transpositions of S2, then the remainder.
    std::vector<std::vector<std::int32_t>> sets;
    std::vector<std::int32_t> mdpIndex;
    for (std::int32_t k = 1; k <= m0; ++k) mdpIndex.push_back(k);
    Subsets(mdpIndex, m1, sets);
    for (const auto& set : sets) {
      std::vector<char> usedResident(residents.size(), 0);
      std::function<bool(std::size_t)> dfs = [&](std::size_t i) -> bool {
        if (i == set.size()) {
          std::vector<std::int32_t> remainder;
          for (std::size_t r = 0; r < residents.size(); ++r)
            if (!usedResident[r]) remainder.push_back(residents[r]);
          return HomogeneousOrder(remainder, remainderPairs);
        }
        const std::int32_t m = b[static_cast<std::size_t>(set[i] - 1)];
        for (std::size_t r = 0; r < residents.size(); ++r) {
          if (usedResident[r] || !Push(m, residents[r])) continue;
          usedResident[r] = 1;
          if (dfs(i + 1)) return true;
          usedResident[r] = 0;
          Pop();
        }
        return false;
      };
      if (dfs(0)) {
        for (std::int32_t i : Consistent.back())
          if (optimal[static_cast<std::size_t>(i)].size() + 1 == Consistent.size()) return optimal[static_cast<std::size_t>(i)];
      }
    }
    ADD_FAILURE() << "no best candidate in the order of the rules";
    return optimal.front();
  }

  const dutch::TRoundState R;
  const std::int32_t N;
  std::unordered_map<std::uint32_t, std::int64_t> Memo;
  std::int64_t RoundBye = 0; // Best() of the whole round
  std::int32_t MaxFloaters = 0;
  const std::vector<TPairSet>* Optimal = nullptr;
  std::vector<std::vector<std::int32_t>> Consistent;
  std::vector<std::int64_t> Scratch;
  std::map<std::pair<std::uint32_t, std::uint32_t>, TCrit> NextMemo;
};

} // namespace dutchbrute

// The exact pairing of one bracket: one heaviest matching over the bracket and every player below
// it, with the criteria as weight fields in their order (see uDutch.cpp for the method).
//
// Fields, most important first: a pair for everybody still to pair (the round can be completed),
// the pairs of the bracket (C6), its pairs by score level (C7: the downfloaters' scores), the pairs
// the next bracket can make and their score levels (C8), the unplayed rounds of a bracket player who
// takes the bye (C9), the colour criteria (C10-C13), the float criteria (C14-C21), and last the
// order in which the rules generate candidates. That order is known only once the moved-down
// players' pairs are: the first solution fixes them (with the order of the sets of paired
// moved-down players and of their opponents), the second pairs the remainder with its own order.

#include <algorithm>
#include <functional>

#include "engine/uDutchBracket.h"
#include "engine/uDutchWeights.h"

namespace dutch {

namespace {

enum TRole : std::uint8_t { roMdp, roLimbo, roResident, roNext, roLower, roBye };

struct TPhaseInput {
  std::vector<std::int32_t> Mdps;      // may pair in this bracket
  std::vector<std::int32_t> Limbo;     // moved down, may not pair here any more
  std::vector<std::int32_t> Residents; // the score group's players still in play
  bool RemainderOrder = false;
  // C9 counts only in a bracket whose one downfloater takes the bye.
  bool ByeUnplayed = false;
  std::int32_t RemainderPairs = 0; // the number of pairs the remainder makes
};

class TExactBracket {
public:
  TExactBracket(const TRoundState& round, const TBracket& bracket, const TCancelHook* cancel)
      : R(round), Br(bracket), Cancel(cancel) {}
  TBracketPairing Run();

private:
  // The partner (local vertex) of every local vertex.
  std::vector<std::int32_t> Solve(const TPhaseInput& phase);

  const TRoundState& R;
  const TBracket& Br;
  const TCancelHook* Cancel;
  std::vector<std::int32_t> Player; // local vertex -> state index (-1: the bye)
  std::vector<TRole> Role;
  std::vector<std::int32_t> Bsn;
};

std::vector<std::int32_t> TExactBracket::Solve(const TPhaseInput& ph) {
  Player.clear();
  Role.clear();
  Bsn.clear();
  auto add = [&](std::int32_t p, TRole role, std::int32_t bsn) {
    Player.push_back(p);
    Role.push_back(role);
    Bsn.push_back(bsn);
  };
  const std::int32_t m0 = static_cast<std::int32_t>(ph.Mdps.size());
  for (std::int32_t k = 0; k < m0; ++k) add(ph.Mdps[static_cast<std::size_t>(k)], roMdp, k + 1);
  for (std::int32_t p : ph.Limbo) add(p, roLimbo, 0);
  const std::int32_t residents = static_cast<std::int32_t>(ph.Residents.size());
  for (std::int32_t k = 0; k < residents; ++k)
    add(ph.Residents[static_cast<std::size_t>(k)], roResident, ph.RemainderOrder ? k + 1 : m0 + k + 1);
  for (std::size_t k = 0; k < Br.Lower.size(); ++k) {
    const bool next = static_cast<std::int32_t>(k) < Br.NextCount;
    if (!Br.Local || (Br.WithNext && next)) add(Br.Lower[k], next ? roNext : roLower, 0);
  }
  if (Br.Bye) add(-1, roBye, 0);
  const std::int32_t n = static_cast<std::int32_t>(Player.size());
  const std::int32_t b = m0 + static_cast<std::int32_t>(ph.Limbo.size()) + residents;
  auto inBracket = [&](std::int32_t v) { return Role[static_cast<std::size_t>(v)] <= roResident; };
  auto score = [&](std::int32_t v) { return R.At(Player[static_cast<std::size_t>(v)]).PairScore; };

  // Score levels of the bracket (C7), of the bracket and the next score group (C8), and of the
  // score differences a moved-down player's pair can have (C18-C21); best first.
  std::vector<TPoints> levels7, levels8, diffs;
  for (std::int32_t v = 0; v < n; ++v) {
    if (Role[static_cast<std::size_t>(v)] == roBye) continue;
    if (inBracket(v)) levels7.push_back(score(v));
    if (inBracket(v) || Role[static_cast<std::size_t>(v)] == roNext) levels8.push_back(score(v));
  }
  // A moved-down player who is not paired here floats on: its difference counts as larger than
  // any pair of the bracket could give it.
  const TPoints lowest = ph.Residents.empty() ? 0 : R.At(ph.Residents.back()).PairScore;
  auto floatDiff = [&](std::int32_t m) { return R.At(m).PairScore - lowest + 1; };
  for (std::int32_t m : ph.Mdps) {
    diffs.push_back(floatDiff(m));
    for (std::int32_t r : ph.Residents) diffs.push_back(R.At(m).PairScore - R.At(r).PairScore);
  }
  for (auto* l : {&levels7, &levels8, &diffs}) {
    std::sort(l->begin(), l->end(), std::greater<>());
    l->erase(std::unique(l->begin(), l->end()), l->end());
  }
  auto levelOf = [](const std::vector<TPoints>& l, TPoints s) {
    return static_cast<std::int32_t>(std::find(l.begin(), l.end(), s) - l.begin());
  };

  TWeightLayout layout;
  const std::int64_t pairsBound = n / 2 + 1;
  const std::int32_t fComplete = layout.Add(pairsBound);
  const std::int32_t fPairs = layout.Add(b / 2 + 1);
  const std::int32_t f7 = layout.Count();
  for (std::size_t k = 0; k < levels7.size(); ++k) layout.Add(b + 1);
  const std::int32_t fNextPairs = layout.Add(pairsBound);
  const std::int32_t f8 = layout.Count();
  for (std::size_t k = 0; k < levels8.size(); ++k) layout.Add(n + 1);
  const std::int32_t fUnplayed = layout.Add(R.Round + 1);
  const std::int32_t fBeyond = layout.Add(b + 1), fThird = layout.Add(b + 1), fMissed = layout.Add(b + 1),
                     fStrong = layout.Add(b + 1);
  const std::int32_t fDown1 = layout.Add(b + 1), fUp1 = layout.Add(b + 1), fDown2 = layout.Add(b + 1),
                     fUp2 = layout.Add(b + 1);
  const std::int32_t nd = static_cast<std::int32_t>(diffs.size());
  const std::int32_t fDiff = layout.Count(); // four groups of nd fields: C18, C19, C20, C21
  for (std::int32_t k = 0; k < 4 * nd; ++k) layout.Add(b + 1);
  std::int32_t fMdpSet = -1, fMdpPartner = -1;
  if (m0 > 0) {
    fMdpSet = layout.AddSet(m0 + 1);
    fMdpPartner = layout.Count();
    for (std::int32_t k = 0; k < m0; ++k) layout.Add(b + 1);
  }
  std::int32_t fCount = -1, fSum = -1, fRule3 = -1, fRule4 = -1, fTrans = -1;
  if (ph.RemainderOrder) {
    fCount = layout.Add(residents + 1);
    fSum = layout.Add(static_cast<std::int64_t>(residents) * residents + 1);
    fRule3 = layout.AddSet(ph.RemainderPairs + 1);
    fRule4 = layout.AddSet(residents + 1);
    fTrans = layout.Count();
    for (std::int32_t k = 0; k < residents; ++k) layout.Add(residents + 1);
  }
  layout.Finish();

  TWeightedGraph graph(n);
  for (std::int32_t x = 0; x < n; ++x) {
    const TRole rx = Role[static_cast<std::size_t>(x)];
    if (rx == roBye) continue;
    const std::int32_t px = Player[static_cast<std::size_t>(x)];
    for (std::int32_t y = x + 1; y < n; ++y) {
      const TRole ry = Role[static_cast<std::size_t>(y)];
      if (ry == roBye) {
        const TState& s = R.At(px);
        if (!s.PabEligible || s.PairScore != Br.ByeScore) continue;
        graph.StartEdge(x, y);
        graph.Term(fComplete, 1);
        if (inBracket(x) && ph.ByeUnplayed) graph.Term(fUnplayed, -s.Unplayed);
        continue;
      }
      const std::int32_t py = Player[static_cast<std::size_t>(y)];
      if (!R.MayMeet(px, py)) continue;
      const bool bx = inBracket(x), by = inBracket(y);
      const bool mdpPair = bx && by && (rx == roMdp) != (ry == roMdp) && rx != roLimbo && ry != roLimbo;
      const bool residentPair = rx == roResident && ry == roResident;
      const bool nextPair = !(bx && by) && (bx || rx == roNext) && (by || ry == roNext);
      if (Br.Local && !mdpPair && !residentPair && !nextPair) continue;
      graph.StartEdge(x, y);
      if (!Br.Local) graph.Term(fComplete, 1);
      if (bx && by) {
        if (!mdpPair && !residentPair) continue; // only the completion may join these two
        graph.Term(fPairs, 1);
        graph.Term(f7 + levelOf(levels7, score(x)), 1);
        graph.Term(f7 + levelOf(levels7, score(y)), 1);
        const TColourCost c = R.Cost(px, py);
        graph.Term(fBeyond, -c.Beyond);
        graph.Term(fThird, -c.Third);
        graph.Term(fMissed, -c.Missed);
        graph.Term(fStrong, -c.MissedStrong);
        for (std::int32_t v : {x, y})
          if (Role[static_cast<std::size_t>(v)] == roResident) { // C14, C16: residents left over
            const TState& s = R.At(Player[static_cast<std::size_t>(v)]);
            graph.Term(fDown1, s.Down1 ? 1 : 0);
            graph.Term(fDown2, s.Down2 ? 1 : 0);
          }
        if (mdpPair) {
          const std::int32_t m = rx == roMdp ? x : y, r = rx == roMdp ? y : x;
          const TState& sm = R.At(Player[static_cast<std::size_t>(m)]);
          const TState& sr = R.At(Player[static_cast<std::size_t>(r)]);
          graph.Term(fUp1, sr.Up1 ? -1 : 0);
          graph.Term(fUp2, sr.Up2 ? -1 : 0);
          const std::int32_t d = levelOf(diffs, sm.PairScore - sr.PairScore);
          const std::int32_t f = levelOf(diffs, floatDiff(Player[static_cast<std::size_t>(m)]));
          if (sm.Down1) {
            graph.Term(fDiff + d, -1);
            graph.Term(fDiff + f, 1);
          }
          if (sr.Up1) graph.Term(fDiff + nd + d, -1);
          if (sm.Down2) {
            graph.Term(fDiff + 2 * nd + d, -1);
            graph.Term(fDiff + 2 * nd + f, 1);
          }
          if (sr.Up2) graph.Term(fDiff + 3 * nd + d, -1);
          const std::int32_t mb = Bsn[static_cast<std::size_t>(m)];
          graph.Term(fMdpSet, 1, m0 - mb);
          graph.Term(fMdpPartner + mb - 1, -Bsn[static_cast<std::size_t>(r)]);
        } else if (ph.RemainderOrder) {
          // Candidates of a homogeneous bracket or remainder come first from the exchange
          // whose first subgroup holds the lower numbers of the pairs: fewer numbers exchanged,
          // a smaller sum, the larger numbers moved out of S1 first, the smaller moved in first;
          // then the transpositions, by the opponents of the first subgroup in turn.
          const std::int32_t u = std::min(Bsn[static_cast<std::size_t>(x)], Bsn[static_cast<std::size_t>(y)]);
          const std::int32_t v = std::max(Bsn[static_cast<std::size_t>(x)], Bsn[static_cast<std::size_t>(y)]);
          const bool exchanged = u > ph.RemainderPairs;
          graph.Term(fCount, exchanged ? -1 : 0);
          graph.Term(fSum, -u);
          if (!exchanged) graph.Term(fRule3, -1, u);
          else graph.Term(fRule4, 1, residents - u);
          graph.Term(fTrans + u - 1, -v);
        }
        continue;
      }
      const bool nx = bx || rx == roNext, ny = by || ry == roNext;
      if (nx && ny) {
        graph.Term(fNextPairs, 1);
        graph.Term(f8 + levelOf(levels8, score(x)), 1);
        graph.Term(f8 + levelOf(levels8, score(y)), 1);
      }
    }
  }
  return graph.Solve(layout, Cancel);
}

TBracketPairing TExactBracket::Run() {
  TBracketPairing out;
  TPhaseInput first;
  first.Mdps = Br.Mdps;
  first.Residents = Br.Residents;
  // The bye can go to a player of this bracket only when one has the bye's score; C9 then counts
  // when the bracket leaves exactly one player unpaired, which the number of pairs (C6, above
  // C9) settles: guessed from the parity, and solved again when the guess was wrong.
  const std::int32_t size = static_cast<std::int32_t>(Br.Mdps.size() + Br.Residents.size());
  bool byeHere = false;
  for (const auto* group : {&Br.Mdps, &Br.Residents})
    for (std::int32_t p : *group) byeHere = byeHere || (Br.Bye && R.At(p).PairScore == Br.ByeScore);
  first.ByeUnplayed = byeHere && size % 2 == 1;
  std::vector<std::int32_t> mate = Solve(first);
  if (byeHere) {
    std::int32_t pairs = 0;
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(mate.size()); ++v) {
      const std::int32_t w = mate[static_cast<std::size_t>(v)];
      if (w > v && Role[static_cast<std::size_t>(v)] <= roResident && Role[static_cast<std::size_t>(w)] <= roResident &&
          (Role[static_cast<std::size_t>(v)] == roResident || Role[static_cast<std::size_t>(w)] == roResident))
        ++pairs;
    }
    const bool one = size - 2 * pairs == 1;
    if (one != first.ByeUnplayed) {
      first.ByeUnplayed = one;
      mate = Solve(first);
    }
  }
  std::vector<std::int32_t> paired;
  std::int32_t residentPairs = 0;
  for (std::int32_t v = 0; v < static_cast<std::int32_t>(mate.size()); ++v) {
    const std::int32_t w = mate[static_cast<std::size_t>(v)];
    if (w < 0 || w < v) continue;
    const TRole rv = Role[static_cast<std::size_t>(v)], rw = Role[static_cast<std::size_t>(w)];
    if (rv == roMdp && rw == roResident) {
      out.Pairs.emplace_back(Player[static_cast<std::size_t>(v)], Player[static_cast<std::size_t>(w)]);
      paired.push_back(Player[static_cast<std::size_t>(v)]);
      paired.push_back(Player[static_cast<std::size_t>(w)]);
    } else if (rv == roResident && rw == roResident) {
      ++residentPairs;
    }
  }
  TPhaseInput second;
  for (std::int32_t p : Br.Mdps)
    if (std::find(paired.begin(), paired.end(), p) == paired.end()) second.Limbo.push_back(p);
  for (std::int32_t p : Br.Residents)
    if (std::find(paired.begin(), paired.end(), p) == paired.end()) second.Residents.push_back(p);
  second.RemainderOrder = true;
  second.ByeUnplayed = first.ByeUnplayed;
  second.RemainderPairs = residentPairs;
  if (residentPairs > 0) mate = Solve(second);
  for (std::int32_t v = 0; v < static_cast<std::int32_t>(mate.size()); ++v) {
    const std::int32_t w = mate[static_cast<std::size_t>(v)];
    if (w < 0 || w < v) continue;
    if (Role[static_cast<std::size_t>(v)] == roResident && Role[static_cast<std::size_t>(w)] == roResident) {
      out.Pairs.emplace_back(Player[static_cast<std::size_t>(v)], Player[static_cast<std::size_t>(w)]);
      paired.push_back(Player[static_cast<std::size_t>(v)]);
      paired.push_back(Player[static_cast<std::size_t>(w)]);
    }
  }
  for (const auto* group : {&Br.Mdps, &Br.Residents})
    for (std::int32_t p : *group)
      if (std::find(paired.begin(), paired.end(), p) == paired.end()) out.Floaters.push_back(p);
  std::sort(out.Floaters.begin(), out.Floaters.end());
  if (Br.Local && Br.WithNext)
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(mate.size()); ++v) {
      const TRole rv = Role[static_cast<std::size_t>(v)];
      if (rv == roBye) {
        out.ByeTaken = mate[static_cast<std::size_t>(v)] >= 0;
        continue;
      }
      const std::int32_t p = Player[static_cast<std::size_t>(v)];
      const bool inNext =
          rv == roNext || std::find(out.Floaters.begin(), out.Floaters.end(), p) != out.Floaters.end();
      if (inNext && mate[static_cast<std::size_t>(v)] < 0) out.NextFloaters.push_back(p);
    }
  if (Br.Lower.empty() || Br.Local) {
    // The last bracket (or a bracket paired alone, whose bye is its own): whoever the completion gives the bye to, and pairs the completion alone
    // made.
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(mate.size()); ++v) {
      const std::int32_t w = mate[static_cast<std::size_t>(v)];
      if (w < 0 || Role[static_cast<std::size_t>(v)] == roBye) continue;
      const std::int32_t p = Player[static_cast<std::size_t>(v)];
      if (std::find(out.Floaters.begin(), out.Floaters.end(), p) == out.Floaters.end()) continue;
      if (Role[static_cast<std::size_t>(w)] == roBye) out.Bye = p;
      else if (w > v) out.Completion.emplace_back(p, Player[static_cast<std::size_t>(w)]);
    }
  }
  return out;
}

} // namespace

TBracketPairing PairBracketExactly(const TRoundState& round, const TBracket& bracket, const TCancelHook* cancel) {
  TExactBracket solver(round, bracket, cancel);
  return solver.Run();
}

} // namespace dutch

// The fast path for a large bracket (see uDutch.cpp for where it fits in the method).
//
// A large bracket is nearly always paired as far as it can be: every moved-down player gets an
// opponent and the remainder pairs all its players but one when it is odd. Under that shape the
// criteria left to weigh are colours, the floats of the opponents of moved-down players, and the
// one floater of the remainder (its bye eligibility, its unplayed rounds, its floats). They depend
// on players only through a few classes (the colour preference and its strength, the float flags),
// so the best any candidate can do is bounded by counting: the excess of one colour preference over
// the other colours and no preference must be paired among itself, one conflict per pair, a strong
// preference lost only where the excess has no mild one to pair with.
//
// The candidate is then built in the rules' order: each moved-down player in turn takes the first
// resident with which the rest can still reach the bound, then the remainder's S1 players in turn
// the first S2 player of the first exchange with which the rest (S1 against S2 alone) can. A step
// is refused only when the count proves the bound out of reach, so if the construction ends on the
// bound, it is the best candidate and the first of the best. When it cannot (a meeting the count
// does not see, a better candidate only an exchange reaches, a bound no pairing attains) the
// bracket is left to the exact method.

#include <algorithm>
#include <array>
#include <map>
#include <limits>
#include <tuple>

#include "engine/uDutchBracket.h"

namespace dutch {

namespace {

// Criteria positions of the cost vector: C9, C10 .. C17, then C19 and C21 by moved-down player.
constexpr int kUnplayed = 0, kBeyond = 1, kThird = 2, kMissed = 3, kStrong = 4, kDown1 = 5, kUp1 = 6, kDown2 = 7,
              kUp2 = 8, kDiff = 9;
constexpr int kMaxMdps = 2;
constexpr int kCostSize = kDiff + 2 * kMaxMdps;
using TCost = std::array<std::int64_t, kCostSize>;

TCost operator+(TCost a, const TCost& b) {
  for (int k = 0; k < kCostSize; ++k) a[static_cast<std::size_t>(k)] += b[static_cast<std::size_t>(k)];
  return a;
}
TCost operator-(TCost a, const TCost& b) {
  for (int k = 0; k < kCostSize; ++k) a[static_cast<std::size_t>(k)] -= b[static_cast<std::size_t>(k)];
  return a;
}

constexpr std::int64_t kInfinite = std::int64_t{1} << 40;
TCost Infinite() {
  TCost c{};
  c[0] = kInfinite;
  return c;
}

// Colour types: white, black or no preference; mild, strong or absolute.
constexpr int kTypes = 7;
int ColourType(const TState& s) {
  if (s.Pref == clNone) return 6;
  return (s.Pref == clWhite ? 0 : 3) + (s.Strength == stAbsolute ? 0 : s.Strength == stStrong ? 1 : 2);
}
using TCounts = std::array<std::int32_t, kTypes>;

// Colour conflicts (C12, C13) a set of players of these types cannot avoid when paired among
// themselves, and when S1 is paired against S2.
void PairBound(const TCounts& c, TCost& out) {
  const std::int64_t w = c[0] + c[1] + c[2], b = c[3] + c[4] + c[5], n = c[6];
  std::int64_t excess = 0, mild = 0;
  if (w > b + n) {
    excess = w - b - n;
    mild = c[2];
  } else if (b > w + n) {
    excess = b - w - n;
    mild = c[5];
  }
  const std::int64_t pairs = excess / 2;
  out[kMissed] += pairs;
  out[kStrong] += std::max<std::int64_t>(0, pairs - mild);
}

void CrossBound(const TCounts& s1, const TCounts& s2, TCost& out) {
  const std::int64_t p = s1[0] + s1[1] + s1[2] + s1[3] + s1[4] + s1[5] + s1[6];
  const std::int64_t w = s1[0] + s1[1] + s1[2] + s2[0] + s2[1] + s2[2];
  const std::int64_t b = s1[3] + s1[4] + s1[5] + s2[3] + s2[4] + s2[5];
  std::int64_t conflicts = 0, m1 = 0, m2 = 0;
  if (w > p) {
    conflicts = w - p;
    m1 = s1[2];
    m2 = s2[2];
  } else if (b > p) {
    conflicts = b - p;
    m1 = s1[5];
    m2 = s2[5];
  }
  out[kMissed] += conflicts;
  out[kStrong] += std::max<std::int64_t>(0, conflicts - std::min(m1, conflicts) - std::min(m2, conflicts));
}

bool Less(const TCost& a, const TCost& b) { return a < b; }

class TFastBracket {
public:
  TFastBracket(const TRoundState& round, const TBracket& bracket) : R(round), Br(bracket) {}
  std::optional<TBracketPairing> Run();

private:
  // Residents by class: colour type and what the criteria ask of a floater or of a moved-down
  // player's opponent.
  struct TClass {
    int Colour;
    bool Eligible, Down1, Down2, Up1, Up2;
    std::int32_t Unplayed;
    std::tuple<int, bool, bool, bool, bool, bool, std::int32_t> Key() const {
      return {Colour, Eligible, Down1, Down2, Up1, Up2, Unplayed};
    }
  };
  TClass ClassOf(std::int32_t p) const {
    const TState& s = R.At(p);
    return {ColourType(s), s.PabEligible && s.PairScore == Br.ByeScore, s.Down1, s.Down2, s.Up1, s.Up2,
            ByeUnplayed ? s.Unplayed : 0};
  }
  std::int32_t ClassIndex(std::int32_t p);
  TCost FloaterCost(const TClass& c) const;
  TCost ColourCost(std::int32_t a, std::int32_t b) const;
  TCost MdpCost(std::int32_t mdp, std::int32_t resident) const;
  // The bound for a remainder of these class counts paired among itself, or as S1 (colour counts)
  // against S2 (class counts).
  TCost RemainderBound(const std::vector<std::int32_t>& counts) const;
  TCost CrossRemainderBound(const TCounts& s1, const std::vector<std::int32_t>& s2) const;
  template <class F> TCost FloaterBound(const std::vector<std::int32_t>& counts, bool floater, const F& pairs) const;
  TCost MdpBound(std::size_t from, std::vector<std::int32_t>& counts) const;
  // The true best of a few S1 players against a few S2 players (at most one of them left over),
  // meetings included.
  TCost TailCost(const std::vector<std::int32_t>& s1, const std::vector<std::int32_t>& s2) const;

  const TRoundState& R;
  const TBracket& Br;
  std::vector<std::int32_t> Mdps; // the moved-down players to pair, best first
  bool ByeHere = false, ByeUnplayed = false;
  std::int32_t Floaters = 0; // of the remainder: 0 or 1
  std::vector<TClass> Classes;
  std::map<std::tuple<int, bool, bool, bool, bool, bool, std::int32_t>, std::int32_t> ClassIds;
  std::vector<std::int32_t> ClassOfResident; // by resident position
  std::vector<std::vector<TCost>> MdpMin;     // per moved-down player, per class: its cheapest allowed opponent
  std::vector<TPoints> DiffLevels;            // C19/C21 levels: the moved-down players' score differences, largest first
};

std::int32_t TFastBracket::ClassIndex(std::int32_t p) {
  const TClass c = ClassOf(p);
  auto [it, inserted] = ClassIds.emplace(c.Key(), static_cast<std::int32_t>(Classes.size()));
  if (inserted) Classes.push_back(c);
  return it->second;
}

TCost TFastBracket::FloaterCost(const TClass& c) const {
  TCost cost{};
  if (ByeHere && !c.Eligible) return Infinite();
  cost[kUnplayed] = c.Unplayed;
  cost[kDown1] = c.Down1;
  cost[kDown2] = c.Down2;
  return cost;
}

TCost TFastBracket::ColourCost(std::int32_t a, std::int32_t b) const {
  const TColourCost c = R.Cost(a, b);
  TCost cost{};
  cost[kBeyond] = c.Beyond;
  cost[kThird] = c.Third;
  cost[kMissed] = c.Missed;
  cost[kStrong] = c.MissedStrong;
  return cost;
}

TCost TFastBracket::MdpCost(std::int32_t mdp, std::int32_t resident) const {
  TCost cost = ColourCost(mdp, resident);
  const TState& r = R.At(resident);
  cost[kUp1] = r.Up1;
  cost[kUp2] = r.Up2;
  const TPoints diff = R.At(mdp).PairScore - r.PairScore;
  const auto level = static_cast<std::size_t>(std::find(DiffLevels.begin(), DiffLevels.end(), diff) - DiffLevels.begin());
  if (r.Up1) cost[static_cast<std::size_t>(kDiff) + level] += 1;
  if (r.Up2) cost[static_cast<std::size_t>(kDiff + kMaxMdps) + level] += 1;
  return cost;
}

// The bound with the players of these class counts paired by `pairs` (colour counts in, the
// bound added to the cost): with a floater, the best of every class it can be taken from.
template <class F>
TCost TFastBracket::FloaterBound(const std::vector<std::int32_t>& counts, bool floater, const F& pairs) const {
  TCounts colours{};
  for (std::size_t k = 0; k < Classes.size(); ++k) colours[static_cast<std::size_t>(Classes[k].Colour)] += counts[k];
  if (!floater) {
    TCost c{};
    pairs(colours, c);
    return c;
  }
  TCost best = Infinite();
  for (std::size_t k = 0; k < Classes.size(); ++k) {
    if (counts[k] == 0) continue;
    TCost c = FloaterCost(Classes[k]);
    if (c[0] >= kInfinite) continue;
    TCounts rest = colours;
    --rest[static_cast<std::size_t>(Classes[k].Colour)];
    pairs(rest, c);
    if (Less(c, best)) best = c;
  }
  return best;
}

TCost TFastBracket::RemainderBound(const std::vector<std::int32_t>& counts) const {
  return FloaterBound(counts, Floaters == 1, PairBound);
}

TCost TFastBracket::CrossRemainderBound(const TCounts& s1, const std::vector<std::int32_t>& s2) const {
  std::int32_t first = 0, second = 0;
  for (std::int32_t c : s1) first += c;
  for (std::int32_t c : s2) second += c;
  return FloaterBound(s2, second > first, [&s1](const TCounts& colours, TCost& c) { CrossBound(s1, colours, c); });
}

// The bound for moved-down players `from` .. on, each against its cheapest opponent of a class
// still present, and the remainder that is left.
TCost TFastBracket::MdpBound(std::size_t from, std::vector<std::int32_t>& counts) const {
  if (from == Mdps.size()) return RemainderBound(counts);
  TCost best = Infinite();
  for (std::size_t k = 0; k < Classes.size(); ++k) {
    if (counts[k] == 0 || MdpMin[from][k][0] >= kInfinite) continue;
    --counts[k];
    const TCost c = MdpMin[from][k] + MdpBound(from + 1, counts);
    ++counts[k];
    if (Less(c, best)) best = c;
  }
  return best;
}

// The remainder's last steps are checked exactly: there the count no longer sees that a few players
// may have met every opponent it would give them.
constexpr std::size_t kTail = 12;
// The tail's criteria (C9 to C14 and C16, each summing to less than 64 over a tail) as one number.
constexpr int kTailCriteria[] = {kUnplayed, kBeyond, kThird, kMissed, kStrong, kDown1, kDown2};
std::int64_t Pack(const TCost& c) {
  std::int64_t v = 0;
  for (int k : kTailCriteria) v = v * 64 + c[static_cast<std::size_t>(k)];
  return v;
}
TCost Unpack(std::int64_t v) {
  TCost c{};
  for (int k = 6; k >= 0; --k) {
    c[static_cast<std::size_t>(kTailCriteria[k])] = v % 64;
    v /= 64;
  }
  return c;
}

TCost TFastBracket::TailCost(const std::vector<std::int32_t>& s1, const std::vector<std::int32_t>& s2) const {
  // A square assignment: S1 rows and, when S2 is one longer, a row for the player left over.
  const std::size_t m = s2.size();
  if (m == 0) return TCost{};
  constexpr std::int64_t forbidden = std::int64_t{1} << 50;
  std::vector<std::vector<std::int64_t>> cost(m + 1, std::vector<std::int64_t>(m + 1, 0));
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < m; ++j) {
      std::int64_t c = forbidden;
      if (i < s1.size()) {
        if (R.MayMeet(s1[i], s2[j])) c = Pack(ColourCost(s1[i], s2[j]));
      } else {
        const TCost f = FloaterCost(ClassOf(s2[j]));
        if (f[0] < kInfinite) c = Pack(f);
      }
      cost[i + 1][j + 1] = c;
    }
  // The Hungarian method with potentials (rows and columns from 1).
  std::vector<std::int64_t> u(m + 1, 0), v(m + 1, 0);
  std::vector<std::size_t> p(m + 1, 0), way(m + 1, 0);
  for (std::size_t i = 1; i <= m; ++i) {
    p[0] = i;
    std::size_t j0 = 0;
    std::vector<std::int64_t> minv(m + 1, std::numeric_limits<std::int64_t>::max());
    std::vector<char> usedCol(m + 1, 0);
    do {
      usedCol[j0] = 1;
      const std::size_t i0 = p[j0];
      std::int64_t delta = std::numeric_limits<std::int64_t>::max();
      std::size_t j1 = 0;
      for (std::size_t j = 1; j <= m; ++j)
        if (!usedCol[j]) {
          const std::int64_t cur = cost[i0][j] - u[i0] - v[j];
          if (cur < minv[j]) {
            minv[j] = cur;
            way[j] = j0;
          }
          if (minv[j] < delta) {
            delta = minv[j];
            j1 = j;
          }
        }
      for (std::size_t j = 0; j <= m; ++j)
        if (usedCol[j]) {
          u[p[j]] += delta;
          v[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      j0 = j1;
    } while (p[j0] != 0);
    do {
      const std::size_t j1 = way[j0];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0);
  }
  std::int64_t total = 0;
  for (std::size_t j = 1; j <= m; ++j) total += cost[p[j]][j];
  return total >= forbidden ? Infinite() : Unpack(total);
}

std::optional<TBracketPairing> TFastBracket::Run() {
  // A moved-down player who alone may take the bye (it has the bye's score, everybody else
  // still to pair has less) is on its way to it: it floats whatever the bracket does.
  std::int32_t passing = -1;
  for (std::int32_t p : Br.Mdps) {
    if (Br.Bye && R.At(p).PairScore == Br.ByeScore && R.At(p).PabEligible) {
      if (passing >= 0) return std::nullopt;
      passing = p;
      continue;
    }
    Mdps.push_back(p);
  }
  const std::int32_t m0 = static_cast<std::int32_t>(Mdps.size());
  const std::int32_t residents = static_cast<std::int32_t>(Br.Residents.size());
  if (m0 > kMaxMdps || residents < m0 + 2) return std::nullopt;
  const std::int32_t remainder = residents - m0;
  Floaters = remainder % 2;
  ByeHere = Br.Bye && R.At(Br.Residents.front()).PairScore == Br.ByeScore;
  if (ByeHere && Floaters == 0) return std::nullopt;
  ByeUnplayed = ByeHere && Floaters == 1;

  for (std::int32_t p : Mdps) DiffLevels.push_back(R.At(p).PairScore - R.At(Br.Residents.front()).PairScore);
  std::sort(DiffLevels.begin(), DiffLevels.end(), std::greater<>());
  DiffLevels.erase(std::unique(DiffLevels.begin(), DiffLevels.end()), DiffLevels.end());
  for (std::int32_t p : Br.Residents) ClassOfResident.push_back(ClassIndex(p));
  std::vector<std::int32_t> counts(Classes.size(), 0);
  for (std::int32_t c : ClassOfResident) ++counts[static_cast<std::size_t>(c)];
  MdpMin.assign(Mdps.size(), std::vector<TCost>(Classes.size(), Infinite()));
  for (std::size_t m = 0; m < Mdps.size(); ++m)
    for (std::int32_t k = 0; k < residents; ++k) {
      const std::int32_t r = Br.Residents[static_cast<std::size_t>(k)];
      if (!R.MayMeet(Mdps[m], r)) continue;
      TCost& slot = MdpMin[m][static_cast<std::size_t>(ClassOfResident[static_cast<std::size_t>(k)])];
      const TCost c = MdpCost(Mdps[m], r);
      if (Less(c, slot)) slot = c;
    }
  TCost budget = MdpBound(0, counts);
  if (budget[0] >= kInfinite) return std::nullopt;

  TBracketPairing out;
  std::vector<char> used(static_cast<std::size_t>(residents), 0);
  // The moved-down players in turn, each against the first resident the bound allows.
  for (std::size_t m = 0; m < Mdps.size(); ++m) {
    bool placed = false;
    for (std::int32_t k = 0; k < residents && !placed; ++k) {
      if (used[static_cast<std::size_t>(k)]) continue;
      const std::int32_t r = Br.Residents[static_cast<std::size_t>(k)];
      if (!R.MayMeet(Mdps[m], r)) continue;
      const TCost c = MdpCost(Mdps[m], r);
      --counts[static_cast<std::size_t>(ClassOfResident[static_cast<std::size_t>(k)])];
      if (!Less(budget, c + MdpBound(m + 1, counts))) {
        used[static_cast<std::size_t>(k)] = 1;
        budget = budget - c;
        out.Pairs.emplace_back(Mdps[m], r);
        placed = true;
      } else {
        ++counts[static_cast<std::size_t>(ClassOfResident[static_cast<std::size_t>(k)])];
      }
    }
    if (!placed) return std::nullopt;
  }

  // The remainder, first exchange: S1 is its first half, S2 the rest.
  std::vector<std::int32_t> rem;
  for (std::int32_t k = 0; k < residents; ++k)
    if (!used[static_cast<std::size_t>(k)]) rem.push_back(k);
  const std::size_t pairs = rem.size() / 2;
  TCounts s1{};
  std::vector<std::int32_t> s2(Classes.size(), 0);
  for (std::size_t i = 0; i < rem.size(); ++i) {
    const std::int32_t p = Br.Residents[static_cast<std::size_t>(rem[i])];
    if (i < pairs) ++s1[static_cast<std::size_t>(ColourType(R.At(p)))];
    else ++s2[static_cast<std::size_t>(ClassOfResident[static_cast<std::size_t>(rem[i])])];
  }
  if (Less(budget, CrossRemainderBound(s1, s2))) return std::nullopt; // only an exchange could reach it
  // S2 positions not yet taken, skipped over by a "next free" link.
  const std::size_t n2 = rem.size() - pairs;
  std::vector<std::int32_t> nextFree(n2 + 1);
  for (std::size_t j = 0; j <= n2; ++j) nextFree[j] = static_cast<std::int32_t>(j);
  auto findFree = [&](std::int32_t j) {
    std::int32_t root = j;
    while (nextFree[static_cast<std::size_t>(root)] != root) root = nextFree[static_cast<std::size_t>(root)];
    while (nextFree[static_cast<std::size_t>(j)] != root) {
      const std::int32_t up = nextFree[static_cast<std::size_t>(j)];
      nextFree[static_cast<std::size_t>(j)] = root;
      j = up;
    }
    return root;
  };
  std::vector<char> taken(n2, 0);
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::int32_t a = Br.Residents[static_cast<std::size_t>(rem[i])];
    --s1[static_cast<std::size_t>(ColourType(R.At(a)))];
    bool placed = false;
    for (std::int32_t j = findFree(0); j < static_cast<std::int32_t>(n2) && !placed; j = findFree(j + 1)) {
      const std::int32_t pos = rem[pairs + static_cast<std::size_t>(j)];
      const std::int32_t b = Br.Residents[static_cast<std::size_t>(pos)];
      if (!R.MayMeet(a, b)) continue;
      const TCost c = ColourCost(a, b);
      const std::size_t cls = static_cast<std::size_t>(ClassOfResident[static_cast<std::size_t>(pos)]);
      --s2[cls];
      TCost rest;
      if (pairs - i - 1 <= kTail) {
        std::vector<std::int32_t> tail1, tail2;
        for (std::size_t k = i + 1; k < pairs; ++k) tail1.push_back(Br.Residents[static_cast<std::size_t>(rem[k])]);
        for (std::size_t k = 0; k < n2; ++k)
          if (!taken[k] && static_cast<std::int32_t>(k) != j)
            tail2.push_back(Br.Residents[static_cast<std::size_t>(rem[pairs + k])]);
        rest = TailCost(tail1, tail2);
      } else {
        rest = CrossRemainderBound(s1, s2);
      }
      if (!Less(budget, c + rest)) {
        budget = budget - c;
        taken[static_cast<std::size_t>(j)] = 1;
        nextFree[static_cast<std::size_t>(j)] = j + 1;
        out.Pairs.emplace_back(a, b);
        placed = true;
      } else {
        ++s2[cls];
      }
    }
    if (!placed) return std::nullopt;
  }
  for (std::size_t j = 0; j < n2; ++j)
    if (!taken[j]) out.Floaters.push_back(Br.Residents[static_cast<std::size_t>(rem[pairs + j])]);
  if (ByeHere) out.Bye = out.Floaters.front();
  if (passing >= 0) {
    out.Floaters.push_back(passing);
    std::sort(out.Floaters.begin(), out.Floaters.end());
    out.Bye = passing;
  }
  return out;
}

} // namespace

std::optional<TBracketPairing> PairBracketFast(const TRoundState& round, const TBracket& bracket) {
  TFastBracket fast(round, bracket);
  return fast.Run();
}

} // namespace dutch

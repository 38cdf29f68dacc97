#pragma once
// A second, plain reading of the FIDE tie-break regulations to check the program's catalogue
// against: every tie-break computed straight from its definition, player by player, in points as
// decimal numbers, and the ranking done the way the regulations describe it (each tie-break only
// inside the groups still tied). Direct encounter among players who did not all meet tries every
// result of the missing games. Slow on purpose; small tournaments only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

#include "engine/uAbsences.h"
#include "engine/uTieBreaks.h"
#include "engine/uTour.h"

namespace reference {

enum Kind { Game, Pending, ForfeitWin, ForfeitLoss, PairingBye, FullBye, HalfBye, ZeroBye, Absent };

struct Cell {
  Kind kind = Pending;
  int opp = -1;
  double pts = 0;
  int colour = 0;
  int result = 0;
};

// FIDE B.02 8.1.1: rating difference by percentage score.
inline int Dp(int percent) {
  static const int table[101] = {
      -800, -677, -589, -538, -501, -470, -444, -422, -401, -383, -366, -351, -336, -322, -309, -296, -284,
      -273, -262, -251, -240, -230, -220, -211, -202, -193, -184, -175, -166, -158, -149, -141, -133, -125,
      -117, -110, -102, -95,  -87,  -80,  -72,  -65,  -57,  -50,  -43,  -36,  -29,  -21,  -14,  -7,   0,
      7,    14,   21,   29,   36,   43,   50,   57,   65,   72,   80,   87,   95,   102,  110,  117,  125,
      133,  141,  149,  158,  166,  175,  184,  193,  202,  211,  220,  230,  240,  251,  262,  273,  284,
      296,  309,  322,  336,  351,  366,  383,  401,  422,  444,  470,  501,  538,  589,  677,  800};
  return table[percent];
}

// FIDE B.02 8.1.2: expected score of the higher-rated player for a difference D.
inline double Pd(int d) {
  static const int ranges[][3] = {
      {0, 3, 50},     {4, 10, 51},    {11, 17, 52},   {18, 25, 53},   {26, 32, 54},   {33, 39, 55},
      {40, 46, 56},   {47, 53, 57},   {54, 61, 58},   {62, 68, 59},   {69, 76, 60},   {77, 83, 61},
      {84, 91, 62},   {92, 98, 63},   {99, 106, 64},  {107, 113, 65}, {114, 121, 66}, {122, 129, 67},
      {130, 137, 68}, {138, 145, 69}, {146, 153, 70}, {154, 162, 71}, {163, 170, 72}, {171, 179, 73},
      {180, 188, 74}, {189, 197, 75}, {198, 206, 76}, {207, 215, 77}, {216, 225, 78}, {226, 235, 79},
      {236, 245, 80}, {246, 256, 81}, {257, 267, 82}, {268, 278, 83}, {279, 290, 84}, {291, 302, 85},
      {303, 315, 86}, {316, 328, 87}, {329, 344, 88}, {345, 357, 89}, {358, 374, 90}, {375, 391, 91},
      {392, 411, 92}, {412, 432, 93}, {433, 456, 94}, {457, 484, 95}, {485, 517, 96}, {518, 559, 97},
      {560, 619, 98}, {620, 735, 99}};
  const int a = d < 0 ? -d : d;
  int pd = 100;
  for (const auto& r : ranges)
    if (a >= r[0] && a <= r[1]) pd = r[2];
  return (d < 0 ? 100 - pd : pd) / 100.0;
}

inline std::int64_t Scaled(double value, int decimals) {
  return static_cast<std::int64_t>(std::floor(value * std::pow(10.0, decimals) + 0.5 + 1e-9));
}

class Standings {
public:
  Standings(const TTour& t, int rounds) : T(t), R(rounds), N(t.PlayerCount) {
    const TTieBreakSettings& s = t.TieBreaks.Settings;
    rr = t.TourType == ttEvery;
    W = t.Scores[WinScore] / 10.0;
    D = t.Scores[DrawScore] / 10.0;
    L = t.Scores[LoseScore] / 10.0;
    capped = s.Unplayed == upCappedScore ||
             (s.Unplayed == upByStartDate && (t.StartTime == 0 || t.StartTime >= 46082));
    cells.assign(static_cast<std::size_t>(N), std::vector<Cell>(static_cast<std::size_t>(R)));
    for (int p = 0; p < N; ++p) {
      int losses = 0;
      for (int r = 0; r < R; ++r) {
        const TRoundEntry& e = t.Players[static_cast<std::size_t>(p)].Entries[static_cast<std::size_t>(r)];
        Cell& c = cells[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)];
        c.result = e.Result;
        c.pts = (e.Opponent == FreeOpponent ? t.Scores[8] : t.Scores[e.Result]) / 10.0;
        const bool out = t.TourType == ttKnockOut && losses >= static_cast<int>(t.MaxLoses);
        if (e.Result == rsLoss) ++losses;
        if (out) {
          // Out of a knock-out: not in the tournament any more, whatever the round scores.
          if (e.Opponent == FreeOpponent) NoDesk(t, p, r, c);
          c.kind = Absent;
        } else if (e.Opponent == FreeOpponent) {
          NoDesk(t, p, r, c);
        } else if (e.Opponent == NotPaired) {
          c.kind = Pending;
        } else if (e.Opponent < 0) {
          c.kind = e.Result == rsFree                                 ? PairingBye
                   : e.Result == rsWin || e.Result == rsWinForfeit ? FullBye
                   : e.Result == rsDraw                               ? HalfBye
                                                                      : ZeroBye;
        } else if (e.Result == rsFree) {
          c.kind = PairingBye;
        } else {
          c.opp = e.Opponent;
          c.colour = e.Colour;
          c.kind = e.Result >= rsWin && e.Result <= rsLoss ? Game
                   : e.Result == rsWinForfeit              ? ForfeitWin
                   : e.Result == rsLossForfeit || e.Result == rsAborted ? ForfeitLoss
                                                                         : Pending;
        }
      }
    }
    Derive();
  }

  // A round at no desk, straight from the arbiter's records: a round a late entry missed, else a
  // requested bye, else a withdrawal; without any, the pairing's bye.
  void NoDesk(const TTour& t, int p, int r, Cell& c) const {
    c.kind = PairingBye;
    c.pts = t.Scores[FreeRoundScore] / 10.0;
    for (const TLateEntry& late : t.Absences.LateEntries)
      if (late.Player == p && r < late.FirstRound) {
        c.kind = late.Missed == mpZero ? Absent : late.Missed == mpHalf ? HalfBye : PairingBye;
        c.pts = late.Missed == mpZero ? 0 : late.Missed == mpHalf ? D : t.Scores[FreeRoundScore] / 10.0;
        return;
      }
    for (const TRequestedBye& bye : t.Absences.Byes)
      if (bye.Player == p && bye.Round == r) {
        c.kind = bye.Kind == bkZero ? ZeroBye : bye.Kind == bkHalf ? HalfBye : FullBye;
        c.pts = bye.Kind == bkZero ? 0 : bye.Kind == bkHalf ? D : W;
        return;
      }
    for (const TWithdrawal& w : t.Absences.Withdrawals)
      if (w.Player == p && w.From <= r && r <= w.To) {
        c.kind = Absent;
        c.pts = 0;
        return;
      }
  }

  std::vector<double> scores, seens;
  const Cell& C(int p, int r) const { return cells[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)]; }

  double Score(int p) const { return scores[static_cast<std::size_t>(p)]; }
  double SumOfPoints(int p) const {
    double s = 0;
    for (int r = 0; r < R; ++r) s += C(p, r).pts;
    return s;
  }
  bool Requested(const Cell& c) const { return c.kind == HalfBye || c.kind == ZeroBye || c.kind == Absent; }
  bool OppGame(const Cell& c) const {
    return c.kind == Game || (rr && c.opp >= 0 && (c.kind == ForfeitWin || c.kind == ForfeitLoss));
  }
  bool Vur(const Cell& c) const { return Requested(c) || (c.kind == ForfeitLoss && !OppGame(c)); }
  double Seen(int p) const { return seens[static_cast<std::size_t>(p)]; }
  // Own scores and art. 16.3 for everybody, once the cells are set.
  void Derive() {
    scores.clear();
    seens.clear();
    for (int p = 0; p < N; ++p) scores.push_back(SumOfPoints(p));
    for (int p = 0; p < N; ++p) seens.push_back(SeenScore(p));
  }
  // Art. 16.3.
  double SeenScore(int p) const {
    double s = 0;
    for (int r = 0; r < R; ++r) {
      bool onlyVurAfter = true;
      for (int k = r + 1; k < R; ++k) onlyVurAfter = onlyVurAfter && Vur(C(p, k));
      s += Requested(C(p, r)) && onlyVurAfter ? D : C(p, r).pts;
    }
    return s;
  }
  // Art. 16.4 (2024) or its 2026 caps.
  double Dummy(int p, int r) const {
    const Cell& c = C(p, r);
    double own = Score(p);
    if (!capped) return own;
    if (c.opp >= 0) return std::min(own, Seen(c.opp));
    return std::min(own, D * R);
  }

  struct Item {
    double key, val;
    bool vur;
  };
  static double CutSum(std::vector<Item> items, TTieBreakModifier m, bool vurRule, int* left = nullptr) {
    int low = m == tmCut1 || m == tmMedian1 ? 1 : m == tmCut2 || m == tmMedian2 ? 2 : 0;
    int high = m == tmMedian1 ? 1 : m == tmMedian2 ? 2 : 0;
    auto less = [](const Item& a, const Item& b) { return a.key < b.key || (a.key == b.key && a.val < b.val); };
    for (int i = 0; i < low && !items.empty(); ++i) {
      std::size_t lsv = 0;
      for (std::size_t k = 1; k < items.size(); ++k)
        if (less(items[k], items[lsv])) lsv = k;
      std::size_t cut = lsv;
      if (vurRule) {
        int v = -1;
        for (std::size_t k = 0; k < items.size(); ++k)
          if (items[k].vur && (v < 0 || items[k].val < items[static_cast<std::size_t>(v)].val)) v = static_cast<int>(k);
        if (v >= 0 && items[static_cast<std::size_t>(v)].val >= items[lsv].val) cut = static_cast<std::size_t>(v);
      }
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    for (int i = 0; i < high && !items.empty(); ++i) {
      std::size_t msv = 0;
      for (std::size_t k = 1; k < items.size(); ++k)
        if (less(items[msv], items[k])) msv = k;
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(msv));
    }
    double s = 0;
    for (const Item& it : items) s += it.val;
    if (left) *left = static_cast<int>(items.size());
    return s;
  }

  double Bh(int p, TTieBreakModifier m) const {
    std::vector<Item> items;
    for (int r = 0; r < R; ++r) {
      const Cell& c = C(p, r);
      if (c.kind == Pending) continue;
      if (OppGame(c))
        items.push_back({Seen(c.opp), Seen(c.opp), false});
      else
        items.push_back({Dummy(p, r), Dummy(p, r), Vur(c)});
    }
    return CutSum(items, m, true);
  }
  double Sb(int p, TTieBreakModifier m) const {
    std::vector<Item> items;
    for (int r = 0; r < R; ++r) {
      const Cell& c = C(p, r);
      if (c.kind == Pending) continue;
      const double opp = OppGame(c) ? Seen(c.opp) : Dummy(p, r);
      items.push_back({opp, opp * c.pts, !OppGame(c) && Vur(c)});
    }
    return CutSum(items, m, true);
  }

  struct RatedGame {
    int rating;
    double pts;
  };
  std::vector<RatedGame> Rated(int p, TTieBreakModifier m) const {
    const TTieBreakSettings& s = T.TieBreaks.Settings;
    std::vector<RatedGame> games;
    for (int r = 0; r < R; ++r) {
      const Cell& c = C(p, r);
      if (c.kind != Game) continue;
      int rating = T.Players[static_cast<std::size_t>(c.opp)].Rating;
      if (rating == 0 && s.Unrated == urSkipGames) continue;
      if (rating == 0) rating = s.UnratedRating;
      games.push_back({rating, c.pts});
    }
    // Cut forms drop the games against the lowest (and for the median also the highest) ratings.
    std::sort(games.begin(), games.end(), [](const RatedGame& a, const RatedGame& b) {
      return a.rating < b.rating || (a.rating == b.rating && a.pts < b.pts);
    });
    int low = m == tmCut1 || m == tmMedian1 ? 1 : m == tmCut2 || m == tmMedian2 ? 2 : 0;
    int high = m == tmMedian1 ? 1 : m == tmMedian2 ? 2 : 0;
    if (static_cast<int>(games.size()) <= low) return {};
    games.erase(games.begin(), games.begin() + low);
    games.erase(games.end() - std::min(high, static_cast<int>(games.size())), games.end());
    return games;
  }
  static double Aro(const std::vector<RatedGame>& g) {
    double s = 0;
    for (const auto& x : g) s += x.rating;
    return std::floor(s / static_cast<double>(g.size()) + 0.5);
  }
  double Tpr(const std::vector<RatedGame>& g) const {
    double pts = 0;
    for (const auto& x : g) pts += x.pts;
    const int percent = static_cast<int>(std::floor(100.0 * pts / (static_cast<double>(g.size()) * W) + 0.5 + 1e-9));
    return Aro(g) + Dp(std::min(percent, 100));
  }
  double Ptp(const std::vector<RatedGame>& g) const {
    double pts = 0;
    int lo = 1 << 30, hi = -(1 << 30);
    for (const auto& x : g) {
      pts += x.pts;
      lo = std::min(lo, x.rating);
      hi = std::max(hi, x.rating);
    }
    if (pts == 0) return lo - 800;
    for (int rating = lo - 800; rating <= hi + 800; ++rating) {
      double expected = 0;
      for (const auto& x : g) expected += Pd(rating - x.rating);
      if (expected * W >= pts - 1e-9) return rating;
    }
    return hi + 800;
  }
  // A player's TPR or PTP (NaN without rated games), remembered: every opponent asks for it.
  double Performance(int q, bool perfect) const {
    std::vector<double>& memo = perfect ? perfects : performances;
    if (memo.empty()) memo.assign(static_cast<std::size_t>(N), -1e300);
    double& value = memo[static_cast<std::size_t>(q)];
    if (value == -1e300) {
      const auto g = Rated(q, tmNone);
      value = g.empty() || W <= 0 ? std::nan("") : perfect ? Ptp(g) : Tpr(g);
    }
    return value;
  }
  mutable std::vector<double> performances, perfects;
  bool RatingsLeftOut() const {
    if (T.TieBreaks.Settings.Unrated != urLeaveOut) return false;
    for (int p = 0; p < N; ++p)
      if (T.Players[static_cast<std::size_t>(p)].Rating == 0) return true;
    return false;
  }

  // The value of a tie-break for a player in the scaled integers the program keeps; TieBreakNone
  // for none. Direct encounter is the ranking's.
  std::int64_t Value(const TTieBreak& tb, int p) const {
    const int dec = TieBreakInfo(tb.Kind).Decimals;
    const TPlayer& pl = T.Players[static_cast<std::size_t>(p)];
    if (TieBreakInfo(tb.Kind).Rating && RatingsLeftOut()) return TieBreakNone;
    switch (tb.Kind) {
    case tbBH:
      return Scaled(Bh(p, tb.Modifier), dec);
    case tbFB: {
      Standings fore = *this;
      for (int q = 0; q < N; ++q) {
        Cell& c = fore.cells[static_cast<std::size_t>(q)][static_cast<std::size_t>(R - 1)];
        if (c.opp >= 0 && (c.kind == Game || c.kind == Pending || c.kind == ForfeitWin || c.kind == ForfeitLoss)) {
          c.kind = Game;
          c.pts = D;
          c.result = rsDraw;
        }
      }
      fore.Derive();
      return Scaled(fore.Bh(p, tb.Modifier), dec);
    }
    case tbAOB: {
      double s = 0;
      int n = 0;
      for (int r = 0; r < R; ++r)
        if (C(p, r).kind == Game) {
          s += Bh(C(p, r).opp, tmNone);
          ++n;
        }
      return n ? Scaled(s / n, dec) : TieBreakNone;
    }
    case tbSB:
      return Scaled(Sb(p, tb.Modifier), dec);
    case tbKS: {
      const double threshold = (R + tb.Limit) * W / 2;
      double s = 0;
      for (int r = 0; r < R; ++r)
        if (OppGame(C(p, r)) && Score(C(p, r).opp) >= threshold) s += C(p, r).pts;
      return Scaled(s, dec);
    }
    case tbWIN: case tbWON: case tbBPG: case tbBWG: case tbREP: {
      int n = 0;
      for (int r = 0; r < R; ++r) {
        const Cell& c = C(p, r);
        const bool won = c.kind == Game && c.result == rsWin;
        if (tb.Kind == tbWIN)
          n += won || c.kind == ForfeitWin || c.kind == FullBye || (c.kind == PairingBye && W > 0 && c.pts >= W);
        if (tb.Kind == tbWON) n += won;
        if (tb.Kind == tbBPG) n += c.kind == Game && c.colour < 0;
        if (tb.Kind == tbBWG) n += won && c.colour < 0;
        if (tb.Kind == tbREP) n += !(Requested(c) || c.kind == ForfeitLoss);
      }
      return n;
    }
    case tbPS: {
      std::vector<Item> items;
      double running = 0;
      for (int r = 0; r < R; ++r) {
        running += C(p, r).pts;
        items.push_back({running, running, false});
      }
      return Scaled(CutSum(items, tb.Modifier, false), dec);
    }
    case tbARO: case tbTPR: case tbPTP: {
      const auto g = Rated(p, tb.Modifier);
      if (g.empty() || (tb.Kind != tbARO && W <= 0)) return TieBreakNone;
      return Scaled(tb.Kind == tbARO ? Aro(g) : tb.Kind == tbTPR ? Tpr(g) : Ptp(g), 0);
    }
    case tbAPRO: case tbAPPO: {
      double s = 0;
      int n = 0;
      for (int r = 0; r < R; ++r) {
        if (C(p, r).kind != Game) continue;
        const double perf = Performance(C(p, r).opp, tb.Kind == tbAPPO);
        if (std::isnan(perf)) continue;
        s += perf;
        ++n;
      }
      return n ? Scaled(s / n, 0) : TieBreakNone;
    }
    case tbBuchholz: case tbMedianBuchholz: case tbSonnebornBerger: {
      // The program's own: decided results (1 to 5) against players, opponents' plain scores.
      double bh = 0, sb = 0, lo = 0, hi = 0;
      int n = 0;
      for (int r = 0; r < R; ++r) {
        const TRoundEntry& e = pl.Entries[static_cast<std::size_t>(r)];
        if (e.Opponent < 0 || e.Opponent >= N || e.Result < rsWin || e.Result > rsLossForfeit) continue;
        const double o = Score(e.Opponent);
        bh += o;
        sb += o * T.Scores[e.Result] / 10.0;
        lo = n ? std::min(lo, o) : o;
        hi = n ? std::max(hi, o) : o;
        ++n;
      }
      if (tb.Kind == tbBuchholz) return Scaled(bh, 1);
      if (tb.Kind == tbSonnebornBerger) return Scaled(sb, 2);
      return n == 1 ? 0 : Scaled(bh - lo - hi, 1);
    }
    default:
      return TieBreakNone;
    }
  }

  // Art. 6 on a group: the places, best first, each a set of players still tied.
  std::vector<std::vector<int>> De(std::vector<int> g, std::vector<double>* shown = nullptr) const {
    const std::size_t n = g.size();
    std::vector<std::vector<double>> sum(n, std::vector<double>(n, 0));
    std::vector<std::vector<int>> games(n, std::vector<int>(n, 0));
    const bool forfeits = T.TieBreaks.Settings.ForfeitsInDirectEncounter;
    for (std::size_t a = 0; a < n; ++a)
      for (int r = 0; r < R; ++r) {
        const Cell& c = C(g[a], r);
        if (!(c.kind == Game || (forfeits && (c.kind == ForfeitWin || c.kind == ForfeitLoss)))) continue;
        for (std::size_t b = 0; b < n; ++b)
          if (b != a && g[b] == c.opp) {
            sum[a][b] += c.pts;
            ++games[a][b];
          }
      }
    std::vector<double> pts(n, 0);
    std::vector<std::pair<std::size_t, std::size_t>> missing;
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = 0; b < n; ++b) {
        if (a == b) continue;
        if (games[a][b]) pts[a] += sum[a][b] / games[a][b];
        else if (a < b) missing.push_back({a, b});
      }
    if (shown) *shown = pts;
    if (n < 2) return {g};
    std::vector<std::size_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    std::vector<std::vector<int>> out;
    if (missing.empty()) {
      std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return pts[a] > pts[b] + 1e-9; });
      std::vector<std::vector<int>> parts;
      for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || std::fabs(pts[idx[k]] - pts[idx[k - 1]]) > 1e-9) parts.emplace_back();
        parts.back().push_back(g[idx[k]]);
      }
      if (parts.size() == 1) return parts;
      for (auto& part : parts)
        for (auto& place : De(part)) out.push_back(place);
      return out;
    }
    // Alone on top whatever the missing games bring: every outcome of them is tried.
    const std::vector<double> outcomes = {W, D, L};
    auto aloneOnTop = [&](std::size_t cand, const std::vector<bool>& left) {
      std::size_t count = 1;
      for (std::size_t k = 0; k < missing.size(); ++k) count *= 3;
      for (std::size_t code = 0; code < count; ++code) {
        std::vector<double> total = pts;
        std::size_t c = code;
        for (const auto& [a, b] : missing) {
          const double x = outcomes[c % 3];
          c /= 3;
          total[a] += x;
          total[b] += x == W ? L : x == L ? W : D;
        }
        for (std::size_t x = 0; x < n; ++x)
          if (left[x] && x != cand && total[x] >= total[cand] - 1e-9) return false;
      }
      return true;
    };
    // Too many missing games to try them all: whatever they bring is then judged by the extremes,
    // the candidate losing all of its missing games and the rival winning all of its own.
    auto extremes = [&](std::size_t cand, const std::vector<bool>& left) {
      std::vector<int> open(n, 0);
      for (const auto& [a, b] : missing) {
        ++open[a];
        ++open[b];
      }
      for (std::size_t x = 0; x < n; ++x)
        if (left[x] && x != cand && pts[x] + open[x] * std::max({W, D, L}) >= pts[cand] + open[cand] * std::min({W, D, L}) - 1e-9)
          return false;
      return true;
    };
    std::vector<bool> left(n, true);
    std::size_t placed = 0;
    while (n - placed >= 2) {
      int found = -1;
      for (std::size_t a = 0; a < n && found < 0; ++a)
        if (left[a] && (missing.size() <= 8 ? aloneOnTop(a, left) : extremes(a, left))) found = static_cast<int>(a);
      if (found < 0) break;
      left[static_cast<std::size_t>(found)] = false;
      out.push_back({g[static_cast<std::size_t>(found)]});
      ++placed;
    }
    if (placed == 0) return {g};
    std::vector<int> rest;
    for (std::size_t a = 0; a < n; ++a)
      if (left[a]) rest.push_back(g[a]);
    for (auto& place : De(rest)) out.push_back(place);
    return out;
  }

  // Art. 4.2: score, then each tie-break inside the groups still tied, then opponents' rating,
  // rating, title, name and list order. values gets every column's value; DE's where applied.
  std::vector<int> Order(const std::vector<TTieBreak>& columns, const std::vector<bool>& ranks,
                         std::vector<std::vector<std::int64_t>>& values) const {
    values.assign(static_cast<std::size_t>(N), std::vector<std::int64_t>(columns.size(), TieBreakNone));
    for (int p = 0; p < N; ++p)
      for (std::size_t k = 0; k < columns.size(); ++k) values[static_cast<std::size_t>(p)][k] = Value(columns[k], p);
    std::vector<int> all(static_cast<std::size_t>(N));
    std::iota(all.begin(), all.end(), 0);
    auto split = [](std::vector<std::vector<int>> groups, const std::function<std::vector<std::vector<int>>(std::vector<int>)>& by) {
      std::vector<std::vector<int>> out;
      for (auto& group : groups) {
        if (group.size() < 2) {
          out.push_back(group);
          continue;
        }
        for (auto& part : by(group)) out.push_back(part);
      }
      return out;
    };
    auto byKey = [](const std::function<std::int64_t(int)>& key) {
      return [key](std::vector<int> group) {
        std::stable_sort(group.begin(), group.end(), [&](int a, int b) { return key(a) > key(b); });
        std::vector<std::vector<int>> parts;
        for (std::size_t k = 0; k < group.size(); ++k) {
          if (k == 0 || key(group[k]) != key(group[k - 1])) parts.emplace_back();
          parts.back().push_back(group[k]);
        }
        return parts;
      };
    };
    std::vector<std::vector<int>> groups = split({all}, byKey([&](int p) { return Scaled(Score(p), 1); }));
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (!ranks[k]) continue;
      if (columns[k].Kind == tbDE) {
        for (auto& group : groups) {
          if (group.size() < 2) continue;
          std::vector<double> shown;
          De(group, &shown);
          for (std::size_t m = 0; m < group.size(); ++m)
            values[static_cast<std::size_t>(group[m])][k] = Scaled(shown[m], 2);
        }
        groups = split(groups, [&](std::vector<int> group) { return De(group); });
      } else {
        groups = split(groups, byKey([&](int p) { return values[static_cast<std::size_t>(p)][k]; }));
      }
    }
    groups = split(groups, byKey([&](int p) { return T.Players[static_cast<std::size_t>(p)].OpponentRating; }));
    groups = split(groups, byKey([&](int p) { return T.Players[static_cast<std::size_t>(p)].Rating; }));
    groups = split(groups, byKey([&](int p) { return static_cast<std::int64_t>(T.Players[static_cast<std::size_t>(p)].Title); }));
    std::vector<int> order;
    for (auto& group : groups) {
      std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
        const std::string& x = T.Players[static_cast<std::size_t>(a)].Name;
        const std::string& y = T.Players[static_cast<std::size_t>(b)].Name;
        return x != y ? x < y : a < b;
      });
      order.insert(order.end(), group.begin(), group.end());
    }
    return order;
  }

  const TTour& T;
  int R, N;
  bool rr = false, capped = false;
  double W = 1, D = 0.5, L = 0;
  std::vector<std::vector<Cell>> cells;
};

// Lists that between them take every tie-break and modifier.
inline const char* const Lists[] = {
    "default",
    "BH/C1,BH,DE,WIN,ARO/C1",
    "DE,WIN,SB,KS",
    "SB/C1,SB/M1,SB/C2,SB/M2,BH/M2,BH/C2,PS/C1,PS/M1",
    "FB,FB/C1,AOB,KS/L+2,KS/L-1,REP,BPG,BWG",
    "ARO,ARO/M1,ARO/C2,TPR,PTP,APRO,APPO,WON",
    "Buch.,M-Buch.,S-B.,DE,PS/C2",
    "DE,BH,DE,FB/M1",
    "none",
};

// The standings of the tournament under the list (its shown round), as the program and the
// reference make them: equal value for value and rank for rank.
inline ::testing::AssertionResult Matches(TTour& t, const char* listText) {
  std::string message;
  if (!ParseTieBreakList(listText, t.TieBreaks, message)) return ::testing::AssertionFailure() << message;
  t.Recompute(false);
  const Standings ref(t, t.CurrentRound + 1);
  const std::vector<TTieBreak> columns = TieBreakColumns(t.TieBreaks);
  std::vector<bool> ranks;
  for (std::size_t k = 0; k < columns.size(); ++k) ranks.push_back(TieBreakRanks(t.TieBreaks, t.TourType, k));
  std::vector<std::vector<std::int64_t>> values;
  const std::vector<int> order = ref.Order(columns, ranks, values);
  for (std::int32_t p = 0; p < t.PlayerCount; ++p)
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (t.TieBreakValue(p, k) != values[static_cast<std::size_t>(p)][k])
        return ::testing::AssertionFailure() << "list " << listText << ", player " << p << ", column "
                                             << TieBreakCode(columns[k]) << ": " << t.TieBreakValue(p, k)
                                             << " instead of " << values[static_cast<std::size_t>(p)][k];
  if (std::vector<int>(t.StandingsOrder.begin(), t.StandingsOrder.end()) != order)
    return ::testing::AssertionFailure() << "list " << listText << ": another order";
  return ::testing::AssertionSuccess();
}

} // namespace reference

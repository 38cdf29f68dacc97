/*
 * Pairs one more round of a tour by trying partners in ranking order and backing out of dead ends.
 * CreateNextRound opens the round, marks who may play and calls Search, which seats one desk per
 * level of recursion and asks Evaluate whether two players may meet and who gets white. Tentative
 * pairs go straight into the tour's entries and desks, where deeper levels read them. A failed or
 * stopped search therefore ends with the round truncated, a finished one with the unseated players
 * marked free.
 */
#pragma once
// A straightforward depth-first pairing search without any pruning, kept as the reference that
// the engine's pruned search must reproduce. A step limit lets benchmarks stop it when it explodes.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/uTour.h"

namespace plain {

// Whether a game's colour takes part in the streak walk: the games the colour balance counts (an
// opponent who is a player, no forfeit).
inline bool CountsForColour(const TRoundEntry& e, std::int32_t playerCount) {
  return e.Colour != 0 && e.Opponent >= 0 && e.Opponent < playerCount && e.Result != rsWinForfeit &&
         e.Result != rsLossForfeit;
}

struct TPlainSearch {
  TTour& T;
  std::vector<std::int32_t> Order;
  std::int32_t R = 0;
  std::int32_t Desks = 0;
  std::vector<char> Eligible;
  std::uint64_t Steps = 0;
  std::uint64_t StepLimit = 0;                      // 0: none
  std::chrono::steady_clock::time_point Deadline{}; // ignored when it is the epoch
  bool TimedOut = false;
  bool UseMustNotMeet = true; // players kept apart count as having met

  TRoundEntry& Entry(std::int32_t i) {
    return T.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(R)];
  }

  // Length of the run the player would have if given `colour` now, so it starts at 1 for the
  // planned game. The entry of round R is still colourless here and is skipped. Whites in rounds 1
  // and 2 with R = 3 give 3.
  std::int32_t Streak(std::int32_t player, std::int32_t colour) {
    std::int32_t streak = 1;
    for (std::int32_t r = R; r >= 1; --r) {
      const TRoundEntry& e = T.Players[static_cast<std::size_t>(player)].Entries[static_cast<std::size_t>(r)];
      if (!CountsForColour(e, T.PlayerCount)) continue;
      if (e.Colour != colour) break;
      ++streak;
    }
    return streak;
  }

  // Returns 1 when p should have white, -1 when q should, and 0 when the two cannot be paired in
  // this round.
  int Evaluate(std::int32_t p, std::int32_t q) {
    if (Entry(p).Opponent != NotPaired || Entry(q).Opponent != NotPaired) return 0;
    if (!Eligible[static_cast<std::size_t>(q)]) return 0;
    for (std::int32_t r = 0; r <= R; ++r)
      if (T.Players[static_cast<std::size_t>(p)].Entries[static_cast<std::size_t>(r)].Opponent == q) return 0;
    // Players kept apart are treated as if they had met.
    if (UseMustNotMeet && MustNotMeet(T, p, q, R)) return 0;
    long v[2];
    for (int t = 0; t < 2; ++t) {
      std::int32_t w = t == 0 ? p : q, b = t == 0 ? q : p;
      // The side with the lower colour balance gets white: with First at 1 for p and -1 for q,
      // white is worth 980 for p and 1019 for q. On equal balances the 1 taken off for t leaves
      // white with p.
      long value =
          1000 - t -
          10 * (T.Players[static_cast<std::size_t>(w)].First - T.Players[static_cast<std::size_t>(b)].First);
      // In the first round an odd-numbered q turns that tie round, 1001 against 1000, so of
      // players 1 and 3 the latter has white.
      if (R == 0 && t == 1 && q % 2 == 1) value += 2;
      const std::int32_t who[2] = {w, b};
      const int colour[2] = {1, -1};
      for (int k = 0; k < 2; ++k) {
        if (std::abs(T.Players[static_cast<std::size_t>(who[k])].First + colour[k]) > 2) {
          value = -1;
          break;
        }
        std::int32_t s = Streak(who[k], colour[k]);
        // A second game running with the same colour costs 5, less than one step of colour balance
        // weighs, while a third rules this seating out.
        if (s > 1) value -= 5;
        if (s > 2) {
          value = -1;
          break;
        }
      }
      v[t] = value;
    }
    if (v[0] < 0 && v[1] < 0) return 0;
    return v[0] >= v[1] ? 1 : -1;
  }

  bool Search(std::int32_t d) {
    const std::int32_t n = static_cast<std::int32_t>(Order.size());
    std::int32_t p = -1;
    // Starting at d skips nobody: the first players of the d earlier desks all stand before this
    // one in Order.
    for (std::int32_t j = d; j < n; ++j) {
      std::int32_t c = Order[static_cast<std::size_t>(j)];
      if (Entry(c).Opponent == NotPaired && Eligible[static_cast<std::size_t>(c)]) {
        p = c;
        break;
      }
    }
    if (p < 0) return false;
    std::int32_t pos = 0;
    while (Order[static_cast<std::size_t>(pos)] != p) ++pos;
    std::int32_t s = pos + 1;
    if (T.PairingType == ptFIDE) {
      // The score group among the players who play the round.
      std::int32_t f = -1, l = -1, k = 0;
      for (std::int32_t j = 0; j < n; ++j) {
        const std::int32_t c = T.StandingsOrder[static_cast<std::size_t>(j)];
        if (IsAbsent(T, c, R)) continue;
        if (T.Players[static_cast<std::size_t>(c)].Score == T.Players[static_cast<std::size_t>(p)].Score) {
          if (f < 0) f = k;
          l = k;
        }
        ++k;
      }
      // Opponents are tried from the lower half of the score group on: positions 0 to 3 give 2, so
      // the first meets the third. A group of one at position 3 gives 3, which can be p itself;
      // hence the q == p test below.
      const std::int32_t middle = (f + l + 1) / 2;
      s = n;
      for (std::int32_t j = 0, present = 0; j < n; ++j) {
        if (IsAbsent(T, Order[static_cast<std::size_t>(j)], R)) continue;
        if (present++ == middle) {
          s = j;
          break;
        }
      }
    }
    TRound& round = T.Rounds[static_cast<std::size_t>(R)];
    for (std::int32_t j = s; j < n; ++j) {
      ++Steps;
      // The clock is read on every 1024th step. Stopping leaves the tentative pairs standing,
      // because the caller drops the whole round.
      if ((StepLimit && Steps > StepLimit) ||
          ((Steps & 1023) == 0 && Deadline != std::chrono::steady_clock::time_point{} &&
           std::chrono::steady_clock::now() > Deadline)) {
        TimedOut = true;
        return false;
      }
      std::int32_t q = Order[static_cast<std::size_t>(j)];
      if (q == p) continue;
      int e = Evaluate(p, q);
      if (e == 0) continue;
      std::int32_t w = e > 0 ? p : q, b = e > 0 ? q : p;
      Entry(w) = {b, 1, 0};
      Entry(b) = {w, -1, 0};
      round.Desks[static_cast<std::size_t>(d)].White = w;
      round.Desks[static_cast<std::size_t>(d)].Black = b;
      if (round.DeskCount < d + 1) round.DeskCount = d + 1;
      if (d >= Desks - 1) return true;
      if (Search(d + 1)) return true;
      if (TimedOut) return false;
      // Both players have to be free again, or Evaluate would reject p against the next
      // candidates.
      Entry(w) = {NotPaired, 0, 0};
      Entry(b) = {NotPaired, 0, 0};
      round.Desks[static_cast<std::size_t>(d)].White = NotPaired;
      round.Desks[static_cast<std::size_t>(d)].Black = NotPaired;
      round.DeskCount = d;
    }
    return false;
  }
};

// CreateNextRound without pruning, messages or event pump. Returns success; *timedOut tells
// whether the step limit stopped it (the round is then dropped).
inline bool CreateNextRound(TTour& t, std::uint64_t stepLimit = 0, bool* timedOut = nullptr,
                            std::chrono::milliseconds timeLimit = std::chrono::milliseconds(0)) {
  TPlainSearch s{t, t.RankPlayers(t.PairingType == ptFIDE), 0, 0, {}, 0, 0, {}, false};
  s.StepLimit = stepLimit;
  if (timeLimit.count() > 0) s.Deadline = std::chrono::steady_clock::now() + timeLimit;
  s.R = t.RoundCount;
  t.RoundCount = s.R + 1;
  s.Eligible.assign(static_cast<std::size_t>(t.PlayerCount), 1);
  std::int32_t eligible = 0;
  for (std::int32_t i = 0; i < t.PlayerCount; ++i) {
    TPlayer& p = t.Players[static_cast<std::size_t>(i)];
    p.Entries.resize(static_cast<std::size_t>(t.RoundCount));
    p.Entries[static_cast<std::size_t>(s.R)] = {NotPaired, 0, 0};
    if (t.TourType == ttKnockOut) s.Eligible[static_cast<std::size_t>(i)] = p.EliminatedIn == -1;
    if (IsAbsent(t, i, s.R)) s.Eligible[static_cast<std::size_t>(i)] = 0;
    eligible += s.Eligible[static_cast<std::size_t>(i)];
  }
  // Seven eligible players make three desks, and the one left over becomes free below. With fewer
  // than two eligible players the search fails.
  s.Desks = eligible / 2;
  if (t.Rounds.size() < static_cast<std::size_t>(t.RoundCount))
    t.Rounds.resize(static_cast<std::size_t>(t.RoundCount));
  t.Rounds[static_cast<std::size_t>(s.R)].Desks.assign(static_cast<std::size_t>(s.Desks), TDesk{});
  t.Rounds[static_cast<std::size_t>(s.R)].DeskCount = 0;
  bool ok = s.Search(0);
  if (timedOut) *timedOut = s.TimedOut;
  if (!ok) {
    t.TruncateRounds(s.R);
    return false;
  }
  for (std::int32_t i = 0; i < t.PlayerCount; ++i) {
    TRoundEntry& e = t.Players[static_cast<std::size_t>(i)].Entries[static_cast<std::size_t>(s.R)];
    if (e.Opponent == NotPaired) e = {FreeOpponent, 0, 0};
  }
  t.CurrentRound = s.R;
  return true;
}

} // namespace plain

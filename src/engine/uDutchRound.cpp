// The players of the round to pair and the rules between two of them (see the header).

#include "engine/uDutchRound.h"

#include <algorithm>
#include <cstdlib>

namespace dutch {

namespace {

// Turns the raw tournament input into one record for each present player and then answers
// questions about pairs of them. The constructor does all the work in order: pairing scores per
// round, ranking, numbers, then floats, meetings and colour preference for each player. The
// queries only read these records and take positions in Players, where a smaller position means a
// higher rank. MayMeet depends on the sorted meeting lists, and Cost builds on the colour that
// Allocate gives.
TPoints VirtualOf(const TPlayerInput& p, std::size_t round) { // round from 0
  return round < p.Virtual.size() ? p.Virtual[round] : 0;
}

TColour Opposite(TColour c) { return static_cast<TColour>(-c); }

} // namespace

TRoundState::TRoundState(const TRoundInput& input) : Initial(input.InitialColour), Scoring(input.Scoring) {
  const std::size_t n = input.Players.size();
  std::size_t played = 0;
  for (const TPlayerInput& p : input.Players) played = std::max(played, p.Rounds.size());
  // The round to pair follows the longest record of any player, so a player with fewer recorded
  // rounds is read as having none at the end. A TotalRounds of 0 means that no round counts as the
  // last.
  Round = static_cast<std::int32_t>(played) + 1;
  const bool last = input.TotalRounds > 0 && Round >= input.TotalRounds;

  // Pairing scores before each round (with that round's acceleration points), for the floats.
  std::vector<std::vector<TPoints>> before(n, std::vector<TPoints>(played + 1, 0));
  for (std::size_t i = 0; i < n; ++i) {
    const TPlayerInput& p = input.Players[i];
    TPoints sum = 0;
    for (std::size_t r = 0; r <= played; ++r) {
      // Acceleration points count only for their own round and are not carried on. With points 2,
      // 0 and virtual points 2, 2, 0 the row becomes 2, 4, 2. The extra last column is the score
      // for the round being paired.
      before[i][r] = sum + VirtualOf(p, r);
      if (r < p.Rounds.size()) sum += p.Rounds[r].Points;
    }
  }

  std::vector<std::int32_t> present;
  for (std::size_t i = 0; i < n; ++i)
    if (input.Players[i].Present) present.push_back(static_cast<std::int32_t>(i));
  // Higher pairing score first, then lower Tpn. This order becomes the order of Players, and
  // Allocate later takes the smaller position as the higher rank.
  std::sort(present.begin(), present.end(), [&](std::int32_t a, std::int32_t b) {
    const TPoints sa = before[static_cast<std::size_t>(a)][played], sb = before[static_cast<std::size_t>(b)][played];
    if (sa != sb) return sa > sb;
    return input.Players[static_cast<std::size_t>(a)].Tpn < input.Players[static_cast<std::size_t>(b)].Tpn;
  });
  std::vector<std::int32_t> counted;
  for (std::size_t i = 0; i < n; ++i) {
    const TPlayerInput& p = input.Players[i];
    bool paired = p.Present;
    // Absent players still count if they were ever paired or had the pairing bye. Those with
    // nothing but other kinds of record are left out, so they shift the numbers of the players
    // after them: with Tpn 1, 2 and 4 counted, Tpn 4 gets number 3.
    for (const TRoundRecord& r : p.Rounds)
      if (r.Kind == rkGame || r.Kind == rkForfeitWin || r.Kind == rkForfeitLoss || r.Kind == rkPairingBye) paired = true;
    if (paired) counted.push_back(p.Tpn);
  }
  std::sort(counted.begin(), counted.end());
  // Maps an input position to a position in Players, with -1 for absent players. It is filled
  // before the records exist, so the loop below must add exactly one record per entry of present,
  // in that order.
  std::vector<std::int32_t> stateOf(n, -1);
  for (std::size_t k = 0; k < present.size(); ++k) stateOf[static_cast<std::size_t>(present[k])] = static_cast<std::int32_t>(k);

  for (std::int32_t i : present) {
    const TPlayerInput& p = input.Players[static_cast<std::size_t>(i)];
    TState s;
    s.Input = i;
    s.Tpn = p.Tpn;
    s.Number = static_cast<std::int32_t>(std::lower_bound(counted.begin(), counted.end(), p.Tpn) - counted.begin()) + 1;
    s.PairScore = before[static_cast<std::size_t>(i)][played];
    for (const TRoundRecord& r : p.Rounds) s.Score += r.Points;
    // Compares the scores both players had before that round, not those of today. Without a game,
    // the pairing bye or more points than a loss counts as a float down.
    auto floatOf = [&](std::size_t r) -> int { // 1 down, -1 up, 0 none; r from 0
      if (r >= p.Rounds.size()) return 0;
      const TRoundRecord& rec = p.Rounds[r];
      if (rec.Kind == rkGame) {
        if (rec.Opponent < 0 || static_cast<std::size_t>(rec.Opponent) >= n) return 0;
        const TPoints mine = before[static_cast<std::size_t>(i)][r];
        const TPoints theirs = before[static_cast<std::size_t>(rec.Opponent)][r];
        return mine > theirs ? 1 : mine < theirs ? -1 : 0;
      }
      if (rec.Kind == rkPairingBye) return 1;
      return rec.Points > input.Scoring.Loss ? 1 : 0;
    };
    if (played >= 1) {
      const int f = floatOf(played - 1);
      s.Down1 = f > 0;
      s.Up1 = f < 0;
    }
    if (played >= 2) {
      const int f = floatOf(played - 2);
      s.Down2 = f > 0;
      s.Up2 = f < 0;
    }
    // Players who must be kept apart are entered as if they had met, so one check covers both
    // rules. Among the recorded rounds only real games add a meeting; a forfeit does not.
    for (std::int32_t o : p.Apart)
      if (o >= 0 && static_cast<std::size_t>(o) < n && stateOf[static_cast<std::size_t>(o)] >= 0)
        s.Met.push_back(stateOf[static_cast<std::size_t>(o)]);
    for (const TRoundRecord& r : p.Rounds) {
      if (r.Kind == rkGame) {
        if (r.Colour != clNone) {
          s.Colours.push_back(r.Colour);
          s.Cd += r.Colour;
        }
        if (r.Opponent >= 0 && static_cast<std::size_t>(r.Opponent) < n && stateOf[static_cast<std::size_t>(r.Opponent)] >= 0)
          s.Met.push_back(stateOf[static_cast<std::size_t>(r.Opponent)]);
      } else {
        ++s.Unplayed;
        // A pairing bye, or an unplayed round worth at least a win, rules the player out for
        // another bye.
        if (r.Kind == rkPairingBye || r.Points >= input.Scoring.Win) s.PabEligible = false;
      }
    }

    // Colour preference: absolute when the difference passes 1 or the last two games had the same
    // colour (the difference decides when the two disagree), strong at a difference of 1, mild
    // otherwise (the colour the last game did not have).
    const std::size_t games = s.Colours.size();
    const bool lastTwoSame = games >= 2 && s.Colours[games - 1] == s.Colours[games - 2];
    // This test comes before the one for two equal colours, so the difference wins. After four
    // whites and two blacks it is 2 and black is due, although the last two games were black.
    if (s.Cd < -1 || s.Cd > 1) {
      s.Strength = stAbsolute;
      s.Pref = s.Cd < 0 ? clWhite : clBlack;
    } else if (lastTwoSame) {
      s.Strength = stAbsolute;
      s.Pref = Opposite(s.Colours[games - 1]);
    } else if (s.Cd != 0) {
      s.Strength = stStrong;
      s.Pref = s.Cd < 0 ? clWhite : clBlack;
    } else if (games > 0) {
      s.Strength = stMild;
      s.Pref = Opposite(s.Colours[games - 1]);
    }
    // True only in the last round and only above half of the possible points, by the real score
    // without acceleration. With 8 rounds played and 2 for a win, 8 points give 16 > 16, which
    // fails, and 9 give 18 > 16. The 64-bit arithmetic keeps the products from overflowing.
    s.Top = last && 2 * static_cast<std::int64_t>(s.Score) > static_cast<std::int64_t>(Round - 1) * input.Scoring.Win;
    Players.push_back(std::move(s));
  }
  // A meeting counts from both sides even if only one side's rounds record it.
  for (std::size_t a = 0; a < Players.size(); ++a)
    for (std::int32_t b : std::vector<std::int32_t>(Players[a].Met))
      Players[static_cast<std::size_t>(b)].Met.push_back(static_cast<std::int32_t>(a));
  for (TState& s : Players) {
    // Met uses a binary search, so the lists have to be sorted once all additions are done.
    std::sort(s.Met.begin(), s.Met.end());
    s.Met.erase(std::unique(s.Met.begin(), s.Met.end()), s.Met.end());
  }
}

bool TRoundState::Met(std::int32_t a, std::int32_t b) const {
  const auto& met = At(a).Met;
  return std::binary_search(met.begin(), met.end(), b);
}

bool TRoundState::MayMeet(std::int32_t a, std::int32_t b) const {
  if (a == b || Met(a, b)) return false;
  const TState& x = At(a);
  const TState& y = At(b);
  // Two absolute preferences for the same colour cannot both be met, so such a pair is barred
  // unless at least one of the two is Top.
  return !(!x.Top && !y.Top && x.Strength == stAbsolute && y.Strength == stAbsolute && x.Pref == y.Pref);
}

// Returns the colour of a; b gets the opposite. The rules run from strongest to weakest: differing
// wishes are both granted, then strength decides, then the larger difference between absolute
// ones, then the colour history, then rank.
TColour TRoundState::Allocate(std::int32_t a, std::int32_t b) const {
  const TState& x = At(a);
  const TState& y = At(b);
  const bool aHigher = a < b;
  if (x.Pref != clNone && y.Pref != clNone) {
    if (x.Pref != y.Pref) return x.Pref;
    if (x.Strength != y.Strength) return x.Strength > y.Strength ? x.Pref : Opposite(y.Pref);
    if (x.Strength == stAbsolute && std::abs(x.Cd) != std::abs(y.Cd))
      return std::abs(x.Cd) > std::abs(y.Cd) ? x.Pref : Opposite(y.Pref);
    // The latest game in which the two had different colours, on the sequences of played games.
    const std::size_t nx = x.Colours.size(), ny = y.Colours.size();
    // Counts back from each player's latest game, so sequences of different length are lined up at
    // their ends. At the first difference both get the opposite of what they had then.
    for (std::size_t k = 1; k <= std::min(nx, ny); ++k) {
      const TColour cx = x.Colours[nx - k], cy = y.Colours[ny - k];
      if (cx != cy) return Opposite(cx);
    }
    return aHigher ? x.Pref : Opposite(y.Pref);
  }
  if (x.Pref != clNone) return x.Pref;
  if (y.Pref != clNone) return Opposite(y.Pref);
  const TState& higher = aHigher ? x : y;
  // Neither has a preference, so the higher-ranked player decides: an odd number gets the initial
  // colour, an even one the other.
  const TColour higherColour = higher.Number % 2 == 1 ? Initial : Opposite(Initial);
  return aHigher ? higherColour : Opposite(higherColour);
}

TColourCost TRoundState::Cost(std::int32_t a, std::int32_t b) const {
  TColourCost cost;
  const TColour ca = Allocate(a, b);
  const bool top = At(a).Top || At(b).Top;
  for (int side = 0; side < 2; ++side) {
    const TState& s = At(side == 0 ? a : b);
    const TColour got = side == 0 ? ca : Opposite(ca);
    if (s.Pref != clNone && got != s.Pref) {
      ++cost.Missed;
      if (s.Strength >= stStrong) ++cost.MissedStrong;
    }
    if (top) {
      // Counted for both players as soon as one of them is Top, since only then can two equal
      // absolute preferences meet. A difference of 2 plus one more game of that colour makes 3,
      // which is beyond the limit.
      if (std::abs(s.Cd + got) > 2) ++cost.Beyond;
      const std::size_t g = s.Colours.size();
      if (g >= 2 && s.Colours[g - 1] == got && s.Colours[g - 2] == got) ++cost.Third;
    }
  }
  return cost;
}

} // namespace dutch

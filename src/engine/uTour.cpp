// The tournament model with its standings and pairing. The Swiss search keeps its plain
// depth-first order, but tests every candidate desk against a maximum matching of the players
// still to be seated, so it never descends into a branch that cannot be completed.

#include "engine/uTour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/uEloFunctions.h"
#include "platform/uClock.h"
#include "platform/uEventPump.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"

const std::array<const char*, TourTypeCount> TourTypeNames = {
    "Swiss", "Round Robin (Everybody with Everybody)", "Single Elimination (Knock Out)"};
const std::array<const char*, PairingTypeCount> PairingTypeNames = {"Order (Based on Rank)",
                                                                    "FIDE (Based on Rating)"};
const std::array<const char*, FIDETitleCount> FIDETitleNames = {"", "WFM", "FM", "WIM", "IM", "WGM", "GM"};

const std::array<const char*, ResultCount> ResultDeskTexts = {
    "  -  ", "1 - 0", "1/2 - 1/2", "0 - 1", "1k - 0k", "0k - 1k", "0k - 0k", "? - ?", "Free"};
const std::array<const char*, ResultCount> ResultShortTexts = {"", "+", "=", "-", "+k", "-k", "a", "?", "F"};
const std::array<const char*, ResultCount> ResultPlayerHtml = {"&nbsp;", "1", "&frac12;", "0", "1k",
                                                               "0k",     "a", "?",        "F"};
const std::array<const char*, ResultCount> ResultDeskHtml = {
    "&nbsp;&nbsp;-&nbsp;&nbsp;", "1&nbsp;-&nbsp;0",   "&frac12;&nbsp;-&nbsp;&frac12;",
    "0&nbsp;-&nbsp;1",           "1k&nbsp;-&nbsp;0k", "0k&nbsp;-&nbsp;1k",
    "0k&nbsp;-&nbsp;0k",         "?&nbsp;-&nbsp;?",   "1&nbsp;-&nbsp;F"};

TTour* ActiveTour = nullptr;
bool PairingCancelFlag = false;
TPairingStats LastPairingStats;

TResult InverseResult(TResult code) {
  switch (code) {
  case rsWin:
    return rsLoss;
  case rsLoss:
    return rsWin;
  case rsWinForfeit:
    return rsLossForfeit;
  case rsLossForfeit:
    return rsWinForfeit;
  default:
    return code;
  }
}

TResult ResultFromShortText(std::string_view text) {
  for (int code = 0; code < ResultCount; ++code)
    if (text == ResultShortTexts[static_cast<std::size_t>(code)]) return static_cast<TResult>(code);
  Warning(Translate("Unknown result %1."), {std::string(text)});
  return 0;
}

std::int64_t RoundDiv(std::int64_t a, std::int64_t b) {
  std::int64_t h = b / 2;
  return a >= 0 ? (a + h) / b : (a - h) / b;
}

std::int64_t RoundHalfAway(long double x) {
  if (!(x == x)) return 0;
  constexpr long double limit = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
  if (x >= limit) return std::numeric_limits<std::int64_t>::max();
  if (x <= -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::round(x));
}

namespace {

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TTour::TTour() {
  StartTime = Clock().Now();
  Scores[WinScore] = 10;
  Scores[DrawScore] = 5;
  Scores[WinCScore] = 10;
  Scores[FreeRoundScore] = 10;
}

std::string TTour::RoundDescription(std::int32_t round) const {
  if (round == -1) return "Started " + DateTimeText(StartTime, 0, ofDisplay);
  if (round >= 0 && static_cast<std::size_t>(round) < RoundDescriptions.size())
    return RoundDescriptions[static_cast<std::size_t>(round)];
  return "";
}

std::string TTour::RoundSuffix(std::int32_t round) const {
  std::string description = RoundDescription(round);
  return description.empty() ? "" : " (" + description + ")";
}

std::string ViewCaptionSuffix(const TTour* tour) {
  if (!tour) return "";
  if (tour->CurrentRound < 0)
    return " - " + Translate("Presentation") + tour->RoundSuffix(tour->CurrentRound);
  return " - " + Translate("Round") + " " + NumberToText(tour->CurrentRound + 1, 0, ofDisplay) +
         tour->RoundSuffix(tour->CurrentRound);
}

std::int32_t TTour::FirstFreeLot() const {
  // Sorting the lots makes this linear-logarithmic; the result is the same as rescanning from the
  // first player whenever the candidate is taken.
  std::vector<std::int32_t> lots;
  for (std::int32_t i = 0; i < PlayerCount && static_cast<std::size_t>(i) < Players.size(); ++i)
    lots.push_back(Players[static_cast<std::size_t>(i)].Lot);
  std::sort(lots.begin(), lots.end());
  std::int32_t n = 1;
  for (std::int32_t lot : lots) {
    if (lot == n) {
      if (n == std::numeric_limits<std::int32_t>::max()) break;
      ++n;
    } else if (lot > n) {
      break;
    }
  }
  return n;
}

std::int32_t TTour::MissingResultCount() const {
  if (CurrentRound < 0) return 0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < PlayerCount; ++i) {
    const auto& entries = Players[static_cast<std::size_t>(i)].Entries;
    if (static_cast<std::size_t>(CurrentRound) >= entries.size()) continue;
    const TRoundEntry& e = entries[static_cast<std::size_t>(CurrentRound)];
    if (e.Opponent != FreeOpponent && e.Result == 0) ++count;
  }
  return count;
}

void TTour::OrderPlayersByRank() {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(PlayerCount, 0)), Players.size());
  // Ranks from RankPlayers are a permutation: place each record directly. Anything else takes
  // the swap walk, whose outcome for duplicate or missing ranks is the defined one.
  std::vector<char> seen(count, 0);
  bool permutation = true;
  for (std::size_t i = 0; i < count && permutation; ++i) {
    std::int32_t rank = Players[i].Rank;
    permutation =
        rank >= 0 && static_cast<std::size_t>(rank) < count && !seen[static_cast<std::size_t>(rank)];
    if (permutation) seen[static_cast<std::size_t>(rank)] = 1;
  }
  if (permutation) {
    std::vector<TPlayer> ordered(count);
    for (std::size_t i = 0; i < count; ++i)
      ordered[static_cast<std::size_t>(Players[i].Rank)] = std::move(Players[i]);
    std::move(ordered.begin(), ordered.end(), Players.begin());
    return;
  }
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i; j < count; ++j)
      if (Players[j].Rank == static_cast<std::int32_t>(i)) {
        std::swap(Players[i], Players[j]);
        break;
      }
}

void TTour::TruncateRounds(std::int32_t count) {
  count = std::max(count, 0);
  if (count > RoundCount) return;
  RoundCount = count;
  if (Rounds.size() > static_cast<std::size_t>(count)) Rounds.resize(static_cast<std::size_t>(count));
  // Descriptions of dropped rounds stay: only the description file fills or empties them.
  for (TPlayer& p : Players)
    if (p.Entries.size() > static_cast<std::size_t>(count)) p.Entries.resize(static_cast<std::size_t>(count));
  CurrentRound = std::min(CurrentRound, RoundCount - 1);
}

std::int32_t TTour::AddPlayer(const TPlayer& player) {
  if (Players.size() > static_cast<std::size_t>(PlayerCount))
    Players.resize(static_cast<std::size_t>(PlayerCount));
  Players.push_back(player);
  Players.back().Entries.assign(static_cast<std::size_t>(RoundCount), TRoundEntry{FreeOpponent, 0, 0});
  return PlayerCount++;
}

std::int32_t TTour::EntryScore(const TRoundEntry& entry) const {
  if (entry.Opponent == FreeOpponent) return Scores[FreeRoundScore];
  return entry.Result < ResultCount ? Scores[entry.Result] : 0;
}

// ---------------------------------------------------------------------------------------------
// Standings

void TTour::Recompute(bool allRounds) {
  std::int32_t last = allRounds ? RoundCount - 1 : CurrentRound;
  last = std::min(last, RoundCount - 1);
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(PlayerCount, 0)), Players.size());
  auto isPlayer = [&](std::int32_t index) { return index >= 0 && static_cast<std::size_t>(index) < count; };

  std::int64_t ratingSum = 0, rated = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (Players[i].Rating != 0) {
      ratingSum += Players[i].Rating;
      ++rated;
    }
  AverageRating = rated > 0 ? ClampToInt32(RoundDiv(ratingSum, rated)) : 0;

  for (std::size_t i = 0; i < count; ++i) {
    TPlayer& p = Players[i];
    std::int64_t score = 0;
    for (std::int32_t r = 0; r <= last && static_cast<std::size_t>(r) < p.Entries.size(); ++r)
      score += EntryScore(p.Entries[static_cast<std::size_t>(r)]);
    p.Score = ClampToInt32(score);
  }

  const std::int32_t winScore = Scores[WinScore];
  for (std::size_t i = 0; i < count; ++i) {
    TPlayer& p = Players[i];
    std::int64_t first = 0, games = 0, opponentSum = 0, ratedPoints = 0, cappedSum = 0, buchholz = 0, sb = 0;
    std::int64_t lowest = 0, highest = 0;
    bool anyOpponent = false;
    std::int32_t counted = 0; // opponents in the Buchholz sum
    for (std::int32_t r = 0; r <= last && static_cast<std::size_t>(r) < p.Entries.size(); ++r) {
      const TRoundEntry& e = p.Entries[static_cast<std::size_t>(r)];
      if (e.Opponent < 0) continue;
      bool played = isPlayer(e.Opponent);
      if (played && e.Result != rsWinForfeit && e.Result != rsLossForfeit) first += e.Colour;
      if (e.Result >= rsWin && e.Result <= rsLossForfeit && played) {
        const TPlayer& o = Players[static_cast<std::size_t>(e.Opponent)];
        if (e.Result <= rsLoss && o.Rating != 0) {
          ++games;
          opponentSum += o.Rating;
          ratedPoints += Scores[e.Result];
          cappedSum += std::max<std::int64_t>(o.Rating, static_cast<std::int64_t>(p.Rating) - 300);
        }
        buchholz += o.Score;
        ++counted;
        sb += static_cast<std::int64_t>(o.Score) * Scores[e.Result];
        if (!anyOpponent) {
          lowest = highest = o.Score;
          anyOpponent = true;
        } else {
          lowest = std::min<std::int64_t>(lowest, o.Score);
          highest = std::max<std::int64_t>(highest, o.Score);
        }
      }
    }
    p.First = ClampToInt32(first);
    if (last < 0) {
      p.OpponentRating = p.ExpectedScore = p.Performance = p.DeltaRating = 0;
    } else {
      p.OpponentRating = games > 0 ? ClampToInt32(RoundDiv(opponentSum, games)) : 0;
      std::int32_t capped = games > 0 ? ClampToInt32(RoundDiv(cappedSum, games)) : 0;
      p.ExpectedScore =
          ClampToInt32(static_cast<std::int64_t>(last + 1) * ExpectedPercent(p.Rating, capped, 0, false));
      // Without a positive win value points say nothing about the share of games won: such a
      // player is treated like one without rated games.
      bool measurable = games > 0 && winScore > 0;
      p.Performance = measurable
                          ? ClampToInt32(RatingDifference(static_cast<long double>(ratedPoints) /
                                                          (static_cast<long double>(winScore) * games)) +
                                         static_cast<std::int64_t>(p.OpponentRating))
                          : 0;
      p.DeltaRating = p.Rating != 0 && winScore > 0
                          ? ClampToInt32(RoundHalfAway(RatingChange(
                                p.Rating, capped, ClampToInt32(RoundDiv(ratedPoints * 100, winScore)),
                                static_cast<std::int32_t>(games), StartTime - p.BornDate)))
                          : 0;
    }
    p.Buchholz = ClampToInt32(buchholz);
    // Dropping the lowest and the highest of a single opponent would take its score off twice.
    p.MedianBuchholz = counted == 1 ? 0 : ClampToInt32(buchholz - lowest - highest);
    p.SonnebornBerger = ClampToInt32(sb);
  }

  if (count > 0)
    StandingsOrder = RankPlayers(false);
  else
    StandingsOrder.clear();

  if (TourType == ttKnockOut)
    for (std::size_t i = 0; i < count; ++i) {
      TPlayer& p = Players[i];
      std::uint32_t losses = 0;
      for (std::int32_t r = 0; r < RoundCount && static_cast<std::size_t>(r) < p.Entries.size(); ++r)
        if (p.Entries[static_cast<std::size_t>(r)].Result == rsLoss) ++losses;
      p.EliminatedIn = losses >= MaxLoses ? last : -1;
    }
}

std::vector<std::int32_t> TTour::RankPlayers(bool fideOrder) {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(PlayerCount, 0)), Players.size());
  std::vector<std::int32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::int32_t>(i);
  auto player = [&](std::int32_t i) -> const TPlayer& { return Players[static_cast<std::size_t>(i)]; };
  std::vector<std::string> names(count);
  for (std::size_t i = 0; i < count; ++i) names[i] = Players[i].Name;
  SortStrings(order, names, static_cast<std::int32_t>(count), false);
  auto byDescending = [&](auto key) {
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
      return static_cast<std::int64_t>(key(player(a))) > static_cast<std::int64_t>(key(player(b)));
    });
  };
  byDescending([](const TPlayer& p) { return p.Title; });
  byDescending([](const TPlayer& p) { return p.Rating; });
  byDescending([](const TPlayer& p) { return p.OpponentRating; });
  if (!fideOrder) {
    byDescending([](const TPlayer& p) { return p.SonnebornBerger; });
    if (TourType != ttEvery) byDescending([](const TPlayer& p) { return p.Buchholz; });
  }
  byDescending([](const TPlayer& p) { return p.Score; });
  for (std::size_t i = 0; i < count; ++i)
    Players[static_cast<std::size_t>(order[i])].Rank = static_cast<std::int32_t>(i);
  return order;
}

// ---------------------------------------------------------------------------------------------
// Round robin

void TTour::CreateRoundRobin() {
  const std::int32_t n = PlayerCount;
  const std::int32_t m = (n + 1) & ~1;
  const std::int32_t desks = n / 2;
  RoundCount = std::max(m - 1, 0);
  Players.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (TPlayer& p : Players)
    p.Entries.assign(static_cast<std::size_t>(RoundCount), TRoundEntry{FreeOpponent, 0, 0});
  CurrentRound = RoundCount - 1;
  Rounds.assign(static_cast<std::size_t>(RoundCount), TRound{});
  for (TRound& round : Rounds) {
    round.Desks.assign(static_cast<std::size_t>(desks), TDesk{NotPaired, NotPaired, 0, ""});
    round.DeskCount = desks;
  }
  std::int32_t k = 0, mm = m - 1;
  for (std::int32_t j = 0; j <= m - 2; ++j) {
    std::int32_t deskIndex = 0;
    for (std::int32_t pair = 0; pair <= m / 2 - 1; ++pair) {
      std::int32_t c, d;
      if (pair == 0) {
        if (j % 2 == 0) {
          c = k;
          d = m - 1;
        } else {
          c = m - 1;
          d = mm;
        }
      } else {
        c = k;
        d = mm;
      }
      auto entries = [&](std::int32_t i) -> std::vector<TRoundEntry>& {
        return Players[static_cast<std::size_t>(i)].Entries;
      };
      if (c < n) entries(c)[static_cast<std::size_t>(j)] = {d < n ? d : FreeOpponent, 1, 0};
      if (d < n) entries(d)[static_cast<std::size_t>(j)] = {c < n ? c : FreeOpponent, -1, 0};
      if (c < n && d < n) {
        TDesk& desk = Rounds[static_cast<std::size_t>(j)].Desks[static_cast<std::size_t>(deskIndex++)];
        desk.White = c;
        desk.Black = d;
      }
      k = k < m - 2 ? k + 1 : 0;
      if (pair < m / 2 - 1) mm = mm > 0 ? mm - 1 : m - 2;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Swiss and single-elimination pairing

namespace {

// One CreateNextRound search. The depth-first order and every rule are the plain search's; what
// is added is a witness: a maximum matching, on the graph of pairs the rules still allow, of the
// players not seated yet. A candidate desk is entered only when the witness can be repaired
// around it, which is exactly when the plain search could still fill the remaining desks (with an
// odd number left, also when its spare player can be the one the search never reaches), so the
// first complete round found is the plain search's first one and a dead branch is never entered.
class TPairingSearch {
public:
  TPairingSearch(TTour& tour, std::vector<std::int32_t> order, std::int32_t round, std::int32_t desks,
                 std::vector<char> eligible)
      : T(tour), Order(std::move(order)), R(round), Desks(desks), Eligible(std::move(eligible)) {
    const std::size_t n = Order.size();
    PosOf.assign(n, 0);
    for (std::size_t j = 0; j < n; ++j)
      PosOf[static_cast<std::size_t>(Order[j])] = static_cast<std::int32_t>(j);
    PumpBelow = T.PlayerCount / 2 - 3;

    // Opponents' starting position per player.
    StartPos.assign(n, 0);
    for (std::size_t j = 0; j < n;) {
      std::size_t l = j;
      while (l + 1 < n && Player(Order[l + 1]).Score == Player(Order[j]).Score) ++l;
      for (std::size_t x = j; x <= l; ++x)
        StartPos[static_cast<std::size_t>(Order[x])] = T.PairingType == ptFIDE
                                                           ? static_cast<std::int32_t>((j + l + 1) / 2)
                                                           : static_cast<std::int32_t>(x + 1);
      j = l + 1;
    }

    CanWhite.assign(n, 0);
    CanBlack.assign(n, 0);
    StreakWhite.assign(n, 0);
    StreakBlack.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      StreakWhite[i] = Streak(static_cast<std::int32_t>(i), 1);
      StreakBlack[i] = Streak(static_cast<std::int32_t>(i), -1);
      std::int64_t first = Player(static_cast<std::int32_t>(i)).First;
      CanWhite[i] = std::abs(first + 1) <= 2 && StreakWhite[i] <= 2;
      CanBlack[i] = std::abs(first - 1) <= 2 && StreakBlack[i] <= 2;
    }

    // The matching runs over the eligible players, numbered in pairing order.
    Local.assign(n, -1);
    for (std::size_t j = 0; j < n; ++j)
      if (Eligible[static_cast<std::size_t>(Order[j])]) {
        Local[static_cast<std::size_t>(Order[j])] = static_cast<std::int32_t>(Global.size());
        Global.push_back(Order[j]);
      }
    const std::size_t m = Global.size();
    PastOpponents.assign(m, {});
    for (std::size_t x = 0; x < m; ++x)
      for (std::int32_t r = 0; r < R; ++r) {
        std::int32_t o = Player(Global[x]).Entries[static_cast<std::size_t>(r)].Opponent;
        if (o >= 0 && o < static_cast<std::int32_t>(n)) PastOpponents[x].push_back(o);
      }
    Mate.assign(m, -1);
    Seated.assign(m, 0);
    Parent.assign(m, -1);
    Base.assign(m, 0);
    Used.assign(m, 0);
    InBlossom.assign(m, 0);
    Mark.assign(m, 0);
    Queue.reserve(m);
  }

  bool Run() {
    ActiveCount = static_cast<std::int32_t>(Global.size());
    if (Desks > 0) {
      if (MaximumMatching() < Desks) return false;
      if (ActiveCount % 2 == 1 && !OddLeftoverFits()) return false;
    }
    return Search(0);
  }

private:
  TPlayer& Player(std::int32_t i) { return T.Players[static_cast<std::size_t>(i)]; }
  TRoundEntry& Entry(std::int32_t i) { return Player(i).Entries[static_cast<std::size_t>(R)]; }

  std::int32_t Streak(std::int32_t player, std::int32_t colour) {
    std::int32_t streak = 1;
    const auto& entries = Player(player).Entries;
    for (std::int32_t r = R; r >= 1; --r) {
      std::int32_t c = entries[static_cast<std::size_t>(r)].Colour;
      if (c == 0) continue;
      if (c != colour) break;
      ++streak;
    }
    return streak;
  }

  // 0: not allowed; 1: P white; -1: Q white.
  int Evaluate(std::int32_t p, std::int32_t q) {
    if (Entry(p).Opponent != NotPaired || Entry(q).Opponent != NotPaired) return 0;
    if (!Eligible[static_cast<std::size_t>(q)]) return 0;
    const auto& entries = Player(p).Entries;
    for (std::int32_t r = 0; r <= R; ++r)
      if (entries[static_cast<std::size_t>(r)].Opponent == q) return 0;
    std::int64_t v[2];
    for (int t = 0; t < 2; ++t) {
      std::int32_t white = t == 0 ? p : q, black = t == 0 ? q : p;
      std::int64_t value =
          1000 - t - 10 * (static_cast<std::int64_t>(Player(white).First) - Player(black).First);
      if (R == 0 && t == 1 && q % 2 == 1) value += 2;
      for (int side = 0; side < 2 && value >= 0; ++side) {
        std::int32_t who = side == 0 ? white : black;
        std::int32_t colour = side == 0 ? 1 : -1;
        if (std::abs(static_cast<std::int64_t>(Player(who).First) + colour) > 2) {
          value = -1;
          break;
        }
        std::int32_t streak = colour > 0 ? StreakWhite[static_cast<std::size_t>(who)]
                                         : StreakBlack[static_cast<std::size_t>(who)];
        if (streak > 1) value -= 5;
        if (streak > 2) value = -1;
      }
      v[t] = value;
    }
    if (v[0] < 0 && v[1] < 0) return 0;
    return v[0] >= v[1] ? 1 : -1;
  }

  // Whether the rules allow the eligible players x and y (matching numbers) to meet, the one
  // earlier in the pairing order being the one who looks for an opponent.
  bool Allowed(std::int32_t x, std::int32_t y) {
    if (x > y) std::swap(x, y);
    if (Cutoff >= 0 && x > Cutoff) return false;
    std::int32_t px = Global[static_cast<std::size_t>(x)], py = Global[static_cast<std::size_t>(y)];
    if (PosOf[static_cast<std::size_t>(py)] < StartPos[static_cast<std::size_t>(px)]) return false;
    bool colours = (CanWhite[static_cast<std::size_t>(px)] && CanBlack[static_cast<std::size_t>(py)]) ||
                   (CanWhite[static_cast<std::size_t>(py)] && CanBlack[static_cast<std::size_t>(px)]);
    if (!colours) return false;
    for (std::int32_t o : PastOpponents[static_cast<std::size_t>(x)])
      if (o == py) return false;
    return true;
  }

  std::int32_t CommonBase(std::int32_t a, std::int32_t b) {
    ++MarkValue;
    for (;;) {
      a = Base[static_cast<std::size_t>(a)];
      Mark[static_cast<std::size_t>(a)] = MarkValue;
      if (Mate[static_cast<std::size_t>(a)] < 0) break;
      a = Parent[static_cast<std::size_t>(Mate[static_cast<std::size_t>(a)])];
    }
    for (;;) {
      b = Base[static_cast<std::size_t>(b)];
      if (Mark[static_cast<std::size_t>(b)] == MarkValue) return b;
      b = Parent[static_cast<std::size_t>(Mate[static_cast<std::size_t>(b)])];
    }
  }

  void MarkPath(std::int32_t v, std::int32_t b, std::int32_t child) {
    while (Base[static_cast<std::size_t>(v)] != b) {
      InBlossom[static_cast<std::size_t>(Base[static_cast<std::size_t>(v)])] = 1;
      InBlossom[static_cast<std::size_t>(Base[static_cast<std::size_t>(Mate[static_cast<std::size_t>(v)])])] =
          1;
      Parent[static_cast<std::size_t>(v)] = child;
      child = Mate[static_cast<std::size_t>(v)];
      v = Parent[static_cast<std::size_t>(Mate[static_cast<std::size_t>(v)])];
    }
  }

  // Edmonds' search for an augmenting path from an exposed root over the unseated players;
  // augments and returns true when one exists.
  bool Augment(std::int32_t root) {
    const std::int32_t m = static_cast<std::int32_t>(Global.size());
    if (root < 0 || Seated[static_cast<std::size_t>(root)] || Mate[static_cast<std::size_t>(root)] >= 0)
      return false;
    std::fill(Used.begin(), Used.end(), 0);
    std::fill(Parent.begin(), Parent.end(), -1);
    for (std::int32_t i = 0; i < m; ++i) Base[static_cast<std::size_t>(i)] = i;
    Queue.clear();
    Used[static_cast<std::size_t>(root)] = 1;
    Queue.push_back(root);
    for (std::size_t head = 0; head < Queue.size(); ++head) {
      std::int32_t v = Queue[head];
      for (std::int32_t to = 0; to < m; ++to) {
        if (to == v || Seated[static_cast<std::size_t>(to)]) continue;
        if (Base[static_cast<std::size_t>(v)] == Base[static_cast<std::size_t>(to)] ||
            Mate[static_cast<std::size_t>(v)] == to)
          continue;
        if (!Allowed(v, to)) continue;
        if (to == root || (Mate[static_cast<std::size_t>(to)] >= 0 &&
                           Parent[static_cast<std::size_t>(Mate[static_cast<std::size_t>(to)])] >= 0)) {
          std::int32_t b = CommonBase(v, to);
          std::fill(InBlossom.begin(), InBlossom.end(), 0);
          MarkPath(v, b, to);
          MarkPath(to, b, v);
          for (std::int32_t i = 0; i < m; ++i)
            if (InBlossom[static_cast<std::size_t>(Base[static_cast<std::size_t>(i)])]) {
              Base[static_cast<std::size_t>(i)] = b;
              if (!Used[static_cast<std::size_t>(i)]) {
                Used[static_cast<std::size_t>(i)] = 1;
                Queue.push_back(i);
              }
            }
        } else if (Parent[static_cast<std::size_t>(to)] < 0) {
          Parent[static_cast<std::size_t>(to)] = v;
          if (Mate[static_cast<std::size_t>(to)] < 0) {
            for (std::int32_t x = to; x >= 0;) {
              std::int32_t px = Parent[static_cast<std::size_t>(x)];
              std::int32_t next = Mate[static_cast<std::size_t>(px)];
              Mate[static_cast<std::size_t>(x)] = px;
              Mate[static_cast<std::size_t>(px)] = x;
              x = next;
            }
            return true;
          }
          std::int32_t u = Mate[static_cast<std::size_t>(to)];
          Used[static_cast<std::size_t>(u)] = 1;
          Queue.push_back(u);
        }
      }
    }
    return false;
  }

  std::int32_t MaximumMatching() {
    const std::int32_t m = static_cast<std::int32_t>(Global.size());
    std::int32_t size = 0;
    // Greedy in search order first: when the first branch of the search completes, this is it.
    for (std::int32_t x = 0; x < m; ++x) {
      if (Mate[static_cast<std::size_t>(x)] >= 0) continue;
      for (std::int32_t y = x + 1; y < m; ++y)
        if (Mate[static_cast<std::size_t>(y)] < 0 && Allowed(x, y)) {
          Mate[static_cast<std::size_t>(x)] = y;
          Mate[static_cast<std::size_t>(y)] = x;
          ++size;
          break;
        }
    }
    for (std::int32_t x = 0; x < m && size < Desks; ++x)
      if (Mate[static_cast<std::size_t>(x)] < 0 && Augment(x)) ++size;
    return size;
  }

  // With an odd number of players left the spare one, L, is never the first unseated player, so
  // every player after L must meet a player before L. The witness fits when that holds for it.
  bool ValidLeftover(std::int32_t leftover) {
    const std::int32_t m = static_cast<std::int32_t>(Global.size());
    for (std::int32_t v = leftover + 1; v < m; ++v)
      if (!Seated[static_cast<std::size_t>(v)] && Mate[static_cast<std::size_t>(v)] >= leftover) return false;
    return true;
  }

  // For an odd number of unseated players with a maximum witness: whether some player can be the
  // spare one with everyone after it meeting someone before it; on success the witness is such a
  // matching, otherwise it is left unchanged.
  bool OddLeftoverFits() {
    const std::int32_t m = static_cast<std::int32_t>(Global.size());
    std::int32_t leftover = -1;
    for (std::int32_t v = 0; v < m && leftover < 0; ++v)
      if (!Seated[static_cast<std::size_t>(v)] && Mate[static_cast<std::size_t>(v)] < 0) leftover = v;
    if (leftover < 0) return false;
    if (ValidLeftover(leftover)) return true;
    // Only players that some maximum matching leaves over can be the spare one: the outer
    // vertices of the failing search from the present spare player.
    if (Augment(leftover)) return false; // cannot happen with a maximum witness
    std::vector<std::int32_t> candidates;
    for (std::int32_t v = m - 1; v >= 0; --v)
      if (Used[static_cast<std::size_t>(v)] && !Seated[static_cast<std::size_t>(v)]) candidates.push_back(v);
    CandidateMate = Mate;
    for (std::int32_t c : candidates) {
      // The witness without c and without its pairs that lie wholly after c, then repaired in
      // the graph that forbids such pairs.
      std::vector<std::int32_t> exposed;
      auto unmatch = [&](std::int32_t v) {
        std::int32_t mate = Mate[static_cast<std::size_t>(v)];
        if (mate >= 0) {
          Mate[static_cast<std::size_t>(mate)] = -1;
          Mate[static_cast<std::size_t>(v)] = -1;
          exposed.push_back(mate);
        }
      };
      unmatch(c);
      for (std::int32_t v = c + 1; v < m; ++v)
        if (!Seated[static_cast<std::size_t>(v)] && Mate[static_cast<std::size_t>(v)] > c) {
          exposed.push_back(v);
          unmatch(v);
        }
      if (c != leftover) exposed.push_back(leftover);
      Seated[static_cast<std::size_t>(c)] = 1;
      Cutoff = c;
      bool fits = true;
      for (std::int32_t v : exposed)
        if (Mate[static_cast<std::size_t>(v)] < 0 && !Augment(v)) {
          fits = false;
          break;
        }
      Cutoff = -1;
      Seated[static_cast<std::size_t>(c)] = 0;
      if (fits) return true;
      Mate = CandidateMate;
    }
    return false;
  }

  // Takes the players x and y (matching numbers) out of the graph; false, with nothing changed,
  // when the players left could then no longer fill the remaining desks the way the search does.
  bool Reserve(std::int32_t x, std::int32_t y) {
    std::int32_t mx = Mate[static_cast<std::size_t>(x)], my = Mate[static_cast<std::size_t>(y)];
    Seated[static_cast<std::size_t>(x)] = Seated[static_cast<std::size_t>(y)] = 1;
    ActiveCount -= 2;
    if (mx == y) {
      // Dropping a pair of a fitting witness keeps it fitting.
      Mate[static_cast<std::size_t>(x)] = Mate[static_cast<std::size_t>(y)] = -1;
      return true;
    }
    SavedMate = Mate;
    Mate[static_cast<std::size_t>(x)] = Mate[static_cast<std::size_t>(y)] = -1;
    if (mx >= 0) Mate[static_cast<std::size_t>(mx)] = -1;
    if (my >= 0) Mate[static_cast<std::size_t>(my)] = -1;
    // One of them the spare player: one pair lost, one desk fewer, the size still fits.
    bool fits = mx < 0 || my < 0 || Augment(mx) || Augment(my);
    if (fits && ActiveCount % 2 == 1) fits = OddLeftoverFits();
    if (fits) return true;
    Mate = SavedMate;
    Seated[static_cast<std::size_t>(x)] = Seated[static_cast<std::size_t>(y)] = 0;
    ActiveCount += 2;
    return false;
  }

  void Release(std::int32_t x, std::int32_t y) {
    Seated[static_cast<std::size_t>(x)] = Seated[static_cast<std::size_t>(y)] = 0;
    Mate[static_cast<std::size_t>(x)] = y;
    Mate[static_cast<std::size_t>(y)] = x;
    ActiveCount += 2;
  }

  // The point where the user may cancel; true when the search must stop.
  bool CancelPoint(std::int32_t d) {
    if (d < PumpBelow) {
      EventPump().ProcessMessages();
      if (PairingCancelFlag) return true;
    }
    return false;
  }

  bool Search(std::int32_t d) {
    const std::int32_t n = static_cast<std::int32_t>(Order.size());
    std::int32_t p = -1;
    for (std::int32_t j = d; j < n; ++j) {
      std::int32_t candidate = Order[static_cast<std::size_t>(j)];
      if (Entry(candidate).Opponent == NotPaired && Eligible[static_cast<std::size_t>(candidate)]) {
        p = candidate;
        break;
      }
    }
    if (p < 0) return false;
    TRound& round = T.Rounds[static_cast<std::size_t>(R)];
    const bool lastDesk = d >= Desks - 1;
    for (std::int32_t j = StartPos[static_cast<std::size_t>(p)]; j < n; ++j) {
      std::int32_t q = Order[static_cast<std::size_t>(j)];
      if (q == p) continue;
      int e = Evaluate(p, q);
      if (e == 0) continue;
      std::int32_t lp = Local[static_cast<std::size_t>(p)], lq = Local[static_cast<std::size_t>(q)];
      if (!lastDesk && !Reserve(lp, lq)) {
        if (CancelPoint(d)) return false;
        continue;
      }
      std::int32_t white = e > 0 ? p : q, black = e > 0 ? q : p;
      Entry(white) = {black, 1, 0};
      Entry(black) = {white, -1, 0};
      TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      desk.White = white;
      desk.Black = black;
      round.DeskCount = std::max(round.DeskCount, d + 1);
      ++LastPairingStats.Seated;
      if (lastDesk) return true;
      if (Search(d + 1)) return true;
      ++LastPairingStats.DeadBranches;
      Entry(white) = {NotPaired, 0, 0};
      Entry(black) = {NotPaired, 0, 0};
      desk.White = desk.Black = NotPaired;
      round.DeskCount = d;
      Release(lp, lq);
      if (CancelPoint(d)) return false;
    }
    return false;
  }

  TTour& T;
  std::vector<std::int32_t> Order;
  std::int32_t R;
  std::int32_t Desks;
  std::vector<char> Eligible;
  std::vector<std::int32_t> PosOf;
  std::int32_t PumpBelow = 0;
  std::vector<std::int32_t> StartPos;
  std::vector<char> CanWhite, CanBlack;
  std::vector<std::int32_t> StreakWhite, StreakBlack;
  std::vector<std::int32_t> Local, Global;
  std::vector<std::vector<std::int32_t>> PastOpponents;
  std::vector<std::int32_t> Mate;
  std::vector<char> Seated;
  std::vector<std::int32_t> Parent, Base;
  std::vector<char> Used, InBlossom;
  std::vector<std::uint32_t> Mark;
  std::uint32_t MarkValue = 0;
  std::vector<std::int32_t> Queue;
  std::int32_t Cutoff = -1;     // while testing a spare player: no pair wholly after it
  std::int32_t ActiveCount = 0; // eligible players not seated
  std::vector<std::int32_t> SavedMate, CandidateMate;
};

} // namespace

bool TTour::CreateNextRound() {
  std::vector<std::int32_t> order = RankPlayers(PairingType == ptFIDE);
  const std::int32_t r = RoundCount;
  LastPairingStats = {};
  bool paired = false;
  try {
    const std::size_t count = order.size();
    RoundCount = r + 1;
    std::vector<char> eligible(count, 1);
    std::int32_t eligibleCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
      TPlayer& p = Players[i];
      p.Entries.resize(static_cast<std::size_t>(RoundCount));
      p.Entries[static_cast<std::size_t>(r)] = {NotPaired, 0, 0};
      if (TourType == ttKnockOut) eligible[i] = p.EliminatedIn == -1;
      eligibleCount += eligible[i];
    }
    std::int32_t desks = (TourType == ttKnockOut ? eligibleCount : static_cast<std::int32_t>(count)) / 2;
    if (Rounds.size() < static_cast<std::size_t>(RoundCount))
      Rounds.resize(static_cast<std::size_t>(RoundCount));
    TRound& round = Rounds[static_cast<std::size_t>(r)];
    round.Desks.assign(static_cast<std::size_t>(desks), TDesk{NotPaired, NotPaired, 0, ""});
    round.DeskCount = 0;
    TPairingSearch search(*this, order, r, desks, std::move(eligible));
    paired = search.Run();
    if (paired) {
      for (std::size_t i = 0; i < count; ++i) {
        TRoundEntry& e = Players[i].Entries[static_cast<std::size_t>(r)];
        if (e.Opponent == NotPaired) e = {FreeOpponent, 0, 0};
      }
      CurrentRound = r;
      return true;
    }
  } catch (...) {
    TruncateRounds(r);
    return false;
  }
  TruncateRounds(r);
  Warning(Translate(PairingCancelFlag ? "Pairing canceled." : "Pairing failed, can not begin next round."));
  return false;
}

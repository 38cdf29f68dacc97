// The tie-break values, one column at a time over all players. What several columns share (the
// rounds with their unplayed-round scores, the Buchholz behind the opponents' average, the
// performances behind their averages) is worked out once, when a column first needs it.

#include "engine/uTieBreakValues.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "engine/uTieBreakRating.h"
#include "engine/uTieBreakRounds.h"

namespace {

std::size_t Idx(std::int64_t i) {
  return static_cast<std::size_t>(i);
}

// One value of a sum that modifiers may cut: Key orders the values from the least significant
// (the opponent's score for Sonneborn-Berger, the value itself otherwise).
struct TContribution {
  std::int64_t Key = 0;
  std::int64_t Value = 0;
  std::int64_t Voluntary = 0; // comes from a voluntary unplayed round (a whole word: no byte stores)
};

std::int32_t LowCuts(TTieBreakModifier modifier) {
  return modifier == tmCut1 || modifier == tmMedian1 ? 1 : modifier == tmCut2 || modifier == tmMedian2 ? 2 : 0;
}

std::int32_t HighCuts(TTieBreakModifier modifier) {
  return modifier == tmMedian1 ? 1 : modifier == tmMedian2 ? 2 : 0;
}

// Drops what the modifier cuts and leaves the rest in items. Each cut from below takes the least
// significant value; with voluntaryRule, it takes instead the lowest value of a voluntary unplayed
// round as long as that is not below the least significant one. Cuts from above come after.
void Cut(std::vector<TContribution>& items, TTieBreakModifier modifier, bool voluntaryRule) {
  auto lower = [](const TContribution& a, const TContribution& b) {
    return a.Key != b.Key ? a.Key < b.Key : a.Value < b.Value;
  };
  for (std::int32_t c = LowCuts(modifier); c > 0 && !items.empty(); --c) {
    auto pick = std::min_element(items.begin(), items.end(), lower);
    if (voluntaryRule) {
      auto voluntary = items.end();
      for (auto it = items.begin(); it != items.end(); ++it)
        if (it->Voluntary && (voluntary == items.end() || it->Value < voluntary->Value)) voluntary = it;
      if (voluntary != items.end() && voluntary->Value >= pick->Value) pick = voluntary;
    }
    items.erase(pick);
  }
  for (std::int32_t c = HighCuts(modifier); c > 0 && !items.empty(); --c)
    items.erase(std::max_element(items.begin(), items.end(), lower));
}

std::int64_t Sum(const std::vector<TContribution>& items) {
  std::int64_t sum = 0;
  for (const TContribution& item : items) sum += item.Value;
  return sum;
}

class TCalculator {
public:
  // reuse: a field whose lists may be filled again (when nothing else holds it).
  TCalculator(const TTour& tour, std::int32_t rounds, std::shared_ptr<TTieBreakField> reuse = nullptr)
      : Tour(tour), Rounds(rounds),
        Capped(CappedUnplayedRounds(tour.TieBreaks.Settings, tour.StartTime)),
        LeftOut(RatingTieBreaksLeftOut(tour)),
        Players(std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()))),
        Reuse(std::move(reuse)) {}

  // Every column for one player after the other, so each player's rounds are read while they are
  // at hand; what columns need of all players (the opponents' Buchholz and performances, the field
  // with the last round drawn) is worked out first.
  void Columns(const std::vector<TTieBreak>& columns, std::vector<std::int64_t>& out) {
    std::vector<char> leftOut;
    for (const TTieBreak& column : columns) {
      leftOut.push_back(TieBreakInfo(column.Kind).Rating && LeftOut);
      if (!leftOut.back()) Prepare(column);
    }
    const std::size_t width = columns.size();
    for (std::int32_t p = 0; p < Players; ++p)
      for (std::size_t k = 0; k < width; ++k)
        if (!leftOut[k]) out[Idx(p) * width + k] = Value(columns[k], p);
  }

  // The field the values read (made now when the list's direct encounter will read it), or the
  // one to read into next time.
  std::shared_ptr<TTieBreakField> TakeField(bool needed) {
    if (needed) Plain();
    return PlainField ? std::move(PlainField) : std::move(Reuse);
  }

private:
  const TTieBreakField& Plain() {
    if (!PlainField) {
      if (Reuse && Reuse.use_count() == 1) {
        Reuse->Build(Tour, Rounds, Capped);
        PlainField = std::move(Reuse);
      } else {
        PlainField = std::make_shared<TTieBreakField>(Tour, Rounds, Capped);
      }
    }
    return *PlainField;
  }
  const TTieBreakField& Fore() {
    if (!ForeField) ForeField = std::make_unique<TTieBreakField>(Tour, Rounds, Capped, true);
    return *ForeField;
  }

  void Prepare(const TTieBreak& column) {
    switch (column.Kind) {
    case tbFB:
      Fore();
      break;
    case tbAOB:
      OpponentsBuchholzOf();
      break;
    case tbAPRO:
    case tbAPPO:
      Performances(column.Kind == tbAPPO);
      break;
    default:
      break;
    }
  }

  std::int64_t Value(const TTieBreak& column, std::int32_t p) {
    const TPlayer& player = Tour.Players[Idx(p)];
    switch (column.Kind) {
    case tbBH:
      return Buchholz(Plain(), p, column.Modifier);
    case tbFB:
      return Buchholz(Fore(), p, column.Modifier);
    case tbAOB:
      return OpponentsBuchholz(p);
    case tbSB:
      return SonnebornBerger(p, column.Modifier);
    case tbKS:
      return Koya(p, column.Limit);
    case tbWIN:
    case tbWON:
    case tbBPG:
    case tbBWG:
    case tbREP:
      return Count(column.Kind, p);
    case tbPS:
      return Progressive(p, column.Modifier);
    case tbTPR:
    case tbPTP: {
      // When the opponents' averages need every performance, they are worked out already.
      const std::vector<std::int64_t>& all = column.Kind == tbPTP ? Perfect : Performance;
      if (!all.empty()) return all[Idx(p)];
      return Rating(column, p);
    }
    case tbARO:
      return Rating(column, p);
    case tbAPRO:
    case tbAPPO:
      return OpponentsPerformance(column.Kind == tbAPPO, p);
    case tbBuchholz:
      return player.Buchholz;
    case tbMedianBuchholz:
      return player.MedianBuchholz;
    case tbSonnebornBerger:
      return player.SonnebornBerger;
    default:
      return TieBreakNone; // direct encounter: the ranking's
    }
  }

  std::int64_t Buchholz(const TTieBreakField& f, std::int32_t p, TTieBreakModifier modifier) {
    return OpponentSum(f, p, modifier, false);
  }

  std::int64_t SonnebornBerger(std::int32_t p, TTieBreakModifier modifier) {
    return OpponentSum(Plain(), p, modifier, true);
  }

  // Buchholz (the opponents' scores) or Sonneborn-Berger (each times the points scored against
  // them), a stand-in's score for an unplayed round, cut as the modifier says.
  std::int64_t OpponentSum(const TTieBreakField& f, std::int32_t p, TTieBreakModifier modifier, bool byPoints) {
    const std::size_t first = f.At(p, 0);
    if (modifier == tmNone || modifier == tmCut1) {
      // A list often has a sum with and without Cut-1: one pass gives both.
      TLastSum& last = LastSums[&f == ForeField.get() ? 1 : 0][byPoints ? 1 : 0];
      if (last.Player != p) {
        last.Sum = PlainAndCut1(f, first, byPoints, last.Cut1);
        last.Player = p;
      }
      return modifier == tmNone ? last.Sum : last.Cut1;
    }
    Items.clear();
    for (std::size_t at = first; at < first + Idx(f.Rounds); ++at) {
      const std::uint16_t flags = f.Flags[at];
      if (!(flags & TTieBreakField::rfCounted)) continue;
      const std::int64_t score = f.Against[at];
      const std::int64_t value = byPoints ? score * f.Points[at] : score;
      Items.push_back({score, value, (flags & TTieBreakField::rfVoluntary) != 0});
    }
    Cut(Items, modifier, true);
    return Sum(Items);
  }

  // The sum of the player's rounds from first, and in cut1 the same with Cut-1: the least
  // significant value (lowest key, then value) taken off, or the lowest value of a voluntary
  // unplayed round when that is not below it.
  static std::int64_t PlainAndCut1(const TTieBreakField& f, std::size_t first, bool byPoints, std::int64_t& cut1) {
    // Written to compile without jumps on the values: they come in no order a branch could guess.
    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0, lowKey = none, lowValue = none, voluntaryValue = none;
    for (std::size_t at = first; at < first + Idx(f.Rounds); ++at) {
      const std::uint16_t flags = f.Flags[at];
      if (!(flags & TTieBreakField::rfCounted)) continue;
      const std::int64_t score = f.Against[at];
      const std::int64_t value = byPoints ? score * f.Points[at] : score;
      sum += value;
      const bool lower = (score < lowKey) | ((score == lowKey) & (value < lowValue));
      lowKey = lower ? score : lowKey;
      lowValue = lower ? value : lowValue;
      const bool voluntary = (flags & TTieBreakField::rfVoluntary) != 0;
      voluntaryValue = voluntary && value < voluntaryValue ? value : voluntaryValue;
    }
    cut1 = lowKey == none ? 0 : sum - (voluntaryValue != none && voluntaryValue >= lowValue ? voluntaryValue : lowValue);
    return sum;
  }

  const std::vector<std::int64_t>& OpponentsBuchholzOf() {
    const TTieBreakField& f = Plain();
    if (PlainBuchholz.empty()) {
      PlainBuchholz.resize(Idx(f.Players));
      for (std::int32_t q = 0; q < f.Players; ++q) PlainBuchholz[Idx(q)] = Buchholz(f, q, tmNone);
    }
    return PlainBuchholz;
  }

  std::int64_t OpponentsBuchholz(std::int32_t p) {
    const TTieBreakField& f = Plain();
    OpponentsBuchholzOf();
    std::int64_t sum = 0, games = 0;
    for (std::size_t at = f.At(p, 0); at < f.At(p, f.Rounds); ++at) {
      if (!(f.Flags[at] & TTieBreakField::rfPlayed)) continue;
      sum += PlainBuchholz[Idx(f.Opponent[at])];
      ++games;
    }
    // Buchholz is in tenths, its average in hundredths.
    return games > 0 ? RoundDiv(sum * 10, games) : TieBreakNone;
  }

  std::int64_t Koya(std::int32_t p, std::int32_t limit) {
    const TTieBreakField& f = Plain();
    // At least half the possible score, moved by the limit's half points: twice the score against
    // the rounds plus the limit, in wins.
    const std::int64_t threshold = (static_cast<std::int64_t>(f.Rounds) + limit) * f.WinPoints;
    std::int64_t points = 0;
    for (std::size_t at = f.At(p, 0); at < f.At(p, f.Rounds); ++at)
      if ((f.Flags[at] & TTieBreakField::rfGame) && 2 * f.Score[Idx(f.Opponent[at])] >= threshold) points += f.Points[at];
    return points;
  }

  std::int64_t Count(TTieBreakKind kind, std::int32_t p) {
    const TTieBreakField& f = Plain();
    const std::uint16_t bit = kind == tbWIN   ? TTieBreakField::rfWin
                             : kind == tbWON ? TTieBreakField::rfWon
                             : kind == tbBPG ? TTieBreakField::rfBlack
                             : kind == tbBWG ? TTieBreakField::rfWon | TTieBreakField::rfBlack
                                             : TTieBreakField::rfElected;
    const std::size_t first = f.At(p, 0);
    std::int64_t count = 0;
    for (std::size_t at = first; at < first + Idx(f.Rounds); ++at) count += (f.Flags[at] & bit) == bit;
    return count;
  }

  std::int64_t Progressive(std::int32_t p, TTieBreakModifier modifier) {
    const TTieBreakField& f = Plain();
    // The scores after the rounds only grow: the least significant are the first ones, the most
    // significant the last.
    std::int64_t running = 0, sum = 0;
    const std::int32_t low = LowCuts(modifier), high = HighCuts(modifier);
    for (std::int32_t r = 0; r < f.Rounds; ++r) {
      running += f.Points[f.At(p, r)];
      if (r >= low && r < f.Rounds - high) sum += running;
    }
    return sum;
  }

  // The games over the board that the rating tie-breaks count, with the opponents' ratings (an
  // unrated one's as the settings say, or none).
  std::span<const TRatedGame> RatedGames(std::int32_t p) {
    const TTieBreakField& f = Plain();
    if (GamesOf == p) return Games;
    GamesOf = p;
    if (Ratings.empty()) {
      const TTieBreakSettings& settings = Tour.TieBreaks.Settings;
      const std::int32_t unrated = settings.Unrated == urFixedRating ? settings.UnratedRating : 0;
      Ratings = f.Rating;
      for (std::int32_t& rating : Ratings)
        if (rating == 0) rating = unrated;
    }
    Games.clear();
    for (std::size_t at = f.At(p, 0); at < f.At(p, f.Rounds); ++at) {
      if (!(f.Flags[at] & TTieBreakField::rfPlayed)) continue;
      const std::int32_t rating = Ratings[Idx(f.Opponent[at])];
      if (rating != 0) Games.push_back({rating, f.Points[at]});
    }
    return Games;
  }

  std::int64_t Rating(const TTieBreak& column, std::int32_t p) {
    const std::span<const TRatedGame> games = RatedGames(p);
    if (games.empty()) return TieBreakNone;
    const std::int32_t winPoints = Plain().WinPoints;
    switch (column.Kind) {
    case tbTPR:
      return winPoints > 0 ? PerformanceRating(games, winPoints) : TieBreakNone;
    case tbPTP:
      return winPoints > 0 ? PerfectPerformance(games, winPoints) : TieBreakNone;
    default:
      if (column.Modifier == tmNone) return AverageOpponentRating(games);
      {
        // The least significant games are those against the lowest ratings, the most significant
        // those against the highest: the two of each end are kept in one pass.
        const std::size_t low = Idx(LowCuts(column.Modifier)), high = Idx(HighCuts(column.Modifier));
        if (games.size() <= low + high) return TieBreakNone;
        std::int64_t sum = 0;
        std::int32_t lowest[2] = {INT32_MAX, INT32_MAX}, highest[2] = {INT32_MIN, INT32_MIN};
        for (const TRatedGame& game : games) {
          sum += game.Rating;
          lowest[1] = std::min(lowest[1], std::max(lowest[0], game.Rating));
          lowest[0] = std::min(lowest[0], game.Rating);
          highest[1] = std::max(highest[1], std::min(highest[0], game.Rating));
          highest[0] = std::max(highest[0], game.Rating);
        }
        for (std::size_t k = 0; k < low; ++k) sum -= lowest[k];
        for (std::size_t k = 0; k < high; ++k) sum -= highest[k];
        return RoundDiv(sum, static_cast<std::int64_t>(games.size() - low - high));
      }
    }
  }

  const std::vector<std::int64_t>& Performances(bool perfect) {
    std::vector<std::int64_t>& performances = perfect ? Perfect : Performance;
    if (performances.empty()) {
      performances.resize(Idx(Players));
      for (std::int32_t q = 0; q < Players; ++q) performances[Idx(q)] = Rating({perfect ? tbPTP : tbTPR}, q);
    }
    return performances;
  }

  std::int64_t OpponentsPerformance(bool perfect, std::int32_t p) {
    const TTieBreakField& f = Plain();
    const std::vector<std::int64_t>& performances = Performances(perfect);
    std::int64_t sum = 0, games = 0;
    for (std::size_t at = f.At(p, 0); at < f.At(p, f.Rounds); ++at) {
      if (!(f.Flags[at] & TTieBreakField::rfPlayed) || performances[Idx(f.Opponent[at])] == TieBreakNone) continue;
      sum += performances[Idx(f.Opponent[at])];
      ++games;
    }
    return games > 0 ? RoundDiv(sum, games) : TieBreakNone;
  }

  const TTour& Tour;
  std::int32_t Rounds;
  bool Capped;
  bool LeftOut;
  std::int32_t Players;
  std::shared_ptr<TTieBreakField> Reuse, PlainField;
  std::unique_ptr<TTieBreakField> ForeField;
  std::vector<std::int64_t> PlainBuchholz, Performance, Perfect;
  std::vector<std::int32_t> Ratings; // of the players as the rating tie-breaks take them; 0: left out
  std::vector<TRatedGame> Games;      // of the player being looked at
  std::int32_t GamesOf = -1;
  std::vector<TContribution> Items;
  // The last player's sums, per field (plain, last round drawn) and kind (Buchholz, Sonneborn-Berger).
  struct TLastSum {
    std::int32_t Player = -1;
    std::int64_t Sum = 0, Cut1 = 0;
  };
  TLastSum LastSums[2][2];
};

} // namespace

bool RatingTieBreaksLeftOut(const TTour& tour) {
  if (tour.TieBreaks.Settings.Unrated != urLeaveOut) return false;
  const std::int32_t players = std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t p = 0; p < players; ++p)
    if (tour.Players[Idx(p)].Rating == 0) return true;
  return false;
}

void ComputeTieBreakValues(const TTour& tour, std::int32_t rounds, const std::vector<TTieBreak>& columns,
                           std::vector<std::int64_t>& values, std::shared_ptr<TTieBreakField>* field) {
  const std::int32_t players = std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()));
  values.assign(Idx(players) * columns.size(), TieBreakNone);
  TCalculator calculator(tour, rounds, field != nullptr ? std::move(*field) : nullptr);
  if (!columns.empty() && players > 0) calculator.Columns(columns, values);
  if (field != nullptr)
    *field = calculator.TakeField(std::any_of(columns.begin(), columns.end(),
                                              [](const TTieBreak& column) { return column.Kind == tbDE; }));
}

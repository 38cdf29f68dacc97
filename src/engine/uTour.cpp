// The tournament model with its standings, ranking and round robin schedule, and the frame of a
// Swiss or single-elimination pairing (preparing the round, keeping or dropping it).

#include "engine/uTour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/uDirectEncounter.h"
#include "engine/uDutchTour.h"
#include "engine/uEloFunctions.h"
#include "engine/uPairing.h"
#include "engine/uTieBreakRounds.h"
#include "engine/uTieBreakValues.h"
#include "platform/uClock.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"

// The names of the game systems and pairing methods are shown translated in the options dialog.
const std::array<const char*, TourTypeCount> TourTypeNames = {
    "Swiss", "Round Robin (Everybody with Everybody)", "Single Elimination (Knock Out)"};
// Shown translated, like the game systems.
const std::array<const char*, PairingTypeCount> PairingTypeNames = {"Order (Based on Rank)", "FIDE (Based on Rating)",
                                                                    "FIDE Dutch System"};
const std::array<const char*, FirstColourCount> FirstColourNames = {"White", "Black", "Drawn"};
const std::array<const char*, FIDETitleCount> FIDETitleNames = {"",   "WFM", "FM", "WIM", "IM",
                                                                 "WGM", "GM",  "CM", "WCM"};
const std::array<const char*, SexCount> SexNames = {"", "m", "w"};
const std::array<TFIDETitle, FIDETitleCount> FIDETitleListOrder = {ft,    ftGM,  ftIM,  ftFM,  ftCM,
                                                                   ftWGM, ftWIM, ftWFM, ftWCM};

std::int32_t TitleStrength(TFIDETitle title) {
  constexpr std::array<std::int32_t, FIDETitleCount> strength = {0, 3, 4, 5, 6, 7, 8, 2, 1};
  return title < FIDETitleCount ? strength[title] : 0;
}

// Shown translated in the result menu of the desks window.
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
  // Without a start time the presentation has nothing to describe.
  if (round == -1) return StartTime != 0 ? Translate("Started") + " " + DateTimeText(StartTime, 0, ofDisplay) : "";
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

std::int32_t TTour::DefaultRounds() const {
  const std::int32_t players = std::max(PlayerCount, 0);
  std::int32_t rounds = 0;
  if (TourType == ttEvery) {
    rounds = RoundCount > 0 ? RoundCount : std::max(((players + 1) & ~1) - 1, 0);
  } else if (players > 1) {
    while ((std::int64_t{1} << rounds) < players) ++rounds;
    if (TourType == ttKnockOut) rounds *= static_cast<std::int32_t>(std::clamp<std::uint32_t>(MaxLoses, 1, 16));
  }
  return std::max(rounds, RoundCount);
}

std::int32_t TTour::TotalRounds() const {
  if (TourType == ttEvery || PlannedRounds <= 0) return DefaultRounds();
  return std::max(PlannedRounds, RoundCount);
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
  // The records that name players follow them to their new places.
  std::vector<std::int32_t> newIndex(count);
  if (permutation) {
    std::vector<TPlayer> ordered(count);
    for (std::size_t i = 0; i < count; ++i) {
      newIndex[i] = Players[i].Rank;
      ordered[static_cast<std::size_t>(Players[i].Rank)] = std::move(Players[i]);
    }
    std::move(ordered.begin(), ordered.end(), Players.begin());
  } else {
    std::vector<std::int32_t> at(count); // at[position] = the original index of the player there
    for (std::size_t i = 0; i < count; ++i) at[i] = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t j = i; j < count; ++j)
        if (Players[j].Rank == static_cast<std::int32_t>(i)) {
          std::swap(Players[i], Players[j]);
          std::swap(at[i], at[j]);
          break;
        }
    for (std::size_t i = 0; i < count; ++i)
      newIndex[static_cast<std::size_t>(at[i])] = static_cast<std::int32_t>(i);
  }
  if (!Absences.Empty()) RenumberAbsences(Absences, newIndex);
  if (!MustNotMeet.Pairs.empty()) RenumberMustNotMeet(MustNotMeet, newIndex);
}

void TTour::TruncateRounds(std::int32_t count) {
  if (std::max(count, 0) > RoundCount) return;
  DropRounds(count);
  TruncateAbsences(Absences, std::max(count, 0));
}

void TTour::DropRounds(std::int32_t count) {
  count = std::max(count, 0);
  if (count > RoundCount) return;
  RoundCount = count;
  if (Rounds.size() > static_cast<std::size_t>(count)) Rounds.resize(static_cast<std::size_t>(count));
  // Descriptions of dropped rounds stay: only the description file fills or empties them.
  for (TPlayer& p : Players)
    if (p.Entries.size() > static_cast<std::size_t>(count)) p.Entries.resize(static_cast<std::size_t>(count));
  CurrentRound = std::min(CurrentRound, RoundCount - 1);
}

std::int32_t TTour::AddPlayer(TPlayer player) {
  if (Players.size() > static_cast<std::size_t>(PlayerCount))
    Players.resize(static_cast<std::size_t>(PlayerCount));
  Players.push_back(std::move(player));
  Players.back().Entries.assign(static_cast<std::size_t>(RoundCount), TRoundEntry{FreeOpponent, 0, 0});
  return PlayerCount++;
}

std::int32_t TTour::EntryScore(const TRoundEntry& entry) const {
  if (entry.Opponent == FreeOpponent) return Scores[FreeRoundScore];
  return entry.Result < ResultCount ? Scores[entry.Result] : 0;
}

std::int32_t TTour::EntryScore(std::int32_t player, std::int32_t round) const {
  const TRoundEntry& entry =
      Players[static_cast<std::size_t>(player)].Entries[static_cast<std::size_t>(round)];
  if (entry.Opponent != FreeOpponent || Absences.Empty()) return EntryScore(entry);
  return AbsencePoints(*this, RoundAbsence(*this, player, round));
}

bool TTour::OutBefore(std::int32_t player, std::int32_t round) const {
  if (TourType != ttKnockOut || player < 0 || static_cast<std::size_t>(player) >= Players.size()) return false;
  const auto& entries = Players[static_cast<std::size_t>(player)].Entries;
  std::uint32_t losses = 0;
  for (std::int32_t e = 0; e < round && static_cast<std::size_t>(e) < entries.size(); ++e)
    if (entries[static_cast<std::size_t>(e)].Result == rsLoss) ++losses;
  return losses >= MaxLoses;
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
      score += EntryScore(static_cast<std::int32_t>(i), r);
    p.Score = ClampToInt32(score);
  }

  const std::int32_t winScore = Scores[WinScore];
  for (std::size_t i = 0; i < count; ++i) {
    TPlayer& p = Players[i];
    std::int64_t first = 0, games = 0, opponentSum = 0, ratedPoints = 0, cappedSum = 0, buchholz = 0;
    // Each product of a score and a point setting needs up to 41 bits, and a file may hold millions
    // of rounds: only 128 bits hold every such sum.
    __extension__ __int128 sb = 0;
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
    p.SonnebornBerger = sb > 2147483647        ? 2147483647
                        : sb < -2147483647 - 1 ? -2147483647 - 1
                                               : static_cast<std::int32_t>(sb);
  }

  TieBreakRounds = last + 1;
  // The program's own columns are the players' fields: no rounds to read for them.
  if (TieBreaks.Default) TieBreakField.reset();
  ComputeTieBreakValues(*this, TieBreakRounds, TieBreakColumns(TieBreaks), TieBreakValues,
                        TieBreaks.Default ? nullptr : &TieBreakField);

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

std::int64_t TTour::TieBreakValue(std::int32_t player, std::size_t column) const {
  const std::size_t columns = TieBreaks.Default ? 3 : TieBreaks.Items.size();
  const std::size_t at = static_cast<std::size_t>(player) * columns + column;
  if (player < 0 || column >= columns || at >= TieBreakValues.size()) return TieBreakNone;
  return TieBreakValues[at];
}

namespace {

// Whether the players stand in the order a ranking by these figures (width per player) makes:
// figures from the highest, then names in the user's collation among equal figures (equal names
// keep their order anyway).
bool ListInOrder(const std::vector<TPlayer>& players, const std::vector<std::int64_t>& figures, std::size_t width) {
  for (std::size_t i = 1; i * width < figures.size(); ++i) {
    const std::int64_t* before = &figures[(i - 1) * width];
    const std::int64_t* after = &figures[i * width];
    if (std::lexicographical_compare(before, before + width, after, after + width)) return false;
    if (std::equal(before, before + width, after) && CompareStringsLocale(players[i - 1].Name, players[i].Name) > 0)
      return false;
  }
  return true;
}

} // namespace

std::vector<std::int32_t> TTour::RankPlayers(bool fideOrder) {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(PlayerCount, 0)), Players.size());
  std::vector<std::int32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::int32_t>(i);
  // Score, then (by rank) the tie-breaks of the list that break ties, opponents' rating, rating and
  // title, all from the highest; then the name in the user's collation, then the list order. Names
  // are collated only among players equal in everything else, which is rare in a large field.
  const std::vector<TTieBreak> columns = TieBreakColumns(TieBreaks);
  std::vector<std::size_t> ranked; // the columns that break ties
  if (!fideOrder)
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (TieBreakRanks(TieBreaks, TourType, k)) ranked.push_back(k);
  const std::size_t width = ranked.size() + 4;
  // Values of another list (a list changed since the last Recompute) are not used.
  const bool values = TieBreakValues.size() == count * columns.size();
  std::vector<std::int64_t> figures(count * width);
  for (std::size_t i = 0; i < count; ++i) {
    const TPlayer& p = Players[i];
    std::int64_t* f = &figures[i * width];
    f[0] = p.Score;
    for (std::size_t j = 0; j < ranked.size(); ++j) switch (columns[ranked[j]].Kind) {
      // The program's own tie-breaks are the players' fields, whoever set them.
      case tbBuchholz:
        f[1 + j] = p.Buchholz;
        break;
      case tbMedianBuchholz:
        f[1 + j] = p.MedianBuchholz;
        break;
      case tbSonnebornBerger:
        f[1 + j] = p.SonnebornBerger;
        break;
      case tbDE:
        f[1 + j] = 0; // worked out below
        break;
      default:
        f[1 + j] = values ? TieBreakValues[i * columns.size() + ranked[j]] : TieBreakNone;
        break;
      }
    f[width - 3] = p.OpponentRating;
    f[width - 2] = p.Rating;
    f[width - 1] = TitleStrength(p.Title);
  }
  auto keys = [&](std::int32_t i) { return &figures[static_cast<std::size_t>(i) * width]; };
  // By the keys from `from` to `to`, the higher figures first.
  auto before = [&](std::size_t from, std::size_t to) {
    return [&, from, to](std::int32_t a, std::int32_t b) {
      return std::lexicographical_compare(keys(b) + from, keys(b) + to, keys(a) + from, keys(a) + to);
    };
  };
  auto equalTo = [&](std::size_t to, std::int32_t a, std::int32_t b) {
    return std::equal(keys(a), keys(a) + to, keys(b));
  };
  // Up to the first direct encounter only: its groups are ordered by the rest after it.
  std::size_t sorted = width;
  for (std::size_t j = 0; j < ranked.size() && sorted == width; ++j)
    if (columns[ranked[j]].Kind == tbDE) sorted = j + 1;
  // A list already in this order (the first round's, just renumbered by the standings) stays as it
  // is: the sorts would only confirm it. Direct encounter has no figures before it is worked out.
  if (sorted == width && ListInOrder(Players, figures, width)) {
    for (std::size_t i = 0; i < count; ++i) Players[i].Rank = static_cast<std::int32_t>(i);
    return order;
  }
  std::stable_sort(order.begin(), order.end(), before(0, sorted));
  // Direct encounter looks at the players still tied when it is reached, so it is worked out group
  // by group in the order made so far, and each group is ordered again from there.
  const std::size_t shown = columns.size();
  for (std::size_t j = 0; j < ranked.size(); ++j) {
    if (columns[ranked[j]].Kind != tbDE) continue;
    // The rounds the values were worked out from, unless they belong to another state of the
    // tournament (ranked without a Recompute).
    std::shared_ptr<const TTieBreakField> field = TieBreakField;
    if (!field || field->Players != static_cast<std::int32_t>(count) ||
        field->Rounds != std::clamp(TieBreakRounds, 0, std::max(RoundCount, 0)))
      field = std::make_shared<TTieBreakField>(*this, TieBreakRounds, false);
    TDirectEncounter encounter(*this, *field);
    std::vector<std::int64_t> key, points;
    for (std::size_t f = 0; f < count;) {
      std::size_t l = f + 1;
      while (l < count && equalTo(j + 1, order[l], order[f])) ++l;
      const std::span<std::int32_t> group = std::span<std::int32_t>(order).subspan(f, l - f);
      key.assign(group.size(), 0);
      points.assign(group.size(), TieBreakNone);
      if (group.size() > 1) encounter.Order(group, key, points);
      for (std::size_t m = 0; m < group.size(); ++m) {
        const auto player = static_cast<std::size_t>(group[m]);
        figures[player * width + 1 + j] = key[m];
        if ((player + 1) * shown <= TieBreakValues.size()) TieBreakValues[player * shown + ranked[j]] = points[m];
      }
      if (group.size() > 16) {
        std::stable_sort(group.begin(), group.end(), before(j + 1, width));
      } else {
        // Most ties are of a few players: sorted in place, without the buffer of a merge.
        const auto after = before(j + 1, width);
        for (std::size_t m = 1; m < group.size(); ++m)
          for (std::size_t n = m; n > 0 && after(group[n], group[n - 1]); --n) std::swap(group[n], group[n - 1]);
      }
      f = l;
    }
  }
  std::vector<std::string> names;
  for (std::size_t f = 0; f < count;) {
    std::size_t l = f + 1;
    while (l < count && equalTo(width, order[l], order[f])) ++l;
    if (l - f > 1) {
      if (names.empty()) {
        names.resize(count);
        for (std::size_t i = 0; i < count; ++i) names[i] = Players[i].Name;
      }
      SortStrings(std::span<std::int32_t>(order).subspan(f, l - f), names, static_cast<std::int32_t>(l - f),
                  false);
    }
    f = l;
  }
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
  if (Absences.Empty()) return;
  // A player known to miss a round is left out of it: the game does not take place, and the
  // opponent has the round free, as opposite the missing player of an odd field.
  for (std::int32_t j = 0; j < RoundCount; ++j) {
    TRound& round = Rounds[static_cast<std::size_t>(j)];
    std::int32_t kept = 0;
    for (std::int32_t d = 0; d < round.DeskCount; ++d) {
      const TDesk desk = round.Desks[static_cast<std::size_t>(d)];
      if (IsAbsent(*this, desk.White, j) || IsAbsent(*this, desk.Black, j)) {
        for (std::int32_t seat : {desk.White, desk.Black})
          Players[static_cast<std::size_t>(seat)].Entries[static_cast<std::size_t>(j)] = {FreeOpponent, 0, 0};
        continue;
      }
      round.Desks[static_cast<std::size_t>(kept++)] = desk;
    }
    round.DeskCount = kept;
    round.Desks.resize(static_cast<std::size_t>(kept));
  }
}

// ---------------------------------------------------------------------------------------------
// Swiss and single-elimination pairing (the search itself is in uPairing)

namespace {

// A pairing stopped by an exception (memory on a huge field, an interrupted search): logged with
// what it said, and told as a failed pairing.
bool PairingStopped(std::string_view what) {
  LogException(what, "TTour");
  Warning(Translate("Pairing failed, can not begin next round."));
  return false;
}

} // namespace

bool TTour::CreateNextRound() {
  if (TourType == ttSwiss && PairingType == ptDutch) {
    // The Dutch round is added only once it is paired.
    try {
      return CreateDutchRound(*this);
    } catch (const std::exception& e) {
      return PairingStopped(e.what());
    } catch (...) {
      return PairingStopped("unknown exception");
    }
  }
  // Elsewhere the Dutch method pairs as the rating-based one.
  std::vector<std::int32_t> order = RankPlayers(PairingType != ptOld);
  const std::int32_t r = RoundCount;
  LastPairingStats = {};
  bool paired = false, blockedByRestrictions = false;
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
      // Players known to miss the round are not paired in it.
      if (eligible[i] && IsAbsent(*this, static_cast<std::int32_t>(i), r)) eligible[i] = 0;
      eligibleCount += eligible[i];
    }
    const std::int32_t desks = eligibleCount / 2;
    if (Rounds.size() < static_cast<std::size_t>(RoundCount))
      Rounds.resize(static_cast<std::size_t>(RoundCount));
    TRound& round = Rounds[static_cast<std::size_t>(r)];
    round.Desks.assign(static_cast<std::size_t>(desks), TDesk{NotPaired, NotPaired, 0, ""});
    round.DeskCount = 0;
    paired = SeatNextRound(*this, order, r, desks, eligible, true);
    // Whether the players who must not meet are what stands in the way: the same round without them.
    if (!paired && !PairingCancelFlag && RestrictsRound(*this, r)) {
      blockedByRestrictions = SeatNextRound(*this, order, r, desks, eligible, false);
      paired = false;
    }
    if (paired) {
      for (std::size_t i = 0; i < count; ++i) {
        TRoundEntry& e = Players[i].Entries[static_cast<std::size_t>(r)];
        if (e.Opponent == NotPaired) e = {FreeOpponent, 0, 0};
      }
      CurrentRound = r;
      return true;
    }
  } catch (const std::exception& e) {
    DropRounds(r);
    return PairingStopped(e.what());
  } catch (...) {
    DropRounds(r);
    return PairingStopped("unknown exception");
  }
  // A round that did not come out goes again, and nothing else: late entries announced for a
  // later round keep it.
  DropRounds(r);
  if (blockedByRestrictions && !PairingCancelFlag)
    Warning(Translate("Pairing failed, can not begin next round.") + "\n" +
            Translate(
                "The players who must not meet make the round impossible; without them it could be paired."));
  else
    Warning(Translate(PairingCancelFlag ? "Pairing canceled." : "Pairing failed, can not begin next round."));
  return false;
}

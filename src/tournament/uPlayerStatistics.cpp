#include "tournament/uPlayerStatistics.h"

#include <vector>

#include "evaluator/uStatisticsFunctions.h"
#include "evaluator/uVector.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

#include <cmath>

namespace {

// One line per tie-break of the standings: the lowest, highest and average value of the players
// who have one, each in the tie-break's own form (the average rounded to its last decimal). Direct
// encounter has values only inside groups of tied players, so it has no line.
std::string TieBreakStatisticsText(const TTour& tour, std::int32_t count) {
  std::string text;
  if (count == 0) return text;
  const std::vector<TTieBreak> columns = TieBreakColumns(tour.TieBreaks);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (columns[k].Kind == tbDE) continue;
    std::vector<TVector> values;
    for (std::int32_t i = 0; i < count; ++i)
      if (const std::int64_t value = tour.TieBreakValue(i, k); value != TieBreakNone)
        values.push_back(TVector{static_cast<long double>(value)});
    auto figure = [&](const TVector& value) {
      return TieBreakValueText(columns[k], static_cast<std::int64_t>(std::llround(value[0])), ofDisplay);
    };
    std::string line = Translate("%1: lowest %2, highest %3, average %4");
    ReplaceAll(line, "%1", TieBreakCaption(columns[k]));
    ReplaceAll(line, "%2", values.empty() ? "-" : figure(Statistics::Min(values)));
    ReplaceAll(line, "%3", values.empty() ? "-" : figure(Statistics::Max(values)));
    ReplaceAll(line, "%4", values.empty() ? "-" : figure(Statistics::Avg(values)));
    text += line + "\n";
  }
  return text;
}

} // namespace

std::string PlayerStatisticsText(const TTour& tour) {
  const std::int32_t count = std::min(std::max(tour.PlayerCount, 0), static_cast<std::int32_t>(tour.Players.size()));
  // An unrated player (rating 0) has no rating to count: 0 would be the lowest rating of every field.
  std::vector<TVector> sample;
  sample.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i)
    if (const std::int32_t rating = tour.Players[static_cast<std::size_t>(i)].Rating; rating > 0)
      sample.push_back(TVector{static_cast<long double>(rating)});
  auto fill = [](std::string line, const std::string& value) {
    ReplaceAll(line, "%1", value);
    return line + "\n";
  };
  // A figure to read, not a computation to check: ratings whole, the others with two decimals.
  auto figure = [](const TVector& value, std::int32_t decimals) {
    if (value.empty()) return std::string("-");
    const long double scale = decimals == 0 ? 1.0L : 100.0L;
    return NumberToText(static_cast<std::int64_t>(std::llround(value[0] * scale)), decimals, ofDisplay);
  };
  std::string text = fill(Translate("Players: %1"), NumberToText(count, 0, ofDisplay));
  text += fill(Translate("Rated players: %1"), NumberToText(static_cast<std::int64_t>(sample.size()), 0, ofDisplay));
  if (sample.empty()) {
    text += Translate("No player has a rating.") + "\n";
  } else {
    text += fill(Translate("Lowest rating: %1"), figure(Statistics::Min(sample), 0));
    text += fill(Translate("Highest rating: %1"), figure(Statistics::Max(sample), 0));
    text += fill(Translate("Average rating: %1"), figure(Statistics::Avg(sample), 2));
    text += fill(Translate("Variance: %1"), figure(Statistics::Variance0(sample), 2));
    text += fill(Translate("Coefficient of variation: %1"), figure(Statistics::VarianceCoef(sample), 2));
    text += fill(Translate("Skewness: %1"), figure(Statistics::Skew(sample), 2));
  }
  return text + TieBreakStatisticsText(tour, count);
}

void ShowPlayerStatistics(const TTour& tour) { Information(PlayerStatisticsText(tour)); }

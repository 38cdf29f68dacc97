#include "tournament/uPlayerStatistics.h"

#include <vector>

#include "evaluator/uStatisticsFunctions.h"
#include "evaluator/uVector.h"
#include "storage/uMsg.h"
#include "text/uOutputFormat.h"

std::string PlayerStatisticsText(const TTour& tour) {
  const std::int32_t count = std::min(std::max(tour.PlayerCount, 0), static_cast<std::int32_t>(tour.Players.size()));
  std::vector<TVector> sample;
  sample.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i)
    sample.push_back(TVector{static_cast<long double>(tour.Players[static_cast<std::size_t>(i)].Rating)});
  auto line = [&](const char* label, const TVector& value) {
    return std::string(label) + VectorToText(value, ofDisplay) + "\n";
  };
  std::string text = "Count: " + NumberToText(count, 0, ofDisplay) + "\n";
  text += line("Minumum: ", Statistics::Min(sample));
  text += line("Maximum: ", Statistics::Max(sample));
  text += line("Average: ", Statistics::Avg(sample));
  text += line("Variance0: ", Statistics::Variance0(sample));
  text += line("Variance Coef.: ", Statistics::VarianceCoef(sample));
  text += line("Skew: ", Statistics::Skew(sample));
  return text;
}

void ShowPlayerStatistics(const TTour& tour) { Information(PlayerStatisticsText(tour)); }

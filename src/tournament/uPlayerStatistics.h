#pragma once
// The summary of a tournament's players ("Show Statistics..."): the count and the minimum, maximum,
// average, variance, coefficient of variation and skewness of the ratings of the rated players,
// then the range and average of each tie-break of the standings, all from the evaluator's
// statistics functions.

#include <string>

#include "engine/uTour.h"

// The rating lines, then the lowest, highest and average value of each tie-break of the standings
// (direct encounter aside), each line ended by a line break.
std::string PlayerStatisticsText(const TTour& tour);
// Shows the text as an information message (which also logs it).
void ShowPlayerStatistics(const TTour& tour);

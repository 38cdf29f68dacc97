#pragma once
// The rating summary of a tournament's players ("Show Statistics..."): count, minimum, maximum,
// average, variance, coefficient of variation and skewness, from the evaluator's statistics
// functions over one value per player (unrated players count with 0).

#include <string>

#include "engine/uTour.h"

// Seven lines, each ended by a line break; the labels are fixed and not translated.
std::string PlayerStatisticsText(const TTour& tour);
// Shows the text as an information message (which also logs it).
void ShowPlayerStatistics(const TTour& tour);

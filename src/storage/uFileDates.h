#pragma once
// Date-time values as the storage layer needs them: file times turned into local date-times, and the
// reading of the file form of date-times in INI values ("2010-03-07 14:07:09"). The reading stays here
// until the input conversions of the text layer take it over.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Local date-time (days since 1899-12-30) of a moment in Unix time.
double UnixToDateTime(std::time_t seconds, long nanoseconds = 0);
// Reads "YYYY-MM-DD[ hh:mm[:ss[.fff]]]"; nothing when the text is not of that form.
std::optional<double> ParseFileDateTime(std::string_view text);

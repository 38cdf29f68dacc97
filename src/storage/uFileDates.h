#pragma once
// Date-time values as the storage layer needs them: file times turned into local date-times, and the
// file form of date-times in INI values and log entries ("2010-03-07 14:07:09.250"). Kept here until
// the text layer's date output and input take them over.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Local date-time (days since 1899-12-30) of a moment in Unix time.
double UnixToDateTime(std::time_t seconds, long nanoseconds = 0);
// "YYYY-MM-DD hh:mm:ss" followed by "." and `decimals` digits of the second when decimals > 0.
std::string FileDateTimeText(double dateTime, int decimals);
// "YYYY-MM-DD".
std::string FileIsoDateText(double dateTime);
// Reads "YYYY-MM-DD[ hh:mm[:ss[.fff]]]"; nothing when the text is not of that form.
std::optional<double> ParseFileDateTime(std::string_view text);

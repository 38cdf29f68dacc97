#pragma once
// File times turned into local date-times (days since 1899-12-30).

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Local date-time (days since 1899-12-30) of a moment in Unix time.
double UnixToDateTime(std::time_t seconds, long nanoseconds = 0);

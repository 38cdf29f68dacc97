#pragma once
// The few number and locale texts the evaluator needs, in one place so the evaluator follows the
// program's output formatting.

#include <cstdint>
#include <string>

// An integer as the user sees it (display form).
std::string DisplayInteger(std::int64_t n);
// The general floating-point text of the out-of-range messages: up to 15 significant digits with the
// user's decimal separator.
std::string GeneralFloatText(long double v);
// The first characters of the user locale's decimal and digit-group separators (UTF-8).
const std::string& LocaleDecimalSeparator();
const std::string& LocaleThousandSeparator();

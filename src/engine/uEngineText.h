#pragma once
// The few text services the engine needs from the text layer (number, date-time and name order
// in the user's conventions), gathered in one place so the engine depends on a single seam.

#include <cstdint>
#include <string>

// NumberToText(value, decimals, ofDisplay).
std::string EngineNumberText(std::int64_t value, int decimals);
// DateTimeText(value, 0, ofDisplay); "" for 0.
std::string EngineDateTimeText(double value);
// MaskNumber(value, "00").
std::string EngineMask00(std::int64_t value);
// The user's locale collation in string-sort mode: negative, 0 or positive.
int EngineCompareNames(const std::string& a, const std::string& b);
// A byte key per name whose plain byte order is EngineCompareNames' order (for sorting many names).
std::string EngineNameSortKey(const std::string& name);

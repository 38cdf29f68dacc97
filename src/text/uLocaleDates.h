#pragma once
// The user's date and time formats of the display form, shared by the output and the input so that
// every date shown reads back as the same day: a proleptic Gregorian calendar in GMT (no zone shift,
// no Julian days, whatever calendar the locale prefers), and in the shown texts four-digit years in
// the locale's own order and separators, since a two-digit year cannot tell 1920 from 2020.

#include <cstdint>
#include <memory>
#include <string>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>

enum TDateFormatKind : std::uint8_t { dkDate, dkTime, dkDateTime };

// The locale of LocaleFormats.DateLocale (the root locale when none was read).
icu::Locale DisplayDateLocale();
// The display locale's format of that kind and styles (timeStyle is ignored for dkDate, dateStyle
// for dkTime). fourDigitYears widens every year field of the pattern to four digits; without it the
// locale's pattern stays as it is, which still reads a four-digit year literally and a two-digit one
// in the century around today. Null when the locale has no such format.
std::unique_ptr<icu::DateFormat> DisplayDateFormat(TDateFormatKind kind, icu::DateFormat::EStyle dateStyle,
                                                   icu::DateFormat::EStyle timeStyle, bool fourDigitYears);
// The calendar of those formats; not lenient, so a day that does not exist is refused, not moved on.
std::unique_ptr<icu::Calendar> DisplayCalendar();
// The pattern with every run of "y" outside quotes written as "yyyy".
std::string FourDigitYears(const std::string& pattern);

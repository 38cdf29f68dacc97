#pragma once
// The one place where numbers, byte counts, durations, dates and times become text. Every caller
// names an output form: the file form gives locale-independent text that is read back later, the
// HTML form fixed English separators, the display form the user's locale. Numbers are scaled
// integers: a value with an implied count of decimal places.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

enum TOutputForm : std::uint8_t { ofFile, ofHtml, ofDisplay };

enum TDurationDisplay : std::uint8_t { ddSeconds, ddMinutes, ddHours, ddClock, ddDays };

// Days since 1899-12-30 with the time of day as the fraction; 0 means no date.
using TDateTime = double;

// Radix of all number output, 2 to 36 (a value outside counts as 10). A caller that changes it, or
// UseThousandSeparator, restores 10 and true before any other formatting can run.
extern std::uint8_t NumericBase;
// False: no digit-group separator in any form.
extern bool UseThousandSeparator;

// The user's locale items of the display form; the initial values are the defaults used when an
// item cannot be read.
struct TLocaleFormats {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  int GroupSize = 0;         // integer digits per group, 0 = no grouping
  int FractionGroupSize = 0; // fraction digits per group, 0 = no grouping
  std::string NegativeSign = "-";
  int NegativeMode = 1; // 0 "(1)", 1 "-1", 2 "- 1", 3 "1-", 4 "1 -"
  int LeadingZero = 2;  // 1 = "0" before the separator of a number below one
  std::string ListSeparator = ";";
  std::string TimeSeparator = ":";
  std::string NumberLocale; // ICU locale the number items came from (empty: defaults)
  std::string DateLocale;   // ICU locale of the display dates and times
};
extern TLocaleFormats LocaleFormats;

// Fills LocaleFormats from the locale named (ICU or POSIX form, e.g. "de_DE" or "de_DE.UTF-8"), or
// from the user's locale (LC_ALL, then LC_NUMERIC / LC_TIME, then LANG) when localeName is empty.
// Runs once at start-up with the user's locale.
void ReadLocaleFormats(std::string_view localeName = {});

inline constexpr std::string_view OutOf64BitRange = "Out of 64-bit range";

// value / NumericBase^abs(decimals): exactly `decimals` places when decimals >= 0, at most
// abs(decimals) with trailing zeros dropped when negative.
std::string NumberToText(std::int64_t value, std::int32_t decimals, TOutputForm form);
std::string NumberToText(std::int64_t value, TOutputForm form);
inline std::string NumberToText(std::int32_t value, std::int32_t decimals, TOutputForm form);
inline std::string NumberToText(std::int32_t value, TOutputForm form);
// Shortest decimal text of value through a scaled integer; "0.3" gives "0.299999999999999989".
std::string RealToText(long double value, TOutputForm form);
// value written into a picture mask ("0000", "###", "+0.00", ...).
std::string MaskNumber(std::string_view mask, std::int64_t value);
// Digits of abs(value) in base (2..36), "0" for zero.
std::string DigitsInBase(std::int64_t value, std::uint8_t base);
// Puts the minus sign of the form to a formatted magnitude.
void ApplyNegativeSign(std::string& text, TOutputForm form);
// "1 byte", "1023 bytes", "1.5 KiB", "10 MiB", ...
std::string ByteSizeText(std::int64_t bytes, TOutputForm form);

struct TSplitTime {
  std::uint32_t Hours = 0;
  std::uint32_t Minutes = 0;
  std::uint32_t Seconds = 0;
  std::uint32_t Milliseconds = 0;
  bool operator==(const TSplitTime&) const = default;
};
// Parts of abs(ms); from 4,294,967,295,000 ms on saturates to 999:59:59.999.
TSplitTime SplitMilliseconds(std::int64_t ms);
// decimals -3..3: negative means up to that many decimals; fill pads missing hours and single
// minute digits with spaces and keeps trailing zeros of the fraction.
std::string DurationText(std::int64_t ms, TDurationDisplay display, std::int32_t decimals, bool fill,
                         TOutputForm form);

// YYYY-MM-DD.
std::string IsoDateText(std::uint16_t year, std::uint16_t month, std::uint16_t day);
// Empty for 0; the locale's short date for ofDisplay, ISO otherwise; "unknown" when the value is not
// a date of the years 1 to 9999.
std::string DateText(TDateTime value, TOutputForm form);
// The locale's time with seconds for ofDisplay (decimals ignored), hh:mm:ss[.fff] otherwise.
std::string TimeText(TDateTime value, std::int32_t decimals, TOutputForm form);
// Empty for 0; the locale's date and time for ofDisplay, DateText + " " + TimeText otherwise.
std::string DateTimeText(TDateTime value, std::int32_t decimals, TOutputForm form);

// ---- The plain decimal path of the int32 overloads, inline because grids call it per cell ----

namespace OutputFormatDetail {

inline constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline unsigned DecimalLength(std::uint32_t u) {
  unsigned n = 1;
  for (;;) {
    if (u < 10) return n;
    if (u < 100) return n + 1;
    if (u < 1000) return n + 2;
    if (u < 10000) return n + 3;
    u /= 10000;
    n += 4;
  }
}

// Writes the digits straight into the result, which is short enough never to allocate.
inline std::string Int32ToDecimal(std::int32_t value) {
  const bool negative = value < 0;
  std::uint32_t u = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const unsigned length = DecimalLength(u) + (negative ? 1 : 0);
  std::string text(length, '-');
  char* p = text.data() + length;
  while (u >= 100) {
    p -= 2;
    std::memcpy(p, DigitPairs + (u % 100) * 2, 2);
    u /= 100;
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, DigitPairs + u * 2, 2);
  } else {
    *--p = static_cast<char>('0' + u);
  }
  return text;
}

} // namespace OutputFormatDetail

inline std::string NumberToText(std::int32_t value, std::int32_t decimals, TOutputForm form) {
  if (form == ofFile && decimals == 0 && NumericBase == 10) return OutputFormatDetail::Int32ToDecimal(value);
  return NumberToText(static_cast<std::int64_t>(value), decimals, form);
}

inline std::string NumberToText(std::int32_t value, TOutputForm form) {
  return NumberToText(value, 0, form);
}

/*
 * Converts file times and the INI form of date-times into days since 1899-12-30, with the time of
 * day as the fraction. ParseFileDateTime moves one position through the text with ReadNumber, then
 * DaysFromCivil turns the date into a day count to which the epoch offset is added.
 */
#include "storage/uFileDates.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::int64_t EpochOffsetDays = 25569; // 1970-01-01 counted from 1899-12-30

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so a leap day is the last day of
  // its year. For 2010-03-07 the era is 5, doy 6 and doe 3658, which gives 730485 + 3658 - 719468
  // = 14675.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Exactly the given number of characters must form the number, so "7:" fails as a two-digit field.
// The position moves only on success.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, int& value) {
  if (pos + digits > text.size()) return false;
  const auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + digits, value);
  if (ec != std::errc() || ptr != text.data() + pos + digits) return false;
  pos += digits;
  return true;
}

} // namespace

double UnixToDateTime(std::time_t seconds, long nanoseconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is the offset valid at that very moment, so daylight saving time is included.
  const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff) +
                              static_cast<double>(nanoseconds) / 1e9;
  return static_cast<double>(EpochOffsetDays) + localSeconds / 86400.0;
}

std::optional<double> ParseFileDateTime(std::string_view text) {
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadNumber(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-' || !ReadNumber(text, pos, 2, mo) ||
      pos >= text.size() || text[pos++] != '-' || !ReadNumber(text, pos, 2, d))
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
  double fraction = 0;
  if (pos < text.size() && text[pos] == ' ') {
    ++pos;
    if (!ReadNumber(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' || !ReadNumber(text, pos, 2, mi))
      return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadNumber(text, pos, 2, s)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        double scale = 0.1;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // Each digit counts a tenth of the one before: ".25" adds 0.2 and 0.05.
          fraction += (text[pos++] - '0') * scale;
          scale /= 10;
        }
      }
    }
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  }
  while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
  if (pos != text.size()) return std::nullopt;
  const auto days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + EpochOffsetDays;
  // 14:07:09 is 50829 seconds, about 0.5883 of a day.
  return static_cast<double>(days) + (h * 3600 + mi * 60 + s + fraction) / 86400.0;
}

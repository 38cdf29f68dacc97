#include "storage/uFileDates.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int64_t EpochOffsetDays = 25569; // 1970-01-01 counted from 1899-12-30

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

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
  const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff) +
                              static_cast<double>(nanoseconds) / 1e9;
  return static_cast<double>(EpochOffsetDays) + localSeconds / 86400.0;
}

std::string FileDateTimeText(double dateTime, int decimals) {
  if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3e6) dateTime = 0;
  if (decimals > 3) decimals = 3;
  const double scale = decimals > 0 ? std::pow(10.0, decimals) : 1.0;
  // Round to the shown unit first, so 23:59:59.9996 does not print as 24:00:00.000.
  const auto units = static_cast<std::int64_t>(std::llround(dateTime * 86400.0 * scale));
  const auto perDay = static_cast<std::int64_t>(86400 * scale);
  std::int64_t days = units / perDay;
  std::int64_t rest = units % perDay;
  if (rest < 0) {
    rest += perDay;
    --days;
  }
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(days - EpochOffsetDays, y, m, d);
  const auto fraction = static_cast<std::int64_t>(rest % static_cast<std::int64_t>(scale));
  const std::int64_t secs = rest / static_cast<std::int64_t>(scale);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
  std::string text = buffer;
  if (decimals > 0) {
    std::snprintf(buffer, sizeof buffer, ".%0*lld", decimals, static_cast<long long>(fraction));
    text += buffer;
  }
  return text;
}

std::string FileIsoDateText(double dateTime) { return FileDateTimeText(std::floor(dateTime), 0).substr(0, 10); }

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
  return static_cast<double>(days) + (h * 3600 + mi * 60 + s + fraction) / 86400.0;
}

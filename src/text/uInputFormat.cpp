#include "text/uInputFormat.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/unistr.h>

#include "evaluator/uDParser.h"
#include "evaluator/uParserMsg.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uLocaleDates.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

constexpr double MsPerDay = 86400000.0;

// Plain numbers are by far the most common input (every rating, lot and desk of a tournament's
// files): an optional sign, digits and, where the decimal separator is ".", a decimal point with
// more digits ("-1", "2.5", "7."). They read the same without the parser, which builds the value
// the same way digit by digit, in the same precision; a sign is an operator there, applied to
// nothing (0 + or - the number, so "-0" is 0). Anything else goes to the parser.
std::optional<long double> PlainNumber(std::string_view text, bool fractions) {
  const std::size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  std::size_t i = first;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  long double c = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) c = c * 10 + (text[i] - '0');
  if (i < text.size()) {
    if (!fractions || text[i] != '.') return std::nullopt;
    long double s = 1;
    for (++i; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      s *= 10;
      c += (text[i] - '0') / s;
    }
  }
  return text[0] == '-' ? 0 + -c : 0 + c;
}

// The same for a whole number of at most 18 digits, which an int64 holds exactly.
std::optional<std::int64_t> PlainWholeNumber(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (text.size() <= first || text.size() - first > 18) return std::nullopt;
  std::int64_t v = 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

template <class T> T SaturatedRound(long double v) {
  if (std::isnan(v)) return 0;
  v = std::round(v);
  if (v >= static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (v <= static_cast<long double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

template <class T> T TextToScaled(std::string_view text, bool useLocale, T min, T def, T max, std::int32_t denominator,
                                  TParserMessages* messages) {
  // A plain whole number in range is itself: no scaling, no rounding.
  if (denominator == 1)
    if (const auto plain = PlainWholeNumber(text);
        plain && *plain >= static_cast<std::int64_t>(min) && *plain <= static_cast<std::int64_t>(max))
      return static_cast<T>(*plain);
  const long double d = denominator == 0 ? 1.0L : static_cast<long double>(denominator);
  const long double r = TextToReal(text, useLocale, messages, static_cast<long double>(min) / d,
                                   static_cast<long double>(def) / d, static_cast<long double>(max) / d);
  return SaturatedRound<T>(d * r);
}

std::int32_t ScanField(std::string_view text) { return StringToInteger(text); }

// The first character (UTF-8) of a locale separator.
std::string FirstCharacter(const std::string& s) {
  return s.empty() ? s : s.substr(0, Utf8CharLength(s, 0));
}

void SetSeparators(TDParser& parser, bool useLocale) {
  parser.DecimalSeparator = useLocale ? FirstCharacter(LocaleFormats.DecimalSeparator) : ".";
  parser.ThousandSeparator = useLocale ? FirstCharacter(LocaleFormats.ThousandSeparator) : ",";
}

// A date-time value keeps its time of day as a positive fraction, also before 1899-12-30, where
// the day is the whole part counted towards zero: 10:00 on a negative day lies below the day.
double ComposeDateTime(double date, double time) {
  return date < 0 ? date - time : date + time;
}

// The locale's own patterns read what the display writes (four-digit years are taken literally) and
// what people type (a two-digit year in the century around today). They are made once per locale
// and thread: making them costs far more than reading a text with them.
struct TLocaleReaders {
  std::string Locale;
  std::vector<std::unique_ptr<icu::DateFormat>> Dates, Times, DateTimes;
  std::unique_ptr<icu::Calendar> Calendar;
};

TLocaleReaders& LocaleReaders() {
  thread_local TLocaleReaders readers;
  if (readers.Calendar != nullptr && readers.Locale == LocaleFormats.DateLocale) return readers;
  readers = TLocaleReaders{};
  readers.Locale = LocaleFormats.DateLocale;
  for (auto style : {icu::DateFormat::kShort, icu::DateFormat::kMedium, icu::DateFormat::kLong})
    readers.Dates.push_back(DisplayDateFormat(dkDate, style, style, false));
  for (auto style : {icu::DateFormat::kShort, icu::DateFormat::kMedium})
    readers.Times.push_back(DisplayDateFormat(dkTime, style, style, false));
  for (auto date : {icu::DateFormat::kShort, icu::DateFormat::kMedium})
    for (auto time : {icu::DateFormat::kShort, icu::DateFormat::kMedium})
      readers.DateTimes.push_back(DisplayDateFormat(dkDateTime, date, time, false));
  for (auto style : {icu::DateFormat::kShort, icu::DateFormat::kMedium, icu::DateFormat::kLong})
    readers.DateTimes.push_back(DisplayDateFormat(dkDate, style, style, false));
  readers.Calendar = DisplayCalendar();
  return readers;
}

// The user's locale: the whole text must be one date, time or date-time of one of the given styles,
// and a real day of the calendar.
std::optional<double> ParseLocale(std::string_view text,
                                  std::vector<std::unique_ptr<icu::DateFormat>> TLocaleReaders::*kind,
                                  bool timeOnly) {
  const std::string trimmed = Trim(text);
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(trimmed);
  if (source.isEmpty()) return std::nullopt;
  TLocaleReaders& readers = LocaleReaders();
  icu::Calendar* calendar = readers.Calendar.get();
  if (calendar == nullptr) return std::nullopt;
  for (const auto& format : readers.*kind) {
    if (!format) continue;
    calendar->clear();
    icu::ParsePosition position(0);
    format->parse(source, *calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length()) continue;
    // The calendar is not lenient: a field out of its range (February 30, month 13, 25 o'clock)
    // fails here instead of moving the date on.
    UErrorCode status = U_ZERO_ERROR;
    const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    const int minute = calendar->get(UCAL_MINUTE, status);
    const int second = calendar->get(UCAL_SECOND, status);
    const int ms = calendar->get(UCAL_MILLISECOND, status);
    const double time = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms;
    if (timeOnly) {
      if (U_FAILURE(status)) continue;
      return time / MsPerDay;
    }
    const int year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int month = calendar->get(UCAL_MONTH, status) + 1;
    const int day = calendar->get(UCAL_DATE, status);
    double date = 0;
    if (U_FAILURE(status) || !TryEncodeDate(year, month, day, date)) continue;
    return ComposeDateTime(date, time / MsPerDay);
  }
  return std::nullopt;
}

[[noreturn]] void NotReadable(const char* what, std::string_view text) {
  throw EConvertError(ReplaceParams(Translate(what), {std::string(text)}));
}

} // namespace

bool TryEncodeDate(int year, int month, int day, double& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > Days[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
  // Days from the civil calendar (proleptic Gregorian), then moved to the 1899-12-30 epoch.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days1970 = static_cast<long>(era) * 146097 + doe - 719468;
  date = static_cast<double>(days1970 + 25569);
  return true;
}

long double TextToReal(std::string_view text, bool useLocale, TParserMessages* messages, long double min,
                       long double def, long double max) {
  // A plain number in range needs no parser; out of range the parser reports it.
  if (const auto plain = PlainNumber(text, !useLocale); plain && !(min > *plain) && max >= *plain) return *plain;
  TDParser parser(text);
  TParserMessages own;
  parser.Messages = messages != nullptr ? messages : &own;
  SetSeparators(parser, useLocale);
  const long double result = parser.EvaluateInRange(min, def, max);
  if (messages != nullptr) return result;
  // Text left after the expression is only worth a remark in a list the caller shows.
  parser.Messages = nullptr;
  if (own.Count() > 0) throw EConvertError(own.MessagesText());
  return result;
}

std::int32_t TextToInt(std::string_view text, bool useLocale, std::int32_t min, std::int32_t def, std::int32_t max,
                       std::int32_t denominator, TParserMessages* messages) {
  return TextToScaled<std::int32_t>(text, useLocale, min, def, max, denominator, messages);
}

std::uint32_t TextToCardinal(std::string_view text, bool useLocale, std::uint32_t min, std::uint32_t def,
                             std::uint32_t max, std::int32_t denominator, TParserMessages* messages) {
  return TextToScaled<std::uint32_t>(text, useLocale, min, def, max, denominator, messages);
}

std::int64_t TextToInt64(std::string_view text, bool useLocale, std::int64_t min, std::int64_t def, std::int64_t max,
                         std::int32_t denominator, TParserMessages* messages) {
  return TextToScaled<std::int64_t>(text, useLocale, min, def, max, denominator, messages);
}

std::uint8_t TextToByte(std::string_view text, bool useLocale, std::uint8_t def, TParserMessages* messages) {
  return static_cast<std::uint8_t>(TextToCardinal(text, useLocale, 0, def, 255, 1, messages));
}

std::int32_t TextToDuration(std::string_view text, std::int32_t min, std::int32_t max, TParserMessages* messages,
                            bool useLocale) {
  TDParser parser(text);
  parser.Messages = messages;
  SetSeparators(parser, useLocale);
  const std::uint32_t ms = parser.ReadDuration(static_cast<std::uint32_t>(std::max(min, 0)),
                                               static_cast<std::uint32_t>(std::max(max, 0)));
  return static_cast<std::int32_t>(std::min<std::uint32_t>(ms, 2147483647u));
}

namespace {

// The file form's scanner; invalid tells a reported impossible date from an empty text or an
// unknown layout (both 0 without a word).
double FileDate(std::string_view text, TMessageReceiver* receiver, bool& invalid) {
  invalid = false;
  if (text.empty()) return 0;
  int year = 0, month = 0, day = 0;
  // The first three parts between delimiters (0 for a part that is not there).
  auto fields = [&](char delimiter, int& a, int& b, int& c) {
    int* const parts[] = {&a, &b, &c};
    for (int* part : parts) *part = 0;
    std::string_view rest = text;
    for (int* part : parts) {
      const std::size_t end = rest.find(delimiter);
      *part = ScanField(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  };
  if (text.find('/') != std::string_view::npos) {
    fields('/', month, day, year);
  } else if (text.find('-') != std::string_view::npos) {
    fields('-', year, month, day);
  } else if (text.find(':') != std::string_view::npos) {
    fields(':', year, month, day);
  } else if (text.find('.') != std::string_view::npos) {
    fields('.', day, month, year);
  } else if (text.size() == 6) {
    year = ScanField(text.substr(0, 2));
    year += year >= 30 ? 1900 : 2000;
    month = ScanField(text.substr(2, 2));
    day = ScanField(text.substr(4, 2));
  } else if (text.size() == 8) {
    year = ScanField(text.substr(0, 4));
    month = ScanField(text.substr(4, 2));
    day = ScanField(text.substr(6, 2));
  } else {
    return 0;
  }
  // Birth numbers raise the month by 50.
  if (month > 50) month -= 50;
  double date = 0;
  if (TryEncodeDate(year, month, day, date)) return date;
  invalid = true;
  const std::string shown(text);
  if (receiver != nullptr)
    receiver->Report(mlWarning, ReplaceParams(Translate("Invalid date %1."), {shown}));
  else
    Error("Invalid date %1.", {shown});
  return 0;
}

} // namespace

namespace {

// "2027-01-10", "2027-01-10 10:00" or "2027-01-10T10:00:00": the form of the files and of the
// command line, accepted wherever the user's own form is.
std::optional<double> IsoDateTime(std::string_view text) {
  std::size_t pos = 0;
  auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
      value = value * 10 + (text[pos++] - '0');
    return pos - start >= minDigits;
  };
  auto literal = [&](char c) { return pos < text.size() && text[pos] == c && ++pos; };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(4, 4, year) || !literal('-') || !number(1, 2, month) || !literal('-') || !number(1, 2, day))
    return std::nullopt;
  double date = 0;
  if (!TryEncodeDate(year, month, day, date)) return std::nullopt;
  if (pos == text.size()) return date;
  if (!literal(' ') && !literal('T')) return std::nullopt;
  if (!number(1, 2, hour) || !literal(':') || !number(2, 2, minute)) return std::nullopt;
  if (literal(':') && !number(2, 2, second)) return std::nullopt;
  if (pos != text.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return ComposeDateTime(date, ((hour * 60.0 + minute) * 60.0 + second) / 86400.0);
}

} // namespace

std::string DateFieldHint(bool withTime) {
  double sample = 0;
  TryEncodeDate(2027, 1, 10, sample);
  std::string hint = Translate("for example %1 or %2");
  const std::string shown = withTime ? DateTimeText(sample + 10.0 / 24, 0, ofDisplay) : DateText(sample, ofDisplay);
  ReplaceAll(hint, "%1", shown);
  ReplaceAll(hint, "%2", withTime ? "2027-01-10 10:00" : "2027-01-10");
  return hint;
}

double TextToDate(std::string_view text, TInputForm form, TMessageReceiver* receiver) {
  if (form == ifDisplay) {
    if (Trim(text).empty()) return 0;
    if (const auto iso = IsoDateTime(Trim(text))) return std::trunc(*iso);
    if (const auto date = ParseLocale(text, &TLocaleReaders::Dates, false)) return std::trunc(*date);
    NotReadable("Invalid date %1.", text);
  }
  bool invalid = false;
  return FileDate(text, receiver, invalid);
}

double TextToDateTime(std::string_view text, TInputForm form) {
  if (form == ifDisplay) {
    if (Trim(text).empty()) return 0;
    if (const auto iso = IsoDateTime(Trim(text))) return *iso;
    if (const auto value = ParseLocale(text, &TLocaleReaders::DateTimes, false)) return *value;
    NotReadable("Invalid date %1.", text);
  }
  const std::size_t blank = text.find(' ');
  const std::string_view datePart = text.substr(0, blank);
  std::string_view timePart = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
  timePart = timePart.substr(0, timePart.find('\r'));
  bool invalid = false;
  const double date = FileDate(datePart, nullptr, invalid);
  // An impossible day gives no date at all, not its time of day alone.
  if (invalid) return 0;
  return ComposeDateTime(date, TextToTime(timePart, ifFile));
}

double TextToTime(std::string_view text, TInputForm form) {
  if (form == ifDisplay) {
    if (Trim(text).empty()) return 0;
    if (const auto value = ParseLocale(text, &TLocaleReaders::Times, true)) return *value;
    NotReadable("Invalid time %1.", text);
  }
  return TimeTextToMs(text, ifFile) / MsPerDay;
}

std::int32_t TimeTextToMs(std::string_view text, TInputForm form) {
  if (form == ifDisplay) return static_cast<std::int32_t>(std::lround(TextToTime(text, ifDisplay) * MsPerDay));
  if (text.empty()) return 0;
  std::int64_t sum = 0;
  std::size_t end = text.size();
  if (text.size() >= 2)
    for (std::size_t i = text.size() - 1; i-- > 0;)
      if (text[i] == ',' || text[i] == '.') {
        std::int64_t place = 100;
        for (char c : text.substr(i + 1))
          if (c >= '0' && c <= '9') {
            sum += (c - '0') * place;
            place /= 10;
          }
        end = i;
        break;
      }
  std::int64_t place = 1000;
  int colons = 0;
  for (std::size_t i = end; i-- > 0 && sum <= 100000000;) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      sum += (c - '0') * place;
      if (place < 100000000) place *= 10;
    } else if (c == ':') {
      ++colons;
      if (colons == 1) place = 60000;
      if (colons == 2) place = 3600000;
      if (colons == 3) place = 86400000;
    }
  }
  return static_cast<std::int32_t>(sum);
}

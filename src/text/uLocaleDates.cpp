#include "text/uLocaleDates.h"

#include <limits>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "text/uOutputFormat.h"

icu::Locale DisplayDateLocale() {
  return icu::Locale(LocaleFormats.DateLocale.c_str());
}

std::string FourDigitYears(const std::string& pattern) {
  std::string result;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      quoted = !quoted; // "''" toggles twice: an apostrophe either way
      result += c;
      ++i;
    } else if (c == 'y' && !quoted) {
      while (i < pattern.size() && pattern[i] == 'y') ++i;
      result += "yyyy";
    } else {
      result += c;
      ++i;
    }
  }
  return result;
}

std::unique_ptr<icu::Calendar> DisplayCalendar() {
  UErrorCode status = U_ZERO_ERROR;
  auto calendar =
      std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), DisplayDateLocale(), status);
  if (U_FAILURE(status)) return nullptr;
  calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
  if (U_FAILURE(status)) return nullptr;
  calendar->setLenient(false);
  return calendar;
}

std::unique_ptr<icu::DateFormat> DisplayDateFormat(TDateFormatKind kind, icu::DateFormat::EStyle dateStyle,
                                                   icu::DateFormat::EStyle timeStyle, bool fourDigitYears) {
  const icu::Locale locale = DisplayDateLocale();
  std::unique_ptr<icu::DateFormat> format;
  switch (kind) {
  case dkDate:
    format.reset(icu::DateFormat::createDateInstance(dateStyle, locale));
    break;
  case dkTime:
    format.reset(icu::DateFormat::createTimeInstance(timeStyle, locale));
    break;
  case dkDateTime:
    format.reset(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    break;
  }
  if (!format) return nullptr;
  if (fourDigitYears)
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
      icu::UnicodeString pattern;
      std::string text;
      simple->toPattern(pattern).toUTF8String(text);
      simple->applyPattern(icu::UnicodeString::fromUTF8(FourDigitYears(text)));
    }
  if (auto calendar = DisplayCalendar()) {
    // Formatting and field reading stay lenient; the calendar of a parse result is checked apart.
    calendar->setLenient(true);
    format->adoptCalendar(calendar.release());
  }
  format->setTimeZone(*icu::TimeZone::getGMT());
  return format;
}

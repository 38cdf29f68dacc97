#include "text/uOutputFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "text/uDictionary.h"
#include "text/uLocaleDates.h"
#include "text/uStrings.h"

std::uint8_t NumericBase = 10;
bool UseThousandSeparator = true;
TLocaleFormats LocaleFormats;

namespace {

constexpr std::string_view DigitAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::int64_t MinInt64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MaxInt64 = std::numeric_limits<std::int64_t>::max();
// Decimals beyond this only add leading zeros no one reads; the cap keeps absurd requests bounded.
constexpr std::int64_t MaxDecimals = 1024;

bool IsExtreme(std::int64_t value) {
  return value == MinInt64 || value == MaxInt64;
}

unsigned ValidBase(unsigned base) {
  return base >= 2 && base <= 36 ? base : 10;
}

std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Digits of a magnitude, most significant first, into the end of buf; returns the first digit.
char* WriteDigits(std::uint64_t magnitude, unsigned base, char* end) {
  char* p = end;
  if (base == 10) { // a constant divisor is a multiplication
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    return p;
  }
  do {
    *--p = DigitAlphabet[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  return p;
}

struct TFormParams {
  std::string_view DecimalSeparator;
  std::string_view GroupSeparator;
  int IntegerGroup;
  int FractionGroup;
  bool LeadingZero;
};

TFormParams FormParams(TOutputForm form) {
  switch (form) {
  case ofFile:
    return {".", "", 3, 3, true};
  case ofHtml:
    return {".", UseThousandSeparator ? "," : "", 3, 3, true};
  default:
    return {LocaleFormats.DecimalSeparator,
            UseThousandSeparator ? std::string_view(LocaleFormats.ThousandSeparator) : "",
            LocaleFormats.GroupSize, LocaleFormats.FractionGroupSize, LocaleFormats.LeadingZero == 1};
  }
}

// Builds a text from its end towards its start, on the stack unless it is unusually long.
class TBackwardText {
public:
  explicit TBackwardText(std::size_t capacity) {
    if (capacity > sizeof Local) {
      Heap.resize(capacity);
      End = Heap.data() + capacity;
    } else {
      End = Local + sizeof Local;
    }
    Start = End;
  }
  TBackwardText(const TBackwardText&) = delete;
  TBackwardText& operator=(const TBackwardText&) = delete;
  void Put(char c) { *--Start = c; }
  void Put(std::string_view s) {
    Start -= s.size();
    std::copy(s.begin(), s.end(), Start);
  }
  std::string Take() const { return std::string(Start, static_cast<std::size_t>(End - Start)); }

private:
  char Local[160];
  std::string Heap;
  char* Start;
  char* End;
};

std::string PlainDecimal(std::int64_t value) {
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

// ---- Dates ----

constexpr double UnixEpochDay = 25569.0; // 1970-01-01 as days since 1899-12-30
constexpr double FirstDay = -693593.0;   // 0001-01-01
constexpr double LastDay = 2958465.0;    // 9999-12-31

struct TDate {
  int Year;
  unsigned Month;
  unsigned Day;
};

// Proleptic Gregorian date of a whole day count since 1899-12-30.
TDate DecodeDay(std::int64_t days) {
  const std::int64_t z = days - 25569 + 719468; // days since 0000-03-01
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const auto year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

bool IsDateInRange(double days) {
  return std::isfinite(days) && days >= FirstDay && days < LastDay + 1.0;
}

std::string ToUtf8(const icu::UnicodeString& s) {
  std::string result;
  s.toUTF8String(result);
  return result;
}

// Formatters of the display form, made once per locale.
icu::DateFormat* DisplayFormatter(TDateFormatKind kind) {
  static std::string cachedLocale;
  static std::unique_ptr<icu::DateFormat> formatters[3];
  static bool made = false;
  if (!made || cachedLocale != LocaleFormats.DateLocale) {
    made = true;
    cachedLocale = LocaleFormats.DateLocale;
    for (TDateFormatKind k : {dkDate, dkTime, dkDateTime})
      formatters[k] = DisplayDateFormat(k, icu::DateFormat::kShort, icu::DateFormat::kMedium, true);
  }
  return formatters[kind].get();
}

std::string DisplayDateTime(TDateFormatKind kind, double utcMs) {
  icu::DateFormat* formatter = DisplayFormatter(kind);
  if (formatter == nullptr || !std::isfinite(utcMs)) return "unknown";
  icu::UnicodeString text;
  formatter->format(utcMs, text);
  if (text.isEmpty()) return "unknown";
  return ToUtf8(text);
}

// Whole days towards zero and the time of day, the way date-time values before 1899-12-30 keep a
// positive time of day.
void SplitDateTime(double value, double& days, double& dayFraction) {
  days = std::trunc(value);
  dayFraction = std::fabs(value - days);
}

std::int64_t RoundHalfAwayToInt64(double value) {
  const double r = std::round(value);
  if (!(r > -9.2e18 && r < 9.2e18)) return r < 0 ? MinInt64 : MaxInt64;
  return static_cast<std::int64_t>(r);
}

// ---- Locale reading ----

std::string EnvironmentLocale(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" -> "en_US_POSIX".
std::string IcuLocaleName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return "en_US_POSIX";
  return std::string(name);
}

int IntegerOrDefault(std::string_view text, int defaultValue) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty() ? value
                                                                                              : defaultValue;
}

bool EndsWithSpace(const std::string& s) {
  return s.ends_with(' ') || s.ends_with("\u00A0") || s.ends_with("\u202F");
}

bool StartsWithSpace(const std::string& s) {
  return s.starts_with(' ') || s.starts_with("\u00A0") || s.starts_with("\u202F");
}

void ReadNumberItems(const std::string& localeName, TLocaleFormats& formats) {
  if (localeName.empty()) return;
  const icu::Locale locale(localeName.c_str());
  if (locale.isBogus()) return;
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return;
  formats.NumberLocale = localeName;
  formats.DecimalSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  formats.ThousandSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
  formats.NegativeSign = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
  formats.ListSeparator.assign(1, formats.DecimalSeparator == "," ? ';' : ',');

  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> numberFormat(icu::NumberFormat::createInstance(locale, status));
  const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(numberFormat.get());
  if (U_FAILURE(status) || decimalFormat == nullptr) return;
  // The grouping item in the "3;0" form; only the primary group is given, because no locale groups
  // fraction digits and the second field is read as the fraction group.
  const int primary = decimalFormat->isGroupingUsed() ? decimalFormat->getGroupingSize() : 0;
  const std::string grouping = primary > 0 ? std::to_string(primary) + ";0" : "0";
  std::size_t pos = 1;
  formats.GroupSize = IntegerOrDefault(ReadToChar(grouping, pos, ';'), 3);
  formats.FractionGroupSize = IntegerOrDefault(ReadToChar(grouping, pos, ';'), 0);

  icu::UnicodeString prefixText;
  icu::UnicodeString suffixText;
  const std::string prefix = ToUtf8(decimalFormat->getNegativePrefix(prefixText));
  const std::string suffix = ToUtf8(decimalFormat->getNegativeSuffix(suffixText));
  if (prefix.find('(') != std::string::npos && suffix.find(')') != std::string::npos)
    formats.NegativeMode = 0;
  else if (!suffix.empty() && prefix.empty())
    formats.NegativeMode = StartsWithSpace(suffix) ? 4 : 3;
  else
    formats.NegativeMode = EndsWithSpace(prefix) ? 2 : 1;
  formats.LeadingZero = decimalFormat->getMinimumIntegerDigits() >= 1 ? 1 : 0;
}

void ReadTimeItems(const std::string& localeName, TLocaleFormats& formats) {
  formats.DateLocale = localeName;
  if (localeName.empty()) return;
  std::unique_ptr<icu::DateFormat> timeFormat(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, icu::Locale(localeName.c_str())));
  const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(timeFormat.get());
  if (simple == nullptr) return;
  icu::UnicodeString patternText;
  const std::string pattern = ToUtf8(simple->toPattern(patternText));
  // The separator is what stands between the hour field and the next field.
  std::size_t i = pattern.find_first_of("HhKk");
  if (i == std::string::npos) return;
  while (i < pattern.size() && std::string_view("HhKk").find(pattern[i]) != std::string_view::npos) ++i;
  std::string separator;
  for (; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) break;
    if (c != '\'') separator += c;
  }
  if (!separator.empty()) formats.TimeSeparator = separator;
}

const bool LocaleFormatsRead = (ReadLocaleFormats(), true);

} // namespace

void ReadLocaleFormats(std::string_view localeName) {
  (void)LocaleFormatsRead;
  TLocaleFormats formats;
  const std::string numberLocale =
      IcuLocaleName(localeName.empty() ? EnvironmentLocale("LC_NUMERIC") : localeName);
  const std::string timeLocale =
      IcuLocaleName(localeName.empty() ? EnvironmentLocale("LC_TIME") : localeName);
  ReadNumberItems(numberLocale, formats);
  ReadTimeItems(timeLocale, formats);
  LocaleFormats = std::move(formats);
}

// ---- Numbers ----

std::string DigitsInBase(std::int64_t value, std::uint8_t base) {
  if (IsExtreme(value)) return std::string(OutOf64BitRange);
  char buf[64];
  char* const end = buf + sizeof buf;
  const char* first = WriteDigits(Magnitude(value), ValidBase(base), end);
  return std::string(first, static_cast<std::size_t>(end - first));
}

void ApplyNegativeSign(std::string& text, TOutputForm form) {
  if (form != ofDisplay) {
    text.insert(0, 1, '-');
    return;
  }
  const std::string& sign = LocaleFormats.NegativeSign;
  switch (LocaleFormats.NegativeMode) {
  case 0:
    text = "(" + text + ")";
    break;
  case 2:
    text = sign + " " + text;
    break;
  case 3:
    text += sign;
    break;
  case 4:
    text += " " + sign;
    break;
  default:
    text.insert(0, sign);
    break;
  }
}

std::string NumberToText(std::int64_t value, std::int32_t decimals, TOutputForm form) {
  if (IsExtreme(value)) return std::string(OutOf64BitRange);
  const unsigned base = ValidBase(NumericBase);
  if (form == ofFile && decimals == 0 && base == 10) return PlainDecimal(value);

  const TFormParams params = FormParams(form);
  char digitBuffer[64];
  char* const digitsEnd = digitBuffer + sizeof digitBuffer;
  const char* digitsStart = value == 0 ? digitsEnd : WriteDigits(Magnitude(value), base, digitsEnd);
  std::int64_t remaining = digitsEnd - digitsStart;

  const std::int64_t absDecimals =
      std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(decimals)), MaxDecimals);
  const std::size_t separatorSize = std::max(params.DecimalSeparator.size(), params.GroupSeparator.size());
  TBackwardText text(static_cast<std::size_t>(remaining + absDecimals + 2) * (separatorSize + 1) + 1);

  // p: place of the next digit relative to the decimal separator, negative inside the fraction.
  std::int64_t p = -absDecimals;
  bool started = decimals >= 0;
  int integerPhase = 0;
  int fractionPhase = params.FractionGroup > 0 ? static_cast<int>(absDecimals % params.FractionGroup) : 0;
  for (;;) {
    const char digit = remaining > 0 ? digitsStart[remaining - 1] : '0';
    if (digit != '0') {
      text.Put(digit);
      started = true;
    } else if (started) {
      text.Put('0');
    }
    --remaining;
    ++p;
    if (remaining <= 0 && p > 0) break;
    if (p == 0) {
      if (started) text.Put(params.DecimalSeparator);
      started = true;
      if (remaining > 0) continue;
      if (form != ofDisplay || params.LeadingZero) text.Put('0');
      break;
    }
    // The phases stand for abs(p) modulo the group sizes, kept by counting instead of dividing.
    if (p < 0) {
      if (params.FractionGroup > 0) {
        fractionPhase = fractionPhase == 0 ? params.FractionGroup - 1 : fractionPhase - 1;
        if (started && fractionPhase == 0) text.Put(params.GroupSeparator);
      }
    } else if (params.IntegerGroup > 0) {
      if (++integerPhase == params.IntegerGroup) integerPhase = 0;
      if (integerPhase == 0) text.Put(params.GroupSeparator);
    }
  }
  std::string result = text.Take();
  if (value < 0) ApplyNegativeSign(result, form);
  return result;
}

std::string NumberToText(std::int64_t value, TOutputForm form) {
  return NumberToText(value, 0, form);
}

std::string RealToText(long double value, TOutputForm form) {
  if (!std::isfinite(value)) return std::string(OutOf64BitRange);
  const unsigned base = ValidBase(NumericBase);
  const long double limit = static_cast<long double>(MaxInt64 / static_cast<std::int64_t>(base));
  long double x = value;
  long double eps = 5.6e-18L;
  std::int32_t count = 0;
  while (std::fabs(x - std::trunc(x)) > eps && std::fabs(x) < limit) {
    x *= base;
    eps *= base;
    ++count;
  }
  if (!(std::fabs(x) < 9223372036854775807.0L)) return std::string(OutOf64BitRange);
  const long double whole = std::trunc(x);
  const auto n = static_cast<std::int64_t>(whole) + static_cast<std::int64_t>(std::trunc(2 * (x - whole)));
  std::string result = NumberToText(n, count, form);
  if (count > 0) {
    const TFormParams params = FormParams(form);
    const std::size_t separator = result.rfind(params.DecimalSeparator);
    if (separator != std::string::npos) {
      // Trailing zeros go, and with them any group separator they leave at the end of the fraction.
      const std::size_t fractionStart = separator + params.DecimalSeparator.size();
      for (;;) {
        while (result.size() > fractionStart && result.back() == '0') result.pop_back();
        if (!params.GroupSeparator.empty() && result.size() > fractionStart &&
            result.ends_with(params.GroupSeparator))
          result.resize(result.size() - params.GroupSeparator.size());
        else
          break;
      }
      if (result.size() == fractionStart) result.resize(separator);
    }
  }
  return result;
}

std::string MaskNumber(std::string_view mask, std::int64_t value) {
  if (IsExtreme(value)) return std::string(OutOf64BitRange);
  char digitBuffer[64];
  char* const digitsEnd = digitBuffer + sizeof digitBuffer;
  const char* digits = WriteDigits(Magnitude(value), ValidBase(NumericBase), digitsEnd);
  std::ptrdiff_t remaining = digitsEnd - digits;
  const std::size_t point = mask.find('.');
  const std::size_t pointPos = point == std::string_view::npos ? mask.size() + 1 : point + 1;
  const bool negative = value < 0;
  bool started = false;
  TBackwardText text(mask.size() + 1);
  for (std::size_t k = mask.size(); k >= 1; --k) {
    const char c = mask[k - 1];
    switch (c) {
    case '0':
    case '#':
      if (remaining > 0) {
        const char digit = digits[--remaining];
        if (c == '#' && k > pointPos && digit == '0' && !started) {
          text.Put(' ');
        } else {
          text.Put(digit);
          started = true;
        }
      } else if (c == '#' && (k < pointPos || !started)) {
        text.Put(' ');
      } else {
        text.Put('0');
        started = true;
      }
      break;
    case '.':
      text.Put(started ? '.' : ' ');
      break;
    case ',':
      text.Put(remaining > 0 ? ',' : ' ');
      break;
    case ' ':
      text.Put(' ');
      break;
    case '+':
      text.Put(negative ? '-' : '+');
      break;
    case '-':
      text.Put(negative ? '-' : ' ');
      break;
    default:
      break;
    }
  }
  return text.Take();
}

std::string ByteSizeText(std::int64_t bytes, TOutputForm form) {
  if (IsExtreme(bytes)) return std::string(OutOf64BitRange);
  const std::uint64_t b = Magnitude(bytes);
  std::string result;
  if (b < 1024) {
    result = NumberToText(static_cast<std::int64_t>(b), 0, form) + " byte" + PluralSuffix(b == 1 ? 1 : 0);
  } else {
    static constexpr char letters[] = "KMGTPE";
    int power = 1; // unit 1024^power
    while (power < 6 && b >= (std::uint64_t{1} << (10 * (power + 1)))) ++power;
    std::int64_t shown;
    int decimals;
    if (power == 6) {
      decimals = 2;
      shown = static_cast<std::int64_t>(((b / 128) * 100 + (std::uint64_t{1} << 52)) >> 53);
    } else {
      const std::uint64_t unit = std::uint64_t{1} << (10 * power);
      decimals = b < 10 * unit ? 2 : b < 100 * unit ? 1 : 0;
      const std::uint64_t scale = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
      shown = static_cast<std::int64_t>((b * scale + unit / 2) / unit);
    }
    result = NumberToText(shown, -decimals, form) + " " + letters[power - 1] + "iB";
  }
  if (bytes < 0) result.insert(0, 1, '-');
  return result;
}

// ---- Durations ----

TSplitTime SplitMilliseconds(std::int64_t ms) {
  const std::uint64_t m = Magnitude(ms);
  if (m >= 4'294'967'295'000ull) return {999, 59, 59, 999};
  return {static_cast<std::uint32_t>(m / 3'600'000), static_cast<std::uint32_t>((m / 60'000) % 60),
          static_cast<std::uint32_t>((m / 1000) % 60), static_cast<std::uint32_t>(m % 1000)};
}

namespace {

void AppendTwoDigits(std::string& s, std::uint32_t n) {
  s += static_cast<char>('0' + n / 10 % 10);
  s += static_cast<char>('0' + n % 10);
}

// A calendar year of 365 days: a duration is not tied to a date, so leap days cannot be placed.
constexpr std::uint64_t MsPerYear = 365ull * 86'400'000;
constexpr std::uint64_t MsPerWeek = 604'800'000;
constexpr std::uint64_t MsPerDay = 86'400'000;

} // namespace

std::string DurationText(std::int64_t ms, TDurationDisplay display, std::int32_t decimals, bool fill,
                         TOutputForm form) {
  if (IsExtreme(ms)) return std::string(OutOf64BitRange);
  const bool localized = form == ofDisplay;
  const std::string timeSeparator = localized ? LocaleFormats.TimeSeparator : ":";
  const std::string decimalSeparator = localized ? LocaleFormats.DecimalSeparator : ".";
  const std::string listSeparator = localized ? LocaleFormats.ListSeparator : "; ";

  std::string result;
  if (ms < 0) result += '-';
  std::uint64_t magnitude = Magnitude(ms);
  if (display == ddSeconds && magnitude >= 60'000) display = ddMinutes;

  TSplitTime parts;
  if (display == ddDays) {
    const auto addUnit = [&](std::uint64_t unitMs, const char* word) {
      const std::uint64_t count = magnitude / unitMs;
      if (count == 0) return;
      magnitude %= unitMs;
      result += std::to_string(count);
      result += ' ';
      result += Translate(std::string(word) + PluralSuffix(count == 1 ? 1 : 0));
      result += listSeparator;
    };
    addUnit(MsPerYear, "year");
    addUnit(MsPerWeek, "week");
    addUnit(MsPerDay, "day");
    parts = SplitMilliseconds(static_cast<std::int64_t>(magnitude));
    parts.Hours %= 24;
  } else {
    parts = SplitMilliseconds(static_cast<std::int64_t>(magnitude));
  }
  const std::uint32_t h = parts.Hours;

  switch (display) {
  case ddSeconds:
    break;
  case ddMinutes:
    if (h == 0) {
      if (fill) result += "   ";
    } else {
      if (h < 10 && fill) result += ' ';
      result += std::to_string(h);
      result += timeSeparator;
    }
    break;
  case ddHours:
  case ddDays:
    if (h < 10 && fill) result += ' ';
    result += std::to_string(h);
    result += timeSeparator;
    break;
  case ddClock:
    if (h < 100)
      AppendTwoDigits(result, h);
    else
      result += std::to_string(h);
    result += timeSeparator;
    break;
  }

  if (display != ddSeconds) {
    if (parts.Minutes >= 10) {
      AppendTwoDigits(result, parts.Minutes);
    } else if (display == ddMinutes && h == 0) {
      if (fill) result += ' ';
      result += static_cast<char>('0' + parts.Minutes);
    } else {
      AppendTwoDigits(result, parts.Minutes);
    }
    result += timeSeparator;
    AppendTwoDigits(result, parts.Seconds);
  } else {
    result += std::to_string(parts.Seconds);
  }

  const std::uint32_t msPart = parts.Milliseconds;
  const std::int32_t places = decimals < 0 ? -decimals : decimals;
  if ((msPart == 0 && decimals <= 0) || places < 1 || places > 3) return result;
  if (places == 1) {
    const std::uint32_t tenths = msPart / 100;
    if (decimals > 0 || tenths != 0) {
      result += decimalSeparator;
      result += static_cast<char>('0' + tenths);
    }
    return result;
  }
  std::string fraction;
  if (places == 2) {
    AppendTwoDigits(fraction, msPart / 10);
  } else {
    fraction += static_cast<char>('0' + msPart / 100);
    AppendTwoDigits(fraction, msPart % 100);
  }
  if (decimals < 0 && !fill)
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) result += decimalSeparator + fraction;
  return result;
}

// ---- Dates and times ----

std::string IsoDateText(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  return MaskNumber("0000", year) + "-" + MaskNumber("00", month) + "-" + MaskNumber("00", day);
}

std::string DateText(TDateTime value, TOutputForm form) {
  if (value == 0) return {};
  double days = 0;
  double dayFraction = 0;
  SplitDateTime(value, days, dayFraction);
  if (!IsDateInRange(days)) return "unknown";
  if (form == ofDisplay) return DisplayDateTime(dkDate, (days - UnixEpochDay) * 86'400'000.0);
  const TDate date = DecodeDay(static_cast<std::int64_t>(days));
  return IsoDateText(static_cast<std::uint16_t>(date.Year), static_cast<std::uint16_t>(date.Month),
                     static_cast<std::uint16_t>(date.Day));
}

std::string TimeText(TDateTime value, std::int32_t decimals, TOutputForm form) {
  if (!std::isfinite(value)) return "unknown";
  if (form == ofDisplay) {
    double days = 0;
    double dayFraction = 0;
    SplitDateTime(value, days, dayFraction);
    return DisplayDateTime(dkTime, std::round(dayFraction * 86'400'000.0));
  }
  return DurationText(RoundHalfAwayToInt64(value * 86'400'000.0), ddClock, decimals, false, form);
}

std::string DateTimeText(TDateTime value, std::int32_t decimals, TOutputForm form) {
  if (value == 0) return {};
  double days = 0;
  double dayFraction = 0;
  SplitDateTime(value, days, dayFraction);
  if (!IsDateInRange(days)) return "unknown";
  // Like the desktop's own date-time text, a value at midnight shows its date alone, so a birth date
  // shown in a field reads back as a date.
  if (form == ofDisplay && dayFraction == 0) return DateText(days, form);
  if (form == ofDisplay)
    return DisplayDateTime(dkDateTime,
                           (days - UnixEpochDay) * 86'400'000.0 + std::round(dayFraction * 86'400'000.0));
  return DateText(days, form) + " " + TimeText(dayFraction, decimals, form);
}

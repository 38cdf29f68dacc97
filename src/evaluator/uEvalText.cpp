/*
 * Turns numbers into display text and supplies the default ICU locale's decimal and grouping
 * separators. GeneralFloatText takes its decimal mark from LocaleDecimalSeparator. Both separators
 * are fetched once, on first request, so a later change of the default locale does not reach them.
 */
#include "evaluator/uEvalText.h"

#include <cstdio>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// The first character (as UTF-8) of a locale number symbol, or the fallback when ICU has none.
std::string FirstCharacter(icu::DecimalFormatSymbols::ENumberFormatSymbol symbol, const char* fallback) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(icu::Locale::getDefault(), status);
  if (U_FAILURE(status)) return fallback;
  const icu::UnicodeString text = symbols.getConstSymbol(symbol);
  if (text.isEmpty()) return fallback;
  std::string first;
  // moveIndex32 steps over a whole code point, so a symbol stored as a surrogate pair is not cut
  // in half before the UTF-8 conversion.
  text.tempSubString(0, text.moveIndex32(0, 1)).toUTF8String(first);
  return first;
}

} // namespace

std::string DisplayInteger(std::int64_t n) { return std::to_string(n); }

std::string GeneralFloatText(long double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
  std::string text = buffer;
  const std::string& decimal = LocaleDecimalSeparator();
  // With a comma locale "1234.5" becomes "1234,5"; a text without a point, such as "42" or "inf",
  // stays as it is.
  if (decimal != ".")
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimal);
  return text;
}

const std::string& LocaleDecimalSeparator() {
  static const std::string separator = FirstCharacter(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".");
  return separator;
}

const std::string& LocaleThousandSeparator() {
  static const std::string separator = FirstCharacter(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",");
  return separator;
}

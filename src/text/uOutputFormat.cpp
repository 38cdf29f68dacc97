#include "text/uOutputFormat.h"

std::uint8_t NumericBase = 10;
bool UseThousandSeparator = true;
TLocaleFormats LocaleFormats;

void ReadLocaleFormats(std::string_view) {}
std::string NumberToText(std::int64_t value, std::int32_t, TOutputForm) { return std::to_string(value); }
std::string NumberToText(std::int64_t value, TOutputForm form) { return NumberToText(value, 0, form); }
std::string NumberToText(std::int32_t value, std::int32_t decimals, TOutputForm form) {
  return NumberToText(static_cast<std::int64_t>(value), decimals, form);
}
std::string NumberToText(std::int32_t value, TOutputForm form) {
  return NumberToText(static_cast<std::int64_t>(value), 0, form);
}
std::string RealToText(long double, TOutputForm) { return {}; }
std::string MaskNumber(std::string_view, std::int64_t) { return {}; }
std::string DigitsInBase(std::int64_t, std::uint8_t) { return {}; }
void ApplyNegativeSign(std::string&, TOutputForm) {}
std::string ByteSizeText(std::int64_t, TOutputForm) { return {}; }
TSplitTime SplitMilliseconds(std::int64_t) { return {}; }
std::string DurationText(std::int64_t, TDurationDisplay, std::int32_t, bool, TOutputForm) { return {}; }
std::string IsoDateText(std::uint16_t, std::uint16_t, std::uint16_t) { return {}; }
std::string DateText(TDateTime, TOutputForm) { return {}; }
std::string TimeText(TDateTime, std::int32_t, TOutputForm) { return {}; }
std::string DateTimeText(TDateTime, std::int32_t, TOutputForm) { return {}; }

/*
 * Checks the conversion of numbers, sizes, durations, dates and times to text in three forms:
 * ofFile without grouping, ofHtml with fixed separators, and ofDisplay following the locale. The
 * display form reads the process-wide LocaleFormats, which tests fill by hand or through
 * ReadLocaleFormats; NumericBase and UseThousandSeparator are global as well. The OutputFormat
 * fixture puts these settings back after a test, so tests do not depend on their order. Most tests
 * walk a table of inputs and expected texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/uLocaleDates.h"
#include "text/uOutputFormat.h"

namespace {

// Restores the unit's process-wide settings after every test, whatever the test changed.
class OutputFormat : public ::testing::Test {
protected:
  void SetUp() override { saved = LocaleFormats; }
  void TearDown() override {
    LocaleFormats = saved;
    // These two go back to fixed values, not to saved ones: the tests here count on base 10 and
    // grouping being on at their start.
    NumericBase = 10;
    UseThousandSeparator = true;
  }
  // A display locale of "," decimals, " " groups and "(...)" negatives.
  static void UseBracketLocale() {
    LocaleFormats.DecimalSeparator = ",";
    LocaleFormats.ThousandSeparator = " ";
    LocaleFormats.GroupSize = 3;
    // Zero leaves the digits after the decimal separator ungrouped.
    LocaleFormats.FractionGroupSize = 0;
    LocaleFormats.NegativeMode = 0;
    LocaleFormats.LeadingZero = 1;
    LocaleFormats.TimeSeparator = ".";
    LocaleFormats.ListSeparator = ";";
  }
  TLocaleFormats saved;
};

// Both ends of the 64-bit range stand for "out of range" in the converters, so the outermost
// values that still print lie one step further in.
constexpr std::int64_t MinInt64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MaxInt64 = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST_F(OutputFormat, NumberFormsAndDecimals) {
  struct Case {
    std::int64_t value;
    // Places to split off the right end of value: 1234567 with 2 is 12345.67. A negative count
    // means "up to" that many and drops trailing zeros, so 50 with -2 gives 0.5 and 100 with -2
    // gives 1.
    std::int32_t decimals;
    TOutputForm form;
    const char* expected;
  };
  // The HTML form also groups the fraction in threes, counted from the point: 123456789 with 5
  // places becomes 1,234.567,89. Short values are filled with zeros first, so 12 with 5 places is
  // 0.000,12.
  const Case cases[] = {
      {1234567, 0, ofHtml, "1,234,567"},
      {1234567, 0, ofFile, "1234567"},
      {999, 0, ofHtml, "999"},
      {1234567, 2, ofHtml, "12,345.67"},
      {123456789, 5, ofHtml, "1,234.567,89"},
      {5, 2, ofFile, "0.05"},
      {0, 2, ofFile, "0.00"},
      {0, -2, ofFile, "0"},
      {50, -2, ofFile, "0.5"},
      {100, -2, ofFile, "1"},
      {20, 1, ofHtml, "2.0"},
      {-5, 1, ofFile, "-0.5"},
      {0, 0, ofHtml, "0"},
      {-1234, 0, ofHtml, "-1,234"},
      {-1234, 0, ofFile, "-1234"},
      {1234567, 3, ofFile, "1234.567"},
      {1000000, -3, ofHtml, "1,000"},
      {MinInt64 + 1, 0, ofFile, "-9223372036854775807"},
      {12, 5, ofHtml, "0.000,12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.value, c.decimals, c.form), c.expected) << c.value << " / " << c.decimals;
  EXPECT_EQ(NumberToText(std::int32_t{-42}, ofFile), "-42");
  // The lowest 32-bit value is an ordinary number here; only the 64-bit extremes are reserved.
  EXPECT_EQ(NumberToText(std::int32_t{std::numeric_limits<std::int32_t>::min()}, ofFile), "-2147483648");
  EXPECT_EQ(NumberToText(std::int32_t{12345}, 1, ofHtml), "1,234.5");
  EXPECT_EQ(NumberToText(std::int64_t{12345}, ofHtml), "12,345");
  // The places are capped at 1024: "0." and 1024 digits make 1026 characters.
  EXPECT_EQ(NumberToText(7, std::numeric_limits<std::int32_t>::min(), ofFile).size(), 1026u); // bounded
}

TEST_F(OutputFormat, Extremes) {
  for (std::int64_t v : {MinInt64, MaxInt64}) {
    for (TOutputForm form : {ofFile, ofHtml, ofDisplay}) {
      EXPECT_EQ(NumberToText(v, 0, form), OutOf64BitRange);
      EXPECT_EQ(NumberToText(v, 2, form), OutOf64BitRange);
      EXPECT_EQ(ByteSizeText(v, form), OutOf64BitRange);
      EXPECT_EQ(DurationText(v, ddClock, 0, false, form), OutOf64BitRange);
    }
    EXPECT_EQ(MaskNumber("0000", v), OutOf64BitRange);
    EXPECT_EQ(DigitsInBase(v, 10), OutOf64BitRange);
  }
  // Too large for 64 bits. NaN and the infinities end in the same text instead of an undefined
  // conversion to an integer.
  EXPECT_EQ(RealToText(1e30L, ofFile), OutOf64BitRange);
  EXPECT_EQ(RealToText(std::numeric_limits<long double>::quiet_NaN(), ofFile), OutOf64BitRange);
  EXPECT_EQ(RealToText(-std::numeric_limits<long double>::infinity(), ofHtml), OutOf64BitRange);
}

TEST_F(OutputFormat, DisplayFormFollowsTheLocaleFields) {
  UseBracketLocale();
  EXPECT_EQ(NumberToText(-1234567, 2, ofDisplay), "(12 345,67)");
  LocaleFormats.LeadingZero = 0;
  // Without a leading zero the number starts at the separator, yet a plain zero still prints its
  // one digit.
  EXPECT_EQ(NumberToText(5, 2, ofDisplay), ",05");
  EXPECT_EQ(NumberToText(0, 0, ofDisplay), "0");
  LocaleFormats.LeadingZero = 1;
  // The mode places the sign: brackets, in front, in front with a blank, behind, behind with a
  // blank. The unknown mode 9 gives the same text as mode 1.
  const std::pair<int, const char*> modes[] = {{0, "(1,5)"}, {1, "-1,5"},  {2, "- 1,5"},
                                               {3, "1,5-"},  {4, "1,5 -"}, {9, "-1,5"}};
  for (auto [mode, expected] : modes) {
    LocaleFormats.NegativeMode = mode;
    EXPECT_EQ(NumberToText(-15, 1, ofDisplay), expected) << mode;
  }
  LocaleFormats.NegativeMode = 1;
  // Fraction groups use the thousand separator too: 12.3456 in groups of two becomes "12,34 56".
  LocaleFormats.FractionGroupSize = 2;
  EXPECT_EQ(NumberToText(123456, 4, ofDisplay), "12,34 56");
  // The switch turns grouping off for the HTML form as well, not just for the display form.
  UseThousandSeparator = false;
  EXPECT_EQ(NumberToText(1234567, 0, ofDisplay), "1234567");
  EXPECT_EQ(NumberToText(1234567, 0, ofHtml), "1234567");
}

TEST_F(OutputFormat, OtherBases) {
  NumericBase = 16;
  EXPECT_EQ(NumberToText(255, 0, ofFile), "FF");
  EXPECT_EQ(NumberToText(std::int32_t{-255}, ofFile), "-FF");
  EXPECT_EQ(MaskNumber("00000000", 0xC0FFEE), "00C0FFEE");
  // Decimals count places in the current base: 0x18 is 24, and 24 / 16 is 1.5, which is 1.8 in
  // hexadecimal.
  EXPECT_EQ(NumberToText(0x18, 1, ofFile), "1.8"); // one hexadecimal place
  NumericBase = 0;                                 // invalid: decimal
  EXPECT_EQ(NumberToText(255, 0, ofHtml), "255");
  // Only the digits are returned, without the sign; Z is the digit for 35.
  EXPECT_EQ(DigitsInBase(-35, 36), "Z");
  EXPECT_EQ(DigitsInBase(0, 2), "0");
  EXPECT_EQ(DigitsInBase(5, 2), "101");
}

TEST_F(OutputFormat, MaskNumber) {
  struct Case {
    const char* mask;
    std::int64_t value;
    const char* expected;
  };
  // Digits fill the mask from the right, and those left over on the left are cut: "00" turns 123
  // into 23. "0" prints a zero where the number has no digit and "#" a blank; a separator with no
  // digit before it turns blank too, so "#,##0" gives 12 three leading blanks. After the point,
  // "#" blanks trailing zeros, and the point with them if nothing follows: 100 under "#.##" is "1"
  // and three blanks. "+" shows either sign, "-" only a minus or a blank.
  const Case cases[] = {
      {"0000", 7, "0007"},   {"00", 123, "23"},        {"###", 5, "  5"},      {"###", 0, "  0"},
      {"0.00", 5, "0.05"},   {"#,##0", 1234, "1,234"}, {"#,##0", 12, "   12"}, {"+000", -5, "-005"},
      {"+000", 5, "+005"},   {"-00", 5, " 05"},        {"00x0", 123, "123"},   {"", 5, ""},
      {"#.##", 100, "1   "}, {"#.##", 150, "1.5 "},    {"#.##", 5, " .05"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskNumber(c.mask, c.value), c.expected) << c.mask << " " << c.value;
  EXPECT_EQ(IsoDateText(2010, 3, 7), "2010-03-07");
  // The year is padded to four digits, which keeps such dates in order when sorted as text.
  EXPECT_EQ(IsoDateText(33, 12, 31), "0033-12-31");
}

TEST_F(OutputFormat, RealToTextShortestExactDecimal) {
  struct Case {
    long double value;
    TOutputForm form;
    const char* expected;
  };
  // The entries 0.1 and 0.3 have no L suffix, so they are rounded to double before the call. For
  // 0.3 that difference shows up in the text, for 0.1 it does not.
  const Case cases[] = {
      {1000.0L, ofHtml, "1,000"},
      {100.0L, ofFile, "100"},
      {0.125L, ofFile, "0.125"},
      {-7.25L, ofFile, "-7.25"},
      {0.1, ofFile, "0.1"},
      {0.3, ofFile, "0.299999999999999989"},
      {1234.5L, ofFile, "1234.5"},
      {0.0L, ofFile, "0"},
      {-0.5L, ofHtml, "-0.5"},
      {1234.5678L, ofHtml, "1,234.567,8"},
      {1e18L, ofFile, "1000000000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(c.value, c.form), c.expected) << static_cast<double>(c.value);
  UseBracketLocale();
  EXPECT_EQ(RealToText(-2.5L, ofDisplay), "(2,5)");
  EXPECT_EQ(RealToText(1000.0L, ofDisplay), "1 000");
}

TEST_F(OutputFormat, ByteSizes) {
  struct Case {
    std::int64_t bytes;
    const char* expected;
  };
  // The unit is chosen before rounding: 1048575 bytes are just below 1 MiB, so they stay in KiB
  // and round up to 1024. Trailing zeros are dropped, and the singular is used for 1 and -1 alike.
  const Case cases[] = {
      {1, "1 byte"},
      {0, "0 bytes"},
      {1023, "1023 bytes"},
      {1024, "1 KiB"},
      {1536, "1.5 KiB"},
      {10240, "10 KiB"},
      {1048575, "1024 KiB"},
      {-1536, "-1.5 KiB"},
      {-1, "-1 byte"},
      {10 * 1048576 + 524288, "10.5 MiB"},
      {std::int64_t{3} << 30, "3 GiB"},
      {std::int64_t{5} << 40, "5 TiB"},
      {(std::int64_t{1} << 50) * 100, "100 PiB"},
      {std::int64_t{1} << 60, "1 EiB"},
      {MaxInt64 - 1, "8 EiB"},
      {(std::int64_t{3} << 60) / 2, "1.5 EiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(ByteSizeText(c.bytes, ofFile), c.expected) << c.bytes;
  // 1536000 / 1048576 is about 1.465, shown with two places as 1.46.
  EXPECT_EQ(ByteSizeText(1536000, ofHtml), "1.46 MiB");
  EXPECT_EQ(ByteSizeText(2048, ofHtml), "2 KiB");
}

TEST_F(OutputFormat, SplitMillisecondsSaturates) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The sign is dropped here, so a caller that
  // needs it must look at the original value.
  EXPECT_EQ(SplitMilliseconds(3'725'042), (TSplitTime{1, 2, 5, 42}));
  EXPECT_EQ(SplitMilliseconds(-3'725'042), (TSplitTime{1, 2, 5, 42}));
  EXPECT_EQ(SplitMilliseconds(4'294'967'294'999), (TSplitTime{1'193'046, 28, 14, 999}));
  // One millisecond more than above reaches 4294967295 whole seconds, and from there on the result
  // is pinned to 999:59:59.999. Hours may therefore run up to 1193046 just below the limit and
  // then fall back to 999.
  EXPECT_EQ(SplitMilliseconds(4'294'967'295'000), (TSplitTime{999, 59, 59, 999}));
  EXPECT_EQ(SplitMilliseconds(MinInt64), (TSplitTime{999, 59, 59, 999}));
  EXPECT_EQ(DurationText(4'294'967'295'000, ddHours, 3, false, ofFile), "999:59:59.999");
}

TEST_F(OutputFormat, DurationLayouts) {
  struct Case {
    std::int64_t ms;
    // Names the smallest layout, which grows when the value needs it: 65 seconds under ddSeconds
    // print as 1:05, and over an hour ddMinutes shows hours too. ddClock gives the hours at least
    // two digits.
    TDurationDisplay display;
    // One to three prints exactly that many places, a negative count up to that many, and 4 is out
    // of range and prints none. Places are cut, not rounded: 1250 ms with 1 place is 1.2, and
    // 59999 ms stay at 59.
    std::int32_t decimals;
    // Pads on the left to the eight characters of 10:00:00, so that columns line up. With a
    // negative count it also keeps trailing zeros, 1.50 for 1500 ms, but a fraction that is zero
    // altogether still vanishes.
    bool fill;
    const char* expected;
  };
  const Case cases[] = {
      {7'500, ddSeconds, -3, false, "7.5"},
      {65'000, ddSeconds, 0, false, "1:05"},
      {3'725'000, ddClock, 0, false, "01:02:05"},
      {185'000, ddMinutes, 0, true, "    3:05"},
      {185'000, ddMinutes, 0, false, "3:05"},
      {7'000, ddSeconds, 0, false, "7"},
      {59'999, ddSeconds, 0, false, "59"},
      {3'725'000, ddMinutes, 0, false, "1:02:05"},
      {3'725'000, ddMinutes, 0, true, " 1:02:05"},
      {36'000'000, ddMinutes, 0, true, "10:00:00"},
      {3'725'000, ddHours, 0, false, "1:02:05"},
      {3'725'000, ddHours, 0, true, " 1:02:05"},
      {360'000'000'0, ddHours, 0, false, "1000:00:00"},
      {360'000'000'0, ddClock, 0, false, "1000:00:00"},
      {5'000, ddClock, 0, false, "00:00:05"},
      {-65'000, ddMinutes, 0, false, "-1:05"},
      // The fraction: exact places, up to places, and Fill keeping zeros.
      {1'250, ddSeconds, 1, false, "1.2"},
      {1'050, ddSeconds, -1, false, "1"},
      {1'000, ddSeconds, 1, false, "1.0"},
      {1'000, ddSeconds, -1, true, "1"},
      {1'500, ddSeconds, 2, false, "1.50"},
      {1'500, ddSeconds, -2, false, "1.5"},
      {1'500, ddSeconds, -2, true, "1.50"},
      {1'500, ddSeconds, -3, true, "1.500"},
      {1'000, ddSeconds, -3, false, "1"},
      {1'005, ddSeconds, -3, false, "1.005"},
      {1'000, ddSeconds, 3, false, "1.000"},
      {1'234, ddSeconds, 4, false, "1"},
      {1'234, ddSeconds, 0, false, "1"},
      {1'004, ddSeconds, -2, false, "1"}, // the hundredths are zero: no separator
  };
  for (const auto& c : cases)
    EXPECT_EQ(DurationText(c.ms, c.display, c.decimals, c.fill, ofFile), c.expected)
        << c.ms << " display " << int(c.display) << " decimals " << c.decimals << " fill " << c.fill;
}

TEST_F(OutputFormat, DurationInDaysAndInTheDisplayForm) {
  const std::int64_t day = 86'400'000;
  // 17 days are split into 2 weeks and 3 days, and 3725 seconds into 1:02:05. Units that are zero
  // are left out, but the time part stays even at 0:00:00.
  EXPECT_EQ(DurationText(17 * day + 3'725'000, ddDays, 0, false, ofFile), "2 weeks; 3 days; 1:02:05");
  EXPECT_EQ(DurationText(day, ddDays, 0, false, ofFile), "1 day; 0:00:00");
  // A year counts as a flat 365 days, so 372 days are 1 year and 1 week.
  EXPECT_EQ(DurationText(365 * day + 7 * day, ddDays, 0, false, ofFile), "1 year; 1 week; 0:00:00");
  EXPECT_EQ(DurationText(730 * day, ddDays, 0, false, ofFile), "2 years; 0:00:00");
  UseBracketLocale();
  // The display form joins the parts with ListSeparator alone, without a blank after it, and takes
  // the time and decimal separators from the locale.
  EXPECT_EQ(DurationText(8 * day + 3'725'500, ddDays, 1, false, ofDisplay), "1 week;1 day;1.02.05,5");
  EXPECT_EQ(DurationText(3'725'500, ddClock, 2, false, ofDisplay), "01.02.05,50");
}

TEST_F(OutputFormat, DatesAndTimesInTheFileForm) {
  // Dates are day counts in which 0 is 1899-12-30; the fraction is the time of day.
  const double march7th2010 = 40244.0;
  EXPECT_EQ(DateText(march7th2010, ofFile), "2010-03-07");
  EXPECT_EQ(DateText(march7th2010 + 0.75, ofHtml), "2010-03-07");
  EXPECT_EQ(DateText(1.0, ofFile), "1899-12-31");
  EXPECT_EQ(DateText(-1.0, ofFile), "1899-12-29");
  EXPECT_EQ(DateText(-693593.0, ofFile), "0001-01-01");
  EXPECT_EQ(DateText(2958465.0, ofFile), "9999-12-31");
  EXPECT_EQ(DateText(59.0, ofFile), "1900-02-27");
  EXPECT_EQ(DateText(61.0, ofFile), "1900-03-01"); // 1900 is no leap year
  EXPECT_EQ(DateText(1e12, ofFile), "unknown");
  EXPECT_EQ(DateText(std::numeric_limits<double>::quiet_NaN(), ofFile), "unknown");
  for (TOutputForm form : {ofFile, ofHtml, ofDisplay}) {
    // Zero means "no date", so 1899-12-30 itself prints as empty text.
    EXPECT_EQ(DateText(0, form), "");
    EXPECT_EQ(DateTimeText(0, 0, form), "");
  }
  const double time = (14 * 3600 + 7 * 60 + 9) / 86400.0;
  EXPECT_EQ(TimeText(time, 0, ofFile), "14:07:09");
  EXPECT_EQ(TimeText(time + 0.25 / 86400, 3, ofFile), "14:07:09.250");
  EXPECT_EQ(DateTimeText(march7th2010 + time, 0, ofFile), "2010-03-07 14:07:09");
  // With a date part of zero only the date is left out; the blank in front of the time stays in
  // the file form.
  EXPECT_EQ(DateTimeText(time, 0, ofFile), " 14:07:09");
  // The fraction counts forward even for negative values: -1.25 is day -1, 1899-12-29, plus a
  // quarter of a day, not 18:00 on the day before.
  EXPECT_EQ(DateTimeText(-1.25, 0, ofFile), "1899-12-29 06:00:00");
}

TEST(LocaleDates, YearFieldsAreWidenedOutsideQuotes) {
  // A run of one or two y becomes four, and a run of four is left alone. Text in single quotes is
  // literal, and the doubled quote in 'y''s' does not end it.
  for (auto [pattern, widened] : {std::pair{"M/d/yy", "M/d/yyyy"},
                                  {"d.M.y", "d.M.yyyy"},
                                  {"yyyy-MM-dd", "yyyy-MM-dd"},
                                  {"yy. M. d.", "yyyy. M. d."},
                                  {"d 'of' MMM y", "d 'of' MMM yyyy"},
                                  {"'y''s' yy", "'y''s' yyyy"},
                                  {"h:mm a", "h:mm a"}})
    EXPECT_EQ(FourDigitYears(pattern), widened) << pattern;
}

TEST_F(OutputFormat, LocaleItemsReadThroughIcu) {
  // The encoding suffix is accepted; only the language and region matter for the items below.
  ReadLocaleFormats("de_DE.UTF-8");
  EXPECT_EQ(LocaleFormats.DecimalSeparator, ",");
  EXPECT_EQ(LocaleFormats.ThousandSeparator, ".");
  EXPECT_EQ(LocaleFormats.GroupSize, 3);
  EXPECT_EQ(LocaleFormats.FractionGroupSize, 0);
  EXPECT_EQ(LocaleFormats.NegativeMode, 1);
  EXPECT_EQ(LocaleFormats.LeadingZero, 1);
  EXPECT_EQ(LocaleFormats.TimeSeparator, ":");
  EXPECT_EQ(NumberToText(-1234567, 2, ofDisplay), "-12.345,67");
  EXPECT_EQ(RealToText(0.5L, ofDisplay), "0,5");
  // Four-digit years in the locale's order and separators.
  EXPECT_EQ(DateText(40244.0, ofDisplay), "07.03.2010");
  EXPECT_EQ(TimeText(0.5 + 1.0 / 86400, 0, ofDisplay), "12:00:01");
  // The comma between date and time comes with the German locale, where the file form has just a
  // blank.
  EXPECT_EQ(DateTimeText(40244.5, 0, ofDisplay), "07.03.2010, 12:00:00");
  EXPECT_EQ(DateTimeText(40244, 0, ofDisplay), "07.03.2010"); // midnight: the date alone
  EXPECT_EQ(DateTimeText(-1.25, 0, ofDisplay), "29.12.1899, 06:00:00");
  // Julian dates are not used for early days.
  EXPECT_EQ(DateText(-693593.0, ofDisplay), "01.01.0001");

  ReadLocaleFormats("en_US");
  EXPECT_EQ(NumberToText(-1234567, 2, ofDisplay), "-12,345.67");
  EXPECT_EQ(DateText(40244.0, ofDisplay), "3/7/2010");
  ReadLocaleFormats("ja_JP");
  EXPECT_EQ(DateText(40244.0, ofDisplay), "2010/03/07");

  ReadLocaleFormats("fi_FI");
  EXPECT_EQ(LocaleFormats.TimeSeparator, ".");
  EXPECT_EQ(LocaleFormats.DecimalSeparator, ",");
  // In UTF-8 the no-break space takes two bytes, so a separator is not always a single char.
  EXPECT_EQ(LocaleFormats.ThousandSeparator, "\u00A0");

  ReadLocaleFormats("C");
  EXPECT_EQ(LocaleFormats.DecimalSeparator, ".");
  // Reading "C" gives a leading zero, unlike the untouched defaults, which print .5 when the
  // environment names no locale.
  EXPECT_EQ(NumberToText(5, 1, ofDisplay), "0.5");

  // The file and HTML forms never follow the locale.
  ReadLocaleFormats("de_DE");
  EXPECT_EQ(NumberToText(1234567, 2, ofFile), "12345.67");
  EXPECT_EQ(RealToText(0.5L, ofHtml), "0.5");
  EXPECT_EQ(DurationText(1500, ddSeconds, 1, false, ofFile), "1.5");
}

namespace {

// Sets environment variables for one test and puts the old values back.
class TScopedEnvironment {
public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copies the old text before setenv, which may invalidate the pointer from getenv. An empty
    // optional records that the variable was not set, which differs from being set to "".
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value, 1);
  }
  ~TScopedEnvironment() {
    // Goes backwards because a name can be set twice, as LC_ALL is below: the oldest saved value
    // is written last and wins.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace

TEST_F(OutputFormat, UserLocaleFromTheEnvironment) {
  {
    TScopedEnvironment environment;
    // An empty LC_ALL counts as not set, so LC_NUMERIC and LC_TIME decide separately: numbers are
    // American and times Finnish. LANG is not used while both are given.
    environment.Set("LC_ALL", "");
    environment.Set("LC_NUMERIC", "en_US.UTF-8");
    environment.Set("LC_TIME", "fi_FI.UTF-8");
    environment.Set("LANG", "de_DE.UTF-8");
    ReadLocaleFormats();
    EXPECT_EQ(LocaleFormats.DecimalSeparator, ".");
    EXPECT_EQ(LocaleFormats.TimeSeparator, ".");
    EXPECT_EQ(LocaleFormats.DateLocale, "fi_FI");
    // Once filled, LC_ALL overrides both categories. The encoding and the @euro modifier do not
    // get in the way of finding the German locale.
    environment.Set("LC_ALL", "de_DE.UTF-8@euro");
    ReadLocaleFormats();
    EXPECT_EQ(LocaleFormats.DecimalSeparator, ",");
    EXPECT_EQ(LocaleFormats.TimeSeparator, ":");
  }
  {
    // Nothing set: the defaults of every item.
    TScopedEnvironment environment;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) environment.Set(name, "");
    // German values are still in place from the block above, so this read must put back the
    // defaults rather than leave items alone.
    ReadLocaleFormats();
    const TLocaleFormats defaults;
    EXPECT_EQ(LocaleFormats.DecimalSeparator, defaults.DecimalSeparator);
    EXPECT_EQ(LocaleFormats.GroupSize, 0);
    EXPECT_EQ(LocaleFormats.LeadingZero, 2);
    // With the default LeadingZero of 2 no zero is printed before the separator.
    EXPECT_EQ(NumberToText(5, 1, ofDisplay), ".5");
  }
}

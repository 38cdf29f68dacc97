/*
 * Checks the conversion of typed and stored text into integers, reals, durations, dates and times,
 * both in the fixed file form and in the display form that follows LocaleFormats. For numbers the
 * reference is TDParser itself: the same text is evaluated directly and both value and message
 * text must agree. A failure reaches the caller as an entry in a list or receiver it passed, as a
 * message on the current presenter, or as an EConvertError, depending on the function and the
 * form. LocaleFormats is shared by the whole process, so a test that picks a locale saves it first
 * and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "evaluator/uDParser.h"
#include "evaluator/uParserMsg.h"
#include "platform/uMessagePresenter.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

// A date that cannot be encoded fails the running test but still returns 0, which is also the
// valid day number of 1899-12-30.
double Date(int y, int m, int d) {
  double date = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, date));
  return date;
}

TEST(TextToInt, ExpressionsDefaultsAndLimits) {
  EXPECT_EQ(TextToInt("", false, 0, 7, 100), 7);
  EXPECT_EQ(TextToInt("MAX", false, 0, 7, 100), 100);
  EXPECT_EQ(TextToInt("min", false, 0, 7, 100), 0);
  EXPECT_EQ(TextToInt("1800+50", false, 0, 0, 3000), 1850);
  EXPECT_EQ(TextToInt("1,500", false, 0, 0, 3000), 1500);
  // The limits and the default are in units of 1/denominator: with 10, the range 0..100 admits
  // texts from 0 to 10, and "2.5" gives 25.
  EXPECT_EQ(TextToInt("2.5", false, 0, 0, 100, 10), 25);
  EXPECT_EQ(TextToInt("1850", false, 0, 0, 2147483647), 1850);
  EXPECT_EQ(TextToInt("2147483647", false, 0, 0, 2147483647), 2147483647);
  // Halves round away from zero, so -2.5 becomes -3 and not -2.
  EXPECT_EQ(TextToInt("-2.5", false, -10, 0, 10), -3);
  EXPECT_EQ(TextToInt64("9000000000", false, 0, 0, 9223372036854775807LL), 9000000000LL);
  EXPECT_EQ(TextToCardinal("4000000000", false, 0, 0, 4294967295u), 4000000000u);
  EXPECT_EQ(TextToByte("", false, 1), 1);
  TParserMessages list;
  EXPECT_EQ(TextToByte("300", false, 1, &list), 255);
  EXPECT_EQ(list.Count(), 1);
}

TEST(TextToInt, OutOfRangeGoesToTheListOrRaises) {
  TParserMessages list;
  // With a list the value is cut to the nearest limit and the error is added to the list; the same
  // call without a list raises that text. Column 4 is the place just after the three digits.
  EXPECT_EQ(TextToInt("150", false, 0, 0, 100, 1, &list), 100);
  EXPECT_EQ(list.MessagesText(), "[Error] (1, 4..4): Value 150 out of range 0..100");
  try {
    TextToInt("150", false, 0, 0, 100);
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "[Error] (1, 4..4): Value 150 out of range 0..100");
  }
  try {
    TextToInt("abc", false, 0, 0, 10);
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "[Error] (1, 1..4): Undeclared identifier 'abc'");
  }
  // Left-over text is only reported into a caller's list.
  EXPECT_EQ(TextToInt("MAX+1", false, 0, 0, 10), 10);
  TParserMessages rest;
  TextToInt("MAX+1", false, 0, 0, 10, 1, &rest);
  EXPECT_EQ(rest.Count(), 1);
}

TEST(TextToInt, FastPathMatchesTheParser) {
  // Plain integers skip the parser; the same text with a blank goes through it.
  for (const char* text : {"0", "7", "1850", "0001850", "2147483647", "99999999999", "123456789012345678"})
    for (auto [min, max, d] : {std::tuple{0, 2147483647, 1}, {0, 2000, 1}, {1900, 3000, 1}, {0, 100000, 10}}) {
      // Each path gets its own list, so that a message missing from one of them shows up as a
      // different count.
      TParserMessages fast, slow;
      const std::string spaced = std::string(text) + " ";
      EXPECT_EQ(TextToInt(text, false, min, 5, max, d, &fast), TextToInt(spaced, false, min, 5, max, d, &slow)) << text;
      EXPECT_EQ(fast.Count(), slow.Count()) << text;
    }
}

// What the evaluator makes of a text, as TextToReal reads it without its shortcut for plain numbers:
// the value, the messages of the evaluation and those of a caller's list (which also hears of text
// left over).
struct TEvaluated {
  // Raised is what a call without a list must throw, and is empty when it must not throw; Listed
  // is what a call with a list must collect.
  long double Value = 0;
  std::string Raised, Listed;
};

TEvaluated Evaluated(std::string_view text, bool useLocale, long double min, long double def, long double max) {
  // Takes the whole first UTF-8 character, since a locale's separator may be longer than one byte;
  // an empty separator stays empty.
  auto first = [](const std::string& s) { return s.substr(0, s.empty() ? 0 : Utf8CharLength(s, 0)); };
  TEvaluated e;
  TParserMessages messages;
  {
    // The block ends the parser's life before Listed is read: text left over is reported only
    // then, so Raised, taken inside the block, lacks it.
    TDParser parser(text);
    parser.Messages = &messages;
    parser.DecimalSeparator = useLocale ? first(LocaleFormats.DecimalSeparator) : ".";
    parser.ThousandSeparator = useLocale ? first(LocaleFormats.ThousandSeparator) : ",";
    e.Value = parser.EvaluateInRange(min, def, max);
    e.Raised = messages.MessagesText();
  }
  e.Listed = messages.MessagesText();
  return e;
}

// Every number of a tournament's files is read without the parser when it is a plain number; for
// every text, plain or not, the value and the messages are the evaluator's, in both forms, with a
// message list and without one.
void ExpectTheEvaluatorsAnswers(bool useLocale) {
  // Besides plain numbers the list holds signs, leading zeros, more digits than a 64-bit integer
  // can hold, values on both sides of the 32-bit limits, and near misses such as "1.2.3", "+-1"
  // and "5\n" that a shortcut could wrongly accept.
  const char* texts[] = {"0", "7", "007", "-1", "+1", "-0", "+0", "1.5", "2.", "-2.5", "0.1", "2.675", "1.05",
                         "0.1234567890123456789012345", "123456789012345678", "12345678901234567890123",
                         "00000000000000000000001", "2147483647", "2147483648", "-2147483649", "4294967296",
                         "150", "-5", "1e3", ".5", "-", "+", "", " 5", "5 ", "1,500", "1.2.3", "--1", "+-1",
                         "1-", "abc", "5%", "MAX", "0x10", "1:30", "1,5", "1.500,5", "\xd9\xa1", "5\n"};
  const struct {
    std::int32_t Min, Default, Max, Denominator;
  } ranges[] = {{0, 0, 2147483647, 1}, {-1, -1, 10, 1}, {0, 7, 100, 10}, {1900, 1900, 3000, 1}, {-2147483647 - 1, 0, 2147483647, 1}};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("text '") + text + "'" + (useLocale ? " typed" : ""));
    for (const auto& r : ranges) {
      // A long double divisor keeps the fractions: a default of 7 with denominator 10 goes to the
      // evaluator as 0.7 and comes back as 7 after scaling.
      const long double d = r.Denominator;
      const TEvaluated e = Evaluated(text, useLocale, r.Min / d, r.Default / d, r.Max / d);
      const long double scaled = std::round(d * e.Value);
      // The limits are tested before the cast, because converting an out-of-range floating value
      // to an integer is undefined; not-a-number counts as 0.
      const std::int32_t expected = std::isnan(scaled) ? 0
                                    : scaled >= 2147483647.0L ? 2147483647
                                    : scaled <= -2147483648.0L ? -2147483647 - 1
                                                               : static_cast<std::int32_t>(scaled);
      TParserMessages list;
      EXPECT_EQ(TextToInt(text, useLocale, r.Min, r.Default, r.Max, r.Denominator, &list), expected) << r.Max;
      EXPECT_EQ(list.MessagesText(), e.Listed) << r.Max;
      try {
        EXPECT_EQ(TextToInt(text, useLocale, r.Min, r.Default, r.Max, r.Denominator), expected) << r.Max;
        // Reached only when nothing was thrown, so the evaluator must have had no complaint
        // either. Left-over text does not count here, as it is in Listed alone.
        EXPECT_EQ(e.Raised, "") << r.Max;
      } catch (const EConvertError& error) {
        EXPECT_EQ(error.what(), e.Raised) << r.Max;
      }
    }
    // The first range is nearly the whole span of an 80-bit long double, so it hardly limits
    // anything; the second forces cutting at 10. The default 0.25 is exact in binary and cannot be
    // mistaken for a limit.
    for (auto [min, max] : {std::pair{-1.1e4932L, 1.1e4932L}, {-10.0L, 10.0L}}) {
      const TEvaluated e = Evaluated(text, useLocale, min, 0.25L, max);
      TParserMessages list;
      const long double value = TextToReal(text, useLocale, &list, min, 0.25L, max);
      EXPECT_EQ(value, e.Value);
      // -0 and +0 compare equal, so the sign of "-0" needs a check of its own.
      EXPECT_EQ(std::signbit(value), std::signbit(e.Value));
      EXPECT_EQ(list.MessagesText(), e.Listed);
    }
    TParserMessages list;
    // One evaluation with the 64-bit upper limit serves both calls below; for TextToCardinal its
    // value is cut to 4294967295 before the cast. The list is there to keep out-of-range texts
    // from raising.
    const TEvaluated e = Evaluated(text, useLocale, 0, 0, 9223372036854775807.0L);
    EXPECT_EQ(TextToInt64(text, useLocale, 0, 0, 9223372036854775807LL, 1, &list),
              e.Value >= 9223372036854775807.0L ? 9223372036854775807LL : static_cast<std::int64_t>(std::round(e.Value)));
    EXPECT_EQ(TextToCardinal(text, useLocale, 0, 0, 4294967295u, 1, &list),
              e.Value >= 4294967295.0L ? 4294967295u : static_cast<std::uint32_t>(std::round(std::min(e.Value, 4294967295.0L))));
  }
}

TEST(TextToInt, PlainNumbersReadAsTheEvaluatorReadsThem) {
  ExpectTheEvaluatorsAnswers(false);
  ExpectTheEvaluatorsAnswers(true);
}

TEST(TextToReal, FileFormNumbers) {
  EXPECT_EQ(TextToReal("1.5", false, nullptr, -10, 0, 10), 1.5L);
  EXPECT_EQ(TextToReal("12.5%", false, nullptr, -10, 0, 10), 0.125L);
  // 0.05 has no exact binary form, so this equality holds only if the percent result is rounded to
  // the same long double as the literal.
  EXPECT_EQ(TextToReal("5%", false, nullptr, -10, 0, 10), 0.05L);
  EXPECT_EQ(TextToReal("Avg(1800; 1900)", false, nullptr, 0, 0, 3000), 1850);
}

TEST(TextToDuration, ReadsClockTexts) {
  EXPECT_EQ(TextToDuration("90", 0, 2147483647), 90000);
  EXPECT_EQ(TextToDuration("1:30", 0, 2147483647), 90000);
  EXPECT_EQ(TextToDuration("1:00:00", 0, 2147483647), 3600000);
  TParserMessages list;
  // The number counts seconds, so 10 becomes 10000 ms and is cut to 5000; the unread "x" is
  // reported as well, after the range error.
  EXPECT_EQ(TextToDuration("10 x", 0, 5000, &list), 5000);
  EXPECT_EQ(list.MessagesText(), "[Error] (1, 4..5): Value 10000 out of range 0..5000\r\n"
                                 "[Error] (1, 4..5): Line too long, unused chars");
}

class RecordingReceiver : public TMessageReceiver {
public:
  void Report(TMessageLevel level, const std::string& text) override { Got.push_back({level, text}); }
  std::vector<std::pair<TMessageLevel, std::string>> Got;
};

TEST(TextToDate, FileLayouts) {
  const double march7 = Date(2010, 3, 7);
  // Pins the day count: day 0 is 1899-12-30.
  EXPECT_EQ(march7, 40244);
  // The separator decides the order: dashes and colons put the year first, dots the day, slashes
  // the month. Without separators the digits run year, month, day.
  for (const char* text : {"2010-03-07", "7.3.2010", "3/7/2010", "100307", "20100307", "2010:3:7", " 7. 3. 2010"})
    EXPECT_EQ(TextToDate(text, ifFile), march7) << text;
  // The middle pair 55 is read as month 5 and the year as 1985, while the plain month 12 in the
  // next text goes with 2029.
  EXPECT_EQ(TextToDate("855512", ifFile), Date(1985, 5, 12));
  EXPECT_EQ(TextToDate("291231", ifFile), Date(2029, 12, 31));
  // With separators a short year is taken literally: 10 is the year 10, whereas "100307" above
  // means 2010.
  EXPECT_EQ(TextToDate("10-3-7", ifFile), Date(10, 3, 7));
  // 0 is a real date as well as the answer for an empty text, so a caller cannot tell the two
  // apart by the value.
  EXPECT_EQ(TextToDate("1899-12-30", ifFile), 0);
  EXPECT_EQ(TextToDate("", ifFile), 0);
}

TEST(TextToDate, InvalidDatesAreReportedUnknownLayoutsAreNot) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  EXPECT_EQ(TextToDate("hello", ifFile), 0);
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_EQ(TextToDate("2010-02-30", ifFile), 0);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Level, mlError);
  EXPECT_EQ(presenter.Shown[0].Text, "Invalid date '2010-02-30'.");
  RecordingReceiver receiver;
  // A receiver takes the message in place of the presenter, and at warning level instead of error;
  // the presenter's count therefore stays at 1.
  EXPECT_EQ(TextToDate("2010-13-01", ifFile, &receiver), 0);
  ASSERT_EQ(receiver.Got.size(), 1u);
  EXPECT_EQ(receiver.Got[0].first, mlWarning);
  EXPECT_EQ(presenter.Shown.size(), 1u);
}

TEST(TextToDate, DisplayFormUsesTheLocaleAndRaises) {
  const TLocaleFormats saved = LocaleFormats;
  ReadLocaleFormats("en_US");
  EXPECT_EQ(TextToDate("3/7/10", ifDisplay), Date(2010, 3, 7));
  EXPECT_THROW(TextToDate("not a date", ifDisplay), EConvertError);
  EXPECT_THROW(TextToTime("25:99 x", ifDisplay), EConvertError);
  EXPECT_EQ(TextToDate("", ifDisplay), 0);
  LocaleFormats = saved;
}

namespace {

// Restores the display locale a test chose.
class DisplayDates : public testing::Test {
protected:
  void SetUp() override { Saved = LocaleFormats; }
  void TearDown() override { LocaleFormats = Saved; }
  TLocaleFormats Saved;
};

} // namespace

TEST_F(DisplayDates, EveryYearSurvivesDisplayAndInputUnchanged) {
  // Before day 0 the time of day is subtracted, because the fraction counts away from zero:
  // 1899-12-29 is -1, and ten o'clock on that day is about -1.41667.
  const double tenAm = 10.0 / 24;
  for (const char* locale : {"en_US", "de_DE", "C", "fr_FR", "ja_JP", "th_TH"}) {
    ReadLocaleFormats(locale);
    for (auto [y, m, d] : {std::tuple{1, 1, 1},
                           {99, 12, 31},
                           {1582, 10, 10},
                           {1850, 1, 1},
                           {1899, 12, 29},
                           {1920, 5, 5},
                           {2020, 5, 5},
                           {9999, 12, 31}}) {
      const double date = Date(y, m, d);
      const std::string shown = DateText(date, ofDisplay);
      EXPECT_EQ(TextToDate(shown, ifDisplay), date) << locale << " " << shown;
      // A time of day before 1900 stays on its day, shown and read back.
      const double stamp = date < 0 ? date - tenAm : date + tenAm;
      const std::string stampText = DateTimeText(stamp, 0, ofDisplay);
      // The stamp's text must begin with the very date shown for the day alone; a day taken by
      // rounding down would show the day before for negative stamps.
      EXPECT_EQ(stampText.substr(0, shown.size()), shown) << locale << " " << stampText;
      EXPECT_DOUBLE_EQ(TextToDateTime(stampText, ifDisplay), stamp) << locale << " " << stampText;
    }
  }
  // The display writes four-digit years in the locale's order; a typed two-digit year is still
  // taken in the century around today.
  ReadLocaleFormats("en_US");
  EXPECT_EQ(DateText(Date(1920, 5, 5), ofDisplay), "5/5/1920");
  EXPECT_EQ(TextToDate("5/5/20", ifDisplay), Date(2020, 5, 5));
  ReadLocaleFormats("de_DE");
  // The year is padded to four digits, since a bare "33" would be read back as a year of the
  // present century.
  EXPECT_EQ(DateText(Date(33, 1, 2), ofDisplay), "02.01.0033");
}

TEST(TextToDateTime, FileFormBefore1900KeepsTheDay) {
  const double stamp = TextToDateTime("1850-01-01 10:00:00", ifFile);
  EXPECT_EQ(DateTimeText(stamp, 0, ofFile), "1850-01-01 10:00:00");
  EXPECT_EQ(DateText(stamp, ofFile), "1850-01-01");
}

TEST_F(DisplayDates, ImpossibleDatesAreRefusedEverywhere) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  ReadLocaleFormats("en_US");
  // "13/1/1999" must not be rescued by swapping day and month, and 2023 has no 29 February, unlike
  // 2024 below.
  for (const char* text : {"2/30/1999", "32/13/1999", "13/1/1999", "2/29/2023", "0/10/1999"}) {
    EXPECT_THROW(TextToDate(text, ifDisplay), EConvertError) << text;
    EXPECT_THROW(TextToDateTime(std::string(text) + ", 10:00:00 AM", ifDisplay), EConvertError) << text;
  }
  EXPECT_EQ(TextToDate("2/29/2024", ifDisplay), Date(2024, 2, 29));
  ReadLocaleFormats("de_DE");
  EXPECT_THROW(TextToDate("31.02.1999", ifDisplay), EConvertError);
  try {
    TextToDate("30.02.1999", ifDisplay);
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Invalid date '30.02.1999'.");
  }
  // The file form: an impossible day gives no value at all, not its time of day alone.
  EXPECT_EQ(TextToDateTime("1999-02-31 10:00:00", ifFile), 0);
  EXPECT_EQ(TextToDateTime("2026-02-31", ifFile), 0);
  // Only the two file-form calls reached the presenter; the display-form failures above were
  // raised and showed nothing.
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].Text, "Invalid date '1999-02-31'.");
  EXPECT_EQ(TextToDate("1999-02-31", ifFile), 0);
}

TEST(TimeTextToMs, StoredTimes) {
  for (auto [text, ms] : {std::pair{"1:30", 90000}, {"1:30.5", 90500}, {"1:30,25", 90250}, {"2:00:00", 7200000},
                          {"1:00:00:00", 86400000}, {"", 0}, {"5.", 5000}, {"99999999999", 100000000 + 0}}) {
    // Read as seconds this is about 1e14 ms, more than 32 bits hold, so only a lower bound is
    // asked for; a result wrapped to a negative number would fail it.
    if (std::string_view(text) == "99999999999") {
      EXPECT_GT(TimeTextToMs(text, ifFile), 100000000) << text;
      continue;
    }
    EXPECT_EQ(TimeTextToMs(text, ifFile), ms) << text;
  }
  EXPECT_DOUBLE_EQ(TextToTime("12:00:00", ifFile), 0.5);
  EXPECT_DOUBLE_EQ(TextToDateTime("2010-03-07 12:00:00", ifFile), 40244.5);
}

} // namespace

namespace {

// Switches the display locale for one test and restores the previous items.
class GermanLocale : public testing::Test {
protected:
  // Saving has to come before the switch, or TearDown would leave the German formats in place for
  // later tests.
  void SetUp() override {
    Saved = LocaleFormats;
    ReadLocaleFormats("de_DE");
  }
  void TearDown() override { LocaleFormats = Saved; }
  TLocaleFormats Saved;
};

// Under this locale "1,5" and "1.500,5" change their meaning in the display form, while the file
// form must go on reading them with its own separators.
TEST_F(GermanLocale, PlainNumbersReadAsTheEvaluatorReadsThem) {
  ExpectTheEvaluatorsAnswers(false);
  ExpectTheEvaluatorsAnswers(true);
}

TEST_F(GermanLocale, DisplayFormReadsTheLocaleSeparatorsAndDates) {
  EXPECT_EQ(TextToReal("1.500,5", true, nullptr, 0, 0, 1e6L), 1500.5L);
  // Here the comma is the thousands separator and is skipped, which leaves 1.5005.
  EXPECT_EQ(TextToReal("1.500,5", false, nullptr, 0, 0, 1e6L), 1.5005L); // the file form ignores the locale
  const double date = 40244;
  EXPECT_EQ(TextToDate(DateText(date, ofDisplay), ifDisplay), date) << DateText(date, ofDisplay);
  const double stamp = 40244.5;
  EXPECT_DOUBLE_EQ(TextToDateTime(DateTimeText(stamp, 0, ofDisplay), ifDisplay), stamp) << DateTimeText(stamp, 0, ofDisplay);
  EXPECT_EQ(TimeTextToMs(TimeText(0.25, 0, ofDisplay), ifDisplay), 21600000) << TimeText(0.25, 0, ofDisplay);
}

// The files' and the command line's ISO form is typed into any date field, whatever the locale;
// the field's hint shows both forms.
TEST_F(GermanLocale, DisplayFormTakesTheIsoFormToo) {
  EXPECT_EQ(TextToDate("2027-01-10", ifDisplay), Date(2027, 1, 10));
  EXPECT_EQ(TextToDate(" 2027-1-9 ", ifDisplay), Date(2027, 1, 9));
  EXPECT_DOUBLE_EQ(TextToDateTime("2027-01-10 10:00", ifDisplay), Date(2027, 1, 10) + 10.0 / 24);
  EXPECT_DOUBLE_EQ(TextToDateTime("2027-01-10T10:00:30", ifDisplay), Date(2027, 1, 10) + (36000 + 30) / 86400.0);
  EXPECT_EQ(TextToDate("2027-01-10 10:00", ifDisplay), Date(2027, 1, 10));
  // In order: a day that does not exist, an hour past 23, an hour without minutes, and a trailing
  // letter.
  for (const char* refused : {"2027-02-30", "2027-01-10 25:00", "2027-01-10 10", "27-01-10x"})
    EXPECT_THROW(TextToDateTime(refused, ifDisplay), EConvertError) << refused;
  EXPECT_EQ(DateFieldHint(false), "for example " + DateText(Date(2027, 1, 10), ofDisplay) + " or 2027-01-10");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the hint.
  EXPECT_EQ(DateFieldHint(true).rfind("for example 10.01.2027", 0), 0u) << DateFieldHint(true);
}

} // namespace

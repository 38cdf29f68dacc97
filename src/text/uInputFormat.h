#pragma once
// Reading numbers, durations, dates and times typed by the user or stored in files. Every number is an
// expression («1800+50», "5%", "MAX"); the result is always within the caller's range, and problems go
// to the caller's message list or, without one, raise a conversion error that carries them all.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/uTypes.h"

class TParserMessages;

enum TInputForm : std::uint8_t { ifFile, ifDisplay };

// A typed or stored text that could not be converted; what() holds the messages in their report form.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Receives the date scanner's complaints instead of the message dialog.
class TMessageReceiver {
public:
  virtual ~TMessageReceiver() = default;
  virtual void Report(TMessageLevel level, const std::string& text) = 0;
};

long double TextToReal(std::string_view text, bool useLocale, TParserMessages* messages, long double min,
                       long double def, long double max);
// Denominator lets a field hold smaller units: "2.5" with denominator 10 gives 25.
std::int32_t TextToInt(std::string_view text, bool useLocale, std::int32_t min, std::int32_t def, std::int32_t max,
                       std::int32_t denominator = 1, TParserMessages* messages = nullptr);
std::uint32_t TextToCardinal(std::string_view text, bool useLocale, std::uint32_t min, std::uint32_t def,
                             std::uint32_t max, std::int32_t denominator = 1, TParserMessages* messages = nullptr);
std::int64_t TextToInt64(std::string_view text, bool useLocale, std::int64_t min, std::int64_t def, std::int64_t max,
                         std::int32_t denominator = 1, TParserMessages* messages = nullptr);
std::uint8_t TextToByte(std::string_view text, bool useLocale, std::uint8_t def, TParserMessages* messages = nullptr);
// "90", «1:30» and «0:01:30» are all 90,000 ms.
std::int32_t TextToDuration(std::string_view text, std::int32_t min, std::int32_t max,
                            TParserMessages* messages = nullptr, bool useLocale = false);

// Date-time values: days since 1899-12-30, the time of day as the fraction; 0 is no date.
// ifFile accepts M/D/Y, Y-M-D, Y:M:D, D.M.Y, YYMMDD and YYYYMMDD (birth-number months above 50 too);
// ifDisplay uses the user's locale and raises EConvertError when the text is no date.
// ifDisplay also takes the ISO form of the files and the command line ("2027-01-10 10:00").
double TextToDate(std::string_view text, TInputForm form, TMessageReceiver* receiver = nullptr);
double TextToDateTime(std::string_view text, TInputForm form);
double TextToTime(std::string_view text, TInputForm form);
// «1:30.5» is 90,500 ms: a stored time read without the expression parser.
std::int32_t TimeTextToMs(std::string_view text, TInputForm form);

// What a date field shows while it is empty: "for example 1/10/2027 or 2027-01-10" (with a time
// of day when withTime), translated.
std::string DateFieldHint(bool withTime);

// Days since 1899-12-30 of a calendar date; false when the date does not exist (years 1 to 9999).
bool TryEncodeDate(int year, int month, int day, double& date);

#pragma once
// The small text operations the whole program shares: reading fields from a running position (the
// basis of every tab-separated file), integer scanning, searching from an offset, trimming, one-pass
// replacement of placeholders and a few naming rules, plus the growth rule of every growable array.
//
// Texts are UTF-8 in std::string. Positions are byte positions counted from 1 and held in
// std::size_t; "the end" is the position after the last byte. Delimiters are ASCII bytes, so
// byte-wise reading is exact. No operation throws: out-of-range positions give empty results or
// the character code 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/uTypes.h"

// ---- Reading from a running position (pos is 1-based, in/out) ----

// The bytes from pos up to (not including) the next delimiter or the end; pos moves past the
// delimiter, to length + 2 when the end was reached.
std::string ReadToChar(std::string_view text, std::size_t& pos, char delimiter);
// The same as a view into text (for reading a large text field by field without copies).
std::string_view ReadToCharView(std::string_view text, std::size_t& pos, char delimiter);
// The bytes up to the next CR or LF; pos moves past CR, LF or CR LF.
std::string ReadToNewLine(std::string_view text, std::size_t& pos);
// The bytes up to the first one of delimiters; pos moves past it.
std::string ReadToCharSet(std::string_view text, std::size_t& pos, std::string_view delimiters);
// Skips tabs and spaces, then any run of "+" and "-" (each "-" flips the sign), then reads decimal
// digits without an overflow check (wrapping); pos stops at the first other byte.
std::int32_t ScanInteger(std::string_view text, std::size_t& pos);
std::int64_t ScanInteger64(std::string_view text, std::size_t& pos);
// ScanInteger from position 1.
std::int32_t StringToInteger(std::string_view text);
std::int64_t StringToInteger64(std::string_view text);
// The text before the first delimiter (all of it when there is none).
std::string FirstToChar(std::string_view text, char delimiter);

// ---- Searching and testing ----

inline constexpr std::size_t PosExToEnd = static_cast<std::size_t>(-1);
// 1-based position of sub in text, searched forward from `from` to `to`, or backward from `from`
// down to `to` when from > to; start positions are limited to the last one where sub fits. 0 when
// not found, when sub is empty or longer than text. `from` 0 counts as 1; `to` defaults to the
// length of text.
std::size_t PosEx(std::string_view sub, std::string_view text, std::size_t from = 1,
                  std::size_t to = PosExToEnd);
// True when text begins with prefix (exact bytes).
bool StartStr(std::string_view prefix, std::string_view text);
// True when both texts are equal with ASCII letters compared without case (keys, names, extensions).
bool SameText(std::string_view a, std::string_view b);
std::size_t CharCount(std::string_view text, char c);
// The first / last byte, or code 0 for an empty text.
char FirstChar(std::string_view text);
char LastChar(std::string_view text);
// The byte at pos, or code 0 outside 1 .. length.
char CharAt(std::string_view text, std::size_t pos);

// ---- Changing texts ----

std::string DelChar(std::string_view text, char c);
// text between two double quotes / without one leading and one trailing double quote.
std::string AddQuote(std::string_view text);
std::string RemoveQuotes(std::string_view text);
// Without leading / trailing / both of code 0, tab, LF, code 11, CR and space.
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text);
// Without the trailing run of c / of the bytes of chars.
std::string DelEndChar(std::string_view text, char c);
std::string DelEndChars(std::string_view text, std::string_view chars);
// Without the first / last n bytes (empty when n is at least the length).
std::string DelFirst(std::string_view text, std::size_t n);
std::string DelLast(std::string_view text, std::size_t n);
// Up to the first ";" (comment removal).
std::string DelComment(std::string_view text);
// text + "\" unless it is empty or already ends with "\".
std::string AddBackslash(std::string_view text);
// Without its trailing digits and one "_" directly before them ("Timer_3" gives "Timer").
std::string DelLastNumber(std::string_view text);
// Every "&" removed, except that "&&" gives one "&".
std::string RemoveAccelerators(std::string_view text);
// A space before every "A".."Z" that directly follows an "a".."z" ("FatalError" gives "Fatal Error").
std::string AddSpace(std::string_view text);
// An enumeration value's name without its two-letter prefix, with spaces added ("mlFatalError" gives
// "Fatal Error"); the list form maps every name of an enumeration, in order.
std::string EnumDisplayName(std::string_view valueName);
TArrayOfString EnumDisplayNames(std::span<const std::string_view> valueNames);
// A window component's name made into an option name: a leading "DBUTTON", "BUTTON", "COMBOBOX",
// "EDIT" or "MEMO" (any case, tested in this order) is removed, otherwise the trailing number is
// stripped.
std::string ComponentNameToOptionName(std::string_view name);
// Letters, "_" and digits only; empty gives "N", a leading digit gets "N" in front.
std::string IdentifierFromText(std::string_view text);
// "s" unless n is 1 or -1.
std::string PluralSuffix(std::int32_t n);
// "odd" or "even".
std::string OddEven(std::int32_t n);

// ---- Replacing ----

// Every occurrence of oldText, case-sensitive, left to right; inserted text is never rescanned.
// An empty oldText changes nothing.
void ReplaceAll(std::string& s, std::string_view oldText, std::string_view newText);
std::string ReplaceAllCopy(std::string_view s, std::string_view oldText, std::string_view newText);
// One pass over s: at each byte, the first pattern (in array order) whose occurrence ends there is
// replaced by its counterpart and the scan goes on after the inserted text. Empty patterns are
// ignored; extra elements of the longer array are ignored.
void ReplaceSeveral(std::string& s, std::span<const std::string> olds, std::span<const std::string> news);

// ---- Tables and rules ----

// Only "a".."z" / "A".."Z" change: the case rule of keys, option names and file extensions.
std::string AsciiUpperCase(std::string_view text);
std::string AsciiLowerCase(std::string_view text);
// Upper case of "a".."z" and of the accented letters of the Central European set, on UTF-8 text;
// every other byte sequence is left unchanged.
std::string UpperCaseCP(std::string_view text);
// Growth rule of every growable array: when needed > capacity, needed becomes the smallest power of
// two that is at least needed, but at least 8, and the result is true. needed 0 with a positive
// capacity is true as well (release). Otherwise false and needed is unchanged.
bool GrowCapacity(std::size_t capacity, std::size_t& needed);
// Bytes of the UTF-8 character that starts at index (from 0): its whole sequence when the lead byte
// is followed by the continuation bytes it announces, otherwise 1 (ASCII, a stray byte, the end).
std::size_t Utf8CharLength(std::string_view text, std::size_t index);

// A text as a message quotes it: whole up to MessageExcerptLength characters, otherwise its start
// and its end around "…", so that a huge token read from a file never makes a huge message.
inline constexpr std::size_t MessageExcerptLength = 300;
std::string MessageExcerpt(std::string_view text);
// h = h * 31 + byte over all bytes, 32-bit wrapping, from 0.
std::uint32_t HashText(std::string_view text);
// "0".."9" give 0..9, letters give 10..35 (either case), every other byte 0.
extern const std::array<std::uint8_t, 256> DigitValueTable;
inline std::uint8_t DigitValue(char c) {
  return DigitValueTable[static_cast<unsigned char>(c)];
}

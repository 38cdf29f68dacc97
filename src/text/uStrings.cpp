#include "text/uStrings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "text/uCharTable.h"
#include "text/uCharset.h"

namespace {

// Clamps a running position into 0-based terms; positions at or past the end give size.
std::size_t StartIndex(std::string_view text, std::size_t pos) {
  if (pos < 1) return 0;
  return std::min(pos - 1, text.size());
}

// The position after a field that ran to the end: one past "the end", or one further on each call
// that starts there already.
std::size_t PastEnd(std::string_view text, std::size_t pos) {
  return std::max(pos, text.size() + 1) + 1;
}

bool IsTrimmed(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\r' || c == ' ';
}

template <typename TInt> TInt ScanIntegerOf(std::string_view text, std::size_t& pos) {
  using TUnsigned = std::make_unsigned_t<TInt>;
  if (pos < 1) pos = 1;
  std::size_t i = pos - 1;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  while (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') negative = !negative;
    ++i;
  }
  TUnsigned value = 0; // unsigned so that an overlong number wraps instead of overflowing
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    value = static_cast<TUnsigned>(value * 10u + static_cast<TUnsigned>(text[i] - '0'));
    ++i;
  }
  pos = i + 1;
  if (negative) value = static_cast<TUnsigned>(TUnsigned{0} - value);
  return static_cast<TInt>(value);
}

} // namespace

const std::array<std::uint8_t, 256> DigitValueTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  return table;
}();

// ---- Reading from a running position ----

std::string_view ReadToCharView(std::string_view text, std::size_t& pos, char delimiter) {
  const std::size_t start = StartIndex(text, pos);
  const std::size_t found = text.find(delimiter, start);
  if (found == std::string_view::npos) {
    pos = PastEnd(text, pos);
    return text.substr(start);
  }
  pos = found + 2;
  return text.substr(start, found - start);
}

std::string ReadToChar(std::string_view text, std::size_t& pos, char delimiter) {
  return std::string(ReadToCharView(text, pos, delimiter));
}

std::string ReadToNewLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = StartIndex(text, pos);
  const std::size_t found = text.find_first_of("\r\n", start);
  if (found == std::string_view::npos) {
    pos = PastEnd(text, pos);
    return std::string(text.substr(start));
  }
  std::size_t next = found + 1;
  if (text[found] == '\r' && next < text.size() && text[next] == '\n') ++next;
  pos = next + 1;
  return std::string(text.substr(start, found - start));
}

std::string ReadToCharSet(std::string_view text, std::size_t& pos, std::string_view delimiters) {
  const std::size_t start = StartIndex(text, pos);
  const std::size_t found =
      delimiters.empty() ? std::string_view::npos : text.find_first_of(delimiters, start);
  if (found == std::string_view::npos) {
    pos = PastEnd(text, pos);
    return std::string(text.substr(start));
  }
  pos = found + 2;
  return std::string(text.substr(start, found - start));
}

std::int32_t ScanInteger(std::string_view text, std::size_t& pos) {
  return ScanIntegerOf<std::int32_t>(text, pos);
}
std::int64_t ScanInteger64(std::string_view text, std::size_t& pos) {
  return ScanIntegerOf<std::int64_t>(text, pos);
}

std::int32_t StringToInteger(std::string_view text) {
  std::size_t pos = 1;
  return ScanInteger(text, pos);
}

std::int64_t StringToInteger64(std::string_view text) {
  std::size_t pos = 1;
  return ScanInteger64(text, pos);
}

std::string FirstToChar(std::string_view text, char delimiter) {
  return std::string(text.substr(0, text.find(delimiter)));
}

// ---- Searching and testing ----

std::size_t PosEx(std::string_view sub, std::string_view text, std::size_t from, std::size_t to) {
  if (sub.empty() || sub.size() > text.size()) return 0;
  const std::size_t lastStart = text.size() - sub.size() + 1; // last 1-based start where sub fits
  if (from < 1) from = 1;
  if (to == PosExToEnd || to > text.size()) to = text.size();
  if (to < 1) to = 1;
  if (from <= to) {
    const std::size_t last = std::min(to, lastStart);
    for (std::size_t p = from; p <= last; ++p)
      if (text.compare(p - 1, sub.size(), sub) == 0) return p;
  } else {
    for (std::size_t p = std::min(from, lastStart); p >= to; --p) {
      if (text.compare(p - 1, sub.size(), sub) == 0) return p;
      if (p == 1) break;
    }
  }
  return 0;
}

bool StartStr(std::string_view prefix, std::string_view text) {
  return text.starts_with(prefix);
}

bool SameText(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::size_t CharCount(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

char FirstChar(std::string_view text) {
  return text.empty() ? '\0' : text.front();
}
char LastChar(std::string_view text) {
  return text.empty() ? '\0' : text.back();
}

char CharAt(std::string_view text, std::size_t pos) {
  return pos >= 1 && pos <= text.size() ? text[pos - 1] : '\0';
}

// ---- Changing texts ----

std::string DelChar(std::string_view text, char c) {
  std::string result;
  result.reserve(text.size());
  for (char x : text)
    if (x != c) result += x;
  return result;
}

std::string AddQuote(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result += '"';
  result += text;
  result += '"';
  return result;
}

std::string RemoveQuotes(std::string_view text) {
  if (text.starts_with('"')) text.remove_prefix(1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return std::string(text);
}

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsTrimmed(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsTrimmed(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string_view TrimView(std::string_view text) {
  std::size_t i = 0;
  std::size_t n = text.size();
  while (i < n && IsTrimmed(text[i])) ++i;
  while (n > i && IsTrimmed(text[n - 1])) --n;
  return text.substr(i, n - i);
}

std::string Trim(std::string_view text) {
  return std::string(TrimView(text));
}

std::string DelEndChar(std::string_view text, char c) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == c) --n;
  return std::string(text.substr(0, n));
}

std::string DelEndChars(std::string_view text, std::string_view chars) {
  std::size_t n = text.size();
  while (n > 0 && chars.find(text[n - 1]) != std::string_view::npos) --n;
  return std::string(text.substr(0, n));
}

std::string DelFirst(std::string_view text, std::size_t n) {
  return n >= text.size() ? std::string() : std::string(text.substr(n));
}

std::string DelLast(std::string_view text, std::size_t n) {
  return n >= text.size() ? std::string() : std::string(text.substr(0, text.size() - n));
}

std::string DelComment(std::string_view text) {
  return FirstToChar(text, ';');
}

std::string AddBackslash(std::string_view text) {
  std::string result(text);
  if (!result.empty() && result.back() != '\\') result += '\\';
  return result;
}

std::string DelLastNumber(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] >= '0' && text[n - 1] <= '9') --n;
  if (n < text.size() && n > 0 && text[n - 1] == '_') --n;
  return std::string(text.substr(0, n));
}

std::string RemoveAccelerators(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      result += '&';
      ++i;
    }
  }
  return result;
}

std::string AddSpace(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && text[i] >= 'A' && text[i] <= 'Z' && text[i - 1] >= 'a' && text[i - 1] <= 'z') result += ' ';
    result += text[i];
  }
  return result;
}

std::string EnumDisplayName(std::string_view valueName) {
  return AddSpace(DelFirst(valueName, 2));
}

TArrayOfString EnumDisplayNames(std::span<const std::string_view> valueNames) {
  TArrayOfString result;
  result.reserve(valueNames.size());
  for (std::string_view name : valueNames) result.push_back(EnumDisplayName(name));
  return result;
}

std::string ComponentNameToOptionName(std::string_view name) {
  static constexpr std::string_view prefixes[] = {"DBUTTON", "BUTTON", "COMBOBOX", "EDIT", "MEMO"};
  for (std::string_view prefix : prefixes) {
    if (name.size() < prefix.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < prefix.size() && same; ++i) {
      char c = name[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      same = c == prefix[i];
    }
    if (same) return std::string(name.substr(prefix.size()));
  }
  return DelLastNumber(name);
}

std::string IdentifierFromText(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 1);
  for (char c : text) {
    const TCharClass cc = CharClass(c);
    if (cc == ccLetter || cc == ccDigit) result += c;
  }
  if (result.empty() || CharClass(result.front()) == ccDigit) result.insert(result.begin(), 'N');
  return result;
}

std::string PluralSuffix(std::int32_t n) {
  return n == 1 || n == -1 ? std::string() : std::string("s");
}

std::string OddEven(std::int32_t n) {
  return n % 2 != 0 ? "odd" : "even";
}

// ---- Replacing ----

void ReplaceAll(std::string& s, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return;
  std::size_t found = s.find(oldText);
  if (found == std::string::npos) return;
  std::string result;
  result.reserve(s.size());
  std::size_t start = 0;
  do {
    result.append(s, start, found - start);
    result += newText;
    start = found + oldText.size();
    found = s.find(oldText, start);
  } while (found != std::string::npos);
  result.append(s, start);
  s = std::move(result);
}

std::string ReplaceAllCopy(std::string_view s, std::string_view oldText, std::string_view newText) {
  std::string result(s);
  ReplaceAll(result, oldText, newText);
  return result;
}

void ReplaceSeveral(std::string& s, std::span<const std::string> olds, std::span<const std::string> news) {
  const std::size_t patterns = std::min(olds.size(), news.size());
  if (patterns == 0 || s.empty()) return;
  std::string result;
  result.reserve(s.size());
  std::size_t fresh = 0; // output bytes before this were inserted and are never matched again
  for (char c : s) {
    result += c;
    const std::string_view tail = std::string_view(result).substr(fresh);
    for (std::size_t i = 0; i < patterns; ++i) {
      const std::string& pattern = olds[i];
      if (!pattern.empty() && tail.ends_with(pattern)) {
        result.resize(result.size() - pattern.size());
        result += news[i];
        fresh = result.size();
        break;
      }
    }
  }
  s = std::move(result);
}

// ---- Tables and rules ----

std::string UpperCaseCP(std::string_view text) {
  std::string result(text);
  const std::size_t n = result.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(result[i]);
    if (b >= 'a' && b <= 'z') {
      result[i] = static_cast<char>(b - 32);
    } else if ((b == 0xC3 || b == 0xC4 || b == 0xC5) && i + 1 < n) {
      // Every accented letter of the table and its capital are two-byte sequences.
      const auto b2 = static_cast<unsigned char>(result[i + 1]);
      if ((b2 & 0xC0) != 0x80) continue;
      const char32_t cp = ((b & 0x1Fu) << 6) | (b2 & 0x3Fu);
      const char32_t upper = UpperCaseCodePoint(cp);
      if (upper != cp) {
        result[i] = static_cast<char>(0xC0 | (upper >> 6));
        result[i + 1] = static_cast<char>(0x80 | (upper & 0x3F));
      }
      ++i;
    }
  }
  return result;
}

bool GrowCapacity(std::size_t capacity, std::size_t& needed) {
  if (needed > capacity) {
    if (needed <= 8) {
      needed = 8;
    } else if (needed <= (std::numeric_limits<std::size_t>::max() >> 1) + 1) {
      needed = std::bit_ceil(needed);
    } // beyond the largest power of two the request itself is the best that can be given
    return true;
  }
  return needed == 0 && capacity > 0;
}

std::string MessageExcerpt(std::string_view text) {
  if (text.size() <= MessageExcerptLength) return std::string(text);
  constexpr std::size_t head = MessageExcerptLength * 2 / 3, tail = MessageExcerptLength - head;
  std::size_t headEnd = 0;
  for (std::size_t count = 0; headEnd < text.size() && count < head; ++count)
    headEnd += Utf8CharLength(text, headEnd);
  // The last part is counted back from the end, by the characters' first bytes.
  std::size_t tailStart = text.size();
  for (std::size_t count = 0; tailStart > headEnd && count < tail; ++count) {
    --tailStart;
    while (tailStart > headEnd && (static_cast<unsigned char>(text[tailStart]) & 0xC0) == 0x80) --tailStart;
  }
  if (tailStart <= headEnd) return std::string(text);
  std::string excerpt(text.substr(0, headEnd));
  excerpt += "\xE2\x80\xA6";
  excerpt += text.substr(tailStart);
  return excerpt;
}

std::size_t Utf8CharLength(std::string_view text, std::size_t index) {
  if (index >= text.size()) return 1;
  const auto lead = static_cast<unsigned char>(text[index]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 1 || length > text.size() - index) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[index + k]) & 0xC0) != 0x80) return 1;
  return length;
}

std::uint32_t HashText(std::string_view text) {
  std::uint32_t h = 0;
  for (char c : text) h = h * 31u + static_cast<unsigned char>(c);
  return h;
}

std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

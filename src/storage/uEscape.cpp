/*
 * Turns text into a one-line escaped form and back. EscapeString walks the bytes and gives the
 * control characters 7 to 13, byte 27 and the backslash a two-character form. UnescapeString reads
 * those forms back and also accepts numeric escapes, so it understands more than EscapeString
 * writes. Neither keeps any state between calls.
 */
#include "storage/uEscape.h"

namespace {

// The -1 for a character that is no hex digit is what ends the digit loop in UnescapeString.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

std::string EscapeString(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
    case 7: result += "\\a"; break;
    case 8: result += "\\b"; break;
    case 9: result += "\\t"; break;
    case 10: result += "\\n"; break;
    case 11: result += "\\v"; break;
    case 12: result += "\\f"; break;
    case 13: result += "\\r"; break;
    case 27: result += "\\e"; break;
    // Without the doubling, a backslash followed by n in the text would come back as a line feed.
    case '\\': result += "\\\\"; break;
    default: result.push_back(c);
    }
  }
  return result;
}

std::string UnescapeString(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c != '\\') {
      result.push_back(c);
      continue;
    }
    if (i >= text.size()) break;
    const char e = text[i++];
    switch (e) {
    case 'a': result.push_back(7); break;
    case 'b': result.push_back(8); break;
    case 'f': result.push_back(12); break;
    case 'n': result.push_back(10); break;
    case 'r': result.push_back(13); break;
    case 't': result.push_back(9); break;
    case 'v': result.push_back(11); break;
    case 'e':
    case 'E': result.push_back(27); break;
    case 'x':
    case 'u':
    case 'U': {
      // The count is an upper limit: reading stops earlier at the first character that is no hex
      // digit. \x41 gives 4 * 16 + 1 = 65, the letter A.
      const std::size_t maxDigits = e == 'x' ? 2 : 4;
      unsigned value = 0;
      for (std::size_t k = 0; k < maxDigits && i < text.size() && HexDigit(text[i]) >= 0; ++k)
        value = value * 16 + static_cast<unsigned>(HexDigit(text[i++]));
      result.push_back(static_cast<char>(value & 0xFF));
      break;
    }
    default:
      if (e >= '0' && e <= '7') {
        unsigned value = static_cast<unsigned>(e - '0');
        // The first digit is already in value, so two more may follow: \101 gives 1, then 8, then
        // 65.
        for (int k = 1; k < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k)
          value = value * 8 + static_cast<unsigned>(text[i++] - '0');
        result.push_back(static_cast<char>(value & 0xFF));
      } else {
        result.push_back(e); // \\, \", \', \? and any unknown escape
      }
    }
  }
  return result;
}

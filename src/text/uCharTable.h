#pragma once
// The character classes of the 8-bit code units, shared by the expression scanner, the dictionary's
// word-boundary test and the identifier rule of uStrings. Bytes 128 to 255 (every byte of a UTF-8
// multi-byte sequence) are all "other", so classification is byte-wise and exact for ASCII.

#include <array>
#include <cstdint>

enum TCharClass : std::uint8_t {
  ccLetter = 0,  // "A".."Z", "a".."z", "_"
  ccBlank = 2,   // tab, space
  ccLineEnd = 3, // LF, CR
  ccOther = 5,
  ccDigit = 6,      // "0".."9"
  ccHashDollar = 7, // "#", "$"
  ccPlus = 8,
  ccMinus = 9,
  ccPower = 10, // "^"
  ccMultiply = 11,
  ccDivide = 12,
  ccLeftParenthesis = 13,
  ccRightParenthesis = 14,
  ccPoint = 15,
  ccComma = 16,
  ccSemicolon = 17,
  ccPercent = 18
};

using TCharTable = std::array<TCharClass, 256>;

// The table, built at compile time.
extern const TCharTable CharTable;

inline TCharClass CharClass(char c) {
  return CharTable[static_cast<unsigned char>(c)];
}

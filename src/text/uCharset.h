#pragma once
// The Central European single-byte character set (Windows-1250) that older files may be written in,
// and the upper-case rule of its accented letters, applied to their Unicode code points.

#include <array>
#include <cstdint>

// Unicode code point of every Windows-1250 byte; the five unassigned bytes map to U+FFFD.
extern const std::array<char16_t, 256> Cp1250ToUnicode;

// Upper case of "a".."z" and of the fifteen accented small letters of the set (á č ď é ě í ň ó ř
// š ť ú ů ý ž); every other code point is returned unchanged.
char32_t UpperCaseCodePoint(char32_t c);

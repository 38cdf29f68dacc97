#pragma once
// The escaped one-line form of a text: control characters as C escapes, the backslash doubled, every
// other byte as it is. INI values holding several lines and log entries use it.

#include <string>
#include <string_view>

std::string EscapeString(std::string_view text);
// Reads the C escapes (\\, \", \', \?, \a..\v, \e, octal, \x, \u); an unknown escape gives the
// character itself, a backslash at the very end is dropped.
std::string UnescapeString(std::string_view text);

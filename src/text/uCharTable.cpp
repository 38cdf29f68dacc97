/*
 * Fills the 256-entry lookup table behind CharClass, giving bytes without a class of their own
 * ccOther.
 */
#include "text/uCharTable.h"

#include <string_view>

namespace {

constexpr TCharTable BuildCharTable() {
  TCharTable table{};
  for (auto& c : table) c = ccOther;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = ccLetter;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = ccLetter;
  table['_'] = ccLetter;
  table['\t'] = ccBlank;
  table[' '] = ccBlank;
  table['\n'] = ccLineEnd;
  table['\r'] = ccLineEnd;
  for (int c = '0'; c <= '9'; ++c) table[c] = ccDigit;
  table['#'] = ccHashDollar;
  table['$'] = ccHashDollar;
  // The order must follow the enum from ccPlus on: "^" at index 2 gets 8 + 2 = 10, ccPower.
  constexpr std::string_view operators = "+-^*/().,;%";
  for (std::size_t i = 0; i < operators.size(); ++i)
    table[static_cast<unsigned char>(operators[i])] = static_cast<TCharClass>(ccPlus + i);
  return table;
}

} // namespace

const TCharTable CharTable = BuildCharTable();

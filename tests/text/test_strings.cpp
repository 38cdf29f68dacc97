#include <gtest/gtest.h>

#include <vector>

#include "text/uCharTable.h"
#include "text/uCharset.h"
#include "text/uStrings.h"

TEST(ReadToChar, WalksTabSeparatedFieldsThenGivesEmptyFields) {
  const std::string line = "Alice\t2010-03-07\t1800";
  std::size_t pos = 1;
  EXPECT_EQ(ReadToChar(line, pos, '\t'), "Alice");
  EXPECT_EQ(ReadToChar(line, pos, '\t'), "2010-03-07");
  EXPECT_EQ(ReadToChar(line, pos, '\t'), "1800");
  EXPECT_EQ(pos, line.size() + 2);
  EXPECT_EQ(ReadToChar(line, pos, '\t'), "");
  EXPECT_EQ(pos, line.size() + 3);
  EXPECT_EQ(ReadToChar(line, pos, '\t'), "");
}

TEST(ReadToChar, PositionsAfterEachDelimiter) {
  std::size_t pos = 1;
  EXPECT_EQ(ReadToChar("a;b", pos, ';'), "a");
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(ReadToChar("a;b", pos, ';'), "b");
  EXPECT_EQ(pos, 5u);
  EXPECT_EQ(ReadToChar("a;b", pos, ';'), "");
  EXPECT_EQ(pos, 6u);
  pos = 0; // below 1 reads from the start
  EXPECT_EQ(ReadToChar(";x", pos, ';'), "");
  EXPECT_EQ(pos, 2u);
}

TEST(ReadToNewLine, AcceptsCrLfCrAndLf) {
  const std::string text = "one\r\ntwo\rthree\nfour";
  std::size_t pos = 1;
  EXPECT_EQ(ReadToNewLine(text, pos), "one");
  EXPECT_EQ(pos, 6u);
  EXPECT_EQ(ReadToNewLine(text, pos), "two");
  EXPECT_EQ(ReadToNewLine(text, pos), "three");
  EXPECT_EQ(ReadToNewLine(text, pos), "four");
  EXPECT_EQ(ReadToNewLine(text, pos), "");
  pos = 1;
  EXPECT_EQ(ReadToCharSet("ab,cd;e", pos, ",;"), "ab");
  EXPECT_EQ(ReadToCharSet("ab,cd;e", pos, ",;"), "cd");
  EXPECT_EQ(ReadToCharSet("ab,cd;e", pos, ",;"), "e");
}

TEST(ScanInteger, SignsDigitsAndStopPosition) {
  std::size_t pos = 1;
  EXPECT_EQ(ScanInteger("  -+-12x", pos), 12);
  EXPECT_EQ(pos, 8u); // at the "x"
  pos = 1;
  EXPECT_EQ(ScanInteger("", pos), 0);
  pos = 1;
  EXPECT_EQ(ScanInteger("\t-7,3", pos), -7);
  EXPECT_EQ(CharAt("\t-7,3", pos), ',');
  pos = 10; // beyond the end
  EXPECT_EQ(ScanInteger("12", pos), 0);
  EXPECT_EQ(StringToInteger64("-9000000000"), -9'000'000'000);
  // No overflow check: the value wraps instead of trapping.
  EXPECT_EQ(StringToInteger("4294967297"), 1);
  EXPECT_EQ(StringToInteger64("99999999999999999999999"), 200376420520689663);
  EXPECT_EQ(FirstToChar("key=value=x", '='), "key");
  EXPECT_EQ(FirstToChar("plain", '='), "plain");
}

TEST(PosEx, ForwardBackwardAndLimits) {
  struct Case {
    std::string_view sub, text;
    std::size_t from, to, expected;
  };
  const Case cases[] = {
      {"ab", "abcab", 2, PosExToEnd, 4},
      {"ab", "abcab", 5, 1, 4},
      {"ab", "abcab", 1, PosExToEnd, 1},
      {"ab", "abcab", 0, PosExToEnd, 1},
      {"ab", "abcab", 3, 1, 1},
      {"ab", "abcab", 2, 3, 0},
      {"", "abc", 1, PosExToEnd, 0},
      {"abcd", "abc", 1, PosExToEnd, 0},
      {"c", "abc", 99, 1, 3},
      {"b", "abc", 2, 2, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PosEx(c.sub, c.text, c.from, c.to), c.expected)
        << c.sub << " in " << c.text << " from " << c.from;
}

TEST(TextTests, CharactersAndPrefixes) {
  EXPECT_TRUE(StartStr("Ab", "Abc"));
  EXPECT_FALSE(StartStr("ab", "Abc"));
  EXPECT_EQ(CharCount("a,b,,c", ','), 3u);
  EXPECT_EQ(FirstChar(""), '\0');
  EXPECT_EQ(LastChar("xyz"), 'z');
  EXPECT_EQ(CharAt("abc", 0), '\0');
  EXPECT_EQ(CharAt("abc", 3), 'c');
  EXPECT_EQ(CharAt("abc", 4), '\0');
}

TEST(TextChanges, TrimQuoteAndCut) {
  EXPECT_EQ(Trim(std::string("\0\t x y\r\n\v ", 10)), "x y");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \t"), "  a");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(AddQuote("a"), "\"a\"");
  EXPECT_EQ(RemoveQuotes("\"a\""), "a");
  EXPECT_EQ(RemoveQuotes("\"a"), "a");
  EXPECT_EQ(RemoveQuotes("\""), "");
  EXPECT_EQ(DelChar("a-b-c", '-'), "abc");
  EXPECT_EQ(DelEndChar("path///", '/'), "path");
  EXPECT_EQ(DelEndChars("1.500 \t", " \t0"), "1.5");
  EXPECT_EQ(DelFirst("abc", 1), "bc");
  EXPECT_EQ(DelFirst("abc", 3), "");
  EXPECT_EQ(DelLast("abc", 2), "a");
  EXPECT_EQ(DelLast("abc", 9), "");
  EXPECT_EQ(DelComment("key=1 ; note; more"), "key=1 ");
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(AddBackslash("a"), "a\\");
  EXPECT_EQ(AddBackslash("a\\"), "a\\");
}

TEST(Naming, AcceleratorsSpacesAndOptionNames) {
  EXPECT_EQ(RemoveAccelerators("Save &As..."), "Save As...");
  EXPECT_EQ(RemoveAccelerators("R&&D"), "R&D");
  EXPECT_EQ(RemoveAccelerators("&&&x&"), "&x");
  EXPECT_EQ(AddSpace("FatalError"), "Fatal Error");
  EXPECT_EQ(AddSpace("HTMLExport"), "HTMLExport");
  const std::string_view levels[] = {"mlConfirmation", "mlFatalError"};
  EXPECT_EQ(EnumDisplayNames(levels), (TArrayOfString{"Confirmation", "Fatal Error"}));
  EXPECT_EQ(ComponentNameToOptionName("ComboBoxPairing"), "Pairing");
  EXPECT_EQ(ComponentNameToOptionName("Edit12"), "12");
  EXPECT_EQ(ComponentNameToOptionName("Timer_3"), "Timer");
  EXPECT_EQ(ComponentNameToOptionName("DButtonOk"), "Ok");
  EXPECT_EQ(ComponentNameToOptionName("ButtonCancel"), "Cancel");
  EXPECT_EQ(ComponentNameToOptionName("Round_"), "Round_"); // "_" goes only with a number
  EXPECT_EQ(DelLastNumber("Grid12"), "Grid");
  EXPECT_EQ(IdentifierFromText("3 rounds!"), "N3rounds");
  EXPECT_EQ(IdentifierFromText("!!"), "N");
  EXPECT_EQ(IdentifierFromText("Ab_c d\xC3\xA9"), "Ab_cd"); // bytes of non-ASCII letters are "other"
  EXPECT_EQ(PluralSuffix(0), "s");
  EXPECT_EQ(PluralSuffix(1), "");
  EXPECT_EQ(PluralSuffix(-1), "");
  EXPECT_EQ(PluralSuffix(2), "s");
  EXPECT_EQ(OddEven(-3), "odd");
  EXPECT_EQ(OddEven(0), "even");
}

TEST(ReplaceAll, InsertedTextIsNotSearchedAgain) {
  std::string s = "%1%1";
  ReplaceAll(s, "%1", "x%1");
  EXPECT_EQ(s, "x%1x%1");
  s = "aaa";
  ReplaceAll(s, "aa", "b");
  EXPECT_EQ(s, "ba");
  ReplaceAll(s, "", "z"); // nothing to find
  EXPECT_EQ(s, "ba");
  EXPECT_EQ(ReplaceAllCopy("a.b.c", ".", "::"), "a::b::c");
}

TEST(ReplaceSeveral, OnePassFirstPatternWins) {
  const std::vector<std::string> olds = {"%1", "%2", "%10"};
  const std::vector<std::string> news = {"'%2'", "'B'", "never"};
  std::string s = "%1 and %2, %10";
  ReplaceSeveral(s, olds, news);
  // "%1" ends before "%10" can, and the inserted "%2" is not replaced again.
  EXPECT_EQ(s, "'%2' and 'B', '%2'0");

  struct Case {
    std::string text, expected;
  };
  const std::vector<std::string> ab = {"ab", "b"};
  const std::vector<std::string> xy = {"X", "Y"};
  const Case cases[] = {
      {"aab", "aX"},  // a partial match that fails is tried again at the next byte
      {"%%1", "%%1"}, // no pattern at all
      {"bab", "YX"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    ReplaceSeveral(t, ab, xy);
    EXPECT_EQ(t, c.expected) << c.text;
  }
  std::string unequal = "ab";
  ReplaceSeveral(unequal, ab, std::vector<std::string>{"1"}); // extra patterns are ignored
  EXPECT_EQ(unequal, "1");
}

TEST(UpperCaseCP, AsciiAndTheAccentedLettersOnUtf8) {
  EXPECT_EQ(UpperCaseCP("abc xyz 123"), "ABC XYZ 123");
  EXPECT_EQ(UpperCaseCP("příliš žluťoučký kůň úpěl ďábelské ódy"), "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
  // Letters outside the table stay, and so do broken sequences.
  EXPECT_EQ(UpperCaseCP("äöüßłő"), "äöüßłő");
  EXPECT_EQ(UpperCaseCP("\xC3"), "\xC3");
  EXPECT_EQ(UpperCaseCP("\xC3z"), "\xC3Z");
  // The code points of the table agree with the single-byte set's own pairs.
  const std::pair<int, int> pairs[] = {{154, 138}, {157, 141}, {158, 142}, {225, 193}, {232, 200},
                                       {233, 201}, {236, 204}, {237, 205}, {239, 207}, {242, 210},
                                       {243, 211}, {248, 216}, {249, 217}, {250, 218}, {253, 221}};
  for (auto [from, to] : pairs)
    EXPECT_EQ(UpperCaseCodePoint(Cp1250ToUnicode[from]), Cp1250ToUnicode[to]) << from;
  int changed = 0;
  for (int c = 128; c < 256; ++c) changed += UpperCaseCodePoint(Cp1250ToUnicode[c]) != Cp1250ToUnicode[c];
  EXPECT_EQ(changed, 15);
}

TEST(Utf8CharLength, WholeSequencesOnlyWhenComplete) {
  struct Case {
    const char* text;
    std::size_t index, length;
  } cases[] = {{"a\u00E9", 0, 1},  {"a\u00E9", 1, 2},          {"\u20AC", 0, 3}, {"\U0001F600", 0, 4},
               {"\xC3", 0, 1},     {"\xE2\x82", 0, 1},         {"\xC3z", 0, 1},  {"\xA9", 0, 1},
               {"\xC0\x80", 0, 1}, {"\xF5\x80\x80\x80", 0, 1}, {"ab", 5, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Utf8CharLength(c.text, c.index), c.length) << c.text << " " << c.index;
}

TEST(GrowCapacity, PowersOfTwoFromEight) {
  struct Case {
    std::size_t capacity, needed;
    bool grows;
    std::size_t after;
  };
  const Case cases[] = {{0, 1, true, 8}, {8, 9, true, 16}, {16, 16, false, 16},    {16, 3, false, 3},
                        {8, 0, true, 0}, {0, 0, false, 0}, {100, 1000, true, 1024}};
  for (const auto& c : cases) {
    std::size_t needed = c.needed;
    EXPECT_EQ(GrowCapacity(c.capacity, needed), c.grows) << c.capacity << "," << c.needed;
    EXPECT_EQ(needed, c.after) << c.capacity << "," << c.needed;
  }
  std::size_t huge = static_cast<std::size_t>(-1) - 5;
  EXPECT_TRUE(GrowCapacity(0, huge));
  EXPECT_EQ(huge, static_cast<std::size_t>(-1) - 5);
}

TEST(Tables, HashDigitsAndCharacterClasses) {
  EXPECT_EQ(HashText(""), 0u);
  EXPECT_EQ(HashText("ab"), 97u * 31u + 98u);
  EXPECT_EQ(HashText("the quick brown fox"), 1'302'335'171u); // wraps around
  EXPECT_EQ(DigitValue('7'), 7);
  EXPECT_EQ(DigitValue('a'), 10);
  EXPECT_EQ(DigitValue('Z'), 35);
  EXPECT_EQ(DigitValue('-'), 0);
  EXPECT_EQ(CharClass('_'), ccLetter);
  EXPECT_EQ(CharClass('\t'), ccBlank);
  EXPECT_EQ(CharClass('\r'), ccLineEnd);
  EXPECT_EQ(CharClass('5'), ccDigit);
  EXPECT_EQ(CharClass('$'), ccHashDollar);
  EXPECT_EQ(CharClass('+'), 8);
  EXPECT_EQ(CharClass('%'), 18);
  EXPECT_EQ(CharClass(','), ccComma);
  EXPECT_EQ(CharClass('@'), ccOther);
  EXPECT_EQ(CharClass('\xE9'), ccOther);
}

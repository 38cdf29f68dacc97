#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "evaluator/uDParser.h"

namespace {

struct TOutcome {
  long double Value;
  std::string Messages; // report forms joined by " | "
};

TOutcome Evaluate(std::string_view text, long double min = -1e9L, long double def = -7, long double max = 1e9L,
                  const char* thousand = ",") {
  TParserMessages list;
  long double value;
  {
    TDParser parser(text);
    parser.Messages = &list;
    parser.ThousandSeparator = thousand;
    value = parser.EvaluateInRange(min, def, max);
  }
  std::vector<std::string> lines;
  list.FillLines(lines);
  std::string joined;
  for (const auto& line : lines) joined += (joined.empty() ? "" : " | ") + line;
  return {value, joined};
}

struct TCase {
  const char* Text;
  long double Value;
  const char* Messages;
};

// The listing and a failure name the expression, not the case's bytes.
void PrintTo(const TCase& c, std::ostream* os) {
  *os << '"' << c.Text << "\" = " << static_cast<double>(c.Value);
}

class ExpressionValues : public testing::TestWithParam<TCase> {};

TEST_P(ExpressionValues, GiveValueAndMessages) {
  const TCase& c = GetParam();
  const TOutcome out = Evaluate(c.Text);
  EXPECT_EQ(out.Value, c.Value) << c.Text;
  EXPECT_EQ(out.Messages, c.Messages) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ExpressionValues,
    testing::Values(TCase{"1800+50", 1850, ""}, TCase{"2*(3+4)", 14, ""}, TCase{"1+2*3", 7, ""},
                    TCase{"(1+2)*3", 9, ""}, TCase{"2^3", 8, ""}, TCase{"2**3", 8, ""}, TCase{"-2^2", -4, ""},
                    TCase{"+5", 5, ""}, TCase{"3!", 6, ""}, TCase{"10-4-3", 3, ""}, TCase{"1 < 2 + 3", 4, ""},
                    TCase{"2 >= 3", 0, ""}, TCase{"2 > = 2", 1, ""}, TCase{"1=1", 1, ""}, TCase{"7/2", 3.5L, ""},
                    TCase{"[1+1]*{2}", 4, ""}, TCase{"\xAC" "0", -1, ""}, TCase{"12 ", 12, ""},
                    TCase{"\u00AC0", -1, ""}, TCase{"2*\u00AC(1+1)", -6, ""},
                    TCase{"2^3^2", 8, "[Error] (1, 4..5): Line too long, unused chars"},
                    TCase{"2*-3", -3, "[Error] (1, 3..4): Expression expected but '-' found"},
                    TCase{"(1+2", 3, "[Error] (1, 5..5): ')' expected but '' found"},
                    TCase{"()", -7,
                          "[Error] (1, 2..3): Expression expected but ')' found | "
                          "[Error] (1, 2..3): Expression expected but '' found"}),
    [](const testing::TestParamInfo<TCase>& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Calls, ExpressionValues,
    testing::Values(TCase{"Avg(1800; 1900)", 1850, ""}, TCase{"Avg(1; 2; 3)", 2, ""}, TCase{"Avg(1, 2, 3)", 2, ""},
                    TCase{"Avg(1,2,3)", 123, ""}, TCase{"avg(;;4;)", 4, ""}, TCase{"7 mod 3", 1, ""},
                    TCase{"mod(7; 3)", 1, ""}, TCase{"6 and 3", 2, ""}, TCase{"IfElse(1<2; 10; 20)", 10, ""},
                    TCase{"abc", -7, "[Error] (1, 1..4): Undeclared identifier 'abc'"},
                    TCase{"sqrt(4; 9)", -7, "[Error] (1, 11..11): Illegal number of parameters (2)"},
                    TCase{"sqrt(4", 2, "[Error] (1, 7..7): '')', ',' or expression' expected but '' found"},
                    TCase{"Gravity(0)", -7, ""}, TCase{"x", -7, ""}),
    [](const testing::TestParamInfo<TCase>& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Numbers, ExpressionValues,
    testing::Values(TCase{"$FF", 255, ""}, TCase{"0x1F", 31, ""}, TCase{"0o17", 15, ""}, TCase{"#101", 5, ""},
                    TCase{"1.5E3", 1500, ""}, TCase{"2e-1", 0.2L, ""}, TCase{"12.5%", 0.125L, ""},
                    TCase{"5%", 0.05L, ""}, TCase{"1:30", 90, ""}, TCase{"1,500", 1500, ""},
                    TCase{"1, 500", 1, "[Error] (1, 2..3): Line too long, unused chars"}),
    [](const testing::TestParamInfo<TCase>& info) { return "Case" + std::to_string(info.index); });

TEST(TDParser, ExponentOverflowIsClampedAndReported) {
  const TOutcome big = Evaluate("1E5000", -1.1e4932L, 0, 1.1e4932L);
  EXPECT_EQ(big.Value, 1e4932L);
  EXPECT_EQ(big.Messages, "[Error] (1, 7..7): Exponent out of range.");
  const TOutcome huge = Evaluate("50E4931", -1.1e4932L, 0, 1.1e4932L);
  EXPECT_EQ(huge.Value, 50);
  EXPECT_EQ(huge.Messages, "[Error] (1, 8..8): Value out of range.");
}

TEST(TDParser, MinMaxAndRangeChecks) {
  EXPECT_EQ(Evaluate("MIN", 1, 5, 9).Value, 1);
  EXPECT_EQ(Evaluate("max", 1, 5, 9).Value, 9);
  const TOutcome rest = Evaluate("MAX+1", 1, 5, 9);
  EXPECT_EQ(rest.Value, 9);
  EXPECT_EQ(rest.Messages, "[Error] (1, 4..5): Line too long, unused chars");
  const TOutcome high = Evaluate("150", 0, 0, 100);
  EXPECT_EQ(high.Value, 100);
  EXPECT_EQ(high.Messages, "[Error] (1, 4..4): Value 150 out of range 0..100");
  const TOutcome low = Evaluate("-0.5", 0, 0, 100);
  EXPECT_EQ(low.Value, 0);
  EXPECT_EQ(low.Messages, "[Error] (1, 5..5): Value -0.5 out of range 0..100");
  EXPECT_EQ(Evaluate("", 0, 7, 100).Value, 7);
  EXPECT_EQ(Evaluate(" \r\n ", 0, 7, 100).Messages, "");
  // Not a number is caught by the upper bound.
  EXPECT_EQ(Evaluate("sqrt(-1)", 0, 7, 100).Value, 100);
}

TEST(TDParser, MessagesQuoteWholeCharacters) {
  // A character beyond ASCII is quoted whole, never cut inside its UTF-8 sequence.
  for (auto [text, quoted] : {std::pair{"\u00E9+1", "'\u00E9'"},
                              {"1+\u20AC", "'\u20AC'"},
                              {"\U0001F600", "'\U0001F600'"},
                              {"2*\xC3", "'\xC3'"}}) {
    const TOutcome out = Evaluate(text);
    EXPECT_NE(out.Messages.find(std::string("Expression expected but ") + quoted + " found"),
              std::string::npos)
        << out.Messages;
  }
}

TEST(TDParser, MessagesCarryLineAndColumns) {
  const TOutcome out = Evaluate("1+\r\n  abc");
  EXPECT_EQ(out.Messages, "[Error] (2, 3..6): Undeclared identifier 'abc'");
}

TEST(TDParser, TooManyErrorsIsReportedOnceAsFatal) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "q ";
  TParserMessages list;
  {
    TDParser parser(text);
    parser.Messages = &list;
    parser.EvaluateInRange(0, 0, 1);
  }
  int fatal = 0;
  for (int i = 0; i < list.Count(); ++i) fatal += list[i].Level == mlFatalError;
  EXPECT_EQ(fatal, 0); // a single identifier error, the rest is unread
  TParserMessages many;
  TDParser parser(text);
  parser.Messages = &many;
  for (int i = 0; i < 120; ++i) parser.AddMessage(26, "q");
  EXPECT_EQ(many.Count(), 121);
  EXPECT_EQ(many[100].Level, mlFatalError);
  EXPECT_EQ(many[100].Text, "Compilation terminated; too many errors");
}

TEST(TDParser, DeepNestingGivesAMessageNotACrash) {
  for (const char* open : {"(", "Avg(", "\xAC"}) {
    const std::string text = [&] {
      std::string s;
      for (int i = 0; i < 100000; ++i) s += open;
      return s + "1";
    }();
    const TOutcome out = Evaluate(text);
    EXPECT_NE(out.Messages.find("Expression nested too deeply."), std::string::npos) << open;
  }
  // A long flat chain builds a deep tree; evaluating and releasing it must not recurse.
  std::string chain = "1";
  for (int i = 0; i < 100000; ++i) chain += "+1";
  EXPECT_EQ(Evaluate(chain, 0, 0, 1e9L).Value, 100001);
}

TEST(TDParser, DurationsCountFromTheRight) {
  struct TDur {
    const char* Text;
    std::uint32_t Ms;
  };
  for (const TDur& d : {TDur{"90", 90000}, TDur{"1:30", 90000}, TDur{"1:00:00", 3600000}, TDur{"2:0:0:0", 432000000}, TDur{"1 : 2", 62000},
                        TDur{"1.5", 1500}}) {
    TDParser parser(d.Text);
    EXPECT_EQ(parser.ReadDuration(0, 4000000000u), d.Ms) << d.Text;
  }
  TParserMessages list;
  {
    TDParser parser("5000");
    parser.Messages = &list;
    EXPECT_EQ(parser.ReadDuration(0, 60000), 60000u);
  }
  EXPECT_EQ(list.MessagesText(), "[Error] (1, 5..5): Value 5000000 out of range 0..60000");
}

TEST(TDParser, TokenizerStringsAndComments) {
  TParserMessages list;
  {
    TDParser parser("'it''s' 'x' { skipped } (* also *) // to the end\r\nname := 3");
    parser.Messages = &list;
    parser.EnableStrings = true;
    parser.EnableComments = true;
    parser.ReadInput();
    EXPECT_EQ(parser.InputType, itString);
    EXPECT_EQ(parser.Id, "it's");
    parser.ReadInput();
    EXPECT_EQ(parser.InputType, itChar);
    parser.ReadInput();
    EXPECT_EQ(parser.InputType, itIdent);
    EXPECT_EQ(parser.Id, "name");
    EXPECT_EQ(parser.LineIndex, 1);
    parser.ReadInput();
    EXPECT_EQ(parser.InputType, itAssign);
    parser.ReadInput();
    EXPECT_EQ(parser.IntValue, 3);
    parser.ReadInput();
    EXPECT_EQ(parser.InputType, itEOI);
  }
  EXPECT_EQ(list.Count(), 0);
  {
    TDParser parser("{ open\r\n");
    parser.Messages = &list;
    parser.EnableComments = true;
    parser.ReadInput();
    EXPECT_EQ(parser.InputType, itEOI);
  }
  EXPECT_EQ(list.MessagesText(), "[Error] (2, 1..1): Unexpected end of file in comment started on line 1");
}

TEST(TDParser, SpaceModesAndLineEnds) {
  auto kinds = [](TDParser& parser) {
    std::string seen;
    for (int i = 0; i < 20; ++i) {
      parser.ReadInput();
      seen += std::to_string(parser.InputType) + " ";
      if (parser.InputType == itEOI) break;
    }
    return seen;
  };
  TDParser spaces("a  b\n");
  spaces.SpaceMode = 2;
  EXPECT_EQ(kinds(spaces), "7 4 7 2 ");
  TDParser lines("a\r\nb");
  lines.StopAtLineEnd = true;
  EXPECT_EQ(kinds(lines), "7 3 7 2 ");
  EXPECT_EQ(lines.LineIndex, 1);
  EXPECT_EQ(lines.LineStart, 3);
  TDParser odd("@ 1");
  odd.ReadInput();
  EXPECT_EQ(odd.InputType, itUnknown);
  EXPECT_EQ(odd.Id, "@");
}

TEST(TDParser, IntValueSaturatesAndRoundsAwayFromZero) {
  for (auto [text, expected] : {std::pair{"2.5", 3}, {"99999999999", 2147483647}, {"$FFFFFFFFFFFFFFFFFFFF", 2147483647}}) {
    TDParser parser(text);
    parser.ReadInput();
    EXPECT_EQ(parser.IntValue, expected) << text;
  }
  TDParser parser("  -42x");
  EXPECT_EQ(parser.ReadIntegerClamped(-10, 10), -10);
  EXPECT_EQ(parser.Pos, 5);
}

TEST(TDParser, TreeHoldsNamedOperations) {
  Evaluate("2*-3");
  const TExprTree& tree = TDParser::LastTree();
  ASSERT_GE(tree.Root, 0);
  const ExprNode& root = tree.Nodes[static_cast<std::size_t>(tree.Root)];
  EXPECT_EQ(root.Name, "Minus");
  const ExprNode& mul = tree.Nodes[static_cast<std::size_t>(root.Args[0])];
  EXPECT_EQ(mul.Name, "Mul");
  EXPECT_EQ(mul.Args[1], -1);
}

} // namespace

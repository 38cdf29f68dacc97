#pragma once
// The scanner and expression reader behind every typed or stored number: a configurable tokenizer
// over an 8-bit buffer that tracks lines and columns and reports into a message list, and a parser that
// builds a tree of named operations and evaluates it through the function registry. It never stops at
// an error: each problem becomes a message and reading goes on with a missing operand.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/uParserMsg.h"
#include "evaluator/uVector.h"

enum TParserInputType : std::uint8_t {
  itNone,
  itUnknown,
  itEOI,
  itEOL,
  itSpace,
  itDollar,
  itPercent,
  itIdent,
  itInteger,
  itReal,
  itChar,
  itString,
  itPlus,
  itMinus,
  itMul,
  itDiv,
  itPower,
  itDoubleStar,
  itLParen,
  itRParen,
  itLSquare,
  itRSquare,
  itLBrace,
  itRBrace,
  itLess,
  itGreater,
  itEqual,
  itComma,
  itSemicolon,
  itPeriod,
  itColon,
  itExclamation,
  itQuote,
  itNot,
  itAssign
};

// One node of an expression tree. Children are indexes into the tree; -1 is a missing operand.
struct ExprNode {
  std::string Name; // registry name of the operation, or "Number"
  long double Value = 0;
  std::vector<std::int32_t> Args;
};

// A tree of nodes kept in one array, so neither releasing nor evaluating a deep tree recurses.
struct TExprTree {
  std::vector<ExprNode> Nodes;
  std::int32_t Root = -1;
  TVector Evaluate() const;
};

class TDParser {
public:
  TDParser(const char* data, std::int32_t size);
  explicit TDParser(std::string_view text);
  // Gives the final messages (unread input, unterminated string or comment) unless Finish ran.
  ~TDParser();
  TDParser(const TDParser&) = delete;
  TDParser& operator=(const TDParser&) = delete;

  void ReadInput();
  // The whole input as one expression: "MIN"/"MAX" give the limits, an empty or unusable expression
  // the default, and a value outside the range is reported and clamped.
  long double EvaluateInRange(long double min, long double def, long double max);
  // Numbers separated by ":" as seconds, minutes, hours and days counted from the right, in ms.
  std::uint32_t ReadDuration(std::uint32_t min, std::uint32_t max);
  // Kind is an index of the message table; paramCount 0 replaces "%1" only, 1 or more "%1" and "%2",
  // -1 nothing.
  void AddMessage(std::uint8_t kind, std::string_view p1 = {}, std::string_view p2 = {}, int paramCount = 0);
  bool Matches(std::string_view literal);
  void SkipBlanks();
  void Skip(std::int32_t count);
  std::int32_t ReadIntegerClamped(std::int32_t min, std::int32_t max);
  // The destructor's checks, run now; the destructor then does nothing more.
  void Finish();

  // The tree built by the last EvaluateInRange.
  static const TExprTree& LastTree();

  static constexpr std::int32_t MaxNesting = 256; // brackets, calls and not signs inside one another

  std::int32_t TokenStart = 0;
  std::uint8_t State = 0;
  const char* Data;
  std::int32_t Pos = 0;
  std::int32_t Size;
  std::int32_t LineStart = 0;
  std::int32_t LineIndex = 0;
  bool AtLineStart = true;
  std::int32_t BracketDepth = 0;
  std::int32_t MaxBracketDepth = 0;
  bool TooManyErrors = false;
  TParserMessages* Messages = nullptr;
  std::array<std::uint8_t, 256> Classes;
  TParserInputType InputType = itNone;
  std::string Id;
  long double NumValue = 0;
  std::int32_t IntValue = 0;
  bool EnableComments = false;
  bool EnableStrings = false;
  bool StopAtLineEnd = false;
  bool DotIsDecimal = true;
  std::int32_t SpaceMode = 0;
  std::string StringQuote = "'";
  std::string LineComment = "//";
  std::string BraceOpen = "{";
  std::string ParenOpen = "(*";
  std::string BraceClose = "}";
  std::string ParenClose = "*)";
  std::int32_t MaxIdentLength = 2147483647;
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";

private:
  std::uint8_t Peek(std::int32_t offset = 0) const {
    return Pos + offset < Size ? static_cast<std::uint8_t>(Data[Pos + offset]) : 0;
  }
  bool At(std::string_view literal) const;
  void ReadNumber();
  long double ReadMantissa(int base);
  void ReadSymbol();

  std::int32_t NewNode(std::string name, std::int32_t left = -1, std::int32_t right = -1, int argCount = 0);
  std::int32_t Expression();
  std::int32_t Term();
  std::int32_t PowerNode();
  std::int32_t Factor();
  std::int32_t Primary();
  std::int32_t Call();
  bool Enter();
  void Leave() { --Nesting; }
  bool IsCloser() const { return InputType == itRParen || InputType == itRSquare || InputType == itRBrace; }

  TExprTree* Tree = nullptr;
  std::int32_t Nesting = 0;
  std::int32_t OpenedOnLine = 0; // where the open string or comment started
  bool Abandoned = false; // nesting too deep: the rest of the input is given up
  bool Finished = false;
};

// The character classes the scanner starts from: letters and "_" 0, blanks 2, line ends 3, digits 6,
// "#" and "$" 7, the operators "+-^*/().,;%" 8 to 18, everything else 5.
const std::array<std::uint8_t, 256>& ParserCharClasses();

#include "evaluator/uParserMsg.h"

#include <memory>

#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "storage/uFiles.h"

namespace {

std::string LevelName(TMessageLevel level) {
  switch (level) {
  case mlConfirmation: return "Confirmation";
  case mlDebug: return "Debug";
  case mlInformation: return "Information";
  case mlWarning: return "Warning";
  case mlError: return "Error";
  case mlFatalError: return "Fatal Error";
  case mlNone: break;
  }
  return "None";
}

std::string Number(std::int32_t n) { return NumberToText(n, 0, ofDisplay); }

} // namespace

void TParserMessages::AddParserMessage(std::int32_t source, std::int32_t line, TMessageLevel level, std::string text,
                                       std::int32_t endColumn, std::int32_t startColumn) {
  auto message = std::make_unique<TParserMessage>();
  message->Source = source;
  message->Line = line;
  message->Level = level;
  message->Text = std::move(text);
  message->EndColumn = endColumn;
  message->StartColumn = startColumn;
  FItems.AddObject(std::move(message));
}

std::string TParserMessages::MessageLine(const TParserMessage& m) {
  // Appended piece by piece: a chain of operator+ trips a false -Wrestrict in g++ 12 at -O3.
  std::string line = "[";
  line.append(LevelName(m.Level)).append("] (").append(Number(m.Line + 1)).append(", ");
  line.append(Number(m.StartColumn + 1)).append("..").append(Number(m.EndColumn + 1)).append("): ");
  line.append(m.Text);
  return line;
}

std::string TParserMessages::MessagesText() const {
  std::string text;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += MessageLine((*this)[i]);
  }
  return text;
}

void TParserMessages::FillLines(std::vector<std::string>& lines) const {
  lines.clear();
  for (std::int32_t i = 0; i < Count(); ++i) lines.push_back(MessageLine((*this)[i]));
}

std::string TParserMessages::FileReportText(const std::string& fileName) const {
  // The messages follow the quoted name; they are no parameter, so nothing in them is replaced.
  return ReplaceParams(Translate("Parsing file %1"), {DisplayPath(fileName)}) + "\n" + MessagesText();
}

void TParserMessages::ShowAndClear(const std::string& fileName) {
  if (Count() == 0) return;
  if (!fileName.empty())
    Error(FileReportText(fileName));
  else
    Error("Parsing\n%1", {MessagesText()});
  Clear();
}

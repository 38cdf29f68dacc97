#include "uTextScan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "text/uStrings.h"

namespace {

// Calls whose string arguments are texts for the user.
const std::set<std::string, std::less<>> TextCalls = {
    "Translate",  "TranslateText",    "Tr",          "Information",    "Warning", "Error",    "Confirmation",
    "ErrorRetry", "ErrorRetryAnswer", "ShowMessage", "setWindowTitle", "setText", "setTitle", "setToolTip",
    "addAction",  "addMenu",          "addItem",     "addTab",         "AddItem", "QLabel",   "QPushButton",
    "QCheckBox",  "QRadioButton",     "QGroupBox",   "QAction"};

bool IdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A component name such as "File1" or "Exit1" is no text.
bool ComponentName(std::string_view text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.back()))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return IdentifierChar(c); });
}

std::string Unescape(std::string_view body) {
  std::string text;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      text.push_back(body[i]);
      continue;
    }
    const char c = body[++i];
    text.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
  }
  return text;
}

class TScanner {
public:
  TScanner(std::string_view source, std::string_view fileName) : Source(source), FileName(fileName) {}

  std::vector<TFoundText> Run() {
    while (Pos < Source.size()) Step();
    return Found;
  }

private:
  struct TCall {
    int Depth; // parenthesis depth inside the call
    int Braces;
  };

  void Add(const std::string& literal) {
    std::string text = Trim(RemoveAccelerators(literal));
    if (!TranslatableText(text) || ComponentName(text)) return;
    Found.push_back({text, std::string(FileName) + ":" + std::to_string(Line)});
  }

  bool Collecting() const {
    if (MarkedDeclaration) return true;
    return !Calls.empty() && Calls.back().Depth == Depth && Calls.back().Braces == Braces;
  }

  void Step() {
    const char c = Source[Pos];
    if (c == '\n') ++Line;
    if (Source.compare(Pos, 2, "//") == 0) {
      const std::size_t end = Source.find('\n', Pos);
      Comment(Source.substr(Pos, end - Pos));
      Pos = end == std::string_view::npos ? Source.size() : end;
      return;
    }
    if (Source.compare(Pos, 2, "/*") == 0) {
      const std::size_t end = Source.find("*/", Pos + 2);
      const std::string_view body = Source.substr(Pos, end - Pos);
      Line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
      Comment(body);
      Pos = end == std::string_view::npos ? Source.size() : end + 2;
      return;
    }
    if (c == '\'') {
      Pos = SkipQuoted(Pos, '\'');
      return;
    }
    if (c == '"') {
      std::string literal;
      // Adjacent literals are one text.
      for (;;) {
        const std::size_t end = SkipQuoted(Pos, '"');
        literal += Unescape(Source.substr(Pos + 1, end - Pos - 2));
        std::size_t next = end;
        while (next < Source.size() &&
               (Source[next] == ' ' || Source[next] == '\n' || Source[next] == '\t')) {
          if (Source[next] == '\n') ++Line;
          ++next;
        }
        Pos = end;
        if (next >= Source.size() || Source[next] != '"') break;
        Pos = next;
      }
      if (Collecting()) Add(literal);
      return;
    }
    if (IdentifierChar(c) && (Pos == 0 || !IdentifierChar(Source[Pos - 1]))) {
      std::size_t end = Pos;
      while (end < Source.size() && IdentifierChar(Source[end])) ++end;
      const std::string_view word = Source.substr(Pos, end - Pos);
      std::size_t next = end;
      while (next < Source.size() && (Source[next] == ' ' || Source[next] == '\t')) ++next;
      if (next < Source.size() && Source[next] == '(' && TextCalls.contains(word)) PendingCall = true;
      Pos = end;
      return;
    }
    switch (c) {
    case '(':
      ++Depth;
      if (PendingCall) Calls.push_back({Depth, Braces});
      PendingCall = false;
      break;
    case ')':
      if (!Calls.empty() && Calls.back().Depth == Depth) Calls.pop_back();
      --Depth;
      break;
    case '{':
      ++Braces;
      break;
    case '}':
      --Braces;
      break;
    case ';':
      if (Depth == 0) MarkedDeclaration = false;
      break;
    default:
      break;
    }
    ++Pos;
  }

  void Comment(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("shown translated") != std::string::npos) MarkedDeclaration = true;
  }

  std::size_t SkipQuoted(std::size_t start, char quote) const {
    std::size_t i = start + 1;
    while (i < Source.size() && Source[i] != quote) i += Source[i] == '\\' ? 2 : 1;
    return std::min(i + 1, Source.size());
  }

  std::string_view Source;
  std::string_view FileName;
  std::size_t Pos = 0;
  int Line = 1;
  int Depth = 0;
  int Braces = 0;
  bool PendingCall = false;
  bool MarkedDeclaration = false;
  std::vector<TCall> Calls;
  std::vector<TFoundText> Found;
};

} // namespace

bool TranslatableText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      ++i;
      continue;
    }
    if ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z')) return true;
  }
  return false;
}

std::vector<TFoundText> ScanSourceText(std::string_view source, std::string_view fileName) {
  return TScanner(source, fileName).Run();
}

std::vector<TFoundText> ScanSourceTree(const std::string& srcFolder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(srcFolder)) {
    const auto& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    if (path.parent_path().filename() == "cli") continue;
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  std::vector<TFoundText> found;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string name = std::filesystem::relative(path, srcFolder).string();
    for (auto& text : ScanSourceText(content, name)) found.push_back(std::move(text));
  }
  return found;
}

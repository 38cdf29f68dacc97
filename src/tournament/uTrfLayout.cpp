#include "tournament/uTrfLayout.h"

#include <algorithm>

#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct TTitleCode {
  std::string_view Text;
  TFIDETitle Title;
};
// The format's codes, then the letters of the rating list.
constexpr TTitleCode TitleCodes[] = {{"GM", ftGM},   {"IM", ftIM},   {"WGM", ftWGM}, {"FM", ftFM},
                                     {"WIM", ftWIM}, {"WFM", ftWFM}, {"g", ftGM},    {"m", ftIM},
                                     {"wg", ftWGM},  {"f", ftFM},    {"wm", ftWIM},  {"wf", ftWFM}};

// What a result character means in a cell with an opponent and in one without ("0000").
struct TResultChar {
  char Char;
  int Game;
  int Bye;
};
constexpr TResultChar ResultChars[] = {{' ', rsNone, rsLossForfeit},
                                       {'1', rsWin, rsWinForfeit},
                                       {'W', rsWin, rsWinForfeit},
                                       {'=', rsDraw, rsDraw},
                                       {'D', rsDraw, rsDraw},
                                       {'H', rsDraw, rsDraw},
                                       {'0', rsLoss, rsLossForfeit},
                                       {'L', rsLoss, rsLossForfeit},
                                       {'+', rsWinForfeit, rsWinForfeit},
                                       {'-', rsLossForfeit, rsLossForfeit},
                                       {'Z', rsLossForfeit, rsLossForfeit},
                                       {'F', rsFree, rsFree},
                                       {'U', rsFree, rsFree}};

const TResultChar* FindResultChar(char c) {
  for (const TResultChar& r : ResultChars)
    if (r.Char == Upper(c)) return &r;
  return nullptr;
}

} // namespace

std::size_t TrfCharLength(std::string_view text, std::size_t pos) {
  return Utf8CharLength(text, pos);
}

int TrfCharCount(std::string_view text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += TrfCharLength(text, pos)) ++count;
  return count;
}

void TTrfColumns::Assign(std::string_view line) {
  Line = line;
  Starts.clear();
  for (std::size_t pos = 0; pos < line.size(); pos += TrfCharLength(line, pos))
    Starts.push_back(static_cast<std::uint32_t>(pos));
  Starts.push_back(static_cast<std::uint32_t>(line.size()));
}

std::string_view TTrfColumns::Text(int first, int last) const {
  first = std::max(first, 1);
  last = std::min(last, Count());
  if (last < first) return {};
  const std::size_t begin = Starts[static_cast<std::size_t>(first - 1)];
  return Line.substr(begin, Starts[static_cast<std::size_t>(last)] - begin);
}

std::string_view TTrfColumns::Number(TTrfField field) const {
  if (IsDigit(At(field.First - 1)) && IsDigit(At(field.First))) return Text(field.First - 1, field.Last);
  return Text(field);
}

char TTrfColumns::At(int column) const {
  if (column < 1 || column > Count()) return ' ';
  return Line[Starts[static_cast<std::size_t>(column - 1)]];
}

int TTrfColumns::ColumnOf(std::size_t byteOffset) const {
  const auto it = std::upper_bound(Starts.begin(), Starts.end() - 1, static_cast<std::uint32_t>(byteOffset));
  return static_cast<int>(it - Starts.begin());
}

TTrfLine::TTrfLine(std::string& out) : Out(out) {}

void TTrfLine::Put(int column, std::string_view text) {
  if (Columns < column - 1) {
    Out.append(static_cast<std::size_t>(column - 1 - Columns), ' ');
    Columns = column - 1;
  }
  Out += text;
  Columns += TrfCharCount(text);
}

void TTrfLine::PutRight(TTrfField field, std::string_view text) {
  Put(std::max(field.Last - TrfCharCount(text) + 1, Columns + 1), text);
}

void TTrfLine::End() {
  Out += "\r\n";
  Columns = 0;
}

std::string_view TrfTitleText(TFIDETitle title) {
  return FIDETitleNames[title < FIDETitleCount ? title : 0];
}

TFIDETitle TrfTitleFromText(std::string_view text, bool& known) {
  const std::string code = Trim(text);
  known = true;
  if (code.empty()) return ft;
  for (const TTitleCode& t : TitleCodes)
    if (SameText(code, t.Text)) return t.Title;
  known = false;
  return ft;
}

char TrfGameResultChar(TResult code) {
  constexpr char chars[ResultCount] = {' ', '1', '=', '0', '+', '-', '-', ' ', 'F'};
  return code < ResultCount ? chars[code] : ' ';
}

int TrfGameResultCode(char c) {
  const TResultChar* r = FindResultChar(c);
  return r ? r->Game : -1;
}

int TrfGameCode(int whiteCode, int blackCode) {
  if (whiteCode < 0 || blackCode < 0) return -1;
  if (whiteCode == rsLossForfeit && blackCode == rsLossForfeit) return rsAborted;
  return blackCode == InverseResult(static_cast<TResult>(whiteCode)) ? whiteCode : -1;
}

char TrfByeChar(TResult code) {
  constexpr char chars[ResultCount] = {'Z', '+', 'H', 'Z', '+', 'Z', 'Z', 'Z', 'F'};
  return code < ResultCount ? chars[code] : 'Z';
}

int TrfByeCode(char c) {
  const TResultChar* r = FindResultChar(c);
  return r ? r->Bye : -1;
}

bool TrfIsPairingBye(char c) {
  return Upper(c) == TrfPairingBye;
}

bool TrfNotRatedChar(char c) {
  const char u = Upper(c);
  return u == 'W' || u == 'D' || u == 'L';
}

std::string TrfDateText(double date) {
  if (date == 0) return {};
  std::string text = DateText(date, ofFile);
  if (text.size() != 10) return {};
  std::replace(text.begin(), text.end(), '-', '/');
  return text;
}

TTrfDateKind TrfReadDate(std::string_view text, double& date) {
  date = 0;
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return tdNone;
  std::vector<std::string> groups(1);
  for (char c : trimmed) {
    if (IsDigit(c)) {
      if (groups.back().size() >= 4) return tdBad;
      groups.back() += c;
    } else if (c == '/' || c == '-' || c == '.') {
      groups.emplace_back();
    } else {
      return tdBad;
    }
  }
  for (const std::string& g : groups)
    if (g.empty()) return tdBad;
  int year = 0, month = 0, day = 0;
  if (groups.size() == 1 && groups[0].size() == 4) {
    year = std::stoi(groups[0]);
  } else if (groups.size() == 3 && groups[1].size() <= 2) {
    if (groups[0].size() == 4 && groups[2].size() <= 2) {
      year = std::stoi(groups[0]);
      day = std::stoi(groups[2]);
    } else if (groups[2].size() == 4 && groups[0].size() <= 2) {
      year = std::stoi(groups[2]);
      day = std::stoi(groups[0]);
    } else {
      return tdBad;
    }
    month = std::stoi(groups[1]);
  } else {
    return tdBad;
  }
  if (year == 0 && month == 0 && day == 0) return tdNone;
  if (month == 0 || day == 0) return TryEncodeDate(year, 1, 1, date) ? tdYearOnly : tdBad;
  return TryEncodeDate(year, month, day, date) ? tdDate : tdBad;
}

std::string TrfNameText(std::string_view name) {
  std::string text(name);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  text = Trim(text);
  if (text.find(',') == std::string::npos) {
    const std::size_t space = text.rfind(' ');
    if (space != std::string::npos) text = text.substr(space + 1) + ", " + TrimRight(text.substr(0, space));
  }
  const int width = TrfNameField.Last - TrfNameField.First + 1;
  std::size_t pos = 0;
  for (int n = 0; n < width && pos < text.size(); ++n) pos += TrfCharLength(text, pos);
  // Trimmed again: the moved word may start with characters a reader trims away.
  return Trim(std::string_view(text).substr(0, pos));
}

std::string TrfStoredText(std::string_view text) {
  std::string stored = Trim(text);
  std::replace(stored.begin(), stored.end(), ';', ',');
  return stored;
}

bool TrfNumber(std::string_view text, std::int64_t max, std::int64_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    if (value > max) return false;
  }
  return true;
}

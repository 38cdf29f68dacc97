#include "tournament/uTrfLayout.h"

#include <algorithm>

#include "storage/uFiles.h"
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
constexpr TTitleCode TitleCodes[] = {{"GM", ftGM},   {"IM", ftIM},   {"FM", ftFM},   {"CM", ftCM},
                                     {"WGM", ftWGM}, {"WIM", ftWIM}, {"WFM", ftWFM}, {"WCM", ftWCM},
                                     {"g", ftGM},    {"m", ftIM},    {"f", ftFM},    {"c", ftCM},
                                     {"wg", ftWGM},  {"wm", ftWIM},  {"wf", ftWFM},  {"wc", ftWCM}};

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
                                       {'U', rsFree, rsFree},
                                       // A game not played yet (2026 layout); without an opponent
                                       // nobody plays, as with a blank.
                                       {'*', rsNone, rsLossForfeit}};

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
  // A won desk without an opponent is a full-point bye: other programs score it as a win.
  constexpr char chars[ResultCount] = {'Z', 'F', 'H', 'Z', '+', 'Z', 'Z', 'Z', 'F'};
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

std::string TrfYearText(double date) {
  const std::string text = TrfDateText(date);
  return text.empty() ? text : text.substr(0, 4) + "/00/00";
}

TTourType TrfTourTypeOf(std::string_view text, bool* known) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (known != nullptr) *known = true;
  if (lower.find("robin") != std::string::npos || lower.find("everybody") != std::string::npos) return ttEvery;
  if (lower.find("knock") != std::string::npos || lower.find("elimination") != std::string::npos) return ttKnockOut;
  // The 2026 codes of Swiss systems: FIDE_DUTCH_2026, FIDE_DUBOV, FIDE_BURSTEIN, CUSTOM_SWISS ...
  const bool swiss = lower.find("swiss") != std::string::npos || lower.find("dutch") != std::string::npos ||
                     lower.find("dubov") != std::string::npos || lower.find("burstein") != std::string::npos;
  if (known != nullptr) *known = swiss;
  return ttSwiss;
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

namespace {

std::string OneLineName(std::string_view name) {
  std::string text(name);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return Trim(text);
}

// Cut to the column's width; trimmed again, as a reader trims the column.
std::string NameColumn(std::string_view text) {
  const int width = TrfNameField.Last - TrfNameField.First + 1;
  std::size_t pos = 0;
  for (int n = 0; n < width && pos < text.size(); ++n) pos += TrfCharLength(text, pos);
  return Trim(text.substr(0, pos));
}

} // namespace

std::string TrfNameText(std::string_view name) {
  return NameColumn(OneLineName(name));
}

std::string TrfTurnedNameText(std::string_view name) {
  std::string text = OneLineName(name);
  if (text.find(',') == std::string::npos) {
    const std::size_t space = text.rfind(' ');
    if (space != std::string::npos) text = text.substr(space + 1) + ", " + TrimRight(text.substr(0, space));
  }
  return NameColumn(text);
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

TTrfRecordKind TrfRecordKindOf(std::string_view line) {
  const auto isCodeChar = [](char c) { return IsDigit(c) || (Upper(c) >= 'A' && Upper(c) <= 'Z'); };
  if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, isCodeChar) ||
      (line.size() > 3 && line[3] != ' '))
    return trNoRecord;
  const std::string_view code = line.substr(0, 3);
  if (code == TrfTeamRecord || code == "801" || code == "802" || (code[0] == '3' && IsDigit(code[1]) && IsDigit(code[2])))
    return trTeam;
  // The tournament section: 012 to 222, every code ending in 2; and the colour configuration.
  if ((code[0] == '0' || code[0] == '1' || code[0] == '2') && IsDigit(code[1]) && code[2] == '2') return trKept;
  if (code == TrfConfigurationRecord) return trKept;
  // Accelerations, forbidden pairs, national rating records and whatever else a later layout
  // brings: they may name players by start rank.
  return trPlayers;
}

namespace {

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); 0 for its unassigned bytes.
constexpr char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    char32_t c = u;
    if (u >= 0x80 && u < 0xA0) c = Cp1252High[u - 0x80] != 0 ? Cp1252High[u - 0x80] : 0xFFFD;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// Federations whose players' names are written in the Central European character set.
constexpr std::string_view CentralEuropean[] = {"CZE", "SVK", "POL", "HUN", "SLO", "CRO", "BIH",
                                                "SRB", "MNE", "ROU", "ALB", "MKD", "KOS"};

bool IsCentralEuropean(std::string_view federation) {
  return std::find(std::begin(CentralEuropean), std::end(CentralEuropean), federation) !=
         std::end(CentralEuropean);
}

} // namespace

std::string TrfDecodeText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  // In a single-byte file columns are bytes: the federation of a player record is at 54-56.
  std::int32_t central = 0, western = 0;
  std::string tournamentFederation;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (line.substr(0, 4) == "032 ") tournamentFederation = Trim(line.substr(4, 3));
    if (line.substr(0, 3) != TrfPlayerRecord || line.size() < 56) continue;
    if (std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      continue;
    std::string federation(line.substr(53, 3));
    std::transform(federation.begin(), federation.end(), federation.begin(), Upper);
    if (Trim(federation).empty()) continue;
    ++(IsCentralEuropean(federation) ? central : western);
  }
  if (central == western && !tournamentFederation.empty()) {
    std::transform(tournamentFederation.begin(), tournamentFederation.end(), tournamentFederation.begin(),
                   Upper);
    if (!IsCentralEuropean(tournamentFederation)) ++western;
  }
  return western > central ? Cp1252ToUtf8(bytes) : Windows1250ToUtf8(bytes);
}

std::vector<std::int32_t> TrfStartRankOrder(const TTour& tour) {
  const std::int32_t count =
      std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()));
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return tour.Players[static_cast<std::size_t>(a)].Lot < tour.Players[static_cast<std::size_t>(b)].Lot;
  });
  return order;
}

std::string TrfPlayersKey(const TTour& tour) {
  const std::vector<std::int32_t> order = TrfStartRankOrder(tour);
  std::uint64_t hash = 14695981039346656037ull; // FNV-1a
  for (std::int32_t i : order)
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (static_cast<std::uint32_t>(i) >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  static constexpr char digits[] = "0123456789abcdef";
  std::string key = std::to_string(order.size()) + ":";
  for (int shift = 60; shift >= 0; shift -= 4) key += digits[(hash >> shift) & 0xF];
  return key;
}

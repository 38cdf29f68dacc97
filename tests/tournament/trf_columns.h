#pragma once
// A reader and writer of tournament report files made for the tests alone, straight from the
// format's published column table, so that the program's own code is checked against the layout
// and not against itself. It is strict where the program is lenient: every separator column must be
// blank, and every field must sit in its own columns.

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trfcheck {

// The characters of a UTF-8 line, one string each, so that columns count characters.
inline std::vector<std::string> Characters(std::string_view line) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    chars.emplace_back(line.substr(i, n));
    i += n;
  }
  return chars;
}

// Columns first..last (from 1) of a line, blank beyond its end.
inline std::string Columns(const std::vector<std::string>& chars, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c)
    text += c <= static_cast<int>(chars.size()) ? chars[static_cast<std::size_t>(c - 1)] : " ";
  return text;
}

inline std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct TCell {
  std::string Opponent; // four columns as written
  char Colour = ' ';
  char Result = ' ';
};

struct TPlayerLine {
  int Line = 0; // from 1
  std::string StartRank, Sex, Title, Name, Rating, Federation, FideId, Born, Points, Rank;
  std::vector<TCell> Cells;
};

struct TReport {
  std::map<std::string, std::vector<std::string>> Header; // code -> values from column 5
  std::vector<TPlayerLine> Players;
  std::vector<std::string> Problems; // "line N: ..."
};

inline TReport Read(const std::string& text) {
  TReport report;
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    ++lineNumber;
    auto problem = [&](const std::string& what) {
      report.Problems.push_back("line " + std::to_string(lineNumber) + ": " + what);
    };
    const auto chars = Characters(line);
    const std::string code = Columns(chars, 1, 3);
    if (code == "###") continue;
    if (code != "001") {
      if (Columns(chars, 4, 4) != " ") problem("column 4 of a header record is not blank");
      report.Header[code].push_back(Columns(chars, 5, static_cast<int>(chars.size())));
      continue;
    }
    TPlayerLine p;
    p.Line = lineNumber;
    // The published table: 5-8 start rank, 10 sex, 11-13 title, 15-47 name, 49-52 rating,
    // 54-56 federation, 58-68 FIDE number, 70-79 birth date, 81-84 points, 86-89 rank, and from
    // 92 on ten columns per round: 92-95 opponent, 97 colour, 99 result.
    p.StartRank = Columns(chars, 5, 8);
    p.Sex = Columns(chars, 10, 10);
    p.Title = Columns(chars, 11, 13);
    p.Name = Columns(chars, 15, 47);
    p.Rating = Columns(chars, 49, 52);
    p.Federation = Columns(chars, 54, 56);
    p.FideId = Columns(chars, 58, 68);
    p.Born = Columns(chars, 70, 79);
    p.Points = Columns(chars, 81, 84);
    p.Rank = Columns(chars, 86, 89);
    for (int blank : {4, 9, 14, 48, 53, 57, 69, 80, 85, 90, 91})
      if (Columns(chars, blank, blank) != " ") problem("column " + std::to_string(blank) + " is not blank");
    const int length = static_cast<int>(chars.size());
    if (length > 89 && (length - 89) % 10 != 0) problem("the round cells are not whole");
    for (int first = 92; first <= length; first += 10) {
      for (int blank : {first - 2, first - 1, first + 4, first + 6})
        if (Columns(chars, blank, blank) != " ") problem("column " + std::to_string(blank) + " is not blank");
      p.Cells.push_back({Columns(chars, first, first + 3), Columns(chars, first + 5, first + 5)[0],
                         Columns(chars, first + 7, first + 7)[0]});
    }
    report.Players.push_back(std::move(p));
  }
  return report;
}

// Points of a result character by the format's default scoring (tenths).
inline int DefaultPoints(char result) {
  switch (result) {
  case '1':
  case '+':
  case 'W':
  case 'F':
  case 'U':
    return 10;
  case '=':
  case 'D':
  case 'H':
    return 5;
  default:
    return 0;
  }
}

// The points a pairing program counts, from the points lines "BBW" ... "BBU" of a report when it has
// them (tenths): win, draw, played loss, zero-point bye, forfeit loss, pairing-allocated bye.
struct TPointLines {
  int Win = 10, Draw = 5, Loss = 0, Zero = 0, ForfeitLoss = 0, Pab = -1;
};

inline TPointLines PointLines(const TReport& report) {
  TPointLines p;
  auto tenths = [&](const char* code, int& value) {
    const auto it = report.Header.find(code);
    if (it == report.Header.end() || it->second.empty()) return;
    value = static_cast<int>(std::lround(std::stod(it->second.front()) * 10));
  };
  tenths("BBW", p.Win);
  tenths("BBD", p.Draw);
  tenths("BBL", p.Loss);
  tenths("BBZ", p.Zero);
  tenths("BBF", p.ForfeitLoss);
  tenths("BBU", p.Pab);
  if (p.Pab < 0) p.Pab = p.Win;
  return p;
}

// A cell's points as the pairing programs' published rules have them: "+", "W", "1" and "F" a win,
// "U" the pairing-allocated bye, "=", "D" and "H" a draw, "0" and "L" a played loss, "-" against an
// opponent a forfeit loss, and "Z", a blank or "-" without one a zero-point bye.
inline int CellPoints(const TCell& cell, const TPointLines& p) {
  const bool opponent = cell.Opponent != "0000" && Trimmed(cell.Opponent) != "";
  switch (cell.Result) {
  case '+':
  case 'W':
  case '1':
  case 'F':
    return p.Win;
  case 'U':
    return p.Pab;
  case '=':
  case 'D':
  case 'H':
    return p.Draw;
  case '0':
  case 'L':
    return p.Loss;
  case '-':
    return opponent ? p.ForfeitLoss : p.Zero;
  default:
    return p.Zero;
  }
}

// A player record written by the same table, for fixtures made on the fly.
struct TPlayerSpec {
  std::string StartRank, Title, Name, Rating, Born;
  std::vector<TCell> Cells;
  std::string Sex = "", Federation = "", FideId = "", Points = "";
};

inline std::string Write(const TPlayerSpec& p) {
  std::vector<std::string> chars(89, " ");
  auto put = [&](int first, int width, const std::string& text, bool right) {
    auto c = Characters(text);
    const int start = right ? first + width - static_cast<int>(c.size()) : first;
    for (std::size_t k = 0; k < c.size(); ++k) chars[static_cast<std::size_t>(start - 1) + k] = c[k];
  };
  put(1, 3, "001", false);
  put(5, 4, p.StartRank, true);
  put(11, 3, p.Title, true);
  put(15, 33, p.Name, false);
  put(49, 4, p.Rating, true);
  put(10, 1, p.Sex, false);
  put(54, 3, p.Federation, false);
  put(58, 11, p.FideId, true);
  put(70, 10, p.Born, false);
  put(81, 4, p.Points, true);
  std::string line;
  for (const auto& c : chars) line += c;
  for (const TCell& cell : p.Cells) {
    std::string opponent = cell.Opponent;
    while (opponent.size() < 4) opponent = " " + opponent;
    line += "  " + opponent + " " + cell.Colour + " " + cell.Result;
  }
  return line;
}

} // namespace trfcheck

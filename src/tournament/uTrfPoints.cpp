/*
 * Converts points between text, tenths of a point and the tournament's score slots.
 * TTrfPointsReader collects values line by line, a later one replacing an earlier one, and
 * Points() fills the gaps at the end, so that a default such as the forfeit win follows whatever
 * win the lines settled on. ApplyTrfPoints and TrfPointsOf carry the result into and out of the
 * tournament, TrfPointsLines writes it, and TrfCellPoints looks up what a single round cell is
 * worth.
 */
#include "tournament/uTrfPoints.h"

#include <algorithm>
#include <cstdlib>

#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uTrfLayout.h"

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The whitespace-separated words of a line after its code.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // The start is clamped because substr throws when it lies beyond the end, as it would for a line
  // shorter than three characters.
  for (char c : line.substr(std::min<std::size_t>(line.size(), 3))) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is emptied before the next word is
      // gathered.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

} // namespace

std::string TrfPointsText(std::int32_t tenths) {
  return NumberToText(tenths, 1, ofFile);
}

// The sign is taken off first and put back at the end: "-1.0" is read as 1 and 0, makes 10 and
// returns -10. Either side of the dot may be empty but not both, so ".5" gives 5 and "3." gives
// 30. On false, tenths is left untouched.
bool TrfReadPoints(std::string_view text, std::int32_t& tenths) {
  std::string t = Trim(text);
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.erase(0, 1);
  const std::size_t dot = t.find('.');
  const std::string whole = t.substr(0, dot), fraction = dot == std::string::npos ? "" : t.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return false;
  // Six digits keep stoi from throwing and the result at or below 9999999 tenths, well inside 32
  // bits.
  if (whole.size() > 6 || whole.find_first_not_of("0123456789") != std::string::npos ||
      fraction.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // Hundredths and finer have no place: only zeros may follow the tenths.
  if (fraction.size() > 1 && fraction.find_first_not_of('0', 1) != std::string::npos) return false;
  const std::int32_t value = (whole.empty() ? 0 : std::stoi(whole)) * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
  tenths = negative ? -value : value;
  return true;
}

void TTrfPointsReader::Set(TItem item, std::int32_t tenths) {
  Values[item] = tenths;
  Any = true;
}

// Values are stored while the line is read, so those before a bad word stay set even when the line
// is refused.
bool TTrfPointsReader::Read(std::string_view line, std::string& problem) {
  const std::string code(line.substr(0, 3));
  const std::vector<std::string> words = Words(line);
  auto value = [&](const std::string& text, std::int32_t& tenths) {
    if (TrfReadPoints(text, tenths)) return true;
    problem = ReplaceParams(Translate("points %1 in %2"), {text, code});
    return false;
  };
  std::int32_t tenths = 0;
  if (code.size() == 3 && code.compare(0, 2, TrfPointsLinePrefix) == 0) {
    static constexpr struct {
      char Letter;
      TItem Item;
    } items[] = {{'W', piWin}, {'D', piDraw}, {'L', piLoss}, {'Z', piZeroBye}, {'F', piForfeitLoss}, {'U', piPab}};
    for (const auto& i : items)
      if (Upper(code[2]) == i.Letter) {
        if (words.size() != 1 || !TrfReadPoints(words[0], tenths)) {
          problem = ReplaceParams(Translate("points %1 in %2"), {Trim(line.substr(3)), code});
          return false;
        }
        Set(i.Item, tenths);
        return true;
      }
    problem = ReplaceParams(Translate("the record %1"), {code});
    return false;
  }
  if (code == TrfPointsRecord) {
    // A symbol and its points, every nine columns; a symbol may touch its points ("W10.0").
    for (std::size_t k = 0; k < words.size(); ++k) {
      // "W 3.0" comes as two words and the second is consumed here by ++k; "W10.0" is one word and
      // is split after its first character. A symbol at the end with nothing behind it leaves
      // points empty, which value() refuses.
      std::string symbol = words[k], points;
      if (symbol.size() > 1) {
        points = symbol.substr(1);
        symbol.resize(1);
      } else if (k + 1 < words.size()) {
        points = words[++k];
      }
      if (!value(points, tenths)) return false;
      switch (Upper(symbol[0])) {
      case 'W':
        Set(piWin, tenths);
        break;
      case 'D':
        Set(piDraw, tenths);
        break;
      case 'L':
        Set(piLoss, tenths);
        break;
      case 'A':
      case 'Z':
        Set(piZeroBye, tenths);
        Set(piForfeitLoss, tenths);
        break;
      case 'P':
        Set(piPab, tenths);
        break;
      case 'X': // an unknown or adjourned result: there is none in the cells
        break;
      default:
        problem = ReplaceParams(Translate("points %1 in %2"), {words[k], code});
        return false;
      }
    }
    return true;
  }
  if (code == TrfScoringRecord) {
    // CODE=VALUE pairs; W and D stand for every kind of win and draw. Points by colour have no
    // place when they differ.
    struct TSingle {
      std::string_view Name;
      TItem Item;
    };
    static constexpr TSingle singles[] = {{"ZPB", piZeroBye}, {"HPB", piHalfBye},    {"FPB", piFullBye},
                                          {"PAB", piPab},     {"FW", piForfeitWin}, {"FL", piForfeitLoss}};
    std::optional<std::int32_t> white[3], black[3];
    for (const std::string& word : words) {
      const std::size_t eq = word.find('=');
      std::string name = word.substr(0, eq);
      for (char& c : name) c = Upper(c);
      // value() has already named a number it could not read, so the message below is filled in
      // just for a word without "=". That test relies on the caller passing an empty problem.
      if (eq == std::string::npos || !value(word.substr(eq + 1), tenths)) {
        if (problem.empty()) problem = ReplaceParams(Translate("points %1 in %2"), {word, code});
        return false;
      }
      // The short form also sets the kinds that follow from it, and later words replace earlier
      // ones: "W=3 FW=2" ends with a played win of 30 and a forfeit win of 20.
      if (name == "W") {
        white[0] = black[0] = tenths;
        Set(piForfeitWin, tenths);
        Set(piFullBye, tenths);
      } else if (name == "D") {
        white[1] = black[1] = tenths;
        Set(piHalfBye, tenths);
      } else if (name == "WW" || name == "BW" || name == "WD" || name == "BD" || name == "WL" || name == "BL") {
        // The second letter picks the result and the first the colour, so "BD" goes to black[1].
        const int kind = name[1] == 'W' ? 0 : name[1] == 'D' ? 1 : 2;
        (name[0] == 'W' ? white : black)[kind] = tenths;
      } else {
        const auto single = std::find_if(std::begin(singles), std::end(singles),
                                         [&](const TSingle& c) { return c.Name == name; });
        if (single == std::end(singles)) {
          problem = ReplaceParams(Translate("points %1 in %2"), {word, code});
          return false;
        }
        Set(single->Item, tenths);
      }
    }
    constexpr TItem kinds[3] = {piWin, piDraw, piLoss};
    // Colours are compared after the whole line is read, so their order in it does not matter. One
    // colour alone counts for both: "WW=3" without "BW" gives a win of 30.
    for (int kind = 0; kind < 3; ++kind) {
      if (white[kind] && black[kind] && *white[kind] != *black[kind]) {
        problem = Translate("points that differ by colour");
        return false;
      }
      if (white[kind] || black[kind]) Set(kinds[kind], white[kind] ? *white[kind] : *black[kind]);
    }
    return true;
  }
  problem = ReplaceParams(Translate("the record %1"), {code});
  return false;
}

TTrfPoints TTrfPointsReader::Points() const {
  TTrfPoints p;
  // Win and Draw have to be settled before the items that fall back on them. With "BBW 3.0" as the
  // one line, the forfeit win, the full-point bye and the pairing's bye become 30 too, while the
  // draw and the half-point bye stay at 5.
  auto get = [&](TItem item, std::int32_t def) { return Values[item] ? *Values[item] : def; };
  p.Win = get(piWin, 10);
  p.Draw = get(piDraw, 5);
  p.Loss = get(piLoss, 0);
  p.ForfeitWin = get(piForfeitWin, p.Win);
  p.ForfeitLoss = get(piForfeitLoss, 0);
  p.ZeroBye = get(piZeroBye, 0);
  p.HalfBye = get(piHalfBye, p.Draw);
  p.FullBye = get(piFullBye, p.Win);
  p.Pab = get(piPab, p.Win);
  return p;
}

TTrfPoints TrfPointsOf(const TTour& tour) {
  const auto& s = tour.Scores;
  TTrfPoints p;
  p.Win = s[WinScore];
  p.Draw = s[DrawScore];
  p.Loss = s[LoseScore];
  p.ForfeitWin = s[WinCScore];
  p.ForfeitLoss = s[LoseCScore];
  p.ZeroBye = 0;
  p.HalfBye = s[DrawScore];
  p.FullBye = s[WinScore];
  p.Pab = s[FreeRoundScore];
  return p;
}

bool IsStandardTrfPoints(const TTrfPoints& points) {
  // The member defaults of TTrfPoints are the standard here; changing one of them changes which
  // tournaments count as standard.
  return points == TTrfPoints{};
}

std::vector<std::string> TrfPointsLines(const TTrfPoints& points) {
  std::vector<std::string> lines;
  const std::pair<char, std::int32_t> bb[] = {{'W', points.Win},     {'D', points.Draw},
                                              {'L', points.Loss},    {'Z', points.ZeroBye},
                                              {'F', points.ForfeitLoss}, {'U', points.Pab}};
  for (const auto& [letter, value] : bb) {
    std::string line = std::string(TrfPointsLinePrefix) + letter + " ";
    const std::string text = TrfPointsText(value);
    // Pads to four characters so the points end in one column: 30 gives "BBW  3.0", 100 gives "BBW
    // 10.0".
    if (text.size() < 4) line.append(4 - text.size(), ' ');
    lines.push_back(line + text);
  }
  // The 2026 record: only the values that are not its defaults, a symbol every nine columns from
  // column 6 with its points in the four columns after it.
  std::string record;
  TTrfLine out(record);
  out.Put(1, TrfPointsRecord);
  int column = 6;
  // The pairing's bye is compared with the win, not with 10, because the reader falls back on the
  // win for it. The values below are matched by position, so both arrays must keep the same order.
  const std::pair<char, bool> symbols[] = {{'W', points.Win != 10},
                                           {'D', points.Draw != 5},
                                           {'L', points.Loss != 0},
                                           {'A', points.ZeroBye != 0},
                                           {'P', points.Pab != points.Win}};
  const std::int32_t values[] = {points.Win, points.Draw, points.Loss, points.ZeroBye, points.Pab};
  for (std::size_t k = 0; k < std::size(symbols); ++k) {
    if (!symbols[k].second) continue;
    out.Put(column, std::string(1, symbols[k].first));
    out.PutRight({column + 1, column + 4}, TrfPointsText(values[k]));
    column += 9;
  }
  // The column has moved only if a symbol was written; otherwise the record would be a bare code.
  if (column > 6) lines.push_back(record);
  return lines;
}

// The three byes other than the pairing's have no slot of their own: TrfPointsOf gives back 0, the
// draw and the win for them, whatever the file said.
void ApplyTrfPoints(TTour& tour, const TTrfPoints& points) {
  auto& s = tour.Scores;
  s[WinScore] = points.Win;
  s[DrawScore] = points.Draw;
  s[LoseScore] = points.Loss;
  s[WinCScore] = points.ForfeitWin;
  s[LoseCScore] = points.ForfeitLoss;
  // Both sides of an aborted game lost by forfeit.
  s[AbortScore] = points.ForfeitLoss;
  s[FreeRoundScore] = points.Pab;
}

// "H", "F" and "U" are byes and count nothing beside an opponent. "-" means two things: a forfeit
// loss with an opponent, a zero-point bye without one.
std::int32_t TrfCellPoints(const TTrfPoints& points, bool withOpponent, char result) {
  switch (Upper(result)) {
  case '1':
  case 'W':
    return points.Win;
  case '+':
    return points.ForfeitWin;
  case '=':
  case 'D':
    return points.Draw;
  case '0':
  case 'L':
    return points.Loss;
  case 'H':
    return withOpponent ? 0 : points.HalfBye;
  case 'F':
    return withOpponent ? 0 : points.FullBye;
  case 'U':
    return withOpponent ? 0 : points.Pab;
  case '-':
    return withOpponent ? points.ForfeitLoss : points.ZeroBye;
  default: // "Z", a blank, "*": nothing played
    return withOpponent ? 0 : points.ZeroBye;
  }
}

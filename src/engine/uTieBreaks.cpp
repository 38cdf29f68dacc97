// The tie-break catalogue: names, codes, the default list and the presets, and the text of values.

#include "engine/uTieBreaks.h"

#include <array>
#include <cctype>

#include "engine/uEloFunctions.h"
#include "engine/uTexts.h"
#include "engine/uTour.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"

namespace {

// The names are shown translated.
constexpr std::array<const char*, TieBreakKindCount> Names = {
    "Buchholz",
    "Fore Buchholz",
    "Average of Opponents' Buchholz",
    "Sonneborn-Berger",
    "Koya System",
    "Direct Encounter",
    "Number of Wins",
    "Number of Games Won",
    "Number of Games Played with Black",
    "Number of Games Won with Black",
    "Progressive Scores",
    "Rounds Elected to Play",
    "Average Rating of Opponents",
    "Tournament Performance Rating",
    "Perfect Tournament Performance",
    "Average Performance Rating of Opponents",
    "Average Perfect Performance of Opponents",
    "Buchholz of the decided games",
    "Median Buchholz of the decided games",
    "Sonneborn-Berger of the decided games",
};

// Acronym, name, decimals, cuts, limit, rating-based.
constexpr std::array<TTieBreakInfo, TieBreakKindCount> Infos = {{
    {"BH", Names[tbBH], 1, true, false, false},
    {"FB", Names[tbFB], 1, true, false, false},
    {"AOB", Names[tbAOB], 2, false, false, false},
    {"SB", Names[tbSB], 2, true, false, false},
    {"KS", Names[tbKS], 1, false, true, false},
    {"DE", Names[tbDE], 2, false, false, false},
    {"WIN", Names[tbWIN], 0, false, false, false},
    {"WON", Names[tbWON], 0, false, false, false},
    {"BPG", Names[tbBPG], 0, false, false, false},
    {"BWG", Names[tbBWG], 0, false, false, false},
    {"PS", Names[tbPS], 1, true, false, false},
    {"REP", Names[tbREP], 0, false, false, false},
    {"ARO", Names[tbARO], 0, true, false, true},
    {"TPR", Names[tbTPR], 0, false, false, true},
    {"PTP", Names[tbPTP], 0, false, false, true},
    {"APRO", Names[tbAPRO], 0, false, false, true},
    {"APPO", Names[tbAPPO], 0, false, false, true},
    {"Buch.", Names[tbBuchholz], 1, false, false, false},
    {"M-Buch.", Names[tbMedianBuchholz], 1, false, false, false},
    {"S-B.", Names[tbSonnebornBerger], 2, false, false, false},
}};

constexpr std::array<const char*, TieBreakModifierCount> ModifierCodes = {"", "C1", "C2", "M1", "M2"};
// Shown translated after the tie-break's name.
constexpr std::array<const char*, TieBreakModifierCount> ModifierNames = {"", "Cut-1", "Cut-2", "Median-1",
                                                                          "Median-2"};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// "+2", "-1" or "2": the Koya limit in half points, within what a tournament could use.
bool ParseLimit(std::string_view text, std::int32_t& limit) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 4) return false;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  limit = negative ? -value : value;
  return true;
}

} // namespace

const TTieBreakInfo& TieBreakInfo(TTieBreakKind kind) {
  return Infos[kind < TieBreakKindCount ? kind : 0];
}

std::vector<TTieBreak> TieBreakColumns(const TTieBreakList& list) {
  if (list.Default) return {{tbBuchholz}, {tbMedianBuchholz}, {tbSonnebornBerger}};
  return list.Items;
}

bool TieBreakRanks(const TTieBreakList& list, TTourType type, std::size_t k) {
  if (!list.Default) return k < list.Items.size();
  return (k == 0 && type != ttEvery) || k == 2;
}

std::string TieBreakCode(const TTieBreak& tieBreak) {
  std::string code = TieBreakInfo(tieBreak.Kind).Acronym;
  if (tieBreak.Modifier != tmNone && tieBreak.Modifier < TieBreakModifierCount)
    code += std::string("/") + ModifierCodes[tieBreak.Modifier];
  if (tieBreak.Limit != 0)
    code += "/L" + std::string(tieBreak.Limit > 0 ? "+" : "-") +
            std::to_string(tieBreak.Limit > 0 ? tieBreak.Limit : -tieBreak.Limit);
  return code;
}

std::string TieBreakName(const TTieBreak& tieBreak, bool translate) {
  auto text = [&](const char* english) { return translate ? Translate(english) : std::string(english); };
  std::string name = text(TieBreakInfo(tieBreak.Kind).Name);
  if (tieBreak.Modifier != tmNone && tieBreak.Modifier < TieBreakModifierCount)
    name += " " + text(ModifierNames[tieBreak.Modifier]);
  if (tieBreak.Limit != 0)
    name += ", " + text("Limit") + " " + (tieBreak.Limit > 0 ? "+" : "-") +
            std::to_string(tieBreak.Limit > 0 ? tieBreak.Limit : -tieBreak.Limit);
  return name;
}

std::string TieBreakCaption(const TTieBreak& tieBreak) {
  switch (tieBreak.Kind) {
  case tbBuchholz:
    return Caption(ciBuchholz);
  case tbMedianBuchholz:
    return Caption(ciMedianBuchholz);
  case tbSonnebornBerger:
    return Caption(ciSB);
  default:
    return TieBreakCode(tieBreak);
  }
}

std::string TieBreakListText(const TTieBreakList& list) {
  if (list.Default) return "default";
  if (list.Items.empty()) return "none";
  std::string text;
  for (const TTieBreak& item : list.Items) {
    if (!text.empty()) text += ',';
    text += TieBreakCode(item);
  }
  return text;
}

bool ParseTieBreak(std::string_view text, TTieBreak& tieBreak) {
  const std::string code = Upper(Trimmed(text));
  if (code.empty()) return false;
  // The program's own codes carry a "-" of their own, so they are matched whole first.
  for (int k = tbBuchholz; k < TieBreakKindCount; ++k)
    if (code == Upper(Infos[static_cast<std::size_t>(k)].Acronym)) {
      tieBreak = {static_cast<TTieBreakKind>(k)};
      return true;
    }
  const std::size_t cut = code.find_first_of("/-");
  std::string acronym = code.substr(0, cut);
  if (acronym == "GE") acronym = "REP";
  TTieBreak result;
  bool known = false;
  for (int k = 0; k < tbBuchholz && !known; ++k)
    if (acronym == Infos[static_cast<std::size_t>(k)].Acronym) {
      result.Kind = static_cast<TTieBreakKind>(k);
      known = true;
    }
  if (!known) return false;
  const TTieBreakInfo& info = TieBreakInfo(result.Kind);
  std::string_view rest = cut == std::string::npos ? std::string_view() : std::string_view(code).substr(cut);
  while (!rest.empty()) {
    rest.remove_prefix(1); // the separator
    const std::size_t next = rest.find('/');
    const std::string_view part = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
    bool matched = false;
    for (int m = tmCut1; m < TieBreakModifierCount && !matched; ++m)
      if (part == ModifierCodes[static_cast<std::size_t>(m)] && info.Cuts && result.Modifier == tmNone) {
        result.Modifier = static_cast<TTieBreakModifier>(m);
        matched = true;
      }
    if (!matched && info.Limit && result.Limit == 0 && part.size() > 1 && part[0] == 'L')
      matched = ParseLimit(part.substr(1), result.Limit);
    if (!matched) return false;
  }
  tieBreak = result;
  return true;
}

bool ParseTieBreakList(std::string_view text, TTieBreakList& list, std::string& message) {
  const std::string whole = Upper(Trimmed(text));
  if (whole == "DEFAULT") {
    list.Default = true;
    list.Items.clear();
    return true;
  }
  std::vector<TTieBreak> items;
  if (whole != "NONE" && !whole.empty()) {
    std::string_view rest = text;
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string_view code = Trimmed(rest.substr(0, comma));
      TTieBreak item;
      if (!ParseTieBreak(code, item)) {
        message = UnknownTieBreakMessage(code);
        return false;
      }
      items.push_back(item);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  list.Default = false;
  list.Items = std::move(items);
  return true;
}

std::string UnknownTieBreakMessage(std::string_view code) {
  std::string known;
  for (const TTieBreakInfo& info : Infos) {
    if (!known.empty()) known += ", ";
    known += info.Acronym;
  }
  std::string message = Translate("Unknown tie-break %1. Known: %2; the modifiers /C1, /C2, /M1 and /M2 "
                                  "for BH, FB, SB, PS and ARO, /L+n and /L-n for KS; or default or none.");
  // The known codes are a list, not one value: they go in without apostrophes.
  if (const std::size_t at = message.find("%2"); at != std::string::npos) message.replace(at, 2, known);
  return ReplaceParams(message, {std::string(code)});
}

// Shown translated.
const char* const TieBreakPresetNames[TieBreakPresetCount] = {"Program's default", "Individual Swiss",
                                                              "Individual round robin"};

TTieBreakList TieBreakPresetList(TTieBreakPreset preset) {
  TTieBreakList list;
  switch (preset) {
  case tpSwiss:
    list.Default = false;
    list.Items = {{tbBH, tmCut1}, {tbBH}, {tbDE}, {tbWIN}, {tbARO, tmCut1}};
    break;
  case tpRoundRobin:
    list.Default = false;
    list.Items = {{tbDE}, {tbWIN}, {tbSB}, {tbKS}};
    break;
  default:
    break;
  }
  return list;
}

bool CappedUnplayedRounds(const TTieBreakSettings& settings, double startTime) {
  switch (settings.Unplayed) {
  case upOwnScore:
    return false;
  case upCappedScore:
    return true;
  default:
    // A tournament without a start date is taken to be played now.
    return startTime == 0 || startTime >= CappedUnplayedFrom;
  }
}

std::string TieBreakValueText(const TTieBreak& tieBreak, std::int64_t value, TOutputForm form) {
  if (value == TieBreakNone) return {};
  return NumberToText(value, TieBreakInfo(tieBreak.Kind).Decimals, form);
}

std::string TieBreakValueHtml(const TTieBreak& tieBreak, std::int64_t value) {
  if (value == TieBreakNone) return "&nbsp;";
  const std::uint8_t decimals = TieBreakInfo(tieBreak.Kind).Decimals;
  // The score text writes halves and quarters as fractions; it takes hundredths.
  if (decimals == 1 && value >= 0) return ScoreText(value * 10, true);
  if (decimals == 2 && value >= 0) return ScoreText(value, true);
  return NumberToText(value, decimals, ofHtml);
}

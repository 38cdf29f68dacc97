#include "engine/uTieBreakOptions.h"

#include "text/uDictionary.h"
#include "text/uInputFormat.h"

std::vector<TTieBreakKind> OfferedTieBreaks() {
  std::vector<TTieBreakKind> kinds;
  for (int k = 0; k < TieBreakKindCount; ++k) kinds.push_back(static_cast<TTieBreakKind>(k));
  return kinds;
}

std::vector<TTieBreakModifier> TieBreakModifiers(TTieBreakKind kind) {
  if (!TieBreakInfo(kind).Cuts) return {tmNone};
  return {tmNone, tmCut1, tmCut2, tmMedian1, tmMedian2};
}

std::string TieBreakModifierName(TTieBreakModifier modifier) {
  if (modifier == tmNone) return {};
  // The name alone is the modifier's part of a tie-break's name.
  const std::string name = TieBreakName({tbBH, modifier}, true);
  const std::string base = TieBreakName({tbBH}, true);
  return name.substr(base.size() + 1);
}

std::string TieBreakLine(const TTieBreak& tieBreak) {
  // The caption the columns show: the program's own tie-breaks in the language of now.
  return TieBreakCaption(tieBreak) + "  " + TieBreakName(tieBreak, true);
}

std::vector<std::string> TieBreakLines(const TTieBreakList& list) {
  std::vector<std::string> lines;
  for (const TTieBreak& item : TieBreakColumns(list)) lines.push_back(TieBreakLine(item));
  return lines;
}

std::string TieBreakSummary(const TTieBreakList& list) {
  std::string text;
  for (const TTieBreak& item : TieBreakColumns(list)) {
    if (!text.empty()) text += ", ";
    text += TieBreakCaption(item);
  }
  if (list.Default) return text + " " + Translate("(default)");
  return text.empty() ? Translate("(none)") : text;
}

namespace {

// The default's columns become the list when it is first edited.
void Materialise(TTieBreakList& list) {
  if (!list.Default) return;
  list.Items = TieBreakColumns(list);
  list.Default = false;
}

} // namespace

void InsertTieBreak(TTieBreakList& list, std::size_t at, const TTieBreak& tieBreak) {
  Materialise(list);
  list.Items.insert(list.Items.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.Items.size())), tieBreak);
}

bool RemoveTieBreak(TTieBreakList& list, std::size_t at) {
  if (at >= TieBreakColumns(list).size()) return false;
  Materialise(list);
  list.Items.erase(list.Items.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool MoveTieBreak(TTieBreakList& list, std::size_t at, std::int32_t direction) {
  const std::size_t count = TieBreakColumns(list).size();
  if (at >= count || (direction < 0 && at == 0) || (direction > 0 && at + 1 >= count) || direction == 0)
    return false;
  Materialise(list);
  std::swap(list.Items[at], list.Items[direction < 0 ? at - 1 : at + 1]);
  return true;
}

void UseTieBreakPreset(TTieBreakList& list, TTieBreakPreset preset) {
  const TTieBreakSettings settings = list.Settings;
  list = TieBreakPresetList(preset);
  list.Settings = settings;
}

// Shown translated.
const char* const UnratedRuleNames[3] = {"Leave the rating tie-breaks out", "Leave their games out",
                                         "Count them with a rating of"};
// Shown translated.
const char* const UnplayedRuleNames[3] = {"By the start date", "Own score (2024 rules)",
                                          "Own score, capped (2026 rules)"};

bool UnratedRatingEnabled(TUnratedRule rule) {
  return rule == urFixedRating;
}

std::int32_t UnratedRatingFromText(const std::string& text) {
  return TextToInt(text, true, 1, DefaultUnratedRating, 9999);
}

#include "engine/uTexts.h"

#include "text/uDictionary.h"

// The captions are shown translated (TranslateCaptions).
const std::array<const char*, CaptionCount> CaptionTexts = {
    "Rank",         "Lot",       "Player Name",     "Rating",         "Club",
    "FIDE Title",   "Born Date", "Opponent Rating", "Expected Score", "Performance",
    "Delta Rating", "Score",     "Buch.",           "M-Buch.",        "SB",
    "First",        "Desk",      "Result",          "Comment",        "Federation",
    "FIDE ID",      "Sex"};

namespace {
std::array<std::string, CaptionCount>& Table() {
  static std::array<std::string, CaptionCount> table = [] {
    std::array<std::string, CaptionCount> t;
    for (int i = 0; i < CaptionCount; ++i)
      t[static_cast<std::size_t>(i)] = CaptionTexts[static_cast<std::size_t>(i)];
    return t;
  }();
  return table;
}
} // namespace

const std::string& Caption(TCaptionIndex index) {
  return Table()[index < CaptionCount ? index : 0];
}

void TranslateCaptions() {
  auto& table = Table();
  // Always from the English texts, so a later change of language translates afresh.
  for (int i = 0; i < CaptionCount; ++i)
    table[static_cast<std::size_t>(i)] = CaptionTexts[static_cast<std::size_t>(i)];
  if (TDictionary* dictionary = Dictionary()) dictionary->TranslateTexts(table, CaptionCount - 1);
}

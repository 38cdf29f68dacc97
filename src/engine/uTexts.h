#pragma once
// The table of column captions shared by the table and desks windows, the player dialog and the
// HTML export. The English texts are the keys of the translation; the translated table is filled
// once at start, and until then every caption is its English text.

#include <array>
#include <cstdint>
#include <string>

enum TCaptionIndex : std::uint8_t {
  ciRank,
  ciLot,
  ciPlayerName,
  ciRating,
  ciClub,
  ciFIDETitle,
  ciBornDate,
  ciOpponentRating,
  ciExpectedScore,
  ciPerformance,
  ciDeltaRating,
  ciScore,
  ciBuchholz,
  ciMedianBuchholz,
  ciSB,
  ciFirst,
  ciDesk,
  ciResult,
  ciComment,
  ciFederation,
  ciFideId,
  ciSex
};
inline constexpr int CaptionCount = 22;

extern const std::array<const char*, CaptionCount> CaptionTexts; // "Rank", "Lot", "Player Name", ...

// The caption in the language chosen at the last TranslateCaptions.
const std::string& Caption(TCaptionIndex index);
// Fills the table through Translate; called at start and after the language changes.
void TranslateCaptions();

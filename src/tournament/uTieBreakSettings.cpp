/*
 * Moves a tie-break list and its settings between memory and one section of an ini file, in either
 * direction by a flag. Saving passes each value through one helper that writes the key or deletes
 * it, so an ini already loaded from disk loses keys that no longer apply. Loading resets the whole
 * list first and then overlays whatever the section holds.
 */
#include "tournament/uTieBreakSettings.h"

#include <array>
#include <string>

#include "storage/uDIniFile.h"
#include "storage/uMsg.h"

namespace {

// These strings are the keys in saved files: after renaming one, values stored under the old key
// would no longer be found.
constexpr std::string_view ListKey = "TieBreaks";
constexpr std::string_view ForfeitsKey = "DirectEncounterForfeits";
constexpr std::string_view RatingKey = "UnratedRating";
constexpr std::array<std::string_view, 3> UnratedNames = {"urLeaveOut", "urSkipGames", "urFixedRating"};
constexpr std::array<std::string_view, 3> UnplayedNames = {"upByStartDate", "upOwnScore", "upCappedScore"};
const TEnumInfo UnratedInfo{"TUnratedRule", UnratedNames};
const TEnumInfo UnplayedInfo{"TUnplayedRule", UnplayedNames};

// Written when it is not the default, removed when it is: a list changed back to the program's
// order leaves no trace.
template <class TWrite> void Keep(TDIniFile& ini, std::string_view section, std::string_view key, bool keep, TWrite write) {
  // The write is passed as a callable so that it runs only here; a key that is neither wanted nor
  // present leaves the ini untouched.
  if (keep)
    write();
  else if (ini.ValueExists(section, key))
    ini.DeleteKey(section, key);
}

// Drops the leading T of the type name, so "TUnratedRule" is stored under the key "UnratedRule".
std::string_view KeyOf(const TEnumInfo& info) {
  return info.TypeName.substr(1);
}

} // namespace

void RWTieBreaks(TDIniFile& ini, std::string_view section, TTieBreakList& list, bool save) {
  const TTieBreakSettings defaults;
  TTieBreakSettings& settings = list.Settings;
  if (save) {
    // The list is judged by its own Default flag, whereas the settings below are compared with a
    // freshly constructed object.
    Keep(ini, section, ListKey, !list.Default, [&] { ini.WriteString(section, ListKey, TieBreakListText(list)); });
    Keep(ini, section, ForfeitsKey, settings.ForfeitsInDirectEncounter != defaults.ForfeitsInDirectEncounter,
         [&] { ini.WriteBool(section, ForfeitsKey, settings.ForfeitsInDirectEncounter); });
    Keep(ini, section, KeyOf(UnratedInfo), settings.Unrated != defaults.Unrated,
         [&] { ini.RWEnum(section, UnratedInfo, true, settings.Unrated); });
    Keep(ini, section, RatingKey, settings.UnratedRating != defaults.UnratedRating,
         [&] { ini.WriteInteger(section, RatingKey, settings.UnratedRating); });
    Keep(ini, section, KeyOf(UnplayedInfo), settings.Unplayed != defaults.Unplayed,
         [&] { ini.RWEnum(section, UnplayedInfo, true, settings.Unplayed); });
    return;
  }
  // Clears what the caller's list held before, so no earlier choice survives a missing key. The
  // settings reference stays valid because the object is assigned in place.
  list = TTieBreakList{};
  const std::string text = ini.ReadString(section, ListKey, "");
  std::string message;
  // An empty value counts as a missing key and gives no warning.
  if (!text.empty() && !ParseTieBreakList(text, list, message)) {
    ++ini.BadValues;
    Warning("Value %1 of %2 in file %3 cannot be read; the default is used.",
            {text, "[" + std::string(section) + "] " + std::string(ListKey), ini.FileName});
  }
  ini.RWBool(section, ForfeitsKey, false, settings.ForfeitsInDirectEncounter);
  ini.RWEnum(section, UnratedInfo, false, settings.Unrated);
  ini.RWRange(section, RatingKey, false, settings.UnratedRating, 1, 9999);
  ini.RWEnum(section, UnplayedInfo, false, settings.Unplayed);
}

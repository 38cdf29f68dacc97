#pragma once
// Taking players over into a tournament from any file in the player-list form: they are appended
// after the existing players with the reading rules of the player list, and each receives a free
// entry for every round the tournament already has.

#include <string>

#include "engine/uTour.h"

// The players read, or -1 when the file cannot be opened or read as text (nothing is imported
// then). A rating or lot that is no number within its range raises EConvertError; the players read
// before it stay, with their entries.
std::int32_t ImportPlayers(TTour& tour, const std::string& fileName);
// The import dialog's filter: any players file, players file, text files, all files.
std::string PlayerImportFilter();
// The remembered import file's default: "Players/NoName.tpl" below the program's folder.
inline constexpr const char* DefaultPlayerFileName = "Players/NoName.tpl";

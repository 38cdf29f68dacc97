#pragma once
// A tournament on disk: four text files sharing one base name, the settings ("tin", the document's
// own file), the player list ("tpl"), the rounds with their results ("tro") and the round
// descriptions ("trd"). This unit reads and writes each of them, runs the load and save sequences,
// rebuilds the players' round entries from the desks after loading, keeps the player list and the
// rounds file on the outside-change watch and reloads a tournament that another program changed.
//
// The functions taking a TTour work on that tournament; the ones without one work on the active
// tournament (uActiveTour) and are what the main window answers the document manager with.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/uTour.h"
#include "storage/uFileLock.h"

class TDIniFile;

struct TTournamentFileType {
  const char* Extension;
  const char* Description;
};
inline constexpr int TournamentFileTypeCount = 4;
// "tin", "tpl", "tro", "trd" with their descriptions, in this order (also the registered file types).
extern const std::array<TTournamentFileType, TournamentFileTypeCount> TournamentFileTypes;

// The companion of any file of the set: the base name (DelFileExt), ".", the extension.
std::string TournamentFileName(std::string_view anyFileName, std::string_view extension);
// The document of the set a file belongs to: a player list, rounds file or round descriptions
// ("tpl", "tro", "trd", in any letter case) names its set's settings file; any other name is the
// document's own name already. Opening or saving a companion as a document of its own would write
// settings over the rounds or the players.
std::string TournamentDocumentName(std::string_view fileName);

// A title's display name or identifier, without regard to case; anything else is no title.
TFIDETitle TitleFromText(std::string_view text);

// The files' contents as written, without the byte-order mark.
std::string PlayerListText(const TTour& tour);
std::string RoundsText(const TTour& tour);
std::string RoundDescriptionsText(const TTour& tour);

// Reads (save false) or writes the settings file. False when writing failed, or when the file
// exists but could not be read (then nothing may be saved over it). A value that cannot be read
// or lies outside its range is reported with the file, key and value, and the default stays.
bool ReadWriteTournamentInfo(TTour& tour, const std::string& fileName, bool save);
// The settings' keys read from (save false) or written into (save true) a store, as the settings
// file holds them.
void RWTournamentSettings(TDIniFile& ini, TTour& tour, bool save);
// The settings file as a save writes it: the file as stored, with the tournament's keys written
// over it. False when the file exists but could not be read.
bool TournamentInfoText(const TTour& tour, const std::string& fileName, std::string& text);
// Appends the players of a player list; false when the file cannot be opened or read as text. A
// rating or lot that is no number within its range raises EConvertError naming the file, line and
// column; the players before it stay.
bool LoadPlayerList(TTour& tour, const std::string& fileName);
bool SavePlayerList(const TTour& tour, const std::string& fileName);
// Replaces the rounds (when the file opens), reads the descriptions and rebuilds the round entries;
// problems are shown together as "Parsing file %1". False when the file cannot be opened, or when
// it has desks while the player list is empty (such desks are refused).
bool LoadRounds(TTour& tour, const std::string& fileName);
// A missing file is no descriptions; false only when the file exists but could not be read.
bool LoadRoundDescriptions(TTour& tour, const std::string& fileName);
// The rounds file, then (only if that worked) the description file.
bool SaveRounds(const TTour& tour, const std::string& fileName);
// CurrentRound becomes the last round, every player gets one entry per round, filled from the desks.
void DeriveRoundEntries(TTour& tour);

// The player list and the rounds file on (or off) the outside-change watch.
void WatchTournament(const std::string& fileName);
void UnwatchTournament(const std::string& fileName);

// The lock of a file set: ".~" + base name + ".lock" in the set's folder. Every save holds it
// exclusively and every load shared, so a load never sees a set that a save has half replaced; a
// command that changes a set holds it exclusively from its load to its save (LockTournament), so
// that nobody changes the set in between. The desktop program's saves and loads take it the same
// way through SaveTournament and LoadTournament.
std::string TournamentLockFileName(std::string_view anyFileName);
// How long a load or save waits for another holder of the lock (5 seconds unless changed).
void SetTournamentLockWait(std::chrono::milliseconds wait);
std::chrono::milliseconds TournamentLockWait();
// Takes the set's lock into `lock`, unless this process holds it already in any mode (then `lock`
// stays empty; a set read under a shared lock must not be saved before that lock is given up).
// False, after the warning that the tournament is in use, when another process held it for the
// whole wait. A lock file that cannot be made (a read-only folder) does not stop anything.
bool LockTournament(TFileLock& lock, const std::string& fileName, TLockMode mode);

// The whole load into tour (reset to a new tournament first), under the set's lock. A failed load
// leaves nothing watched.
bool LoadTournament(TTour& tour, const std::string& fileName);
// Rounds, descriptions, player list and settings under the set's lock: every file is written
// beside its target first and all are replaced together, so a failed save leaves the set as it
// was. After a save the temporary files that interrupted saves of the set left behind are gone.
bool SaveTournament(TTour& tour, const std::string& fileName);

// ---- The main window's answers, on the active tournament ----

// A new tournament in the active slot, loaded from the document's file.
bool LoadTournament(const std::string& fileName);
// False without an active tournament.
bool SaveTournament(const std::string& fileName);
// The tournament options dialog of a new tournament; the GUI shows its dialog, the terminal program
// applies its command-line options.
using TTourOptionsDialog = std::function<void(TTour& tour)>;
// Appends ".tin" to the proposed name and puts a new tournament in the active slot.
void NewTournament(std::string& fileName, const TTourOptionsDialog& optionsDialog = {});
// Takes the document's files off the watch and frees the active tournament.
void ReleaseTournament(const std::string& fileName);
// The same for a document whose tournament is parked outside the active slot.
void ReleaseTournament(const std::string& fileName, std::unique_ptr<TTour>& tour);
// The watch's callback for a player list or rounds file changed by another program: the open
// document of that base name is loaded again (it stays as it was when the new load fails) and the
// document manager is told. The active document does not change.
void ReloadChangedTournament(const std::string& changedFileName);

#pragma once
// What every zendrik-cli command shares: its parsed arguments, the streams, loading and saving a
// tournament file set with the terminal's exit codes, and reading numbers typed on the command line.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/uCliPresenter.h"
#include "engine/uTour.h"
#include "storage/uFileLock.h"

inline constexpr int ExitOK = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitUsage = 2;

// One command line after the command name: positional arguments and "--name value" options.
struct TCliArgs {
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Options; // flags hold ""
  bool Has(const std::string& name) const { return Options.count(name) > 0; }
  std::optional<std::string> Get(const std::string& name) const;
};

struct TCliContext {
  std::ostream& Out;
  std::ostream& Err;
  TCliMessagePresenter& Presenter;
  bool Yes = false;
  // The locks of the file sets this command loaded, held until it ends.
  std::vector<TFileLock> Locks;
  // A problem of the command line itself: "Error: <text>" and the usage exit code.
  int Usage(const std::string& text) const;
  // A refusal or failure: "Error: <text>" and exit code 1.
  int Refuse(const std::string& text) const;
};

// Splits the arguments; valued options take the next argument (or "--name=value"), flags none.
// False with a message on the error stream when an option is unknown or lacks its value.
bool ParseCliArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags, TCliArgs& parsed, std::ostream& err);

// A file named on the command line counts from the current folder, as in any terminal program
// (the core resolves relative names from the program's folder).
std::string CliPath(const std::string& fileName);
// The same for a tournament: any file of a set names the set's settings file ("club.tro" is
// "club.tin"), so a command never takes a companion file for the settings and saves over it.
std::string CliTournamentPath(const std::string& fileName);

// A whole number typed on the command line; nullopt unless the whole text is one.
std::optional<std::int64_t> CliInteger(const std::string& text);

// How a command uses a file set: reading it, or changing it (load, change, save).
enum TCliAccess : std::uint8_t { caRead, caChange };
// Loads a tournament file set under its lock, held until the command ends: shared for reading,
// exclusive for a change, so that no other command changes the set between this one's load and
// save. nullptr, with exitCode set, when the set is in use (1), cannot be read (2), or when a
// change would be made to a set whose load reported a problem (1): its save would write the
// values the load had to replace.
std::unique_ptr<TTour> CliLoad(TCliContext& context, const std::string& fileName, TCliAccess access,
                               int& exitCode);
// Saves; false (with the failure reported) when the set could not be written; its files are then
// as they were.
bool CliSave(TCliContext& context, TTour& tour, const std::string& fileName);

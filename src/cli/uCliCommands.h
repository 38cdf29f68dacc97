#pragma once
// The commands of zendrik-cli, each a function from its arguments (after the command name) to an
// exit code. They drive the same rules as the windows: the main window's commands, the desks
// window's result rule, the player and tournament options dialogs' OK rules.

#include <string>
#include <vector>

#include "cli/uCliCommon.h"

using TCliRun = int (*)(TCliContext& context, const std::vector<std::string>& args);

struct TCliCommand {
  const char* Name;
  const char* Synopsis; // arguments, for the help text
  const char* Summary;
  TCliRun Run;
};

const std::vector<TCliCommand>& CliCommands();

// Reports: uCliReports.cpp
int CliStandings(TCliContext& context, const std::vector<std::string>& args);
int CliDesks(TCliContext& context, const std::vector<std::string>& args);
int CliCheck(TCliContext& context, const std::vector<std::string>& args);
int CliCheckPairings(TCliContext& context, const std::vector<std::string>& args);
int CliEval(TCliContext& context, const std::vector<std::string>& args);
int CliExportHtml(TCliContext& context, const std::vector<std::string>& args);
// Rounds: uCliRounds.cpp
int CliPair(TCliContext& context, const std::vector<std::string>& args);
int CliResult(TCliContext& context, const std::vector<std::string>& args);
int CliDeleteRounds(TCliContext& context, const std::vector<std::string>& args);
// Set-up: uCliSetup.cpp
int CliNew(TCliContext& context, const std::vector<std::string>& args);
int CliOptions(TCliContext& context, const std::vector<std::string>& args);
int CliAddPlayer(TCliContext& context, const std::vector<std::string>& args);
int CliImport(TCliContext& context, const std::vector<std::string>& args);

// Tournament day: uCliDay.cpp
int CliBye(TCliContext& context, const std::vector<std::string>& args);
int CliWithdraw(TCliContext& context, const std::vector<std::string>& args);
int CliReinstate(TCliContext& context, const std::vector<std::string>& args);
int CliExchange(TCliContext& context, const std::vector<std::string>& args);
int CliPairByHand(TCliContext& context, const std::vector<std::string>& args);
int CliUnpair(TCliContext& context, const std::vector<std::string>& args);
int CliMoveToFree(TCliContext& context, const std::vector<std::string>& args);
int CliForbid(TCliContext& context, const std::vector<std::string>& args);
int CliAllow(TCliContext& context, const std::vector<std::string>& args);
// PLAYER on the command line: a lot number, or else an exact name; nullopt (refused, exitCode set)
// when no player or more than one answers to it.
std::optional<std::int32_t> CliPlayer(TCliContext& context, const TTour& tour, const std::string& text,
                                      int& exitCode);

// The desks of a round as the desks command prints them: a header, one line per desk, then one
// line without a desk number for every player who has a free round.
void PrintDesks(TCliContext& context, const TTour& tour, std::int32_t round);

// Tournament report files: uCliTrf.cpp
int CliExportTrf(TCliContext& context, const std::vector<std::string>& argv);
int CliImportTrf(TCliContext& context, const std::vector<std::string>& argv);

// "--round N" (0 = presentation, up to RoundCount), default the last round: the round to show.
// False (usage reported) when N is not such a number.
bool CliShownRound(TCliContext& context, const TCliArgs& args, const TTour& tour, std::int32_t& current,
                   int& exitCode);

// The entry of zendrik-cli: the command table, the help text, and one run with its own message
// presenter so that every message of the run goes to the error stream and no question waits.

#include "cli/uCli.h"

#include <algorithm>

#include "cli/uCliCommands.h"
#include "engine/uEloFunctions.h"
#include "platform/uMessagePresenter.h"
#include "platform/uProjectInfo.h"
#include "storage/uMsg.h"

namespace {

const std::vector<TCliCommand> Commands = {
    {"new", "FILE.tin [--type swiss|roundrobin|knockout] [--pairing order|fide] [--name TEXT] [--site TEXT] "
            "[--start DATE] [--max-loses N] [--win P] [--draw P] [--lose P] [--free P] [--aborted P]",
     "create a tournament file set", CliNew},
    {"options", "FILE.tin [the options of new]", "show or change the tournament options", CliOptions},
    {"add-player", "FILE.tin --name NAME [--lot N] [--born YYYY-MM-DD] [--rating N] [--club TEXT] [--title GM|IM|...]",
     "add a player", CliAddPlayer},
    {"import", "FILE.tin PLAYERS.tpl", "append the players of a player list", CliImport},
    {"pair", "FILE.tin", "pair the next round (round robin: the whole schedule)", CliPair},
    {"result", "FILE.tin ROUND DESK RESULT", "set a desk's result (+ = - +k -k a ? F, \"1 - 0\", none, expected)",
     CliResult},
    {"delete-rounds", "FILE.tin [--keep N]", "delete the rounds after round N (default: the last round)",
     CliDeleteRounds},
    {"standings", "FILE.tin [--round N]", "print the standings after round N (0 = presentation)", CliStandings},
    {"desks", "FILE.tin [--round N]", "print the desks of round N", CliDesks},
    {"check", "FILE.tin", "load and report every problem", CliCheck},
    {"export-html", "FILE.tin [MORE.tin ...]", "write the HTML page of the tournaments", CliExportHtml},
    {"export-trf", "FILE.tin [OUT.trf]", "write the tournament report file (default: FILE.trf)", CliExportTrf},
    {"import-trf", "IN.trf FILE.tin", "make a new tournament file set from a tournament report file", CliImportTrf},
    {"eval", "EXPRESSION", "evaluate an expression", CliEval},
};

std::string UsageText() {
  std::string text = "Usage: zendrik-cli [--yes] COMMAND [ARGUMENTS]\n"
                     "\n"
                     "Runs chess tournaments from the terminal.\n"
                     "\n"
                     "Commands:\n";
  for (const TCliCommand& c : Commands)
    text += "  " + std::string(c.Name) + " " + c.Synopsis + "\n      " + c.Summary + "\n";
  text += "\n"
          "Options:\n"
          "  --yes        answer questions Yes (and Retry once) instead of No/Ignore/Cancel\n"
          "  --help       show this help and exit\n"
          "  --version    show the program's version and exit\n"
          "\n"
          "Messages go to standard error as '<Level>: <text>'. Exit codes: 0 success, 1 refused or\n"
          "failed, 2 usage error or unreadable input.\n";
  return text;
}

// Keeps the presenter and message history of one run to that run.
class TCliRunScope {
public:
  explicit TCliRunScope(TMessagePresenter& presenter) {
    ResetMessageHistory();
    SetMessagePresenter(&presenter);
  }
  ~TCliRunScope() {
    SetMessagePresenter(nullptr);
    ResetMessageHistory();
  }
  TCliRunScope(const TCliRunScope&) = delete;
  TCliRunScope& operator=(const TCliRunScope&) = delete;
};

} // namespace

const std::vector<TCliCommand>& CliCommands() { return Commands; }

int RunCli(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
  RegisterChessFunctions(); // the rating functions belong to every expression the commands read
  std::vector<std::string> args;
  bool yes = false;
  for (const std::string& a : argsIn) {
    if (a == "--yes" || a == "-y")
      yes = true;
    else
      args.push_back(a);
  }
  if (args.empty()) {
    err << UsageText();
    return ExitUsage;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << UsageText();
    return ExitOK;
  }
  if (command == "--version") {
    out << ProductName << "-cli " << ProductVersion << "\n";
    return ExitOK;
  }
  auto it = std::find_if(Commands.begin(), Commands.end(), [&](const TCliCommand& c) { return command == c.Name; });
  if (it == Commands.end()) {
    err << "Error: unknown command '" << command << "'. Run 'zendrik-cli --help' for the list of commands.\n";
    return ExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
    out << "Usage: zendrik-cli " << it->Name << " " << it->Synopsis << "\n  " << it->Summary << "\n";
    return ExitOK;
  }
  TCliMessagePresenter presenter(err, yes);
  TCliRunScope scope(presenter);
  TCliContext context{out, err, presenter, yes};
  try {
    return it->Run(context, rest);
  } catch (const std::exception& e) {
    err << "Error: " << OneLine(e.what()) << "\n";
    return ExitRefused;
  }
}

// The entry of zendrik-cli: the command table, the help text, and one run with its own message
// presenter so that every message of the run goes to the error stream and no question waits.

#include "cli/uCli.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "cli/uCliCommands.h"
#include "engine/uEloFunctions.h"
#include "platform/uMessagePresenter.h"
#include "platform/uProjectInfo.h"
#include "storage/uMsg.h"
#include "text/uOutputFormat.h"
#include "tournament/uTournamentFiles.h"

namespace {

const std::vector<TCliCommand> Commands = {
    {"new",
     "FILE.tin [--type swiss|roundrobin|knockout] [--pairing order|fide|dutch] [--name TEXT] [--site TEXT] "
      "[--start DATE] [--rounds N] [--max-loses N] [--win P] [--draw P] [--lose P] [--free P] [--aborted P] "
      "[--first-colour white|black|drawn] [--accelerated N] "
      "[--tiebreaks LIST|default|none] [--unrated leave-out|skip-games|RATING] [--forfeits-in-de yes|no] "
      "[--unplayed-rounds date|2024|2026]",
     "create a tournament file set", CliNew},
    {"options", "FILE.tin [the options of new]", "show or change the tournament options", CliOptions},
    {"add-player",
     "FILE.tin --name NAME [--lot N] [--born YYYY-MM-DD|YYYY] [--rating N] [--club TEXT] [--title "
     "GM|IM|FM|CM|WGM|WIM|WFM|WCM] [--federation XXX] [--fide-id DIGITS] [--sex m|w] [--missed zero|half|free]",
     "add a player (--missed: the points of each round a late entry missed, default zero)", CliAddPlayer},
    {"import", "FILE.tin PLAYERS.tpl", "append the players of a player list", CliImport},
    {"pair", "FILE.tin", "pair the next round (round robin: the whole schedule) and print its desks",
     CliPair},
    {"result", "FILE.tin ROUND DESK RESULT", "set a desk's result (see Results below)", CliResult},
    {"delete-rounds", "FILE.tin [--keep N]", "delete the rounds after round N (default: the last round)",
     CliDeleteRounds},
    {"bye", "FILE.tin ROUND PLAYER --points zero|half|full | --remove",
     "a requested bye: the player is not paired in ROUND and scores the points", CliBye},
    {"withdraw", "FILE.tin PLAYER [--from ROUND] [--to ROUND]",
     "withdraw a player from ROUND on (default: the next round; --to: up to that round only)", CliWithdraw},
    {"reinstate", "FILE.tin PLAYER [--from ROUND]",
     "the player plays again from ROUND (default: the next round)", CliReinstate},
    {"exchange", "FILE.tin ROUND DESK white|black DESK white|black",
     "pairing by hand: two players of the last round exchange their seats", CliExchange},
    {"pair-by-hand", "FILE.tin ROUND PLAYER PLAYER",
     "pairing by hand: two players without an opponent at a new desk (the first has white)", CliPairByHand},
    {"unpair", "FILE.tin ROUND DESK", "pairing by hand: take a desk apart", CliUnpair},
    {"free", "FILE.tin ROUND PLAYER",
     "pairing by hand: the player takes the free round (the one who had it takes the seat)",
     CliMoveToFree},
    {"forbid", "FILE.tin PLAYER PLAYER", "the two players must not be paired with each other", CliForbid},
    {"allow", "FILE.tin PLAYER PLAYER", "the two players may be paired again", CliAllow},
    {"standings", "FILE.tin [--round N]", "print the standings after round N (0 = presentation)",
     CliStandings},
    {"desks", "FILE.tin [--round N]", "print the desks of round N and who has a free round", CliDesks},
    {"check", "FILE.tin", "load and report every problem", CliCheck},
    {"check-pairings", "FILE.tin", "pair every round of a FIDE Dutch System tournament again and list the desks that differ",
     CliCheckPairings},
    {"export-html", "FILE.tin [MORE.tin ...]", "write the HTML page of the tournaments", CliExportHtml},
    {"export-trf", "FILE.tin [OUT.trf]", "write the tournament report file (default: FILE.trf)", CliExportTrf},
    {"import-trf", "IN.trf FILE.tin", "make a new tournament file set from a tournament report file", CliImportTrf},
    {"eval", "EXPRESSION", "evaluate an expression", CliEval},
};

std::string UsageText() {
  std::string text = "Usage: zendrik-cli [--yes] [--wait SECONDS] COMMAND [ARGUMENTS]\n"
                     "\n"
                     "Runs chess tournaments from the terminal.\n"
                     "\n"
                     "Commands:\n";
  for (const TCliCommand& c : Commands)
    text += "  " + std::string(c.Name) + " " + c.Synopsis + "\n      " + c.Summary + "\n";
  text += "\n"
          "Options:\n"
          "  --yes        answer questions Yes (and Retry once) instead of No/Ignore/Cancel\n"
          "  --wait S     wait up to S seconds for a tournament another command is using (default 5)\n"
          "  --help       show this help and exit\n"
          "  --version    show the program's version and exit\n"
          "  --           everything after it is an argument, even when it starts with '-'\n"
          "\n"
          "Results: + white won, = draw, - black won, +k and -k won by forfeit by white and by\n"
          "black, a aborted game (0k - 0k), ? result unknown, F free round; or a desk text such as\n"
          "\"1 - 0\", \"1/2 - 1/2\", \"0 - 1\", \"1k - 0k\"; none clears the result, expected sets the\n"
          "result the ratings predict.\n"
          "\n"
          "PLAYER is a lot number or an exact name; ROUND counts from 1.\n"
          "\n"
          "Numbers are written with '.' as the decimal point and dates as YYYY-MM-DD, whatever the\n"
          "locale. Messages go to standard error as '<Level>: <text>'. Exit codes: 0 success, 1\n"
          "refused or failed (also: the tournament is in use), 2 usage error or unreadable input.\n";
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

// A script means the same in every terminal: numbers are read and written in the file form
// whatever the user's locale ("1.5" is one and a half points, also under de_DE). Dates keep the
// locale, which the dialogs' rules read them in. The lock wait of the run goes back afterwards too.
class TCliFormScope {
public:
  TCliFormScope() : Saved(LocaleFormats), SavedWait(TournamentLockWait()) {
    const TLocaleFormats file;
    LocaleFormats.DecimalSeparator = file.DecimalSeparator;
    LocaleFormats.ThousandSeparator = file.ThousandSeparator;
    LocaleFormats.GroupSize = 0;
    LocaleFormats.FractionGroupSize = 0;
    LocaleFormats.NegativeSign = file.NegativeSign;
    LocaleFormats.NegativeMode = file.NegativeMode;
    LocaleFormats.LeadingZero = 1;
  }
  ~TCliFormScope() {
    LocaleFormats = Saved;
    SetTournamentLockWait(SavedWait);
  }
  TCliFormScope(const TCliFormScope&) = delete;
  TCliFormScope& operator=(const TCliFormScope&) = delete;

private:
  TLocaleFormats Saved;
  std::chrono::milliseconds SavedWait;
};

// Seconds, with a fraction if wanted; nullopt unless the whole text is such a number up to an hour.
std::optional<std::chrono::milliseconds> WaitTime(const std::string& text) {
  double seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
      seconds > 3600)
    return std::nullopt;
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000)));
}

} // namespace

const std::vector<TCliCommand>& CliCommands() { return Commands; }

int RunCli(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
  RegisterChessFunctions(); // the rating functions belong to every expression the commands read
  TCliFormScope form;
  // The program's own options may stand anywhere before "--"; after it everything is an argument
  // of the command (a player called "--yes" included). The "--" itself stays for the command.
  std::vector<std::string> args;
  bool yes = false, help = false, arguments = false;
  for (std::size_t i = 0; i < argsIn.size(); ++i) {
    const std::string& a = argsIn[i];
    if (arguments) {
      args.push_back(a);
    } else if (a == "--") {
      arguments = true;
      if (!args.empty()) args.push_back(a);
    } else if (a == "--yes" || a == "-y") {
      yes = true;
    } else if (a == "--wait" || a.rfind("--wait=", 0) == 0) {
      const bool inlineValue = a.size() > 6;
      if (!inlineValue && i + 1 >= argsIn.size()) {
        err << "Error: option --wait needs a value.\n";
        return ExitUsage;
      }
      const std::string value = inlineValue ? a.substr(7) : argsIn[++i];
      const auto wait = WaitTime(value);
      if (!wait) {
        err << "Error: --wait takes a number of seconds from 0 to 3600, not '" << value << "'.\n";
        return ExitUsage;
      }
      SetTournamentLockWait(*wait);
    } else if ((a == "--help" || a == "-h") && !args.empty()) {
      help = true;
    } else {
      args.push_back(a);
    }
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
    out << InternalName << "-cli " << ProductVersion << "\n";
    return ExitOK;
  }
  auto it = std::find_if(Commands.begin(), Commands.end(), [&](const TCliCommand& c) { return command == c.Name; });
  if (it == Commands.end()) {
    err << "Error: unknown command '" << command << "'. Run 'zendrik-cli --help' for the list of commands.\n";
    return ExitUsage;
  }
  if (help) {
    out << "Usage: zendrik-cli " << it->Name << " " << it->Synopsis << "\n  " << it->Summary << "\n";
    return ExitOK;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  TCliMessagePresenter presenter(err, yes);
  TCliRunScope scope(presenter);
  TCliContext context{out, err, presenter, yes, {}};
  try {
    return it->Run(context, rest);
  } catch (const std::exception& e) {
    err << "Error: " << OneLine(e.what()) << "\n";
    return ExitRefused;
  }
}

// The round commands of zendrik-cli: pairing the next round, entering a desk's result and deleting
// rounds, each through the same rule the windows use and saved only when the rule succeeded.

#include <algorithm>
#include <cctype>

#include "cli/uCliCommands.h"
#include "engine/uDesk.h"
#include "tournament/uMainCommands.h"

namespace {

// "+", "=", "1 - 0", "1/2-1/2", "none", "expected", ...: the result tag, or nullopt.
std::optional<int> ResultTag(const std::string& text) {
  // The two words are tested before the tables, so they keep their meaning whatever the tables
  // contain.
  if (text == "none") return rsNone;
  if (text == "expected") return ExpectedResultTag;
  // Short texts must be typed exactly, with their case. Code 0 is left out here and can be reached
  // by "none" if it is rsNone, or by its desk text below.
  for (int code = 1; code < ResultCount; ++code)
    if (text == ResultShortTexts[static_cast<std::size_t>(code)]) return code;
  // Drops the spaces and the case, so "1 - 0" and "1-0" are equal and "1K-0K" matches "1k - 0k".
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes of non-ASCII text can be.
  auto squeeze = [](std::string_view s) {
    std::string t;
    for (char ch : s)
      if (ch != ' ') t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  const std::string typed = squeeze(text);
  // Text made only of spaces is squeezed to nothing and would otherwise match any desk text that
  // is blank itself.
  if (typed.empty()) return std::nullopt;
  for (int code = 0; code < ResultCount; ++code)
    if (typed == squeeze(ResultDeskTexts[static_cast<std::size_t>(code)])) return code;
  return std::nullopt;
}

} // namespace

int CliPair(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("pair takes one tournament file.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, caChange, exitCode);
  if (!tour) return exitCode;
  // RefreshStandings and MainMenuState are given only the tournament, so the round they work from
  // has to be set first; here it is the last one, or -1 before the first pairing.
  tour->CurrentRound = tour->RoundCount - 1;
  RefreshStandings(*tour);
  if (!MainMenuState(tour.get()).CreatePairing)
    return context.Refuse("Create Pairing is not available: the round robin schedule already has all its rounds.");
  // The command saves the new round and prints its desks: no standings are shown after it.
  TMainCommandHost host;
  host.Refresh = [] {};
  // Only cpPaired goes on to the save; every other outcome returns from the switch and leaves the
  // file as it was.
  switch (CreatePairing(*tour, host)) {
  case cpPaired:
    break;
  case cpMissingResults: {
    // Which desks: the arbiter has to find them before anything else can happen.
    const std::int32_t round = tour->CurrentRound;
    const TRound& r = tour->Rounds[static_cast<std::size_t>(round)];
    for (std::int32_t b = 0; b < r.DeskCount; ++b) {
      const TDesk& d = r.Desks[static_cast<std::size_t>(b)];
      // Only desks still without a result are listed, one line each on the error stream, with
      // round and desk counted from 1.
      if (d.Result != rsNone) continue;
      auto name = [&](std::int32_t seat) {
        return seat >= 0 && seat < tour->PlayerCount ? tour->Players[static_cast<std::size_t>(seat)].Name
                                                     : std::string();
      };
      context.Err << "  Round " << round + 1 << ", desk " << b + 1 << ": " << name(d.White) << " - "
                  << name(d.Black) << "\n";
    }
    return ExitRefused;
  }
  default:
    return ExitRefused;
  }
  if (!CliSave(context, *tour, fileName)) return ExitRefused;
  // The last new round: for a round robin the schedule's first round is the one to play now.
  PrintDesks(context, *tour, tour->TourType == ttEvery ? 0 : tour->RoundCount - 1);
  return ExitOK;
}

int CliResult(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 4) return context.Usage("result takes FILE ROUND DESK RESULT.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  // Read before the tournament is loaded, so a mistyped result is reported without opening the
  // file for a change.
  const auto tag = ResultTag(args.Positional[3]);
  if (!tag)
    return context.Usage("unknown result '" + args.Positional[3] +
                         "'. A result is a short text (+ = - +k -k a ? F), a desk text such as \"1 - 0\", "
                         "\"1/2 - 1/2\", \"0 - 1\" or \"1k - 0k\", none or expected.");
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, caChange, exitCode);
  if (!tour) return exitCode;
  const auto round = CliInteger(args.Positional[1]);
  // Unlike the index from RoundArgument, round stays as typed, from 1, and so does desk; each use
  // below subtracts 1.
  if (!round || *round < 1 || *round > tour->RoundCount)
    return context.Usage("ROUND must be a number from 1 to " + std::to_string(tour->RoundCount) + ".");
  const TRound& r = tour->Rounds[static_cast<std::size_t>(*round - 1)];
  const auto desk = CliInteger(args.Positional[2]);
  if (!desk || *desk < 1 || *desk > r.DeskCount)
    return context.Usage("DESK must be a number from 1 to " + std::to_string(r.DeskCount) + ".");
  // SetResult has no parameter for the round, so CurrentRound must name it before the call.
  tour->CurrentRound = static_cast<std::int32_t>(*round - 1);
  // The position counts two places per desk: desk 1 gives 0, desk 3 gives 4. The list holds this
  // one desk only.
  SetResult(*tour, {static_cast<std::int32_t>(2 * (*desk - 1))}, *tag);
  return CliSave(context, *tour, fileName) ? ExitOK : ExitRefused;
}

int CliDeleteRounds(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {"keep"}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("delete-rounds takes one tournament file.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, caChange, exitCode);
  if (!tour) return exitCode;
  // Without --keep just the last round goes; the maximum keeps the number at 0 when there are no
  // rounds.
  std::int32_t keep = std::max(tour->RoundCount - 1, 0);
  if (auto text = args.Get("keep")) {
    auto n = CliInteger(*text);
    if (!n || *n < 0 || *n > tour->RoundCount)
      return context.Usage("--keep must be a number from 0 to " + std::to_string(tour->RoundCount) + ".");
    keep = static_cast<std::int32_t>(*n);
  }
  // DeleteRounds gets no number either: the last round to keep is made the current one. With 5
  // rounds and "--keep 3" this is index 2, and "--keep 0" gives -1, the presentation.
  tour->CurrentRound = keep - 1;
  RefreshStandings(*tour);
  // A --keep equal to the number of rounds passes the range test above and is left for this one to
  // turn down.
  if (!MainMenuState(tour.get()).DeleteRounds)
    return context.Refuse(tour->TourType == ttEvery && keep > 0
                              ? "a round robin's rounds can only be deleted all together (--keep 0)."
                              : "there is no round to delete.");
  if (!DeleteRounds(*tour)) return ExitRefused;
  return CliSave(context, *tour, fileName) ? ExitOK : ExitRefused;
}

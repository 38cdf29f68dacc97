// The tournament-day commands of zendrik-cli: byes, withdrawals and reinstatements, pairing by hand
// and the players kept apart. Each goes through the engine's rule and saves only when the rule
// agreed; a refusal prints the rule's reason, and a change the rules warn about is asked about
// (declined without --yes).

#include <algorithm>

#include "cli/uCliCommands.h"
#include "engine/uHandPairing.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"

namespace {

// A round number typed on the command line: 1 and up.
std::optional<std::int32_t> RoundArgument(const std::string& text) {
  const auto n = CliInteger(text);
  // The result counts from zero, so "3" gives 2. The limit is tested before the cast, so an
  // over-long number is refused instead of being cut to 32 bits, and a typed round can never be
  // mistaken for the OpenEnd that CliWithdraw uses when --to is absent.
  if (!n || *n < 1 || *n >= OpenEnd) return std::nullopt;
  return static_cast<std::int32_t>(*n - 1);
}

// The match is exact, including case. The result is the position in names, so a caller that casts
// it to an enumeration, as CliBye does with TByeKind, needs the list in enumeration order.
std::optional<std::int32_t> NamedIndex(const std::string& text, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (text == names[i]) return i;
  return std::nullopt;
}

// "white", "black" (or w, b): the side of a desk.
std::optional<std::int32_t> SideArgument(const std::string& text) {
  if (text == "white" || text == "w") return 0;
  if (text == "black" || text == "b") return 1;
  return std::nullopt;
}

// One run of a tournament-day command: its arguments, the tournament loaded for the change and,
// once something stopped it, the exit code. Every step returns false when the run is over.
class TDayRun {
public:
  // A bad command line does not throw; it leaves a code in Exit, and the first Load or Going test
  // ends the command. The exact count of positional arguments is settled here, which is what lets
  // Arg index without a check.
  TDayRun(TCliContext& context, const std::vector<std::string>& argv, const std::vector<std::string>& valued,
          const std::vector<std::string>& flags, std::size_t positional, const std::string& usage)
      : Context(context) {
    if (!ParseCliArgs(argv, valued, flags, Args, context.Err))
      Exit = ExitUsage;
    else if (Args.Positional.size() != positional)
      Exit = context.Usage(usage);
  }
  // ExitOK doubles as "nothing has stopped the run yet", so a step that fails must put another
  // code into Exit before it returns false.
  bool Going() const { return Exit == ExitOK; }
  const std::string& Arg(std::size_t index) const { return Args.Positional[index]; }
  bool Stop(int exit) {
    Exit = exit;
    return false;
  }

  // The tournament named by the first argument, for a change.
  bool Load() {
    // After a failed parse Arg(0) may not exist, so this test has to come before the path is
    // built.
    if (!Going()) return false;
    FileName = CliPath(Arg(0));
    // CliLoad puts the reason for a failure into Exit. Player, PairedRound and Desk use Tour
    // without a null test, so the commands chain them behind Load with ||, which stops at the
    // first failure.
    Tour = CliLoad(Context, FileName, caChange, Exit);
    return Tour != nullptr;
  }
  bool Player(std::size_t index, std::int32_t& player) {
    // The player is handed back as an index into Players, not as a lot number. On failure the
    // variable keeps its value and Exit holds the code from CliPlayer.
    const auto found = CliPlayer(Context, *Tour, Arg(index), Exit);
    if (found) player = *found;
    return found.has_value();
  }
  // A paired round (pairing by hand), and a desk of it.
  bool PairedRound(std::size_t index, std::int32_t& round) {
    const auto r = RoundArgument(Arg(index));
    // The typed number is already zero-based here: with 5 rounds "5" arrives as 4 and passes,
    // while "6" arrives as 5 and is refused. A tournament without rounds refuses every number.
    if (!r || *r >= Tour->RoundCount)
      return Stop(
          Context.Usage("ROUND must be a number from 1 to " + std::to_string(Tour->RoundCount) + "."));
    round = *r;
    return true;
  }
  bool Desk(std::size_t index, std::int32_t round, std::int32_t& desk) {
    // Rounds is indexed without a check, so round must come from a successful PairedRound.
    const std::int32_t desks = Tour->Rounds[static_cast<std::size_t>(round)].DeskCount;
    const auto d = CliInteger(Arg(index));
    if (!d || *d < 1 || *d > desks)
      return Stop(Context.Usage("DESK must be a number from 1 to " + std::to_string(desks) + "."));
    desk = static_cast<std::int32_t>(*d - 1);
    return true;
  }
  // A round option ("--from 3"); the value stays when the option is not given.
  bool RoundOption(const char* name, std::int32_t& round, std::int32_t atLeast = 0) {
    // Both round and atLeast count from zero and only the message adds 1. With atLeast 4, "--to 4"
    // is read as 3 and refused with "from 5".
    const auto text = Args.Get(name);
    if (!text) return true;
    const auto r = RoundArgument(*text);
    if (!r || *r < atLeast)
      return Stop(Context.Usage(std::string("--") + name + " must be a round number from " +
                                std::to_string(atLeast + 1) + "."));
    round = *r;
    return true;
  }

  // The end of a change: the rule's refusal, or the saved set.
  int Done(const std::string& refusal) {
    // The rule has already run when Done is called, because its result is the argument. An empty
    // text means the tournament in memory was changed and must be saved; after a refusal the file
    // is left as it was.
    if (!refusal.empty()) return Context.Refuse(refusal);
    return CliSave(Context, *Tour, FileName) ? ExitOK : ExitRefused;
  }
  // A change the hand-pairing rules check: refused with the reason, or asked about when it breaks
  // a rule; the round's desks are printed after it.
  template <class F> int Hand(const THandCheck& check, F change) {
    if (!check.Allowed()) return Context.Refuse(check.Refusal);
    // The question is asked only when there are warnings, and before change runs, so a declined
    // question leaves even the tournament in memory untouched.
    if (!check.Warnings.empty() && Confirmation(check.Question(), mbYesNo) != mbYes)
      return Context.Refuse("the pairing was not changed.");
    change();
    if (!CliSave(Context, *Tour, FileName)) return ExitRefused;
    PrintDesks(Context, *Tour, Tour->RoundCount - 1);
    return ExitOK;
  }

  TCliContext& Context;
  TCliArgs Args;
  std::string FileName;
  // Null until Load succeeds. The run owns the tournament, so references to *Tour must not outlive
  // it.
  std::unique_ptr<TTour> Tour;
  int Exit = ExitOK;
};

// The one body of forbid and allow: they differ only in the usage text and in the rule called at
// the end, so a change to the argument handling here reaches both commands.
int KeepApart(TCliContext& context, const std::vector<std::string>& argv, bool forbid) {
  TDayRun run(context, argv, {}, {}, 3,
              std::string(forbid ? "forbid" : "allow") + " takes FILE PLAYER PLAYER.");
  std::int32_t a = 0, b = 0;
  if (!run.Load() || !run.Player(1, a) || !run.Player(2, b)) return run.Exit;
  return run.Done(forbid ? Forbid(*run.Tour, a, b) : Allow(*run.Tour, a, b));
}

} // namespace

// A lot number wins over a name: "12" finds the player with lot 12 even if another player is named
// "12", and names are compared only when no lot matched. Two players with the same lot or name are
// refused rather than one being picked, and exitCode is written only on failure.
std::optional<std::int32_t> CliPlayer(TCliContext& context, const TTour& tour, const std::string& text,
                                      int& exitCode) {
  // PlayerCount and the size of Players are not assumed to agree; the smaller one keeps the loops
  // inside the list.
  const std::int32_t count = std::min(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  std::vector<std::int32_t> found;
  if (const auto lot = CliInteger(text))
    for (std::int32_t i = 0; i < count; ++i)
      if (tour.Players[static_cast<std::size_t>(i)].Lot == *lot) found.push_back(i);
  if (found.empty())
    for (std::int32_t i = 0; i < count; ++i)
      if (tour.Players[static_cast<std::size_t>(i)].Name == text) found.push_back(i);
  if (found.size() == 1) return found.front();
  exitCode = found.empty() ? context.Refuse("no player with the lot or name '" + text + "'.")
                           : context.Refuse("more than one player has the lot or name '" + text + "'.");
  return std::nullopt;
}

int CliBye(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {"points"}, {"remove"}, 3, "bye takes FILE ROUND PLAYER.");
  if (!run.Going()) return run.Exit;
  // Equal answers mean that both options were given or neither was. Past this test exactly one is
  // present, so an empty kind further down stands for --remove.
  if (run.Args.Has("remove") == run.Args.Has("points"))
    return context.Usage("bye needs --points zero|half|full or --remove.");
  std::optional<std::int32_t> kind;
  if (auto v = run.Args.Get("points")) {
    kind = NamedIndex(*v, ByeKindNames, ByeKindCount);
    if (!kind) return context.Usage("--points must be zero, half or full.");
  }
  // The round is not compared with RoundCount, so a bye may be typed for a round that is not
  // paired yet; whether it is accepted is left to RequestBye and RemoveBye.
  const auto round = RoundArgument(run.Arg(1));
  if (!round) return context.Usage("ROUND must be a round number from 1.");
  std::int32_t player = 0;
  if (!run.Load() || !run.Player(2, player)) return run.Exit;
  return run.Done(kind ? RequestBye(*run.Tour, player, *round, static_cast<TByeKind>(*kind))
                       : RemoveBye(*run.Tour, player, *round));
}

int CliWithdraw(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {"from", "to"}, {}, 2, "withdraw takes FILE PLAYER.");
  std::int32_t player = 0;
  if (!run.Load() || !run.Player(1, player)) return run.Exit;
  // RoundCount as a zero-based index is the first round not yet paired: after 3 rounds it is 3,
  // that is round 4. Without --to the withdrawal has no end.
  std::int32_t from = run.Tour->RoundCount, to = OpenEnd;
  // from has to be read first, because its final value is the lower limit for to.
  if (!run.RoundOption("from", from) || !run.RoundOption("to", to, from)) return run.Exit;
  return run.Done(Withdraw(*run.Tour, player, from, to));
}

int CliReinstate(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {"from"}, {}, 2, "reinstate takes FILE PLAYER.");
  std::int32_t player = 0;
  if (!run.Load() || !run.Player(1, player)) return run.Exit;
  // As in CliWithdraw, the default is the next round to be paired.
  std::int32_t from = run.Tour->RoundCount;
  if (!run.RoundOption("from", from)) return run.Exit;
  return run.Done(Reinstate(*run.Tour, player, from));
}

int CliExchange(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {}, {}, 6, "exchange takes FILE ROUND DESK SEAT DESK SEAT.");
  std::int32_t round = 0;
  if (!run.Load() || !run.PairedRound(1, round)) return run.Exit;
  TSeat seats[2];
  for (std::size_t k = 0; k < 2; ++k) {
    // Each seat takes two arguments after FILE and ROUND: k = 0 reads arguments 2 and 3, k = 1
    // reads 4 and 5.
    if (!run.Desk(2 + 2 * k, round, seats[k].Desk)) return run.Exit;
    const auto side = SideArgument(run.Arg(3 + 2 * k));
    if (!side) return context.Usage("SEAT must be white or black.");
    seats[k].Side = *side;
  }
  // The lambda holds references to local variables, which is fine because Hand calls it before
  // returning and does not keep it.
  return run.Hand(CheckExchange(*run.Tour, round, seats[0], seats[1]),
                  [&] { Exchange(*run.Tour, round, seats[0], seats[1]); });
}

int CliPairByHand(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {}, {}, 4, "pair-by-hand takes FILE ROUND PLAYER PLAYER.");
  std::int32_t round = 0, white = 0, black = 0;
  // The order of the players matters: the first one named is passed as white, the second as black.
  if (!run.Load() || !run.PairedRound(1, round) || !run.Player(2, white) || !run.Player(3, black))
    return run.Exit;
  return run.Hand(CheckPairByHand(*run.Tour, round, white, black),
                  [&] { PairByHand(*run.Tour, round, white, black); });
}

int CliUnpair(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {}, {}, 3, "unpair takes FILE ROUND DESK.");
  std::int32_t round = 0, desk = 0;
  if (!run.Load() || !run.PairedRound(1, round) || !run.Desk(2, round, desk)) return run.Exit;
  return run.Hand(CheckTakeApart(*run.Tour, round, desk), [&] { TakeApart(*run.Tour, round, desk); });
}

int CliMoveToFree(TCliContext& context, const std::vector<std::string>& argv) {
  TDayRun run(context, argv, {}, {}, 3, "free takes FILE ROUND PLAYER.");
  std::int32_t round = 0, player = 0;
  if (!run.Load() || !run.PairedRound(1, round) || !run.Player(2, player)) return run.Exit;
  return run.Hand(CheckMoveToFree(*run.Tour, round, player), [&] { MoveToFree(*run.Tour, round, player); });
}

int CliForbid(TCliContext& context, const std::vector<std::string>& argv) {
  return KeepApart(context, argv, true);
}

int CliAllow(TCliContext& context, const std::vector<std::string>& argv) {
  return KeepApart(context, argv, false);
}

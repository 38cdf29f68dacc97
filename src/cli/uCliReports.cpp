// The reading commands of zendrik-cli: standings, desks, check, the pairing check, eval and the HTML export. The
// tables are tab-separated in the file form (plain numbers, ISO dates) so that scripts can read
// them back.

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#include "cli/uCliCommands.h"
#include "engine/uDutchTour.h"
#include "documents/uOpenedFiles.h"
#include "engine/uPlayer.h"
#include "documents/uTourDocuments.h"
#include "evaluator/uDParser.h"
#include "evaluator/uParserMsg.h"
#include "evaluator/uVector.h"
#include "storage/uMsg.h"
#include "text/uOutputFormat.h"
#include "tournament/uActiveTour.h"
#include "tournament/uHtmlExport.h"

namespace {

// The tie-break columns of the list go between Score and First.
const char* const StandingsHeader[] = {"Rank",        "Lot",          "Player Name",    "Born Date",
                                       "Club",        "FIDE Title",   "Rating",         "Opponent Rating",
                                       "Expected Score", "Performance", "Delta Rating", "Score"};
// The player's FIDE fields come last, so that scripts find every earlier column where it was.
const char* const PlayerFieldsHeader[] = {"Federation", "FIDE ID", "Sex"};

std::string Plain(std::int32_t value) { return NumberToText(value, ofFile); }
std::string Scaled(std::int32_t value, int decimals) { return NumberToText(value, decimals, ofFile); }

} // namespace

// Without --round the last round is taken, which is -1 when there are no rounds. The option counts
// from 1 with 0 for the presentation, so "--round 3" gives 2 and "--round 0" gives -1. After a
// false return current still holds the default and the caller must leave with exitCode.
bool CliShownRound(TCliContext& context, const TCliArgs& args, const TTour& tour, std::int32_t& current,
                   int& exitCode) {
  current = tour.RoundCount - 1;
  if (auto text = args.Get("round")) {
    auto n = CliInteger(*text);
    if (!n || *n < 0 || *n > tour.RoundCount) {
      exitCode = context.Usage("--round must be a number from 0 (the presentation) to " +
                               std::to_string(tour.RoundCount) + ".");
      return false;
    }
    current = static_cast<std::int32_t>(*n) - 1;
  }
  return true;
}

int CliStandings(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {"round"}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("standings takes one tournament file.");
  int exitCode = ExitOK;
  auto tour = CliLoad(context, CliTournamentPath(args.Positional[0]), caRead, exitCode);
  if (!tour) return exitCode;
  // CurrentRound itself is passed as the output, so the chosen round is in the tournament before
  // Recompute runs. Recompute in turn has to come before StandingsOrder and the players' ranks are
  // read below.
  if (!CliShownRound(context, args, *tour, tour->CurrentRound, exitCode)) return exitCode;
  tour->Recompute(false);
  // The position of a column in this list is also the index handed to TieBreakValue, so the header
  // and the rows must both walk it in this order.
  const std::vector<TTieBreak> columns = TieBreakColumns(tour->TieBreaks);
  std::string text;
  for (std::size_t i = 0; i < std::size(StandingsHeader); ++i) {
    if (i > 0) text += '\t';
    text += StandingsHeader[i];
  }
  for (const TTieBreak& column : columns) text += "\t" + TieBreakCaption(column);
  text += "\tFirst";
  for (const char* caption : PlayerFieldsHeader) (text += '\t') += caption;
  text += '\n';
  for (std::int32_t index : tour->StandingsOrder) {
    const TPlayer& p = tour->Players[static_cast<std::size_t>(index)];
    // These twelve values must stay in the order of StandingsHeader; nothing checks that the two
    // agree, and a value added to only one shifts the later columns. A title beyond the names
    // table is shown as entry 0.
    const std::string fields[] = {Plain(p.Rank + 1),
                                  Plain(p.Lot),
                                  // A player who left stays in the standings, marked.
                                  WithdrawnAfter(*tour, index, tour->CurrentRound) ? p.Name + " (withdrawn)"
                                                                                   : p.Name,
                                  BornDateText(p, ofFile),
                                  p.Club,
                                  FIDETitleNames[p.Title < FIDETitleCount ? p.Title : 0],
                                  Plain(p.Rating),
                                  Plain(p.OpponentRating),
                                  Scaled(p.ExpectedScore, 2),
                                  Plain(p.Performance),
                                  Plain(p.DeltaRating),
                                  Scaled(p.Score, 1)};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      if (i > 0) text += '\t';
      text += fields[i];
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
      text += "\t" + TieBreakValueText(columns[k], tour->TieBreakValue(index, k), ofFile);
    text += "\t" + Plain(p.First);
    // The order here, with Sex added after the loop, has to follow PlayerFieldsHeader. The loop
    // goes over pointers so that the strings are not copied.
    for (const std::string* field : {&p.Federation, &p.FideId}) (text += '\t') += *field;
    (text += '\t') += SexNames[p.Sex < SexCount ? p.Sex : 0];
    text += '\n';
  }
  context.Out << text;
  return ExitOK;
}

// Also called by the pairing commands after a save. The round counts from zero, and neither it nor
// the seats are taken on trust: what is out of range is left out or printed empty.
void PrintDesks(TCliContext& context, const TTour& tour, std::int32_t round) {
  context.Out << "Desk\tWhite\tBlack\tResult\tComment\n";
  // The header is already written, so the presentation (-1) or a round beyond the list gives a
  // table without rows rather than an error.
  if (round < 0 || round >= tour.RoundCount || static_cast<std::size_t>(round) >= tour.Rounds.size()) return;
  const TRound& r = tour.Rounds[static_cast<std::size_t>(round)];
  const std::int32_t players =
      std::min<std::int32_t>(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  // A negative seat or one beyond the player list becomes an empty name, so the row keeps its
  // columns.
  auto name = [&](std::int32_t seat) {
    return seat >= 0 && seat < players ? tour.Players[static_cast<std::size_t>(seat)].Name : std::string();
  };
  // Filled while the desks are printed and read by the loop after them, so the desk loop must
  // finish before the players without a desk can be known.
  std::vector<bool> seated(static_cast<std::size_t>(players), false);
  for (std::int32_t b = 0; b < r.DeskCount && static_cast<std::size_t>(b) < r.Desks.size(); ++b) {
    const TDesk& d = r.Desks[static_cast<std::size_t>(b)];
    for (std::int32_t seat : {d.White, d.Black})
      if (seat >= 0 && seat < players) seated[static_cast<std::size_t>(seat)] = true;
    context.Out << b + 1 << '\t' << name(d.White) << '\t' << name(d.Black) << '\t'
                << (d.Result < ResultCount ? ResultDeskTexts[d.Result] : "") << '\t' << d.Comment << '\n';
  }
  // A player at no desk has a free round, a bye or an absence, without a desk number. In single
  // elimination the players who were out before this round are not listed: they are no longer playing.
  for (std::int32_t i = 0; i < players; ++i) {
    if (seated[static_cast<std::size_t>(i)]) continue;
    if (tour.OutBefore(i, round)) continue;
    // The row keeps the five columns of the header: an empty Desk, the name under White, an empty
    // Black, the absence under Result and an empty Comment.
    context.Out << '\t' << tour.Players[static_cast<std::size_t>(i)].Name << "\t\t"
                << AbsenceResultText(RoundAbsence(tour, i, round)) << "\t\n";
  }
}

int CliDesks(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {"round"}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("desks takes one tournament file.");
  int exitCode = ExitOK;
  auto tour = CliLoad(context, CliTournamentPath(args.Positional[0]), caRead, exitCode);
  if (!tour) return exitCode;
  if (!CliShownRound(context, args, *tour, tour->CurrentRound, exitCode)) return exitCode;
  // Recompute is not called first, as the standings commands do, because the table shows no rank
  // or score.
  PrintDesks(context, *tour, tour->CurrentRound);
  return ExitOK;
}

int CliCheck(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("check takes one tournament file.");
  int exitCode = ExitOK;
  auto tour = CliLoad(context, CliTournamentPath(args.Positional[0]), caRead, exitCode);
  if (!tour) return exitCode;
  // Records that do not fit the desks or the player list are problems of the set as well.
  for (const auto& problems : {AbsenceProblems(*tour), MustNotMeetProblems(*tour)})
    for (const std::string& problem : problems) Warning(problem);
  // Recomputing before the summary lets any warning raised on the way be part of the printed
  // count.
  tour->Recompute(false);
  context.Out << tour->PlayerCount << " players, " << tour->RoundCount << " rounds, "
              << context.Presenter.Problems << " problems\n";
  // Problems counts the messages of warning level or above shown so far, so those raised while the
  // file was loaded make the check fail too, not only the ones from the two lists above.
  return context.Presenter.Problems > 0 ? ExitRefused : ExitOK;
}

int CliCheckPairings(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("check-pairings takes one tournament file.");
  int exitCode = ExitOK;
  auto tour = CliLoad(context, CliPath(args.Positional[0]), caRead, exitCode);
  if (!tour) return exitCode;
  // The comparison replays one pairing system, so any other kind of tournament is refused instead
  // of being reported as full of differences.
  if (tour->TourType != ttSwiss || tour->PairingType != ptDutch)
    return context.Refuse("The tournament is not a Swiss paired by the FIDE Dutch System.");
  bool cancelled = false;
  const std::vector<TPairingDifference> found = CheckDutchPairings(*tour, {}, cancelled);
  context.Out << "Round\tDesk\tPlayed\tRules\n";
  for (const TPairingDifference& d : found) {
    // Round and Desk count from zero. A negative Desk marks a difference that belongs to no desk
    // and leaves the column empty.
    context.Out << d.Round + 1 << "\t" << (d.Desk >= 0 ? std::to_string(d.Desk + 1) : std::string()) << "\t"
                << PairingDeskText(*tour, d.Played) << "\t";
    // With no white player on either side there is nothing to name, so the last column says so in
    // words.
    if (d.Played.White < 0 && d.Rules.White < 0) context.Out << "(no pairing)";
    else context.Out << PairingDeskText(*tour, d.Rules);
    context.Out << "\n";
  }
  context.Out << tour->RoundCount << " round" << (tour->RoundCount == 1 ? "" : "s") << ", " << found.size() << " desk"
              << (found.size() == 1 ? " differs" : "s differ") << "\n";
  // Differences give the refusal code, so a script can tell the outcome without reading the table.
  return found.empty() ? ExitOK : ExitRefused;
}

int CliEval(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("eval takes one expression.");
  // Declared outside the block because the messages are read after the parser is gone.
  TParserMessages messages;
  TVector value;
  {
    TDParser parser(args.Positional[0]);
    // The collector has to be attached before the evaluation, or the messages of that evaluation
    // would not reach it.
    parser.Messages = &messages;
    const long double huge = std::numeric_limits<long double>::max();
    parser.EvaluateInRange(-huge, 0, huge);
    // The tree is reached through a static call, not through this parser object, so it is
    // evaluated at once, before Finish. A negative Root means that there is no tree, and the value
    // stays an empty vector.
    value = TDParser::LastTree().Root >= 0 ? TDParser::LastTree().Evaluate() : TVector{};
    parser.Finish();
  }
  // A single message is enough to withhold the value: the messages go to the error stream and
  // nothing is printed on the output.
  if (messages.Count() > 0) {
    for (std::int32_t i = 0; i < messages.Count(); ++i)
      context.Err << TParserMessages::MessageLine(messages[i]) << "\n";
    return ExitRefused;
  }
  context.Out << VectorToText(value, ofFile) << "\n";
  return ExitOK;
}

int CliExportHtml(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.empty()) return context.Usage("export-html takes one or more tournament files.");
  // The tournaments are opened as documents, as the desktop program holds them; nothing is
  // remembered beside them (no position files, no options file).
  TOpenedFiles files;
  TTourDocuments documents(files);
  // Cleared after documents was built on files and before the first OpenFile, so no file is opened
  // with the handlers still in place.
  files.OnGetFilePos = nullptr;
  files.OnSetFilePos = nullptr;
  for (const std::string& argument : args.Positional) {
    const std::string fileName = CliTournamentPath(argument);
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as no file. One
    // bad name ends the command before anything is exported, since the export starts only after
    // every argument was opened.
    if (!std::filesystem::is_regular_file(fileName, ec)) {
      context.Err << "Error: no tournament '" << fileName << "'.\n";
      return ExitUsage;
    }
    // A file named twice takes part once.
    if (files.IndexOf(fileName) >= 0) continue;
    if (!files.OpenFile(fileName, false)) {
      context.Err << "Error: cannot read the tournament '" << fileName << "'.\n";
      return ExitUsage;
    }
  }
  // Index 0 exists, because at least one argument was given and each failure above has returned.
  // The first tournament named is therefore the active one that is recomputed.
  files.SetActive(0);
  ActiveTour->Recompute(false);
  if (!ExportToHtml(documents))
    return context.Refuse("nothing was exported (no readable Template.html beside '" + args.Positional[0] +
                          "' nor in the program's folder).");
  return ExitOK;
}

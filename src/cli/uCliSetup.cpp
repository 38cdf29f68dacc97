// The set-up commands of zendrik-cli: a new tournament, its options, adding and importing players.
// Typed values go through the dialogs' OK rules in the file form (ISO dates, "." as the decimal
// separator), so a script gets the same checks and warnings as a person at the window.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cli/uCliCommands.h"
#include "engine/uPlayer.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "engine/ufTournamentOptions.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uActiveTour.h"
#include "tournament/uPlayerImport.h"
#include "tournament/uTournamentFiles.h"

namespace {

const std::vector<std::string> OptionNames = {"type",    "pairing",        "name",           "site",
                                              "start",   "max-loses",      "rounds",         "win",
                                              "draw",    "lose",           "free",           "aborted",
                                              "avoid-same-club", "tiebreaks", "unrated", "forfeits-in-de",
                                              "unplayed-rounds", "first-colour", "accelerated"};

// The words of the tie-break settings on the command line, in enumeration order.
constexpr const char* UnratedWords[] = {"leave-out", "skip-games"};
constexpr const char* UnplayedWords[] = {"date", "2024", "2026"};

std::string UnratedText(const TTieBreakSettings& s) {
  return s.Unrated == urFixedRating ? std::to_string(s.UnratedRating) : UnratedWords[s.Unrated];
}

// --tiebreaks and the settings of the regulations' choices; false (usage reported) on a bad value.
bool ApplyTieBreakArgs(TCliContext& context, const TCliArgs& args, TTieBreakList& list, int& exitCode) {
  if (auto v = args.Get("tiebreaks")) {
    std::string message;
    if (!ParseTieBreakList(*v, list, message)) {
      exitCode = context.Usage(message);
      return false;
    }
  }
  TTieBreakSettings& s = list.Settings;
  if (auto v = args.Get("unrated")) {
    if (*v == UnratedWords[urLeaveOut]) {
      s.Unrated = urLeaveOut;
    } else if (*v == UnratedWords[urSkipGames]) {
      s.Unrated = urSkipGames;
    } else if (auto rating = CliInteger(*v); rating && *rating >= 1 && *rating <= 9999) {
      s.Unrated = urFixedRating;
      s.UnratedRating = static_cast<std::int32_t>(*rating);
    } else {
      exitCode = context.Usage("--unrated must be leave-out, skip-games or a rating from 1 to 9999.");
      return false;
    }
  }
  if (auto v = args.Get("forfeits-in-de")) {
    if (*v != "yes" && *v != "no") {
      exitCode = context.Usage("--forfeits-in-de must be yes or no.");
      return false;
    }
    s.ForfeitsInDirectEncounter = *v == "yes";
  }
  if (auto v = args.Get("unplayed-rounds")) {
    const auto word = std::find(std::begin(UnplayedWords), std::end(UnplayedWords), *v);
    if (word == std::end(UnplayedWords)) {
      exitCode = context.Usage("--unplayed-rounds must be date, 2024 or 2026.");
      return false;
    }
    s.Unplayed = static_cast<TUnplayedRule>(word - std::begin(UnplayedWords));
  }
  return true;
}

std::optional<std::int32_t> TypeIndex(const std::string& text) {
  if (text == "swiss") return ttSwiss;
  if (text == "roundrobin" || text == "round-robin") return ttEvery;
  if (text == "knockout" || text == "knock-out") return ttKnockOut;
  return std::nullopt;
}

std::optional<std::int32_t> PairingIndex(const std::string& text) {
  if (text == "order") return ptOld;
  if (text == "fide") return ptFIDE;
  if (text == "dutch") return ptDutch;
  return std::nullopt;
}

std::optional<std::int32_t> FirstColourIndex(const std::string& text) {
  if (text == "white") return fcWhite;
  if (text == "black") return fcBlack;
  if (text == "drawn") return fcDrawn;
  return std::nullopt;
}

// The dialogs read dates in the user's form; scripts write ISO dates ("2026-03-01 10:00"), so a
// readable one is handed over in the dialog's form and anything else as typed, for the dialog's
// own complaint.
std::string DisplayDateText(const std::string& text, bool withTime) {
  if (Trim(text).empty()) return "";
  const double value = withTime ? TextToDateTime(text, ifFile) : TextToDate(text, ifFile);
  if (value == 0) return text;
  return withTime ? DateTimeText(value, 0, ofDisplay) : DateText(value, ofDisplay);
}

// The options given on the command line over the fields the dialog would show; false on a bad name.
bool ApplyOptionArgs(TCliContext& context, const TCliArgs& args, TTourOptionsFields& f, int& exitCode) {
  // An option naming one of a list: the list index, or a usage error.
  auto choice = [&](const char* name, auto index, const char* refusal, std::int32_t& field) {
    if (auto v = args.Get(name)) {
      auto i = index(*v);
      if (!i) {
        exitCode = context.Usage(refusal);
        return false;
      }
      field = *i;
    }
    return true;
  };
  if (!choice("type", TypeIndex, "--type must be swiss, roundrobin or knockout.", f.TourType) ||
      !choice("pairing", PairingIndex, "--pairing must be order, fide or dutch.", f.PairingType) ||
      !choice("first-colour", FirstColourIndex, "--first-colour must be white, black or drawn.", f.FirstColour))
    return false;
  if (auto v = args.Get("accelerated")) {
    // The number of accelerated rounds; 0 pairs without acceleration.
    f.Accelerated = Trim(*v) != "0";
    f.AcceleratedRounds = f.Accelerated ? *v : "";
  }
  std::pair<const char*, std::string*> texts[] = {
      {"name", &f.Title},    {"site", &f.Site},                   {"max-loses", &f.MaxLoses}, {"rounds", &f.Rounds},
      {"win", &f.Win}, {"draw", &f.Draw}, {"lose", &f.Lose}, {"free", &f.Free}, {"aborted", &f.Aborted}};
  for (auto& [name, field] : texts)
    if (auto v = args.Get(name)) *field = *v;
  if (auto v = args.Get("avoid-same-club")) f.AvoidSameClub = *v;
  if (auto v = args.Get("start")) f.Start = DisplayDateText(*v, true);
  return ApplyTieBreakArgs(context, args, f.TieBreaks, exitCode);
}

// "FILE" and "FILE.tin" name the same tournament.
std::string TinName(const std::string& fileName) {
  const std::string ext = ".tin";
  if (fileName.size() >= ext.size() && fileName.compare(fileName.size() - ext.size(), ext.size(), ext) == 0)
    return fileName;
  return fileName + ext;
}

} // namespace

int CliNew(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, OptionNames, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("new takes one tournament file.");
  std::string fileName = TinName(CliTournamentPath(args.Positional[0]));
  // Held from the test for existing files to the save, so two commands cannot both create the set.
  TFileLock lock;
  if (!LockTournament(lock, fileName, lmExclusive)) return ExitRefused;
  std::error_code ec;
  for (const auto& type : TournamentFileTypes)
    if (std::filesystem::exists(TournamentFileName(fileName, type.Extension), ec))
      return context.Refuse("'" + TournamentFileName(fileName, type.Extension) + "' already exists.");
  int exitCode = ExitOK;
  TTourOptionsOutcome outcome = toStored;
  // The document manager proposes the name without extension; the new-tournament rule adds it.
  std::string proposed = fileName.substr(0, fileName.size() - 4);
  NewTournament(proposed, [&](TTour& tour) {
    TTourOptionsFields fields = TourOptionsFields(tour);
    if (!ApplyOptionArgs(context, args, fields, exitCode)) return;
    outcome = TourOptionsButtonOk(tour, fields);
  });
  std::unique_ptr<TTour> tour = TakeActiveTour();
  if (exitCode != ExitOK) return exitCode;
  if (outcome != toStored || !tour) return ExitRefused;
  return CliSave(context, *tour, proposed) ? ExitOK : ExitRefused;
}

int CliOptions(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, OptionNames, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("options takes one tournament file.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, args.Options.empty() ? caRead : caChange, exitCode);
  if (!tour) return exitCode;
  TTourOptionsFields fields = TourOptionsFields(*tour);
  if (!ApplyOptionArgs(context, args, fields, exitCode)) return exitCode;
  if (args.Options.empty()) {
    // Nothing to change: the fields the dialog shows, in the file form like every other output.
    // A start at midnight is a date alone, as --start takes it.
    const double start = tour->StartTime;
    const std::string startText = start == 0                   ? std::string()
                                  : start == std::floor(start) ? DateText(start, ofFile)
                                                               : DateTimeText(start, 0, ofFile);
    context.Out << "Name\t" << fields.Title << "\nSite\t" << fields.Site << "\nStart\t" << startText
                << "\nSystem\t" << TourTypeNames[static_cast<std::size_t>(fields.TourType)] << "\nPairing\t"
                << PairingTypeNames[static_cast<std::size_t>(fields.PairingType)] << "\nMax Loses\t"
                << fields.MaxLoses << "\nRounds\t" << tour->TotalRounds() << "\nWin\t" << fields.Win << "\nDraw\t"
                << fields.Draw << "\nLose\t" << fields.Lose << "\nFree\t" << fields.Free << "\nAborted\t"
                << fields.Aborted << "\nAvoid Same Club\t" << fields.AvoidSameClub.value_or("0") << "\nTie-Breaks\t"
                << TieBreakListText(fields.TieBreaks) << "\nUnrated Opponents\t" << UnratedText(fields.TieBreaks.Settings)
                << "\nForfeits in Direct Encounter\t" << (fields.TieBreaks.Settings.ForfeitsInDirectEncounter ? "yes" : "no")
                << "\nUnplayed Rounds\t" << UnplayedWords[fields.TieBreaks.Settings.Unplayed] << "\n";
    if (fields.PairingType == ptDutch)
      context.Out << "First Colour\t" << FirstColourNames[static_cast<std::size_t>(fields.FirstColour)]
                  << "\nAccelerated Rounds\t" << (fields.Accelerated ? fields.AcceleratedRounds : "0") << "\n";
    return ExitOK;
  }
  if (TourOptionsButtonOk(*tour, fields) != toStored) return ExitRefused;
  return CliSave(context, *tour, fileName) ? ExitOK : ExitRefused;
}

int CliAddPlayer(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {"name", "lot", "born", "rating", "club", "title", "federation", "fide-id", "sex", "missed"},
                    {}, args, context.Err))
    return ExitUsage;
  if (args.Positional.size() != 1) return context.Usage("add-player takes one tournament file.");
  if (!args.Has("name")) return context.Usage("add-player needs --name.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  std::int32_t title = ft;
  if (auto v = args.Get("title")) {
    title = TitleFromText(*v);
    if (title == ft && !Trim(*v).empty()) return context.Usage("unknown title '" + *v + "'.");
  }
  std::int32_t sex = sxNone;
  if (auto v = args.Get("sex")) {
    TSex read = sxNone;
    if (!ReadSex(*v, read)) return context.Usage("--sex must be m or w.");
    sex = read;
  }
  TMissedPoints missed = mpZero;
  if (auto v = args.Get("missed")) {
    const auto it = std::find(std::begin(MissedPointsNames), std::end(MissedPointsNames), *v);
    if (it == std::end(MissedPointsNames)) return context.Usage("--missed must be zero, half or free.");
    missed = static_cast<TMissedPoints>(it - std::begin(MissedPointsNames));
  }
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, caChange, exitCode);
  if (!tour) return exitCode;
  // Players are added while the presentation is shown, as in the table window.
  tour->CurrentRound = -1;
  TPlayerFields fields = PlayerFieldsFor(*tour, tour->PlayerCount);
  fields.Name = *args.Get("name");
  if (auto v = args.Get("lot")) fields.Lot = *v;
  if (auto v = args.Get("born")) {
    // The user's date form would read some impossible ISO dates leniently (1990-02-31 as March 3).
    // The file form reports an impossible date itself, but takes an unknown layout silently.
    // A year alone is a birth date known by its year only, as the dialog takes it.
    double year = 0;
    const int shown = context.Presenter.Count;
    if (YearOnlyDate(*v, year)) {
      fields.Date = Trim(*v);
    } else if (!Trim(*v).empty() && TextToDate(*v, ifFile) == 0) {
      if (context.Presenter.Count == shown) Warning(Translate("Invalid date."));
      return ExitRefused;
    } else {
      fields.Date = DisplayDateText(*v, false);
    }
  }
  if (auto v = args.Get("rating")) fields.Rating = *v;
  if (auto v = args.Get("club")) fields.Club = *v;
  if (auto v = args.Get("federation")) fields.Federation = *v;
  if (auto v = args.Get("fide-id")) fields.FideId = *v;
  fields.Sex = sex;
  fields.Title = title;
  fields.Missed = missed;
  if (!PlayerButtonOK(*tour, tour->PlayerCount, fields)) return ExitRefused;
  return CliSave(context, *tour, fileName) ? ExitOK : ExitRefused;
}

int CliImport(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 2) return context.Usage("import takes a tournament file and a player list.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  const std::string listName = CliPath(args.Positional[1]);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(listName, ec))
    return context.Refuse("no player list '" + listName + "'.");
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, caChange, exitCode);
  if (!tour) return exitCode;
  tour->CurrentRound = -1;
  const int problems = context.Presenter.Problems;
  std::int32_t count = 0;
  try {
    count = ImportPlayers(*tour, listName);
  } catch (const std::exception& e) {
    // The import stops before the document is marked modified: nothing is saved.
    return context.Refuse(e.what());
  }
  if (count < 0)
    return context.Refuse("cannot read the player list '" + listName + "'; nothing was imported.");
  // A value the list reader had to drop (an invalid birth date) would be lost without a trace.
  if (context.Presenter.Problems > problems)
    return context.Refuse("the player list '" + listName + "' has problems (above); nothing was imported.");
  context.Out << count << " players imported\n";
  return CliSave(context, *tour, fileName) ? ExitOK : ExitRefused;
}

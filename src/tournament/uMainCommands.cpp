// The main window's tournament commands as plain rules; see uMainCommands.h. The order of steps
// matters to the user: refusals come before anything is marked modified, and the pairing marks
// the document modified before it starts, so a cancelled search still leaves a backup point.

#include "tournament/uMainCommands.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/uDutchTour.h"
#include "platform/uEventPump.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

const TMainMenuItem MainMenuItems[MainMenuItemCount] = {
    {"ExportToHTML1", "Export to &HTML", "Ctrl+Alt+E"},
    {"ExportToTRF1", "&Export to TRF...", ""},
    {"ImportFromTRF1", "&Import from TRF...", ""},
    {"PrintPairings1", "Print &Pairings...", "Ctrl+P"},
    {"PrintStandings1", "Print &Standings...", ""},
    {"PrintCrossTable1", "Print &Cross Table...", ""},
    {"ExportToPDF1", "Export to P&DF...", ""},
    {"FileExtensions1", "&File Extensions...", ""},
    {"CreatePairing1", "Create &Pairing", ""},
    {"CancelPairing1", "&Cancel Pairing", "Esc"},
    {"DeleteRounds1", "&Delete Round(s)...", ""},
    {"CheckPairings1", "Chec&k Pairings...", ""},
    {"TournamentOptions1", "Tournament &Options...", "Ctrl+I"},
    {"Previous1", "&Previous Round", "Ctrl+Left"},
    {"Next1", "&Next Round", "Ctrl+Right"},
    {"Select1", "&Select Round", ""},
    {"Table1", "View &Table", "Ctrl+T"},
    {"DeskResults1", "View &Desks", "Ctrl+D"},
    {"ArangeWindows1", "&Arange Windows", ""},
};

int MainMenuItemIndex(std::string_view name) {
  for (int i = 0; i < MainMenuItemCount; ++i)
    if (MainMenuItems[i].Name == name) return i;
  return -1;
}

bool PairingRunning = false;

void CancelPairing() {
  PairingCancelFlag = true;
}

bool TMainMenuState::Enabled(std::string_view name) const {
  const std::pair<std::string_view, bool> items[] = {{"ExportToHTML1", ExportToHTML},
                                                     {"ExportToTRF1", ExportToTRF},
                                                     {"ImportFromTRF1", ImportFromTRF},
                                                     {"PrintPairings1", Print},
                                                     {"PrintStandings1", Print},
                                                     {"PrintCrossTable1", Print},
                                                     {"ExportToPDF1", Print},
                                                     {"FileExtensions1", FileExtensions},
                                                     {"CreatePairing1", CreatePairing},
                                                     {"CancelPairing1", CancelPairing},
                                                     {"DeleteRounds1", DeleteRounds},
                                                     {"CheckPairings1", CheckPairings},
                                                     {"TournamentOptions1", TournamentOptions},
                                                     {"Previous1", Previous},
                                                     {"Next1", Next},
                                                     {"Select1", Select},
                                                     {"Table1", Table},
                                                     {"DeskResults1", DeskResults},
                                                     {"ArangeWindows1", ArangeWindows}};
  for (const auto& [item, enabled] : items)
    if (item == name) return enabled;
  return true;
}

TMainMenuState MainMenuState(const TTour* tour) {
  TMainMenuState s;
  if (PairingRunning) {
    // The search works on a half-seated round: everything but its cancel waits.
    s.CancelPairing = true;
    s.FileExtensions = s.ImportFromTRF = s.Table = s.DeskResults = s.ArangeWindows = s.OtherMenus = false;
    return s;
  }
  if (!tour) return s;
  const std::int32_t c = tour->CurrentRound, n = tour->RoundCount;
  s.ExportToHTML = s.ExportToTRF = s.Print = s.TournamentOptions = s.Select = true;
  s.Previous = c >= 0;
  s.Next = c < n - 1;
  if (tour->TourType == ttEvery) {
    s.CreatePairing = c == -1 && n == 0;
    s.DeleteRounds = c == -1 && n > 0;
  } else {
    s.CreatePairing = n == c + 1;
    s.DeleteRounds = c < n - 1;
  }
  s.CheckPairings = tour->TourType == ttSwiss && tour->PairingType == ptDutch && n > 0;
  s.SelectRounds.reserve(static_cast<std::size_t>(std::max(n + 1, 1)));
  for (std::int32_t i = -1; i < n; ++i) {
    TSelectRoundItem item;
    item.Tag = i;
    item.Checked = i == c;
    if (i < 0) {
      item.Caption = Translate("Presentation") + tour->RoundSuffix(i);
      item.ShortCut = "Ctrl+Home";
    } else {
      item.Caption = Translate("Round") + " &" + NumberToText(i + 1, ofDisplay) + tour->RoundSuffix(i);
      if (i == n - 1) item.ShortCut = "Ctrl+End";
    }
    s.SelectRounds.push_back(std::move(item));
  }
  return s;
}

namespace {

void MarkModified(const TMainCommandHost& host) {
  if (host.MarkModified) host.MarkModified();
}

void Refresh(TTour& tour, const TMainCommandHost& host) {
  if (host.Refresh)
    host.Refresh();
  else
    RefreshStandings(tour);
}

// Keeps the running state right when the search returns or throws.
class TPairingRunningScope {
public:
  explicit TPairingRunningScope(const TMainCommandHost& host) : Host(host) {
    PairingCancelFlag = false;
    PairingRunning = true;
    if (Host.PairingStateChanged) Host.PairingStateChanged();
  }
  ~TPairingRunningScope() {
    PairingRunning = false;
    if (Host.PairingStateChanged) Host.PairingStateChanged();
  }
  TPairingRunningScope(const TPairingRunningScope&) = delete;
  TPairingRunningScope& operator=(const TPairingRunningScope&) = delete;

private:
  const TMainCommandHost& Host;
};

} // namespace

void RefreshStandings(TTour& tour) {
  tour.Recompute(false);
}

std::string MissingResultsText(std::int32_t games) {
  return Translate("%1 result" + PluralSuffix(games) + " not found.");
}

std::vector<TDeskPlace> UnknownResultDesks(const TTour& tour) {
  std::vector<TDeskPlace> desks;
  const std::int32_t last = std::min(tour.CurrentRound, static_cast<std::int32_t>(tour.Rounds.size()) - 1);
  for (std::int32_t r = 0; r <= last; ++r) {
    const TRound& round = tour.Rounds[static_cast<std::size_t>(r)];
    for (std::int32_t d = 0; d < round.DeskCount && static_cast<std::size_t>(d) < round.Desks.size(); ++d)
      if (round.Desks[static_cast<std::size_t>(d)].Result == rsUnknown) desks.push_back({r, d});
  }
  return desks;
}

std::string UnknownResultsQuestion(const std::vector<TDeskPlace>& desks) {
  constexpr std::size_t named = 10;
  std::string list;
  for (std::size_t i = 0; i < desks.size() && i < named; ++i) {
    std::string place = Translate("round %1, desk %2");
    ReplaceAll(place, "%1", NumberToText(desks[i].Round + 1, ofDisplay));
    ReplaceAll(place, "%2", NumberToText(desks[i].Desk + 1, ofDisplay));
    if (!list.empty()) list += "; ";
    list += place;
  }
  if (desks.size() > named) {
    std::string more = Translate("and %1 more");
    ReplaceAll(more, "%1", NumberToText(static_cast<std::int64_t>(desks.size() - named), ofDisplay));
    list += "; " + more;
  }
  std::string text = Translate("Unknown results (? - ?): %1. Pair the next round anyway?");
  ReplaceAll(text, "%1", list);
  return text;
}

TCreatePairingOutcome CreatePairing(TTour& tour, const TMainCommandHost& host) {
  if (tour.CurrentRound >= 0) {
    const std::int32_t k = tour.MissingResultCount();
    if (k > 0) {
      const std::int32_t m = k / 2;
      Warning(ReplaceAllCopy(MissingResultsText(m), "%1", NumberToText(m, ofDisplay)));
      return cpMissingResults;
    }
    // An unknown result scores nobody: the next round would be paired on wrong scores unless the
    // arbiter means it.
    if (const std::vector<TDeskPlace> unknown = UnknownResultDesks(tour);
        !unknown.empty() && Confirmation(UnknownResultsQuestion(unknown), mbYesNo) != mbYes)
      return cpUnknownResults;
  } else if (tour.PlayerCount < 2) {
    Warning(Translate("Low number of players, minimum are 2 players."));
    return cpTooFewPlayers;
  }
  MarkModified(host);
  if (tour.RoundCount == 0) tour.OrderPlayersByRank();
  if (tour.TourType == ttEvery) {
    tour.CreateRoundRobin();
    Refresh(tour, host);
    return cpPaired;
  }
  bool paired = false;
  {
    TPairingRunningScope running(host);
    try {
      paired = tour.CreateNextRound();
    } catch (...) {
      // The engine leaves the rounds as they were; the menus are restored by the scope and the
      // views are refreshed below either way.
      paired = false;
    }
  }
  Refresh(tour, host);
  return paired ? cpPaired : cpFailed;
}

std::string PairingCheckText(const TTour& tour, const std::vector<TPairingDifference>& found) {
  if (found.empty()) return Translate("Every round is paired as the FIDE Dutch System pairs it.");
  std::string text = ReplaceParams(Translate(found.size() == 1 ? "%1 desk differs from the pairing of the FIDE Dutch System:"
                                                               : "%1 desks differ from the pairing of the FIDE Dutch System:"),
                                   {NumberToText(static_cast<std::int32_t>(found.size()), ofDisplay)});
  // Enough lines to see what went wrong; the terminal's check-pairings lists them all.
  constexpr std::size_t shown = 20;
  for (std::size_t k = 0; k < found.size() && k < shown; ++k) {
    const TPairingDifference& d = found[k];
    const std::string round = NumberToText(d.Round + 1, ofDisplay);
    text += "\n";
    if (d.Played.White < 0 && d.Rules.White < 0)
      text += ReplaceParams(Translate("Round %1: the rules cannot pair it."), {round});
    else if (d.Desk >= 0)
      text += ReplaceParams(Translate("Round %1, desk %2: %3, by the rules %4."),
                            {round, NumberToText(d.Desk + 1, ofDisplay), PairingDeskText(tour, d.Played),
                             PairingDeskText(tour, d.Rules)});
    else
      text += ReplaceParams(Translate("Round %1: %2, by the rules %3."),
                            {round, PairingDeskText(tour, d.Played), PairingDeskText(tour, d.Rules)});
  }
  if (found.size() > shown)
    text += "\n" + ReplaceParams(Translate("And %1 more."), {NumberToText(static_cast<std::int32_t>(found.size() - shown), ofDisplay)});
  return text;
}

bool CheckPairings(const TTour& tour, const TMainCommandHost& host) {
  bool cancelled = false;
  std::vector<TPairingDifference> found;
  {
    TPairingRunningScope running(host);
    found = CheckDutchPairings(
        tour,
        [] {
          EventPump().ProcessMessages();
          return PairingCancelFlag;
        },
        cancelled);
  }
  if (cancelled) {
    Warning(Translate("Pairing check canceled."));
    return false;
  }
  if (found.empty()) Information(PairingCheckText(tour, found));
  else Warning(PairingCheckText(tour, found));
  return found.empty();
}

std::string DeleteRoundsQuestion(const TTour& tour) {
  const std::int32_t k = tour.RoundCount - (tour.CurrentRound + 1);
  return Translate("Delete " + std::to_string(k) + " round" + PluralSuffix(k) + "?");
}

bool DeleteRounds(TTour& tour, const TMainCommandHost& host) {
  if (Confirmation(DeleteRoundsQuestion(tour), mbYesNo) != mbYes) return false;
  tour.TruncateRounds(tour.CurrentRound + 1);
  MarkModified(host);
  Refresh(tour, host);
  return true;
}

std::string FilePosText(const TTour& tour) {
  return std::to_string(tour.CurrentRound + 1);
}

void SetFilePos(TTour& tour, std::string_view position) {
  const std::int32_t n = tour.RoundCount;
  if (position.empty()) {
    tour.CurrentRound = n - 1;
    return;
  }
  std::string text;
  text.reserve(position.size());
  for (char ch : position)
    if (ch != ',') text += ch;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  while (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') negative = !negative;
    ++i;
  }
  // Saturating, so that a long digit run clamps instead of overflowing.
  std::int64_t value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::numeric_limits<std::int32_t>::max());
    ++i;
  }
  if (negative) value = -value;
  value = std::clamp<std::int64_t>(value, 0, std::max(n, 0));
  tour.CurrentRound = static_cast<std::int32_t>(value) - 1;
}

bool PreviousRound(TTour& tour, const TMainCommandHost& host) {
  if (tour.CurrentRound < 0) return false;
  --tour.CurrentRound;
  Refresh(tour, host);
  return true;
}

bool NextRound(TTour& tour, const TMainCommandHost& host) {
  if (tour.CurrentRound >= tour.RoundCount - 1) return false;
  ++tour.CurrentRound;
  Refresh(tour, host);
  return true;
}

bool SelectRound(TTour& tour, std::int32_t tag, const TMainCommandHost& host) {
  if (tag == tour.CurrentRound || tag < -1 || tag >= tour.RoundCount) return false;
  tour.CurrentRound = tag;
  Refresh(tour, host);
  return true;
}

TArrangedWindows ArrangeWindows(const TScreenRect& workArea, std::int32_t deskWidth, std::int32_t deskHeight,
                                std::int32_t mainMinWidth) {
  const std::int32_t width = std::max(workArea.Width, 0), height = std::max(workArea.Height, 0);
  deskWidth = std::clamp(deskWidth, 0, std::max(width - std::max(width / 4, std::min(mainMinWidth, width / 2)), 0));
  deskHeight = std::clamp(deskHeight, 0, height - height / 4);
  TArrangedWindows w;
  w.Main = {workArea.Left, workArea.Top, width - deskWidth, deskHeight};
  w.Desk = {workArea.Left + width - deskWidth, workArea.Top, deskWidth, deskHeight};
  w.Table = {workArea.Left, workArea.Top + deskHeight, width, height - deskHeight};
  return w;
}

std::string SampleTournament() {
  const std::string shipped = WorkDir() + "Sample/";
  if (!FileExistsEx(shipped + "Sample.tin")) return {};
  const std::string own = LocalDataDir() + "Sample/";
  if (FileExistsEx(own + "Sample.tin")) return own + "Sample.tin";
  TArrayOfString files;
  ReadDir(files, shipped, false, false, true);
  bool copied = CreateDirEx(own);
  for (const std::string& name : files) copied = copied && CopyFile(shipped + name, own + name);
  // Without a copy the shipped sample still shows the program at work; saving it may then fail.
  return copied ? own + "Sample.tin" : shipped + "Sample.tin";
}

#include "tournament/uTournamentFiles.h"

#include <exception>
#include <memory>
#include <unordered_set>

#include "evaluator/uParserMsg.h"
#include "platform/uProjectInfo.h"
#include "storage/uDIniFile.h"
#include "storage/uFile.h"
#include "storage/uFileGroup.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uActiveTour.h"

const std::array<TTournamentFileType, TournamentFileTypeCount> TournamentFileTypes = {{
    {"tin", "Tournament Info"},
    {"tpl", "Tournament Players"},
    {"tro", "Tournament Rounds Results"},
    {"trd", "Tournament Rounds Description"},
}};

namespace {

constexpr std::string_view MainSection = "Main";
constexpr std::string_view TourTypeValueNames[] = {"ttSwiss", "ttEvery", "ttKnockOut"};
constexpr std::string_view PairingTypeValueNames[] = {"ptOld", "ptFIDE", "ptDutch"};
constexpr std::string_view FirstColourValueNames[] = {"fcWhite", "fcBlack", "fcDrawn"};
const TEnumInfo TourTypeInfo{"TTourType", TourTypeValueNames};
const TEnumInfo PairingTypeInfo{"TPairingType", PairingTypeValueNames};
const TEnumInfo FirstColourInfo{"TFirstColour", FirstColourValueNames};
const TEnumInfo DrawnColourInfo{"TDrawnColour", FirstColourValueNames};
constexpr std::array<std::string_view, FIDETitleCount> TitleIdentifiers = {"ft",    "ftWFM", "ftFM", "ftWIM",
                                                                           "ftIM", "ftWGM", "ftGM"};

// Where a desk's black index ends and its result text begins.
constexpr std::string_view ResultStart = " +-=?Fa";

// A tab or line break inside a field would split the line on reading: the field's neighbours would
// shift and the file might no longer load. Such characters are written as spaces.
void AppendField(std::string& out, std::string_view field) {
  for (char c : field) out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
}

// The smallest lot no player holds, kept up to date while a list is appended (FirstFreeLot over the
// growing list, without rescanning it for every line).
class TFreeLots {
public:
  explicit TFreeLots(const TTour& tour) {
    for (std::int32_t i = 0; i < tour.PlayerCount && static_cast<std::size_t>(i) < tour.Players.size(); ++i)
      Used.insert(tour.Players[static_cast<std::size_t>(i)].Lot);
    Advance();
  }
  std::int32_t First() const { return Next; }
  void Take(std::int32_t lot) {
    Used.insert(lot);
    Advance();
  }

private:
  void Advance() {
    while (Next < 2147483647 && Used.count(Next) != 0) ++Next;
  }
  std::unordered_set<std::int32_t> Used;
  std::int32_t Next = 1;
};

// Moves the messages of one field into the file's list at the field's place in the file.
void MoveMessages(TParserMessages& field, TParserMessages& file, std::int32_t line, std::int32_t column) {
  for (std::int32_t i = 0; i < field.Count(); ++i) {
    const TParserMessage& m = field[i];
    file.AddParserMessage(m.Source, line, m.Level, m.Text, m.EndColumn + column, m.StartColumn + column);
  }
  field.Clear();
}

// Reads one desk field. False when the field holds a desk but there is no player it could refer to.
bool ReadDesk(TTour& tour, std::string_view field, std::int32_t line, std::int32_t column, TParserMessages& scratch,
              TParserMessages& messages, TDesk& desk) {
  const std::size_t dash = field.find('-');
  const std::string_view whiteText = field.substr(0, dash);
  std::string_view rest = dash == std::string_view::npos ? std::string_view{} : field.substr(dash + 1);
  const std::size_t stop = rest.find_first_of(ResultStart);
  const std::string_view blackText = rest.substr(0, stop);
  std::string_view resultText, comment;
  if (stop != std::string_view::npos) {
    rest.remove_prefix(stop);
    const std::size_t space = rest.find(' ', 1);
    // The stopping character belongs to the result text even when it is the space.
    resultText = rest.substr(0, rest.front() == ' ' ? 0 : space);
    if (rest.front() == ' ')
      comment = rest.substr(1);
    else if (space != std::string_view::npos)
      comment = rest.substr(space + 1);
  }
  if (tour.PlayerCount <= 0) {
    messages.AddParserMessage(0, line, mlError, Translate("Desk refused: the player list is empty."),
                              column + static_cast<std::int32_t>(field.size()), column);
    return false;
  }
  const std::int32_t last = tour.PlayerCount - 1;
  desk.White = TextToInt(whiteText, false, 0, 0, last, 1, &scratch);
  MoveMessages(scratch, messages, line, column);
  desk.Black = TextToInt(blackText, false, -1, -1, last, 1, &scratch);
  MoveMessages(scratch, messages, line, column + static_cast<std::int32_t>(whiteText.size()) + 1);
  desk.Result = ResultFromShortText(resultText);
  desk.Comment = std::string(comment);
  return true;
}

} // namespace

std::string TournamentFileName(std::string_view anyFileName, std::string_view extension) {
  std::string name = DelFileExt(anyFileName);
  name += '.';
  name += extension;
  return name;
}

TFIDETitle TitleFromText(std::string_view text) {
  for (int i = 0; i < FIDETitleCount; ++i)
    if (SameText(text, FIDETitleNames[static_cast<std::size_t>(i)])) return static_cast<TFIDETitle>(i);
  for (int i = 0; i < FIDETitleCount; ++i)
    if (SameText(text, TitleIdentifiers[static_cast<std::size_t>(i)])) return static_cast<TFIDETitle>(i);
  return ft;
}

std::string PlayerListText(const TTour& tour) {
  std::string text = ";Name\tDate\tRating\tLot\tClub\tTitle\r\n";
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(tour.PlayerCount, 0)), tour.Players.size());
  text.reserve(text.size() + count * 48);
  for (std::size_t i = 0; i < count; ++i) {
    const TPlayer& p = tour.Players[i];
    AppendField(text, p.Name);
    text += '\t';
    if (p.BornDate != 0) text += DateText(p.BornDate, ofFile);
    text += '\t';
    text += NumberToText(p.Rating, ofFile);
    text += '\t';
    text += NumberToText(p.Lot, ofFile);
    text += '\t';
    AppendField(text, p.Club);
    text += '\t';
    text += FIDETitleNames[p.Title < FIDETitleCount ? p.Title : 0];
    text += "\r\n";
  }
  return text;
}

std::string RoundsText(const TTour& tour) {
  std::string text;
  for (std::int32_t r = 0; r < tour.RoundCount && static_cast<std::size_t>(r) < tour.Rounds.size(); ++r) {
    const TRound& round = tour.Rounds[static_cast<std::size_t>(r)];
    for (std::int32_t d = 0; d < round.DeskCount && static_cast<std::size_t>(d) < round.Desks.size(); ++d) {
      const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      if (d > 0) text += '\t';
      text += NumberToText(desk.White, ofFile);
      text += '-';
      if (desk.Black >= 0) text += NumberToText(desk.Black, ofFile);
      text += ResultShortTexts[desk.Result < ResultCount ? desk.Result : 0];
      if (!desk.Comment.empty()) {
        text += ' ';
        AppendField(text, desk.Comment);
      }
    }
    text += "\r\n";
  }
  return text;
}

std::string RoundDescriptionsText(const TTour& tour) {
  std::string text;
  for (const std::string& line : tour.RoundDescriptions) {
    text += line;
    text += "\r\n";
  }
  return text;
}

namespace {

constexpr std::int32_t MaxInt = 2147483647;

void RWTournamentInfo(TDIniFile& ini, TTour& tour, bool save) {
  if (save) {
    ini.WriteString(MainSection, "Program", ProductName);
    ini.WriteString(MainSection, "Version", ProductVersion);
  }
  ini.RWString(MainSection, "Name", save, tour.Name);
  ini.RWString(MainSection, "Site", save, tour.Site);
  // No start time is written as an empty value; read back it must stay none, not become the time
  // of loading (the store's rule for an empty or unreadable date-time is the caller's default).
  if (!save) tour.StartTime = 0;
  ini.RWDateTime(MainSection, "StartTime", save, tour.StartTime);
  ini.RWEnum(MainSection, TourTypeInfo, save, tour.TourType);
  ini.RWEnum(MainSection, PairingTypeInfo, save, tour.PairingType);
  // The ranges the options dialog accepts: a value beyond them would have wrapped, and the
  // standings are summed from the points.
  ini.RWRange(MainSection, "MaxLoses", save, tour.MaxLoses, 1, MaxInt);
  ini.RWRange(MainSection, "WinScore", save, tour.Scores[WinScore], 0, MaxResultPoints);
  ini.RWRange(MainSection, "DrawScore", save, tour.Scores[DrawScore], 0, MaxResultPoints);
  ini.RWRange(MainSection, "LoseScore", save, tour.Scores[LoseScore], 0, MaxResultPoints);
  ini.RWRange(MainSection, "WinCScore", save, tour.Scores[WinCScore], 0, MaxResultPoints);
  ini.RWRange(MainSection, "LoseCScore", save, tour.Scores[LoseCScore], 0, MaxResultPoints);
  ini.RWRange(MainSection, "FreeRoundScore", save, tour.Scores[FreeRoundScore], 0, MaxResultPoints);
  ini.RWRange(MainSection, "AbortScore", save, tour.Scores[AbortScore], 0, MaxResultPoints);
  // The Dutch system's options, written only for its tournaments: the other files stay as they
  // always were.
  if (!save || tour.PairingType == ptDutch) {
    ini.RWEnum(MainSection, FirstColourInfo, save, tour.FirstColour);
    ini.RWEnum(MainSection, DrawnColourInfo, save, tour.DrawnColour);
    ini.RWRange(MainSection, "AcceleratedRounds", save, tour.AcceleratedRounds, 0, MaxAcceleratedRounds);
  }
}

} // namespace

bool TournamentInfoText(const TTour& tour, const std::string& fileName, std::string& text) {
  TDIniFile ini(fileName);
  // Keys of other programs stay; a file that exists but could not be read is never written over.
  if (!ini.LoadFromFile()) return false;
  TTour copy = tour;
  RWTournamentInfo(ini, copy, true);
  text = ini.Text();
  ini.Saved = true; // the caller writes the text
  return true;
}

bool ReadWriteTournamentInfo(TTour& tour, const std::string& fileName, bool save) {
  if (save) {
    std::string text;
    // A settings file that could not be written fails the save: it is the document itself.
    return TournamentInfoText(tour, fileName, text) && WriteStringToFile(fileName, text, false, 1);
  }
  TDIniFile ini(fileName);
  if (!ini.LoadFromFile()) return false;
  RWTournamentInfo(ini, tour, false);
  return true;
}

namespace {

// A byte-order mark repeated at the top of a file (a copy of a copy) is no text of the first line.
void DropByteOrderMarks(std::string& line) {
  static constexpr std::string_view Mark = "\xEF\xBB\xBF";
  std::size_t cut = 0;
  while (line.compare(cut, Mark.size(), Mark) == 0) cut += Mark.size();
  line.erase(0, cut);
}

// Reads the rating or lot field that starts at `column` of `line`; a text that is no number within
// range ends the load with the file, line and column of the fault.
std::int32_t PlayerNumber(std::string_view text, const std::string& fileName, std::int32_t line,
                          std::size_t column, TFile& file) {
  TParserMessages field;
  const std::int32_t value = TextToInt(text, false, 0, 0, MaxInt, 1, &field);
  if (field.Count() == 0) return value;
  TParserMessages report;
  MoveMessages(field, report, line, static_cast<std::int32_t>(column));
  file.Close(); // a load that ends here must not leave the file to a forced close
  throw EConvertError(report.FileReportText(fileName));
}

} // namespace

bool LoadPlayerList(TTour& tour, const std::string& fileName) {
  TFile file;
  if (!file.Open(fileName, fmReadOnly)) return false;
  // Players beyond PlayerCount are stale records; the list grows from the count.
  if (tour.Players.size() > static_cast<std::size_t>(std::max(tour.PlayerCount, 0)))
    tour.Players.resize(static_cast<std::size_t>(std::max(tour.PlayerCount, 0)));
  TFreeLots lots(tour);
  std::string raw;
  for (std::int32_t lineIndex = 0; file.ReadLn(raw); ++lineIndex) {
    if (lineIndex == 0) DropByteOrderMarks(raw);
    const std::string line = DelComment(raw);
    // A line of blanks is as empty as an empty one: a nameless player would shift every desk.
    if (Trim(line).empty()) continue;
    std::size_t pos = 1;
    TPlayer player;
    player.Name = Trim(ReadToChar(line, pos, '\t'));
    player.BornDate = TextToDate(ReadToChar(line, pos, '\t'), ifFile);
    std::size_t column = pos - 1;
    player.Rating = PlayerNumber(ReadToChar(line, pos, '\t'), fileName, lineIndex, column, file);
    std::int32_t lot = 0;
    column = pos - 1;
    if (pos <= line.size())
      lot = PlayerNumber(ReadToChar(line, pos, '\t'), fileName, lineIndex, column, file);
    player.Lot = lot != 0 ? lot : lots.First();
    lots.Take(player.Lot);
    player.Club = Trim(ReadToChar(line, pos, '\t'));
    player.Title = TitleFromText(ReadToChar(line, pos, '\t'));
    // One free entry per existing round keeps an imported player consistent with the rounds.
    tour.AddPlayer(player);
  }
  file.Close();
  return !file.Unreadable;
}

bool SavePlayerList(const TTour& tour, const std::string& fileName) {
  return WriteStringToFile(TournamentFileName(fileName, "tpl"), PlayerListText(tour), false, 1);
}

bool LoadRounds(TTour& tour, const std::string& fileName) {
  TParserMessages messages, scratch;
  TFile file;
  const bool opened = file.Open(fileName, fmReadOnly);
  bool refused = false;
  if (opened) {
    tour.Rounds.clear();
    tour.RoundCount = 0;
    std::string line;
    std::int32_t lineIndex = 0;
    while (file.ReadLn(line)) {
      if (lineIndex == 0) DropByteOrderMarks(line);
      tour.Rounds.emplace_back();
      ++tour.RoundCount;
      TRound& round = tour.Rounds.back();
      std::size_t pos = 1;
      while (pos < line.size()) {
        const std::size_t start = pos;
        const std::string field = ReadToChar(line, pos, '\t');
        if (field.size() < 2) continue;
        TDesk desk;
        if (!ReadDesk(tour, field, lineIndex, static_cast<std::int32_t>(start - 1), scratch, messages, desk)) {
          refused = true;
          continue;
        }
        round.Desks.push_back(std::move(desk));
        ++round.DeskCount;
      }
      ++lineIndex;
    }
    file.Close();
    if (file.Unreadable) refused = true;
    if (!LoadRoundDescriptions(tour, fileName)) refused = true;
  }
  messages.ShowAndClear(fileName);
  DeriveRoundEntries(tour);
  return opened && !refused;
}

bool LoadRoundDescriptions(TTour& tour, const std::string& fileName) {
  tour.RoundDescriptions.clear();
  const std::string name = TournamentFileName(fileName, "trd");
  // The descriptions are optional: a missing file is no question to the user. One that is there
  // but cannot be read fails the load, or the next save would write nothing over it.
  if (!FileExistsEx(name)) return true;
  TArrayOfString lines;
  if (!ReadLinesFromFile(name, lines)) return false;
  tour.RoundDescriptions = std::move(lines);
  return true;
}

bool SaveRounds(const TTour& tour, const std::string& fileName) {
  return WriteStringToFile(TournamentFileName(fileName, "tro"), RoundsText(tour), false, 1) &&
         WriteStringToFile(TournamentFileName(fileName, "trd"), RoundDescriptionsText(tour), false, 1);
}

void DeriveRoundEntries(TTour& tour) {
  tour.CurrentRound = tour.RoundCount - 1;
  const std::size_t rounds = static_cast<std::size_t>(std::max(tour.RoundCount, 0));
  const std::int32_t count = std::min(std::max(tour.PlayerCount, 0), static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t i = 0; i < count; ++i)
    tour.Players[static_cast<std::size_t>(i)].Entries.assign(rounds, TRoundEntry{FreeOpponent, 0, 0});
  auto isPlayer = [&](std::int32_t index) { return index >= 0 && index < count; };
  for (std::size_t r = 0; r < rounds && r < tour.Rounds.size(); ++r) {
    const TRound& round = tour.Rounds[r];
    for (std::int32_t d = 0; d < round.DeskCount && static_cast<std::size_t>(d) < round.Desks.size(); ++d) {
      const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      if (!isPlayer(desk.White)) continue;
      tour.Players[static_cast<std::size_t>(desk.White)].Entries[r] =
          TRoundEntry{desk.Black < 0 ? NoOpponent : desk.Black, 1, desk.Result};
      if (isPlayer(desk.Black))
        tour.Players[static_cast<std::size_t>(desk.Black)].Entries[r] =
            TRoundEntry{desk.White, -1, InverseResult(desk.Result)};
    }
  }
}

void WatchTournament(const std::string& fileName) {
  WatchFile(TournamentFileName(fileName, "tpl"), &ReloadChangedTournament);
  WatchFile(TournamentFileName(fileName, "tro"), &ReloadChangedTournament);
}

void UnwatchTournament(const std::string& fileName) {
  UnwatchFile(TournamentFileName(fileName, "tpl"));
  UnwatchFile(TournamentFileName(fileName, "tro"));
}

std::string TournamentLockFileName(std::string_view anyFileName) {
  const std::string base = DelFileExt(FullPath(anyFileName));
  return ExtractFilePath(base) + ".~" + ExtractFileName(base) + ".lock";
}

namespace {

std::chrono::milliseconds LockWait(5000);

// Every file of a set, in the order a save replaces them; the settings file is the document's
// own file, whatever its extension.
std::array<std::string, TournamentFileTypeCount> SetFileNames(const std::string& fileName) {
  return {TournamentFileName(fileName, "tro"), TournamentFileName(fileName, "trd"),
          TournamentFileName(fileName, "tpl"), fileName};
}

} // namespace

void SetTournamentLockWait(std::chrono::milliseconds wait) {
  LockWait = wait;
}
std::chrono::milliseconds TournamentLockWait() {
  return LockWait;
}

bool LockTournament(TFileLock& lock, const std::string& fileName, TLockMode mode) {
  const std::string lockFileName = TournamentLockFileName(fileName);
  if (TFileLock::HeldByProcess(lockFileName)) return true;
  switch (lock.Acquire(lockFileName, mode, LockWait)) {
  case lrLocked:
  case lrFailed:
    return true;
  case lrBusy:
    break;
  }
  Warning(Translate("The tournament %1 is in use by another program; try again later."), {DisplayPath(fileName)});
  return false;
}

bool LoadTournament(TTour& tour, const std::string& fileName) {
  TFileLock lock;
  if (!LockTournament(lock, fileName, lmShared)) return false;
  tour = TTour();
  if (!ReadWriteTournamentInfo(tour, fileName, false)) return false;
  WatchTournament(fileName);
  bool loaded = false;
  try {
    tour.Players.clear();
    tour.PlayerCount = 0;
    loaded = LoadPlayerList(tour, TournamentFileName(fileName, "tpl")) &&
             LoadRounds(tour, TournamentFileName(fileName, "tro"));
  } catch (...) {
    UnwatchTournament(fileName);
    throw;
  }
  if (!loaded) UnwatchTournament(fileName);
  return loaded;
}

bool SaveTournament(TTour& tour, const std::string& fileName) {
  TFileLock lock;
  if (!LockTournament(lock, fileName, lmExclusive)) return false;
  UnwatchTournament(fileName);
  const auto names = SetFileNames(fileName);
  std::string info;
  bool saved = TournamentInfoText(tour, names[3], info);
  if (saved) {
    TFileGroupWriter files;
    saved = files.Add(names[0], RoundsText(tour)) && files.Add(names[1], RoundDescriptionsText(tour)) &&
            files.Add(names[2], PlayerListText(tour)) && files.Add(names[3], info) && files.Commit();
  }
  // Under the exclusive lock no other save of the set runs: every temporary file of its files is
  // a leftover of one that was interrupted.
  TLockMode held = lmShared;
  if (saved && TFileLock::HeldByProcess(TournamentLockFileName(fileName), &held) && held == lmExclusive)
    for (const std::string& name : names) RemoveStaleTempFiles(name);
  WatchTournament(fileName);
  return saved;
}

bool LoadTournament(const std::string& fileName) {
  SetActiveTour(std::make_unique<TTour>());
  return LoadTournament(*ActiveTour, fileName);
}

bool SaveTournament(const std::string& fileName) {
  return ActiveTour != nullptr && SaveTournament(*ActiveTour, fileName);
}

void NewTournament(std::string& fileName, const TTourOptionsDialog& optionsDialog) {
  fileName += ".tin";
  SetActiveTour(std::make_unique<TTour>());
  if (optionsDialog) optionsDialog(*ActiveTour);
}

void ReleaseTournament(const std::string& fileName) {
  UnwatchTournament(fileName);
  SetActiveTour(nullptr);
}

void ReleaseTournament(const std::string& fileName, std::unique_ptr<TTour>& tour) {
  UnwatchTournament(fileName);
  if (tour.get() == ActiveTour) ActiveTour = nullptr;
  tour.reset();
}

void ReloadChangedTournament(const std::string& changedFileName) {
  TTournamentDocuments* documents = TournamentDocuments();
  if (documents == nullptr) return;
  const std::int32_t index = documents->FindItem(TournamentFileName(changedFileName, "tin"));
  if (index < 0) return;
  TTour* target = documents->Tour(index);
  if (target == nullptr) return;
  const std::string fileName = documents->FileName(index);
  UnwatchTournament(fileName);
  // Loaded beside the open tournament, which is replaced only by a complete load: a file caught
  // in the middle of being written must not cost the user the tournament in memory.
  TTour fresh;
  bool loaded = false;
  try {
    loaded = LoadTournament(fresh, fileName);
  } catch (const std::exception& e) {
    Error(e.what());
  }
  if (!loaded) {
    WatchTournament(fileName);
    return;
  }
  *target = fresh;
  documents->Changed();
}

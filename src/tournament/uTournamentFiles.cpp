#include "tournament/uTournamentFiles.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/uPlayer.h"
#include "engine/uTexts.h"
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
#include "tournament/uAbsenceFile.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTieBreakSettings.h"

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
constexpr std::array<std::string_view, FIDETitleCount> TitleIdentifiers = {
    "ft", "ftWFM", "ftFM", "ftWIM", "ftIM", "ftWGM", "ftGM", "ftCM", "ftWCM"};

// The player list's columns: the six of every list, then the ones a list holds only when a player
// has a value there; the header line names them all, so a reader finds them by their names.
constexpr std::string_view PlayerListHeader = ";Name\tDate\tRating\tLot\tClub\tTitle";
enum TListColumn : std::uint8_t { lcFederation, lcFideId, lcSex };
constexpr std::array<std::string_view, 3> ListColumnNames = {"Federation", "FIDE ID", "Sex"};
// Where a list without a header line has them: right after the title.
constexpr std::size_t FirstExtraColumn = 6;

bool HasExtraFields(const TPlayer& p) {
  return !p.Federation.empty() || !p.FideId.empty() || p.Sex != sxNone;
}

// Where a desk's black index ends and its result text begins: at one of " +-=?Fa".
constexpr bool IsResultStart(char c) {
  return c == ' ' || c == '+' || c == '-' || c == '=' || c == '?' || c == 'F' || c == 'a';
}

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
      Mark(tour.Players[static_cast<std::size_t>(i)].Lot);
    Advance();
  }
  std::int32_t First() const { return Next; }
  void Take(std::int32_t lot) {
    Mark(lot);
    Advance();
  }

private:
  // Lots up to a little beyond twice the count seen so far are flags (a list numbers its players
  // from 1 on); the rest are kept by value.
  static constexpr std::int64_t Slack = 65536;
  void Mark(std::int32_t lot) {
    ++Marked;
    if (lot >= 0 && lot < 2 * Marked + Slack) {
      if (static_cast<std::size_t>(lot) >= Dense.size()) Dense.resize(static_cast<std::size_t>(lot) + 1);
      Dense[static_cast<std::size_t>(lot)] = true;
    } else {
      Far.insert(lot);
    }
  }
  bool Used(std::int32_t lot) const {
    if (lot >= 0 && static_cast<std::size_t>(lot) < Dense.size() && Dense[static_cast<std::size_t>(lot)]) return true;
    return !Far.empty() && Far.count(lot) != 0;
  }
  void Advance() {
    while (Next < 2147483647 && Used(Next)) ++Next;
  }
  std::vector<bool> Dense;
  std::int64_t Marked = 0;
  std::unordered_set<std::int32_t> Far;
  std::int32_t Next = 1;
};

// What a load of the rounds file found wrong and how the tournament in memory was repaired, one
// sentence per desk, for the arbiter (not for a parser): "Round 2, desk 3: ...".
class TRoundsProblems {
public:
  static constexpr std::size_t Listed = 100;
  // text: translated, with %1 ... for the values (which are shown as they are).
  void Add(std::int32_t round, std::int32_t desk, const std::string& text, const std::vector<std::string>& values = {}) {
    ++Count;
    if (Lines.size() >= Listed) return;
    std::string line = Translate("Round %1, desk %2:");
    ReplaceAll(line, "%1", NumberToText(round + 1, ofDisplay));
    ReplaceAll(line, "%2", NumberToText(desk + 1, ofDisplay));
    const std::string& sentence = text;
    // One pass, so a value holding "%2" stays as it is.
    std::string filled;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
      const bool placeholder = sentence[i] == '%' && i + 1 < sentence.size() && sentence[i + 1] >= '1' &&
                               static_cast<std::size_t>(sentence[i + 1] - '1') < values.size();
      if (placeholder) {
        filled += MessageExcerpt(values[static_cast<std::size_t>(sentence[++i] - '1')]);
      } else {
        filled += sentence[i];
      }
    }
    Lines.push_back(line + " " + filled);
  }
  // Shows every problem at once, as one error naming the file.
  void Show(const std::string& fileName) const {
    if (Count == 0) return;
    std::string text = ReplaceParams(Translate("The rounds file %1 is damaged; the tournament was repaired:"), {fileName});
    for (const std::string& line : Lines) text += "\n" + line;
    if (Count > Lines.size()) {
      std::string more = Translate("and %1 more problems.");
      ReplaceAll(more, "%1", NumberToText(static_cast<std::int64_t>(Count - Lines.size()), ofDisplay));
      text += "\n" + more;
    }
    Error(text);
  }
  std::size_t Count = 0;

private:
  std::vector<std::string> Lines;
};

// A seat of a desk: a player of the list, or a problem (the field's text is no number, or names a
// player the list does not have). Nothing is clamped to another player, who would then sit at two
// desks.
enum TSeatReading : std::uint8_t { srPlayer, srEmpty, srNoNumber, srNoPlayer };
// Digits alone, at most nine of them (what a save writes): the number without the evaluator, which
// reads them the same.
bool PlainDigits(std::string_view text, std::int32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  std::int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}
TSeatReading ReadSeat(std::string_view text, bool mayBeEmpty, std::int32_t players, std::int32_t& seat) {
  seat = -1;
  if (text.empty()) return mayBeEmpty ? srEmpty : srNoNumber;
  std::int32_t value = 0;
  if (!PlainDigits(text, value)) {
    TParserMessages messages;
    value = TextToInt(text, false, -2147483647, -1, 2147483647, 1, &messages);
    if (messages.Count() > 0) return srNoNumber;
  }
  if (value < 0 || value >= players) return srNoPlayer;
  seat = value;
  return srPlayer;
}

std::optional<TResult> ShortTextResult(std::string_view text) {
  static const std::array<std::string_view, ResultCount> texts = [] {
    std::array<std::string_view, ResultCount> views{};
    for (std::size_t code = 0; code < views.size(); ++code) views[code] = ResultShortTexts[code];
    return views;
  }();
  for (std::size_t code = 0; code < texts.size(); ++code)
    if (text == texts[code]) return static_cast<TResult>(code);
  return std::nullopt;
}

// Reads one desk field of round `round` as desk `index`. False when no desk is left of it (its white
// seat names nobody); every repair is reported.
bool ReadDesk(TTour& tour, std::string_view field, std::int32_t round, std::int32_t index,
              TRoundsProblems& problems, TDesk& desk) {
  const std::size_t dash = field.find('-');
  const std::string_view whiteText = field.substr(0, dash);
  std::string_view rest = dash == std::string_view::npos ? std::string_view{} : field.substr(dash + 1);
  std::size_t stop = 0;
  while (stop < rest.size() && !IsResultStart(rest[stop])) ++stop;
  if (stop == rest.size()) stop = std::string_view::npos;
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
    problems.Add(round, index, Translate("the player list is empty; the desk was left out."));
    return false;
  }
  // The list's size, for the sentences of a seat naming nobody.
  const auto players = [&] { return NumberToText(tour.PlayerCount, ofDisplay); };
  const auto last = [&] { return NumberToText(tour.PlayerCount - 1, ofDisplay); };
  std::int32_t seat = -1;
  switch (ReadSeat(whiteText, false, tour.PlayerCount, seat)) {
  case srNoNumber:
    problems.Add(round, index, Translate("the white player \"%1\" is no player number; the desk was left out."),
                 {std::string(whiteText)});
    return false;
  case srNoPlayer:
    problems.Add(round, index,
                 Translate("the white player is number %1, but the player list has only %2 players (0 to %3); the desk "
                 "was left out."),
                 {std::string(whiteText), players(), last()});
    return false;
  default:
    desk.White = seat;
  }
  switch (ReadSeat(blackText, true, tour.PlayerCount, seat)) {
  case srNoNumber:
    problems.Add(round, index, Translate("the black player \"%1\" is no player number; the black seat was left empty."),
                 {std::string(blackText)});
    break;
  case srNoPlayer:
    problems.Add(round, index,
                 Translate("the black player is number %1, but the player list has only %2 players (0 to %3); the black "
                 "seat was left empty."),
                 {std::string(blackText), players(), last()});
    break;
  default:
    break;
  }
  desk.Black = seat;
  if (const std::optional<TResult> result = ShortTextResult(resultText)) {
    desk.Result = *result;
  } else {
    problems.Add(round, index, Translate("the result \"%1\" is none of the rounds file's; the desk has no result now."),
                 {std::string(resultText)});
    desk.Result = rsNone;
  }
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

std::string TournamentDocumentName(std::string_view fileName) {
  const std::string extension = ExtractFileExt(fileName);
  for (std::size_t i = 1; i < TournamentFileTypes.size(); ++i)
    if (extension.size() > 1 && SameText(std::string_view(extension).substr(1), TournamentFileTypes[i].Extension))
      return TournamentFileName(fileName, TournamentFileTypes[0].Extension);
  return std::string(fileName);
}

TFIDETitle TitleFromText(std::string_view text) {
  if (text.empty()) return ft;
  for (int i = 0; i < FIDETitleCount; ++i)
    if (SameText(text, FIDETitleNames[static_cast<std::size_t>(i)])) return static_cast<TFIDETitle>(i);
  for (int i = 0; i < FIDETitleCount; ++i)
    if (SameText(text, TitleIdentifiers[static_cast<std::size_t>(i)])) return static_cast<TFIDETitle>(i);
  return ft;
}

std::string PlayerListText(const TTour& tour) {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(tour.PlayerCount, 0)), tour.Players.size());
  // A list of players without these fields stays as every earlier version wrote it.
  const bool extra = std::any_of(tour.Players.begin(), tour.Players.begin() + static_cast<std::ptrdiff_t>(count),
                                 HasExtraFields);
  std::string text(PlayerListHeader);
  if (extra)
    for (std::string_view name : ListColumnNames) {
      text += '\t';
      text += name;
    }
  text += "\r\n";
  text.reserve(text.size() + count * 48);
  for (std::size_t i = 0; i < count; ++i) {
    const TPlayer& p = tour.Players[i];
    AppendField(text, p.Name);
    text += '\t';
    // A year alone is no date to a reader of an earlier version: it leaves the field empty.
    text += BornDateText(p, ofFile);
    text += '\t';
    text += NumberToText(p.Rating, ofFile);
    text += '\t';
    text += NumberToText(p.Lot, ofFile);
    text += '\t';
    AppendField(text, p.Club);
    text += '\t';
    text += FIDETitleNames[p.Title < FIDETitleCount ? p.Title : 0];
    if (extra) {
      text += '\t';
      AppendField(text, p.Federation);
      text += '\t';
      AppendField(text, p.FideId);
      text += '\t';
      text += SexNames[p.Sex < SexCount ? p.Sex : 0];
    }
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

// What a report file brought that the program keeps for the next one: its own section, numbered
// keys in their order. The section is written whole or not at all.
constexpr std::string_view ReportSection = "Report";

std::string ReportDeskText(const TReportDesk& d) {
  std::string text = NumberToText(d.Round + 1, ofFile) + " " + NumberToText(d.White, ofFile) + " " +
                     NumberToText(d.Black, ofFile);
  if (d.Colourless) text += " colourless";
  if (d.Unrated) text += " unrated";
  return text;
}

bool ReadReportDesk(std::string_view text, TReportDesk& d) {
  std::size_t pos = 1;
  std::int64_t numbers[3] = {};
  for (std::int64_t& n : numbers) {
    const std::string word = ReadToChar(text, pos, ' ');
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::stoll(word);
  }
  if (numbers[0] < 1) return false;
  d = TReportDesk{static_cast<std::int32_t>(numbers[0] - 1), static_cast<std::int32_t>(numbers[1]),
                  static_cast<std::int32_t>(numbers[2])};
  while (pos <= text.size()) {
    const std::string word = ReadToChar(text, pos, ' ');
    if (word == "colourless")
      d.Colourless = true;
    else if (word == "unrated")
      d.Unrated = true;
    else
      return false;
  }
  return true;
}

void RWReportFacts(TDIniFile& ini, TTour& tour, bool save) {
  TReportFacts& facts = tour.Report;
  auto lines = [&](const char* key, std::vector<std::string>& values) {
    if (save) {
      for (std::size_t k = 0; k < values.size(); ++k)
        ini.WriteString(ReportSection, key + std::to_string(k + 1), values[k]);
      return;
    }
    values.clear();
    for (std::size_t k = 1; ini.ValueExists(ReportSection, key + std::to_string(k)); ++k)
      values.push_back(ini.ReadString(ReportSection, key + std::to_string(k), ""));
  };
  if (save) {
    ini.EraseSection(ReportSection);
    if (facts == TReportFacts{}) return;
  }
  lines("Record", facts.Records);
  lines("PlayerRecord", facts.PlayerRecords);
  if (!save || !facts.Players.empty()) ini.RWString(ReportSection, "Players", save, facts.Players);
  std::vector<std::string> desks;
  if (save)
    for (const TReportDesk& d : facts.Desks) desks.push_back(ReportDeskText(d));
  lines("Desk", desks);
  if (save) return;
  facts.Desks.clear();
  for (std::size_t k = 0; k < desks.size(); ++k) {
    TReportDesk d;
    if (ReadReportDesk(desks[k], d))
      facts.Desks.push_back(d);
    else
      Warning("Value %1 of %2 in file %3 cannot be read; the default is used.",
              {desks[k], "[Report] Desk" + std::to_string(k + 1), ini.FileName});
  }
}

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
  RWTieBreaks(ini, MainSection, tour.TieBreaks, save);
  // The Dutch system's options, written only for its tournaments: the other files stay as they
  // always were.
  if (!save || tour.PairingType == ptDutch) {
    ini.RWEnum(MainSection, FirstColourInfo, save, tour.FirstColour);
    ini.RWEnum(MainSection, DrawnColourInfo, save, tour.DrawnColour);
    ini.RWRange(MainSection, "AcceleratedRounds", save, tour.AcceleratedRounds, 0, MaxAcceleratedRounds);
  }
  // Written only when set, so the settings of a tournament without it stay as they were.
  if (save && tour.PlannedRounds == 0)
    ini.DeleteKey(MainSection, "Rounds");
  else
    ini.RWRange(MainSection, "Rounds", save, tour.PlannedRounds, 0, MaxPlannedRounds);
  RWReportFacts(ini, tour, save);
  RWAbsenceRecords(ini, tour, save);
}

} // namespace

void RWTournamentSettings(TDIniFile& ini, TTour& tour, bool save) {
  RWTournamentInfo(ini, tour, save);
}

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
  // Every settings file a save writes has its section: one without it was cut short or is none.
  if (ini.SectionIndex(MainSection) < 0 && FileExistsEx(fileName))
    Warning("File %1 has no section %2; the defaults are used.",
            {DisplayPath(fileName), "[" + std::string(MainSection) + "]"});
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
// range ends the load with a sentence naming the file, the line, the column and the field.
std::int32_t PlayerNumber(std::string_view text, const std::string& fileName, std::int32_t line,
                          std::size_t column, TFile& file, TCaptionIndex field) {
  if (std::int32_t value = 0; PlainDigits(text, value)) return value;
  TParserMessages problems;
  const std::int32_t value = TextToInt(text, false, 0, 0, MaxInt, 1, &problems);
  if (problems.Count() == 0) return value;
  std::string place = Translate("line %1, column %2");
  ReplaceAll(place, "%1", NumberToText(line + 1, ofDisplay));
  ReplaceAll(place, "%2", NumberToText(static_cast<std::int64_t>(column) + 1, ofDisplay));
  std::string message = Translate("%1 must be a whole number from 0 up; \"%2\" is none.");
  ReplaceAll(message, "%2", Trim(text));
  ReplaceAll(message, "%1", Caption(field));
  file.Close(); // a load that ends here must not leave the file to a forced close
  throw EConvertError(ReplaceParams(Translate("The player list %1 cannot be read"), {fileName}) + ", " + place +
                      ": " + message);
}

// The columns after the title: where the header line names them, or in their order right after
// the title in a list without one. A value that is not of its kind is reported at its place and
// left empty; the player is read all the same.
class TListColumns {
public:
  TListColumns() {
    for (std::size_t k = 0; k < ListColumnNames.size(); ++k) Field[k] = FirstExtraColumn + k;
  }

  void Header(std::string_view raw) {
    if (Named || raw.substr(0, 5) != ";Name") return;
    Named = true;
    Field.fill(NoField);
    std::size_t pos = 2, index = 0;
    while (pos <= raw.size()) {
      const std::string name = Trim(ReadToChar(raw, pos, '\t'));
      for (std::size_t k = 0; k < ListColumnNames.size(); ++k)
        if (name == ListColumnNames[k]) Field[k] = index;
      ++index;
    }
  }

  // pos is past the title's field, the seventh.
  void Read(std::string_view line, std::size_t pos, std::int32_t lineIndex, TPlayer& player,
            TParserMessages& problems) const {
    if (pos > line.size()) return;
    for (std::size_t index = FirstExtraColumn; pos <= line.size(); ++index) {
      const std::size_t start = pos - 1;
      const std::string text = ReadToChar(line, pos, '\t');
      const auto k = static_cast<std::size_t>(std::find(Field.begin(), Field.end(), index) - Field.begin());
      if (k >= Field.size() || Trim(text).empty()) continue;
      bool read = true;
      const char* problem = nullptr;
      switch (static_cast<TListColumn>(k)) {
      case lcFederation:
        read = ReadFederation(text, player.Federation);
        problem = "Federation %1 is not three letters; it was left empty.";
        break;
      case lcFideId:
        read = ReadFideId(text, player.FideId);
        problem = "FIDE ID %1 is not digits only, at most 11; it was left empty.";
        break;
      case lcSex:
        read = ReadSex(text, player.Sex);
        problem = "Sex %1 is neither m nor w; it was left empty.";
        break;
      }
      if (!read)
        problems.AddParserMessage(0, lineIndex, mlError, ReplaceParams(Translate(problem), {Trim(text)}),
                                  static_cast<std::int32_t>(start + text.size()),
                                  static_cast<std::int32_t>(start));
    }
  }

private:
  static constexpr std::size_t NoField = static_cast<std::size_t>(-1);
  std::array<std::size_t, ListColumnNames.size()> Field{};
  bool Named = false;
};

} // namespace

bool LoadPlayerList(TTour& tour, const std::string& fileName) {
  TFile file;
  if (!file.Open(fileName, fmReadOnly)) return false;
  // Players beyond PlayerCount are stale records; the list grows from the count.
  if (tour.Players.size() > static_cast<std::size_t>(std::max(tour.PlayerCount, 0)))
    tour.Players.resize(static_cast<std::size_t>(std::max(tour.PlayerCount, 0)));
  TFreeLots lots(tour);
  TListColumns columns;
  TParserMessages problems;
  std::string raw;
  bool players = false;
  for (std::int32_t lineIndex = 0; file.ReadLn(raw); ++lineIndex) {
    if (lineIndex == 0) DropByteOrderMarks(raw);
    // The header line names the columns after the title; one after the first player is a comment.
    if (!players) columns.Header(raw);
    const std::string_view line = std::string_view(raw).substr(0, raw.find(';'));
    // A line of blanks is as empty as an empty one: a nameless player would shift every desk.
    if (TrimView(line).empty()) continue;
    players = true;
    std::size_t pos = 1;
    TPlayer player;
    player.Name = TrimView(ReadToCharView(line, pos, '\t'));
    const std::string_view born = ReadToCharView(line, pos, '\t');
    player.BornYearOnly = YearOnlyDate(born, player.BornDate);
    if (!player.BornYearOnly) player.BornDate = TextToDate(born, ifFile);
    std::size_t column = pos - 1;
    player.Rating = PlayerNumber(ReadToCharView(line, pos, '\t'), fileName, lineIndex, column, file, ciRating);
    std::int32_t lot = 0;
    column = pos - 1;
    if (pos <= line.size())
      lot = PlayerNumber(ReadToCharView(line, pos, '\t'), fileName, lineIndex, column, file, ciLot);
    player.Lot = lot != 0 ? lot : lots.First();
    lots.Take(player.Lot);
    player.Club = TrimView(ReadToCharView(line, pos, '\t'));
    player.Title = TitleFromText(ReadToCharView(line, pos, '\t'));
    columns.Read(line, pos, lineIndex, player, problems);
    // One free entry per existing round keeps an imported player consistent with the rounds.
    tour.AddPlayer(std::move(player));
  }
  file.Close();
  problems.ShowAndClear(fileName);
  return !file.Unreadable;
}

bool SavePlayerList(const TTour& tour, const std::string& fileName) {
  return WriteStringToFile(TournamentFileName(fileName, "tpl"), PlayerListText(tour), false, 1);
}

bool LoadRounds(TTour& tour, const std::string& fileName) {
  TRoundsProblems problems;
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
      round.Desks.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1);
      std::int32_t index = 0;
      // Fields between tabs; one shorter than two characters is no desk.
      for (std::size_t start = 0; start < line.size();) {
        std::size_t end = line.find('\t', start);
        if (end == std::string::npos) end = line.size();
        const std::string_view field = std::string_view(line).substr(start, end - start);
        start = end + 1;
        if (field.size() < 2) continue;
        TDesk desk;
        const bool kept = ReadDesk(tour, field, lineIndex, index++, problems, desk);
        if (!kept) {
          if (tour.PlayerCount <= 0) refused = true;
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
  problems.Show(fileName);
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
  const auto players = static_cast<std::size_t>(std::max(count, 0));
  auto isPlayer = [&](std::int32_t index) { return index >= 0 && index < count; };
  // Round by round into one table (each round's part small enough to stay in the cache, where the
  // players' own entries lie all over the memory), then player by player out of it.
  std::vector<TRoundEntry> table(rounds * players, TRoundEntry{FreeOpponent, 0, 0});
  for (std::size_t r = 0; r < rounds && r < tour.Rounds.size(); ++r) {
    const TRound& round = tour.Rounds[r];
    TRoundEntry* const entries = table.data() + r * players;
    for (std::int32_t d = 0; d < round.DeskCount && static_cast<std::size_t>(d) < round.Desks.size(); ++d) {
      const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      if (!isPlayer(desk.White)) continue;
      entries[static_cast<std::size_t>(desk.White)] = TRoundEntry{desk.Black < 0 ? NoOpponent : desk.Black, 1, desk.Result};
      if (isPlayer(desk.Black))
        entries[static_cast<std::size_t>(desk.Black)] = TRoundEntry{desk.White, -1, InverseResult(desk.Result)};
    }
  }
  for (std::size_t i = 0; i < players; ++i) {
    std::vector<TRoundEntry>& entries = tour.Players[i].Entries;
    entries.resize(rounds);
    for (std::size_t r = 0; r < rounds; ++r) entries[r] = table[r * players + i];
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

std::string TournamentJournalFileName(std::string_view anyFileName) {
  const std::string base = DelFileExt(FullPath(anyFileName));
  return ExtractFilePath(base) + ".~" + ExtractFileName(base) + ".journal";
}

namespace {

std::chrono::milliseconds LockWait(5000);

// Every file of a set, in the order a save replaces them; the settings file is the document's
// own file, whatever its extension.
std::array<std::string, TournamentFileTypeCount> SetFileNames(const std::string& fileName) {
  return {TournamentFileName(fileName, "tro"), TournamentFileName(fileName, "trd"),
          TournamentFileName(fileName, "tpl"), fileName};
}

// A save that was interrupted while it replaced the files is finished (or undone) before anything
// reads them, so that a load never sees some files of the old set beside some of the new. False
// when the set is left as it was found (and may be mixed): it must not be read then.
bool FinishInterruptedSave(const std::string& fileName) {
  std::vector<std::string> targets;
  for (const std::string& name : SetFileNames(fileName)) targets.push_back(ResolveWriteTarget(name).Name);
  switch (FinishInterruptedGroup(TournamentJournalFileName(fileName), targets)) {
  case grNone:
    return true;
  case grCompleted:
    Information("The last save of the tournament %1 was interrupted; it has now been completed.",
                {DisplayPath(fileName)});
    return true;
  case grRestored:
    Information(
        "The last save of the tournament %1 was interrupted; its files are back as they were before it.",
        {DisplayPath(fileName)});
    return true;
  case grFailed:
    break;
  }
  return false;
}

// A file of the set that is a link to a file of another kind would be written over by the next save.
bool SetFileLinksRefused(const std::string& fileName) {
  for (const std::string& name : SetFileNames(fileName)) {
    const TWriteTarget target = ResolveWriteTarget(name);
    if (target.Kind != wkForeignLink) continue;
    Error("File %1 is a link to %2, which is not a file of the same kind; the tournament is not opened.",
          {DisplayPath(name), DisplayPath(target.LinkTarget)});
    return true;
  }
  return false;
}

// Files written whole end with a line end: one that does not was cut short.
void ReportCutFiles(const std::string& fileName) {
  for (const std::string& name : SetFileNames(fileName))
    if (EndsMidLine(name))
      Warning("File %1 ends in the middle of a line: it may have been cut short.", {DisplayPath(name)});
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
  case lrNoLockFile: // a folder nobody here may write: whoever cannot make the lock cannot save either
    return true;
  case lrFailed:
    Error(
        "The lock file %1 of the tournament cannot be opened or locked (%2); the tournament is neither read "
        "nor changed.",
        {DisplayPath(lockFileName), ErrorCodeText(lock.ErrorCode())});
    return false;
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
  if (!FinishInterruptedSave(fileName) || SetFileLinksRefused(fileName)) return false;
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
  if (loaded) ReportCutFiles(fileName);
  return loaded;
}

bool SaveTournament(TTour& tour, const std::string& fileName) {
  TFileLock lock;
  if (!LockTournament(lock, fileName, lmExclusive)) return false;
  UnwatchTournament(fileName);
  const auto names = SetFileNames(fileName);
  std::string info;
  // What an interrupted save left is made whole before its leftovers can be taken for rubbish.
  bool saved = FinishInterruptedSave(fileName) && TournamentInfoText(tour, names[3], info);
  if (saved) {
    TFileGroupWriter files(TournamentJournalFileName(fileName));
    saved = files.Add(names[0], RoundsText(tour)) && files.Add(names[1], RoundDescriptionsText(tour)) &&
            files.Add(names[2], PlayerListText(tour)) && files.Add(names[3], info) && files.Commit();
  }
  // Under the exclusive lock no other save of the set runs: every temporary file of its files is
  // a leftover of one that was interrupted.
  TLockMode held = lmShared;
  if (saved && TFileLock::HeldByProcess(TournamentLockFileName(fileName), &held) && held == lmExclusive) {
    for (const std::string& name : names) RemoveStaleTempFiles(name);
    RemoveStaleTempFiles(TournamentJournalFileName(fileName));
  }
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

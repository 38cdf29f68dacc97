#include "tournament/uTrfImport.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "evaluator/uParserMsg.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfLayout.h"

namespace {

// The widest start rank a file of this program holds (one digit more than the format's columns).
constexpr std::int64_t MaxStartRank = 99999;
// A larger round number in a program record would only make the reader allocate.
constexpr std::int64_t MaxRounds = 9999;
// After this many problems the rest of a file is not worth listing.
constexpr std::int32_t MaxProblems = 100;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower;
}

std::string Number(std::int64_t n) {
  return NumberToText(n, ofFile);
}

// A signed whole number, digits only after an optional "-".
bool SignedNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.front() == ' ' || !TrfNumber(text, negative ? -min : max, value)) return false;
  if (negative) value = -value;
  return true;
}

// Points in tenths from "6.5", "6", "-0.5"; -1 when the text is no such number.
std::int32_t PointsTenths(std::string_view text, bool& readable) {
  std::string t = Trim(text);
  readable = false;
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.erase(0, 1);
  const std::size_t dot = t.find('.');
  std::int64_t whole = 0, tenth = 0;
  if (!TrfNumber(std::string_view(t).substr(0, dot), 1'000'000, whole)) return 0;
  if (dot != std::string::npos &&
      (t.size() != dot + 2 || !TrfNumber(std::string_view(t).substr(dot + 1), 9, tenth)))
    return 0;
  readable = true;
  const auto tenths = static_cast<std::int32_t>(whole * 10 + tenth);
  return negative ? -tenths : tenths;
}

// "YYYY-MM-DD hh:mm:ss[.fff]", as the program writes its start time; 0 when the text is not that.
// Days before 1900 are refused: their time of day would count backwards.
double StartTimeValue(std::string_view text) {
  const std::size_t blank = text.find(' ');
  double date = 0;
  if (TrfReadDate(text.substr(0, blank), date) != tdDate || date <= 0) return 0;
  if (blank == std::string_view::npos) return date;
  std::string_view time = text.substr(blank + 1);
  std::int64_t h = 0, m = 0, sec = 0, ms = 0;
  const std::size_t dot = time.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view fraction = time.substr(dot + 1);
    if (fraction.empty() || fraction.size() > 3 || !TrfNumber(fraction, 999, ms)) return 0;
    for (std::size_t k = fraction.size(); k < 3; ++k) ms *= 10;
    time = time.substr(0, dot);
  }
  if (time.size() != 8 || time[2] != ':' || time[5] != ':' || !TrfNumber(time.substr(0, 2), 23, h) ||
      !TrfNumber(time.substr(3, 2), 59, m) || !TrfNumber(time.substr(6, 2), 59, sec))
    return 0;
  return date + static_cast<double>(((h * 60 + m) * 60 + sec) * 1000 + ms) / 86400000.0;
}

// Header records the program has no place for, with the name the summary gives them.
struct TDroppedHeader {
  std::string_view Code;
  const char* Label;
};
constexpr TDroppedHeader DroppedHeaders[] = {{TrfFederationRecord, "federation of the tournament"},
                                             {TrfEndDateRecord, "end date"},
                                             {TrfTeamCountRecord, "number of teams"},
                                             {TrfChiefArbiterRecord, "chief arbiter"},
                                             {TrfDeputyArbiterRecord, "deputy chief arbiters"},
                                             {TrfTimeControlRecord, "time control"},
                                             {TrfRoundDatesRecord, "round dates"}};

const char* DroppedHeaderLabel(std::string_view code) {
  for (const TDroppedHeader& h : DroppedHeaders)
    if (h.Code == code) return h.Label;
  return nullptr;
}

struct TPlace {
  std::int32_t Line = 0;
  std::int32_t First = 1; // columns from 1
  std::int32_t Last = 1;
};

struct TCell {
  std::int32_t Opponent = 0; // start rank; 0 for none
  char Colour = ' ';
  char Result = ' ';
};

struct TFilePlayer {
  std::int32_t Line = 0;
  std::int32_t StartRank = 0;
  std::string Name; // the name column, trimmed
  TFIDETitle Title = ft;
  std::int32_t Rating = 0;
  double Born = 0;
  bool HasPoints = false;
  std::int32_t Points = 0;
  std::vector<TCell> Cells;
};

struct TDeskToken {
  std::int32_t StartRank = 0;
  int Code = -1; // the desk's result when the record gives it
  TPlace Place;
};

struct TDeskOrder {
  std::int32_t Round = 0; // from 1
  std::vector<TDeskToken> Tokens;
  TPlace Place;
};

struct TCommentRecord {
  std::int32_t Round = 0, Desk = 0; // from 1
  std::string Text;
  TPlace Place;
};

// A desk while a round is put together: file indices of the players, -1 for no black player.
struct TCandidate {
  std::int32_t White = 0;
  std::int32_t Black = -1;
  int Code = 0;
  bool PairingBye = false; // a "U" cell: a desk only when the desk record lists it
  bool Taken = false;
};

// What the program has no place for: counts per item, in the order they are named.
struct TDropped {
  std::int32_t Federation = 0, FideId = 0, Sex = 0, Titles = 0, YearOnly = 0, NotRated = 0, OtherLines = 0;
  std::int32_t PointsDiffer = 0;
  std::vector<const char*> Records;

  void Record(const char* label) {
    if (std::find(Records.begin(), Records.end(), label) == Records.end()) Records.push_back(label);
  }

  std::string Text() const {
    std::vector<std::string> items;
    auto counted = [&](std::int32_t n, const char* label, const char* one, const char* many) {
      if (n > 0)
        items.push_back(Translate(label) + " (" + Number(n) + " " + Translate(n == 1 ? one : many) + ")");
    };
    counted(Federation, "federation", "player", "players");
    counted(FideId, "FIDE ID", "player", "players");
    counted(Sex, "sex", "player", "players");
    counted(Titles, "titles the program does not have", "player", "players");
    counted(YearOnly, "birth dates with the year only (taken as 1 January)", "player", "players");
    counted(NotRated, "marks of games not rated", "game", "games");
    for (const char* label : Records) items.push_back(Translate(label));
    counted(OtherLines, "other records", "line", "lines");
    std::string text;
    if (!items.empty()) {
      text = Translate("Not taken over, as the program has no place for it:") + " ";
      for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? ", " : "") + items[i];
      text += ".";
    }
    if (PointsDiffer > 0) {
      if (!text.empty()) text += "\n";
      text +=
          ReplaceParams(Translate("The points of %1 players in the file differ from the points counted with "
                                  "the tournament's scores."),
                        {Number(PointsDiffer)});
    }
    return text;
  }
};

class TTrfReader {
public:
  explicit TTrfReader(TParserMessages& messages) : Messages(messages) {}

  bool Read(std::string_view text, TTour& tour, std::string& dropped) {
    tour = TTour();
    tour.StartTime = 0;
    tour.TourType = ttSwiss; // report files come from Swiss events far more often than not
    std::int32_t lineIndex = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && Messages.Count() < MaxProblems) {
      const std::size_t end = text.find_first_of("\r\n");
      ReadLine(text.substr(0, end), lineIndex++, tour);
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    if (Messages.Count() == 0) Build(tour, lineIndex);
    if (Messages.Count() >= MaxProblems)
      Messages.AddParserMessage(0, lineIndex, mlError, Translate("Too many problems; reading stopped."), 0,
                                0);
    if (Messages.Count() > 0) return false;
    dropped = Dropped.Text();
    return true;
  }

private:
  // ---- Messages ----

  void Problem(const TPlace& place, const std::string& text) {
    if (Messages.Count() < MaxProblems)
      Messages.AddParserMessage(0, place.Line, mlError, text, place.Last, place.First - 1);
  }
  void Problem(const TPlace& place, const char* text, const std::vector<std::string>& params) {
    Problem(place, ReplaceParams(Translate(text), params));
  }
  TPlace At(std::int32_t first, std::int32_t last) const { return {Line, first, std::max(first, last)}; }
  TPlace At(TTrfField field) const { return At(field.First, field.Last); }
  // The columns of a part of the line, given by its bytes.
  TPlace AtBytes(std::size_t begin, std::size_t size) const {
    const int first = Cols.ColumnOf(begin);
    return At(first, size == 0 ? first : Cols.ColumnOf(begin + size - 1));
  }

  // ---- Lines ----

  void ReadLine(std::string_view line, std::int32_t lineIndex, TTour& tour) {
    Line = lineIndex;
    Text = line;
    if (line.find_first_not_of(' ') == std::string_view::npos) return;
    Cols.Assign(line);
    if (line.substr(0, TrfProgramPrefix.size()) == TrfProgramPrefix) return ProgramRecord(tour);
    const std::string_view code = line.substr(0, 3);
    if (code == TrfCommentRecord) return;
    if (code == TrfPlayerRecord) return PlayerRecord();
    const std::string value = Trim(Cols.Text(TrfHeaderValueColumn, Cols.Count()));
    if (code == TrfTournamentNameRecord) {
      tour.Name = value;
      HasHeader = true;
    } else if (code == TrfCityRecord) {
      tour.Site = value;
    } else if (code == TrfStartDateRecord) {
      if (TrfReadDate(value, StartDate) != tdDate) {
        StartDate = 0;
        if (!value.empty()) Dropped.Record("start date");
      }
    } else if (code == TrfTypeRecord) {
      Type = LowerText(value);
    } else if (const char* label = DroppedHeaderLabel(code)) {
      Dropped.Record(label);
    } else if (code != TrfPlayerCountRecord && code != TrfRatedCountRecord) {
      ++Dropped.OtherLines;
    }
  }

  void PlayerRecord() {
    TFilePlayer p;
    p.Line = Line;
    std::int64_t n = 0;
    const std::string_view rank = Cols.Number(TrfStartRankField);
    if (!TrfNumber(rank, MaxStartRank, n) || n < 1)
      return Problem(At(TrfStartRankField), "Start rank %1 is no number from 1 to 99999.", {Trim(rank)});
    p.StartRank = static_cast<std::int32_t>(n);
    if (Cols.At(TrfSexField.First) != ' ') ++Dropped.Sex;
    bool known = true;
    p.Title = TrfTitleFromText(Cols.Text(TrfTitleField), known);
    if (!known) ++Dropped.Titles;
    p.Name = Trim(Cols.Text(TrfNameField));
    const std::string_view rating = Cols.Number(TrfRatingField);
    if (!Trim(rating).empty()) {
      if (!TrfNumber(rating, std::numeric_limits<std::int32_t>::max(), n))
        Problem(At(TrfRatingField), "Rating %1 is no number.", {Trim(rating)});
      p.Rating = static_cast<std::int32_t>(n);
    }
    if (!Trim(Cols.Text(TrfFederationField)).empty()) ++Dropped.Federation;
    if (Trim(Cols.Text(TrfFideIdField)).find_first_not_of('0') != std::string::npos) ++Dropped.FideId;
    const std::string_view born = Cols.Text(TrfBornField);
    switch (TrfReadDate(born, p.Born)) {
    case tdBad:
      Problem(At(TrfBornField), "Birth date %1 is no date.", {Trim(born)});
      break;
    case tdYearOnly:
      ++Dropped.YearOnly;
      break;
    default:
      break;
    }
    p.Points = PointsTenths(Cols.Number(TrfPointsField), p.HasPoints);
    for (int r = 0; TrfCellsStart + TrfCellWidth * r <= Cols.Count(); ++r) {
      TCell cell;
      const TTrfField field = TrfOpponentField(r);
      const std::string_view opponent = Cols.Number(field);
      if (!Trim(opponent).empty()) {
        if (!TrfNumber(opponent, MaxStartRank, n)) {
          Problem(At(field), "Opponent %1 is no start rank.", {Trim(opponent)});
          continue;
        }
        cell.Opponent = static_cast<std::int32_t>(n);
      }
      cell.Colour = Cols.At(TrfColourColumn(r));
      cell.Result = Cols.At(TrfResultColumn(r));
      p.Cells.push_back(cell);
    }
    // Blank cells at the end are no rounds.
    while (!p.Cells.empty() && p.Cells.back().Opponent == 0 && p.Cells.back().Colour == ' ' &&
           p.Cells.back().Result == ' ')
      p.Cells.pop_back();
    Players.push_back(std::move(p));
  }

  // ---- The program's records ----

  // The next blank-separated word from pos; begin gets its first byte.
  std::string_view Word(std::size_t& pos, std::size_t& begin) const {
    while (pos < Text.size() && Text[pos] == ' ') ++pos;
    begin = pos;
    while (pos < Text.size() && Text[pos] != ' ') ++pos;
    return Text.substr(begin, pos - begin);
  }
  // A number word; reports and gives false when it is none within min..max.
  bool NumberWord(std::size_t& pos, std::int64_t min, std::int64_t max, std::int64_t& value) {
    std::size_t begin = 0;
    const std::string_view word = Word(pos, begin);
    if (SignedNumber(word, min, max, value) && value >= min) return true;
    Problem(AtBytes(begin, word.size()), "%1 is no number from %2 to %3.",
            {std::string(word), Number(min), Number(max)});
    return false;
  }
  // The rest of the line after the one blank that ends the words before it.
  std::string_view Rest(std::size_t pos) const {
    return pos + 1 < Text.size() ? Text.substr(pos + 1) : std::string_view{};
  }

  void ProgramRecord(TTour& tour) {
    std::size_t pos = TrfProgramPrefix.size(), begin = 0;
    const std::string_view key = Word(pos, begin);
    const std::string_view value = Rest(pos);
    std::int64_t n = 0;
    for (const TTrfScoreKey& s : TrfScoreKeys)
      if (key == s.Key) {
        if (NumberWord(pos, std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), n))
          tour.Scores[static_cast<std::size_t>(s.Slot)] = static_cast<std::int32_t>(n);
        return;
      }
    if (key == TrfKeyStartTime) {
      StartTime = StartTimeValue(value);
      if (StartTime == 0)
        Problem(AtBytes(pos + 1, value.size()), "%1 is no date and time.", {std::string(value)});
    } else if (key == TrfKeyTourType || key == TrfKeyPairingType) {
      const bool tourType = key == TrfKeyTourType;
      const std::string_view word = Word(pos, begin);
      const auto& names = tourType ? std::span<const std::string_view>(TrfTourTypeValues)
                                   : std::span<const std::string_view>(TrfPairingTypeValues);
      const auto it = std::find(names.begin(), names.end(), word);
      if (it == names.end())
        return Problem(AtBytes(begin, word.size()), "Unknown value %1.", {std::string(word)});
      if (tourType)
        TourType = static_cast<TTourType>(it - names.begin());
      else
        tour.PairingType = static_cast<TPairingType>(it - names.begin());
    } else if (key == TrfKeyMaxLoses) {
      if (NumberWord(pos, 0, std::numeric_limits<std::uint32_t>::max(), n))
        tour.MaxLoses = static_cast<std::uint32_t>(n);
    } else if (key == TrfKeyRounds) {
      if (NumberWord(pos, 0, MaxRounds, n)) Rounds = static_cast<std::int32_t>(n);
    } else if (key == TrfKeyOrder) {
      OrderPlace = At(1, Cols.Count());
      Order.clear();
      while (pos < Text.size() && Messages.Count() < MaxProblems) {
        const std::size_t at = pos;
        if (Word(pos, begin).empty()) break;
        pos = at;
        if (!NumberWord(pos, 1, MaxStartRank, n)) return;
        Order.push_back({static_cast<std::int32_t>(n), -1, AtBytes(begin, pos - begin)});
      }
    } else if (key == TrfKeyLot || key == TrfKeyName || key == TrfKeyClub || key == TrfKeyRating) {
      if (!NumberWord(pos, 1, MaxStartRank, n)) return;
      const auto rank = static_cast<std::int32_t>(n);
      if (key == TrfKeyName) {
        Names[rank] = std::string(Rest(pos));
      } else if (key == TrfKeyClub) {
        Clubs[rank] = std::string(Rest(pos));
      } else if (NumberWord(pos, 1, std::numeric_limits<std::int32_t>::max(), n)) {
        (key == TrfKeyLot ? Lots : Ratings)[rank] = static_cast<std::int32_t>(n);
      }
    } else if (key == TrfKeyDesks) {
      DeskOrder(pos);
    } else if (key == TrfKeyComment) {
      TCommentRecord c;
      c.Place = At(1, Cols.Count());
      if (!NumberWord(pos, 1, MaxRounds, n)) return;
      c.Round = static_cast<std::int32_t>(n);
      if (!NumberWord(pos, 1, std::numeric_limits<std::int32_t>::max(), n)) return;
      c.Desk = static_cast<std::int32_t>(n);
      c.Text = std::string(Rest(pos));
      Comments.push_back(std::move(c));
    } else if (key == TrfKeyDescription) {
      if (!NumberWord(pos, 1, MaxRounds, n)) return;
      const auto round = static_cast<std::size_t>(n);
      if (tour.RoundDescriptions.size() < round) tour.RoundDescriptions.resize(round);
      tour.RoundDescriptions[round - 1] = std::string(Rest(pos));
    }
    // Other keys come from a later version of the program and are skipped.
  }

  void DeskOrder(std::size_t pos) {
    TDeskOrder order;
    order.Place = At(1, Cols.Count());
    std::int64_t n = 0;
    if (!NumberWord(pos, 1, MaxRounds, n)) return;
    order.Round = static_cast<std::int32_t>(n);
    std::size_t begin = 0;
    for (std::string_view word = Word(pos, begin); !word.empty(); word = Word(pos, begin)) {
      TDeskToken token;
      token.Place = AtBytes(begin, word.size());
      const std::size_t colon = word.find(':');
      if (!TrfNumber(word.substr(0, colon), MaxStartRank, n) || n < 1 ||
          (colon != std::string_view::npos &&
           (word.size() != colon + 2 || word[colon + 1] < '0' || word[colon + 1] > '8'))) {
        Problem(token.Place, "Desk %1 is not a start rank, optionally with a result code after a colon.",
                {std::string(word)});
        continue;
      }
      token.StartRank = static_cast<std::int32_t>(n);
      if (colon != std::string_view::npos) token.Code = word[colon + 1] - '0';
      order.Tokens.push_back(token);
    }
    DeskOrders.push_back(std::move(order));
  }

  // ---- The tournament ----

  void Build(TTour& tour, std::int32_t lineCount) {
    if (Players.empty() && !HasHeader)
      return Problem({lineCount, 1, 1}, "No player records (001): this is no tournament report file.", {});
    // Start ranks to file indices.
    std::int32_t highest = 0;
    for (const TFilePlayer& p : Players) highest = std::max(highest, p.StartRank);
    ByRank.assign(static_cast<std::size_t>(highest) + 1, -1);
    for (std::size_t i = 0; i < Players.size(); ++i) {
      std::int32_t& slot = ByRank[static_cast<std::size_t>(Players[i].StartRank)];
      if (slot >= 0)
        Problem({Players[i].Line, TrfStartRankField.First, TrfStartRankField.Last},
                "Start rank %1 is used twice.", {Number(Players[i].StartRank)});
      slot = static_cast<std::int32_t>(i);
    }
    if (Messages.Count() > 0) return;
    if (!ListOrder()) return;
    Settings(tour);
    for (std::int32_t f : ListToFile) tour.AddPlayer(MakePlayer(Players[static_cast<std::size_t>(f)]));

    // The program writes the number of rounds only where no cell can show it.
    std::int32_t roundCount = Players.empty() ? Rounds : 0;
    for (const TFilePlayer& p : Players)
      roundCount = std::max(roundCount, static_cast<std::int32_t>(p.Cells.size()));
    for (TFilePlayer& p : Players) p.Cells.resize(static_cast<std::size_t>(roundCount));
    for (const TDeskOrder& o : DeskOrders)
      if (o.Round > roundCount) Problem(o.Place, "Round %1 does not exist.", {Number(o.Round)});
    for (const TCommentRecord& c : Comments)
      if (c.Round > roundCount) Problem(c.Place, "Round %1 does not exist.", {Number(c.Round)});
    Running.assign(Players.size(), 0);
    tour.Rounds.assign(static_cast<std::size_t>(roundCount), TRound{});
    tour.RoundCount = roundCount;
    for (std::int32_t r = 0; r < roundCount && Messages.Count() < MaxProblems; ++r) BuildRound(tour, r);
    if (Messages.Count() > 0) return;
    DeriveRoundEntries(tour);

    // The file's points against the points counted with the tournament's scores.
    tour.Recompute(true);
    for (std::size_t l = 0; l < ListToFile.size(); ++l) {
      const TFilePlayer& p = Players[static_cast<std::size_t>(ListToFile[l])];
      if (p.HasPoints && p.Points != tour.Players[l].Score) ++Dropped.PointsDiffer;
    }
  }

  // The player list's order: the program's record, else the start ranks ascending.
  bool ListOrder() {
    if (Order.empty()) {
      for (std::size_t k = 0; k < ByRank.size(); ++k)
        if (ByRank[k] >= 0) ListToFile.push_back(ByRank[k]);
    } else {
      std::vector<char> listed(Players.size(), 0);
      for (const TDeskToken& t : Order) {
        const std::int32_t f = FileIndex(t.StartRank);
        if (f < 0) {
          Problem(t.Place, "Start rank %1 is unknown.", {Number(t.StartRank)});
        } else if (listed[static_cast<std::size_t>(f)]) {
          Problem(t.Place, "Start rank %1 is listed twice.", {Number(t.StartRank)});
        } else {
          listed[static_cast<std::size_t>(f)] = 1;
          ListToFile.push_back(f);
        }
      }
      if (Messages.Count() == 0 && ListToFile.size() != Players.size())
        Problem(OrderPlace, "The order does not list every player.", {});
    }
    FileToList.assign(Players.size(), 0);
    for (std::size_t l = 0; l < ListToFile.size(); ++l)
      FileToList[static_cast<std::size_t>(ListToFile[l])] = static_cast<std::int32_t>(l);
    return Messages.Count() == 0;
  }

  void Settings(TTour& tour) {
    if (TourType) {
      tour.TourType = *TourType;
    } else if (!Type.empty()) {
      if (Type.find("robin") != std::string::npos || Type.find("everybody") != std::string::npos)
        tour.TourType = ttEvery;
      else if (Type.find("knock") != std::string::npos || Type.find("elimination") != std::string::npos)
        tour.TourType = ttKnockOut;
      else if (Type.find("swiss") == std::string::npos)
        Dropped.Record("type of tournament");
    }
    // The program's start time holds the time of day too; it counts while its day is the file's.
    tour.StartTime = StartTime != 0 && (StartDate == 0 || TrfDateText(StartTime) == TrfDateText(StartDate))
                         ? StartTime
                         : StartDate;
  }

  TPlayer MakePlayer(const TFilePlayer& f) {
    TPlayer p;
    p.Lot = f.StartRank;
    if (auto it = Lots.find(f.StartRank); it != Lots.end()) p.Lot = it->second;
    p.Name = f.Name;
    // The full name counts while the name column still shows it.
    if (auto it = Names.find(f.StartRank); it != Names.end() && TrfNameText(it->second) == f.Name)
      p.Name = it->second;
    p.Name = TrfStoredText(p.Name);
    if (auto it = Clubs.find(f.StartRank); it != Clubs.end()) p.Club = TrfStoredText(it->second);
    p.Title = f.Title;
    p.BornDate = f.Born;
    p.Rating = f.Rating;
    if (auto it = Ratings.find(f.StartRank); it != Ratings.end() && f.Rating == 0) p.Rating = it->second;
    return p;
  }

  std::int32_t FileIndex(std::int32_t startRank) const {
    return startRank >= 0 && static_cast<std::size_t>(startRank) < ByRank.size()
               ? ByRank[static_cast<std::size_t>(startRank)]
               : -1;
  }

  // Every cell of the round to desks: games from both players' cells, which must agree, byes from
  // one; then the desks in the order of the program's record, the others after them.
  void BuildRound(TTour& tour, std::int32_t r) {
    std::vector<TCandidate> candidates;
    std::vector<std::int32_t> deskOf(Players.size(), -1); // the candidate a player is white (or alone) at
    const TTrfField opponentField = TrfOpponentField(r);
    const int colourColumn = TrfColourColumn(r), resultColumn = TrfResultColumn(r);
    for (std::size_t a = 0; a < Players.size(); ++a) {
      const TFilePlayer& pa = Players[a];
      const TCell& ca = pa.Cells[static_cast<std::size_t>(r)];
      const TPlace opponentPlace{pa.Line, opponentField.First, opponentField.Last};
      const TPlace colourPlace{pa.Line, colourColumn, colourColumn};
      const TPlace resultPlace{pa.Line, resultColumn, resultColumn};
      const std::string colourText(1, ca.Colour), resultText(1, ca.Result);
      const char colour = Lower(ca.Colour);
      if (colour != 'w' && colour != 'b' && colour != '-' && colour != ' ') {
        Problem(colourPlace, "Colour %1 is not w, b or -.", {colourText});
        continue;
      }
      if (ca.Opponent == 0) {
        const int code = TrfByeCode(ca.Result);
        if (code < 0) {
          Problem(resultPlace, "Result %1 is none of the format's.", {resultText});
          continue;
        }
        deskOf[a] = static_cast<std::int32_t>(candidates.size());
        candidates.push_back({static_cast<std::int32_t>(a), -1, code, TrfIsPairingBye(ca.Result), false});
        continue;
      }
      const std::int32_t b = FileIndex(ca.Opponent);
      if (b < 0) {
        Problem(opponentPlace, "Opponent %1 is no start rank of this file.", {Number(ca.Opponent)});
        continue;
      }
      if (static_cast<std::size_t>(b) == a) {
        Problem(opponentPlace, "Opponent %1 is the player himself.", {Number(ca.Opponent)});
        continue;
      }
      const TFilePlayer& pb = Players[static_cast<std::size_t>(b)];
      const TCell& cb = pb.Cells[static_cast<std::size_t>(r)];
      if (cb.Opponent != pa.StartRank) {
        Problem(opponentPlace, "Opponent %1 does not name this player in round %2.",
                {Number(ca.Opponent), Number(r + 1)});
        continue;
      }
      // Each game once, at the player with the lower start rank.
      if (pa.StartRank > pb.StartRank) continue;
      const char other = Lower(cb.Colour);
      const TPlace otherColour{pb.Line, colourColumn, colourColumn};
      const TPlace otherResult{pb.Line, resultColumn, resultColumn};
      if (other != 'w' && other != 'b' && other != '-' && other != ' ') continue; // reported at its own line
      const bool aKnown = colour == 'w' || colour == 'b', bKnown = other == 'w' || other == 'b';
      if (aKnown && bKnown && colour == other) {
        Problem(otherColour, "Both players of the game have colour %1.", {std::string(1, cb.Colour)});
        continue;
      }
      // Without colours the player with the lower start rank is white.
      const bool aWhite = aKnown ? colour == 'w' : (bKnown ? other == 'b' : true);
      const int codeA = TrfGameResultCode(ca.Result), codeB = TrfGameResultCode(cb.Result);
      if (codeA < 0) Problem(resultPlace, "Result %1 is none of the format's.", {resultText});
      if (codeB < 0) Problem(otherResult, "Result %1 is none of the format's.", {std::string(1, cb.Result)});
      if (codeA < 0 || codeB < 0) continue;
      const int code = aWhite ? TrfGameCode(codeA, codeB) : TrfGameCode(codeB, codeA);
      if (code < 0) {
        Problem(otherResult, "Result %1 does not match the opponent's result %2.",
                {std::string(1, cb.Result), resultText});
        continue;
      }
      if (TrfNotRatedChar(ca.Result) || TrfNotRatedChar(cb.Result)) ++Dropped.NotRated;
      const auto white = aWhite ? static_cast<std::int32_t>(a) : b;
      deskOf[static_cast<std::size_t>(white)] = static_cast<std::int32_t>(candidates.size());
      candidates.push_back({white, aWhite ? b : static_cast<std::int32_t>(a), code, false, false});
    }

    std::vector<std::int32_t> order;
    for (const TDeskOrder& o : DeskOrders) {
      if (o.Round != r + 1) continue;
      for (const TDeskToken& t : o.Tokens) {
        const std::int32_t f = FileIndex(t.StartRank);
        const std::int32_t c = f < 0 ? -1 : deskOf[static_cast<std::size_t>(f)];
        if (c < 0) {
          Problem(t.Place, "Start rank %1 has no desk as white in round %2.",
                  {Number(t.StartRank), Number(r + 1)});
          continue;
        }
        TCandidate& desk = candidates[static_cast<std::size_t>(c)];
        if (desk.Taken) {
          Problem(t.Place, "Start rank %1 is listed twice.", {Number(t.StartRank)});
          continue;
        }
        desk.Taken = true;
        if (desk.PairingBye) desk.Code = rsFree;
        if (t.Code >= 0) desk.Code = t.Code;
        order.push_back(c);
      }
    }
    // The others as a pairing list shows them: games by the higher score before the round, then
    // by start rank; byes at the end.
    std::vector<std::int32_t> rest;
    for (std::size_t c = 0; c < candidates.size(); ++c)
      if (!candidates[c].Taken && !candidates[c].PairingBye) rest.push_back(static_cast<std::int32_t>(c));
    auto key = [&](std::int32_t c) {
      const TCandidate& d = candidates[static_cast<std::size_t>(c)];
      const auto w = static_cast<std::size_t>(d.White);
      std::int32_t score = Running[w], rank = Players[w].StartRank;
      if (d.Black >= 0) {
        score = std::max(score, Running[static_cast<std::size_t>(d.Black)]);
        rank = std::min(rank, Players[static_cast<std::size_t>(d.Black)].StartRank);
      }
      return std::make_tuple(d.Black < 0, -static_cast<std::int64_t>(score), rank);
    };
    std::sort(rest.begin(), rest.end(), [&](std::int32_t x, std::int32_t y) { return key(x) < key(y); });
    order.insert(order.end(), rest.begin(), rest.end());

    TRound& round = tour.Rounds[static_cast<std::size_t>(r)];
    for (std::int32_t c : order) {
      const TCandidate& d = candidates[static_cast<std::size_t>(c)];
      const TResult code = static_cast<TResult>(d.Code);
      round.Desks.push_back({FileToList[static_cast<std::size_t>(d.White)],
                             d.Black < 0 ? -1 : FileToList[static_cast<std::size_t>(d.Black)], code, ""});
    }
    round.DeskCount = static_cast<std::int32_t>(round.Desks.size());
    for (const TCommentRecord& c : Comments) {
      if (c.Round != r + 1) continue;
      if (c.Desk > round.DeskCount)
        Problem(c.Place, "Desk %1 does not exist in round %2.", {Number(c.Desk), Number(c.Round)});
      else
        round.Desks[static_cast<std::size_t>(c.Desk - 1)].Comment = c.Text;
    }
    // Scores after the round, for the order of the next one.
    for (const TCandidate& d : candidates) {
      const auto w = static_cast<std::size_t>(d.White);
      if (d.PairingBye && !d.Taken) {
        Running[w] += tour.Scores[FreeRoundScore];
        continue;
      }
      Running[w] += tour.Scores[static_cast<std::size_t>(d.Code)];
      if (d.Black >= 0)
        Running[static_cast<std::size_t>(d.Black)] +=
            tour.Scores[InverseResult(static_cast<TResult>(d.Code))];
    }
  }

  TParserMessages& Messages;
  TTrfColumns Cols;
  std::string_view Text;
  std::int32_t Line = 0;

  bool HasHeader = false;
  double StartDate = 0, StartTime = 0;
  std::string Type;
  std::optional<TTourType> TourType;
  std::int32_t Rounds = 0;
  std::vector<TFilePlayer> Players;
  std::vector<TDeskToken> Order;
  TPlace OrderPlace;
  std::map<std::int32_t, std::int32_t> Lots, Ratings;
  std::map<std::int32_t, std::string> Names, Clubs;
  std::vector<TDeskOrder> DeskOrders;
  std::vector<TCommentRecord> Comments;
  TDropped Dropped;

  std::vector<std::int32_t> ByRank;     // start rank -> file index, -1 for none
  std::vector<std::int32_t> ListToFile; // the player list's order
  std::vector<std::int32_t> FileToList;
  std::vector<std::int32_t> Running; // scores before the round being built, per file index
};

} // namespace

bool ReadTrf(std::string_view text, TTour& tour, TParserMessages& messages, std::string& dropped) {
  dropped.clear();
  return TTrfReader(messages).Read(text, tour, dropped);
}

TTrfImportOutcome ImportFromTrf(const std::string& trfFileName, const std::string& tinFileName) {
  const std::string tin = TournamentFileName(tinFileName, "tin");
  for (const TTournamentFileType& type : TournamentFileTypes) {
    const std::string name = TournamentFileName(tin, type.Extension);
    if (FileOrDirExists(name)) {
      Error(Translate("%1 already exists; the report file is imported into a new tournament only."), {DisplayPath(name)});
      return tiRefused;
    }
  }
  std::string text;
  if (!ReadStringFromFile(trfFileName, text)) return tiUnreadable;
  TParserMessages messages;
  TTour tour;
  std::string dropped;
  if (!ReadTrf(text, tour, messages, dropped)) {
    messages.ShowAndClear(trfFileName);
    return tiUnreadable;
  }
  const bool saved = SaveTournament(tour, tin);
  // The new set is no open document: nothing of it stays on the watch.
  UnwatchTournament(tin);
  if (!saved) {
    // The failure was reported where it happened; a half-written set would only mislead.
    std::error_code ec;
    for (const TTournamentFileType& type : TournamentFileTypes)
      std::filesystem::remove(FullPath(TournamentFileName(tin, type.Extension)), ec);
    return tiRefused;
  }
  if (!dropped.empty()) Information(ReplaceParams(Translate("Imported %1."), {DisplayPath(trfFileName)}) + "\n" + dropped);
  return tiImported;
}

// The lines of a report file: player records with every field of the format, the header records
// (the ones the program has fields for, the ones it keeps to write back, team records it cannot
// hold), the points lines of pairing programs and the program's own records.

#include <algorithm>
#include <limits>
#include <span>

#include "engine/uPlayer.h"
#include "evaluator/uParserMsg.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uAbsenceFile.h"
#include "tournament/uTrfReader.h"

namespace trfimport {

namespace {

// The widest start rank a file of this program holds (one digit more than the format's columns).
constexpr std::int64_t MaxStartRank = 99999;
// A larger round number in a program record would only make the reader allocate.
constexpr std::int64_t MaxRounds = 9999;
// After this many problems the rest of a file is not worth listing.
constexpr std::int32_t MaxProblems = 100;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Number(std::int64_t n) {
  return NumberToText(n, ofFile);
}

// A signed whole number, digits only after an optional "-".
bool SignedNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Only the bound on the side of the sign is tested: "-5" is compared as 5 with -min, while a
  // positive value below min passes, which is why NumberWord tests value >= min afterwards. The
  // test for a leading blank is needed because TrfNumber accepts blanks around its digits.
  if (text.empty() || text.front() == ' ' || !TrfNumber(text, negative ? -min : max, value)) return false;
  if (negative) value = -value;
  return true;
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
    // Scales a short fraction to milliseconds: ".5" goes from 5 over 50 to 500, ".05" from 5 to
    // 50.
    for (std::size_t k = fraction.size(); k < 3; ++k) ms *= 10;
    time = time.substr(0, dot);
  }
  if (time.size() != 8 || time[2] != ':' || time[5] != ':' || !TrfNumber(time.substr(0, 2), 23, h) ||
      !TrfNumber(time.substr(3, 2), 59, m) || !TrfNumber(time.substr(6, 2), 59, sec))
    return 0;
  // The time becomes a fraction of the day's 86400000 milliseconds, so 18:00:00 adds 0.75.
  return date + static_cast<double>(((h * 60 + m) * 60 + sec) * 1000 + ms) / 86400000.0;
}

// The start ranks of a record from a column on, one in each field of `width` columns.
std::vector<std::int32_t> StartRanksFrom(const TTrfColumns& cols, int first, int width) {
  // Four columns are read per field whatever the width; with a width of 5 from column 5 the ranks
  // stand at 5-8 and 10-13. Fields that are blank, zero or no number are skipped without a
  // message.
  std::vector<std::int32_t> ranks;
  for (int column = first; column <= cols.Count(); column += width) {
    std::int64_t n = 0;
    if (TrfNumber(cols.Text(column, column + 3), MaxStartRank, n) && n > 0) ranks.push_back(static_cast<std::int32_t>(n));
  }
  return ranks;
}

} // namespace

// ---- The summary ----

void TDropped::Record(const std::string& label) {
  // A label is kept once however many lines cause it, so a repeated record does not fill the
  // summary.
  if (std::find(Records.begin(), Records.end(), label) == Records.end()) Records.push_back(label);
}

std::string TDropped::Text() const {
  // Small losses are joined into one sentence, while team, pending byes and points get a paragraph
  // each. With nothing to tell the result is empty.
  std::vector<std::string> items;
  auto counted = [&](std::int32_t n, const char* label, const char* one, const char* many) {
    if (n > 0) items.push_back(Translate(label) + " (" + Number(n) + " " + Translate(n == 1 ? one : many) + ")");
  };
  counted(Federation, "federations that are not three letters", "player", "players");
  counted(FideId, "FIDE IDs that are not digits", "player", "players");
  counted(Sex, "sex other than m or w", "player", "players");
  counted(Titles, "titles the program does not have", "player", "players");
  for (const std::string& label : Records) items.push_back(label);
  counted(OtherLines, "lines that are no records", "line", "lines");
  std::vector<std::string> paragraphs;
  if (!items.empty()) {
    std::string text = Translate("Not taken over, as the program has no place for it:") + " ";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? ", " : "") + items[i];
    paragraphs.push_back(text + ".");
  }
  if (Team) {
    std::string text = Translate("The file is of a team event: its games were taken over one by one, the team "
                                 "standings are not kept.");
    if (TeamBoards > 0)
      text += " " + ReplaceParams(Translate("%1 boards without a game (0000 - U) count no points for their player."),
                                  {Number(TeamBoards)});
    paragraphs.push_back(text);
  }
  if (!Pending.empty()) paragraphs.push_back(Pending);
  if (!PointsFound.empty()) paragraphs.push_back(PointsFound);
  if (PointsDiffer > 0)
    paragraphs.push_back(ReplaceParams(Translate("The points of %1 players in the file differ from the points counted "
                                                 "with the tournament's scores."),
                                       {Number(PointsDiffer)}));
  std::string text;
  for (const std::string& p : paragraphs) text += (text.empty() ? "" : "\n") + p;
  return text;
}

// ---- Reading ----

bool TTrfReader::Read(std::string_view text, TTour& tour, std::string& dropped) {
  // Reading has two phases: ReadLine gathers what each line says, partly in tour and partly in
  // members, and Build runs only if no line caused a problem. When the result is false, tour may
  // be partly filled and dropped is not written.
  tour = TTour();
  tour.StartTime = 0;
  tour.TourType = ttSwiss; // report files come from Swiss events far more often than not
  std::int32_t lineIndex = 0;
  // A byte order mark would stand before the first line's code and shift its columns, so that
  // record would not be recognised.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && Messages.Count() < MaxProblems) {
    const std::size_t end = text.find_first_of("\r\n");
    ReadLine(text.substr(0, end), lineIndex++, tour);
    if (end == std::string_view::npos) break;
    // "\r\n" is one line break, and a lone "\r" or "\n" is one as well. Empty lines still raise
    // lineIndex, which keeps the line numbers of messages right.
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  if (Messages.Count() == 0) Build(tour, lineIndex);
  // This message goes to Messages directly, since Problem() adds nothing once the limit is
  // reached.
  if (Messages.Count() >= MaxProblems)
    Messages.AddParserMessage(0, lineIndex, mlError, Translate("Too many problems; reading stopped."), 0, 0);
  if (Messages.Count() > 0) return false;
  dropped = Dropped.Text();
  return true;
}

void TTrfReader::Problem(const TPlace& place, const std::string& text) {
  // Columns from 1, both included, become a range from 0 with its end excluded: columns 5 to 8 are
  // passed as 8 and 4.
  if (Messages.Count() < MaxProblems) Messages.AddParserMessage(0, place.Line, mlError, text, place.Last, place.First - 1);
}

void TTrfReader::Problem(const TPlace& place, const char* text, const std::vector<std::string>& params) {
  Problem(place, ReplaceParams(Translate(text), params));
}

TPlace TTrfReader::AtBytes(std::size_t begin, std::size_t size) const {
  // Words are found by byte but messages point at columns, which differ after a letter of several
  // bytes. An empty range marks the one column where it begins, because begin + size - 1 would be
  // the byte before it.
  const int first = Cols.ColumnOf(begin);
  return At(first, size == 0 ? first : Cols.ColumnOf(begin + size - 1));
}

void TTrfReader::ReadLine(std::string_view line, std::int32_t lineIndex, TTour& tour) {
  // Line, Text and Cols are what the record methods work on: Word and Rest walk the bytes of Text,
  // the fixed fields are cut from Cols. They must be set before a record method is called.
  Line = lineIndex;
  Text = line;
  if (line.find_first_not_of(' ') == std::string_view::npos) return;
  Cols.Assign(line);
  // This test has to come before the one for comments: the program's prefix begins with "###" too,
  // and its records would otherwise be kept as another program's comments.
  if (line.substr(0, TrfProgramPrefix.size()) == TrfProgramPrefix) return ProgramRecord(tour);
  const std::string_view code = line.substr(0, 3);
  // Comments of other programs go back as they came.
  if (code == TrfCommentRecord) {
    Facts.Records.emplace_back(TrimRight(line));
    return;
  }
  if (code == TrfPlayerRecord) return PlayerRecord();
  HeaderRecord(line, tour);
}

void TTrfReader::HeaderRecord(std::string_view line, TTour& tour) {
  const std::string_view code = line.substr(0, 3);
  const std::string value = Trim(Cols.Text(TrfHeaderValueColumn, Cols.Count()));
  std::string problem;
  if (code == TrfTournamentNameRecord) {
    tour.Name = value;
    HasHeader = true;
  } else if (code == TrfCityRecord) {
    tour.Site = value;
  } else if (code == TrfStartDateRecord) {
    // A year alone is refused as well, though TrfReadDate then sets 1 January, hence the reset to
    // 0.
    if (TrfReadDate(value, StartDate) != tdDate) {
      StartDate = 0;
      if (!value.empty()) Facts.Records.emplace_back(TrimRight(line)); // written back as it is
    }
  } else if (code == TrfPlayerCountRecord || code == TrfRatedCountRecord) {
    // Counted again from the players.
  } else if (code == TrfTotalRoundsRecord || code == TrfRoundsRecord) {
    std::int64_t n = 0;
    if (TrfNumber(value, MaxRounds, n))
      TotalRounds = static_cast<std::int32_t>(n);
    else
      Dropped.Record(ReplaceParams(Translate("number of rounds %1"), {value}));
  } else if (code.substr(0, 2) == TrfPointsLinePrefix || code == TrfPointsRecord || code == TrfScoringRecord) {
    if (!PointsLines.Read(line, problem)) Dropped.Record(problem);
  } else if (code == TrfTieBreakRecord) {
    FileTieBreaks = value; // read with the program's records, which name the list in full
  } else if (code == TrfForbiddenRecord) {
    ForbiddenRecord();
  } else if (code == TrfAbsentRecord) {
    // The record names no round, which is marked by round 0; a "240" record must name one from 1,
    // so the two cannot be confused.
    ByeRecords.push_back({0, 'Z', StartRanksFrom(Cols, TrfHeaderValueColumn, 5)});
  } else if (code == TrfByesRecord) {
    // Col 5 the kind, 7-9 the round, start ranks at 11-14, 16-19, ...
    std::int64_t round = 0;
    const char kind = Upper(Cols.At(5));
    if (TrfNumber(Cols.Text(7, 9), MaxRounds, round) && round > 0 && (kind == 'H' || kind == 'F' || kind == 'Z'))
      ByeRecords.push_back({static_cast<std::int32_t>(round), kind, StartRanksFrom(Cols, 11, 5)});
    else
      Dropped.Record(Translate("byes (240) that are not of the form"));
  } else {
    // Both type records are noted here and still pass through the switch, which decides whether
    // the line itself is kept.
    if (code == TrfTypeRecord) Type = value;
    if (code == TrfEncodedTypeRecord) EncodedType = value;
    switch (TrfRecordKindOf(line)) {
    case trKept:
      Facts.Records.emplace_back(TrimRight(line));
      break;
    case trPlayers:
      Facts.PlayerRecords.emplace_back(TrimRight(line));
      break;
    case trTeam:
      Dropped.Team = true;
      break;
    case trNoRecord:
      ++Dropped.OtherLines;
      break;
    }
  }
}

// Bad fields are treated in two ways. Sex, title, federation and FIDE ID are counted for the
// summary and the player is kept; a bad rating, birth date or opponent is a problem, which makes
// the whole reading fail. Without a valid start rank the record is given up at once, since cells
// and other records name players by it.
void TTrfReader::PlayerRecord() {
  TFilePlayer p;
  p.Line = Line;
  std::int64_t n = 0;
  // A five-digit rank begins in column 4, the blank after the record code, so the field is read
  // with Number and not with Text.
  const std::string_view rank = Cols.Number(TrfStartRankField);
  if (!TrfNumber(rank, MaxStartRank, n) || n < 1)
    return Problem(At(TrfStartRankField), "Start rank %1 is no number from 1 to 99999.", {Trim(rank)});
  p.StartRank = static_cast<std::int32_t>(n);
  if (!ReadSex(Cols.Text(TrfSexField), p.Sex)) ++Dropped.Sex;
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
  if (!ReadFederation(Cols.Text(TrfFederationField), p.Federation)) ++Dropped.Federation;
  if (!ReadFideId(Cols.Text(TrfFideIdField), p.FideId)) ++Dropped.FideId;
  const std::string_view born = Cols.Text(TrfBornField);
  switch (TrfReadDate(born, p.Born)) {
  case tdBad:
    Problem(At(TrfBornField), "Birth date %1 is no date.", {Trim(born)});
    break;
  case tdYearOnly:
    p.YearOnly = true;
    break;
  default:
    break;
  }
  const std::string points = Trim(Cols.Number(TrfPointsField));
  // Points that cannot be read count as not given; no message is made of them.
  p.HasPoints = !points.empty() && TrfReadPoints(points, p.Points);
  // A round counts as soon as the line reaches its block: 99 columns give one cell, 100 give two.
  // Columns beyond the line's end read as blanks, so a line cut short inside a cell needs no
  // special case.
  for (int r = 0; TrfCellsStart + TrfCellWidth * r <= Cols.Count(); ++r) {
    TCell cell;
    const TTrfField field = TrfOpponentField(r);
    const std::string_view opponent = Cols.Number(field);
    if (!Trim(opponent).empty()) {
      if (!TrfNumber(opponent, MaxStartRank, n)) {
        Problem(At(field), "Opponent %1 is no start rank.", {Trim(opponent)});
        // Leaving out the cell moves the later ones a round forward, which has no effect on a
        // tournament because the problem already makes Read return false.
        continue;
      }
      cell.Opponent = static_cast<std::int32_t>(n);
    }
    cell.Colour = Cols.At(TrfColourColumn(r));
    cell.Result = Cols.At(TrfResultColumn(r));
    // Blank cells are stored too: a cell's index is its round, so a gap between two games must
    // keep its place.
    p.Cells.push_back(cell);
  }
  // Blank cells at the end are no rounds.
  while (!p.Cells.empty() && p.Cells.back().Blank()) p.Cells.pop_back();
  Players.push_back(std::move(p));
}

// ---- The program's records ----

std::string_view TTrfReader::Word(std::size_t& pos, std::size_t& begin) const {
  while (pos < Text.size() && Text[pos] == ' ') ++pos;
  // begin is handed out for AtBytes, and pos stops right behind the word, where the next call goes
  // on. An empty word means the end of the line.
  begin = pos;
  while (pos < Text.size() && Text[pos] != ' ') ++pos;
  return Text.substr(begin, pos - begin);
}

// A missing word is reported as well, because SignedNumber refuses an empty text; a record cut
// short therefore does not pass silently.
bool TTrfReader::NumberWord(std::size_t& pos, std::int64_t min, std::int64_t max, std::int64_t& value) {
  std::size_t begin = 0;
  const std::string_view word = Word(pos, begin);
  if (SignedNumber(word, min, max, value) && value >= min) return true;
  Problem(AtBytes(begin, word.size()), "%1 is no number from %2 to %3.", {std::string(word), Number(min), Number(max)});
  return false;
}

std::string_view TTrfReader::Rest(std::size_t pos) const {
  // pos stands on the blank that ended the last word and just that one is skipped. Further blanks
  // belong to the value, so a text that begins with a blank keeps it.
  return pos + 1 < Text.size() ? Text.substr(pos + 1) : std::string_view{};
}

void TTrfReader::ProgramRecord(TTour& tour) {
  // Settings that stand alone may go straight into tour, but whatever names a start rank is stored
  // under that rank in a member, as the player's own line may not have been read yet.
  std::size_t pos = TrfProgramPrefix.size(), begin = 0;
  const std::string_view key = Word(pos, begin);
  const std::string_view value = Rest(pos);
  std::int64_t n = 0;
  for (const TTrfScoreKey& s : TrfScoreKeys)
    if (key == s.Key) {
      if (NumberWord(pos, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), n)) {
        tour.Scores[static_cast<std::size_t>(s.Slot)] = static_cast<std::int32_t>(n);
        ProgramScores = true;
      }
      return;
    }
  if (key == TrfKeyStartTime) {
    StartTime = StartTimeValue(value);
    // StartTimeValue returns 0 for a text it cannot read. The value begins at pos + 1, the same
    // single blank that Rest skips.
    if (StartTime == 0) Problem(AtBytes(pos + 1, value.size()), "%1 is no date and time.", {std::string(value)});
  } else if (key == TrfKeyTourType || key == TrfKeyPairingType) {
    const bool tourType = key == TrfKeyTourType;
    const std::string_view word = Word(pos, begin);
    const auto& names = tourType ? std::span<const std::string_view>(TrfTourTypeValues)
                                 : std::span<const std::string_view>(TrfPairingTypeValues);
    // The position in the array is used as the enum's value, so the names in uTrfLayout.h must
    // stay in the order of their enums: "ptDutch" at index 2 becomes pairing type 2.
    const auto it = std::find(names.begin(), names.end(), word);
    if (it == names.end()) return Problem(AtBytes(begin, word.size()), "Unknown value %1.", {std::string(word)});
    if (tourType)
      TourType = static_cast<TTourType>(it - names.begin());
    else {
      tour.PairingType = static_cast<TPairingType>(it - names.begin());
      PairingTypeGiven = true;
    }
  } else if (key == TrfKeyMaxLoses) {
    if (NumberWord(pos, 0, std::numeric_limits<std::uint32_t>::max(), n)) tour.MaxLoses = static_cast<std::uint32_t>(n);
  } else if (key == TrfKeyRounds) {
    if (NumberWord(pos, 0, MaxRounds, n)) Rounds = static_cast<std::int32_t>(n);
  } else if (key == TrfKeyOrder) {
    OrderPlace = At(1, Cols.Count());
    // A second record of this key replaces the first, unlike desk and comment records, which add
    // up.
    Order.clear();
    while (pos < Text.size() && Messages.Count() < MaxProblems) {
      const std::size_t at = pos;
      // The word is looked at first and pos set back, because NumberWord would report a missing
      // number for blanks at the line's end. The last word read also leaves begin at the number,
      // which AtBytes needs below.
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
  } else if (key == TrfKeyByes || key == TrfKeyWithdrawals || key == TrfKeyLateEntry) {
    AbsenceRecord(key, pos);
  } else if (key == TrfKeyAvoidSameClub) {
    if (NumberWord(pos, 0, MaxRounds, n)) SameClubRounds = static_cast<std::int32_t>(n);
  } else if (key == TrfKeyComment) {
    TCommentRecord c;
    c.Place = At(1, Cols.Count());
    if (!NumberWord(pos, 1, MaxRounds, n)) return;
    c.Round = static_cast<std::int32_t>(n);
    if (!NumberWord(pos, 1, std::numeric_limits<std::int32_t>::max(), n)) return;
    c.Desk = static_cast<std::int32_t>(n);
    c.Text = std::string(Rest(pos));
    Comments.push_back(std::move(c));
  } else if (key == TrfKeyTieBreaks) {
    ProgramTieBreaks = std::string(value);
    ProgramTieBreaksPlace = AtBytes(pos + 1, value.size());
  } else if (key == TrfKeyTieBreakRules) {
    // Forfeits in direct encounter (0 or 1), the rule for unrated opponents, their rating and the
    // rule for unplayed rounds, as numbers.
    TTieBreakSettings rules;
    if (!NumberWord(pos, 0, 1, n)) return;
    rules.ForfeitsInDirectEncounter = n == 1;
    if (!NumberWord(pos, 0, urFixedRating, n)) return;
    rules.Unrated = static_cast<TUnratedRule>(n);
    if (!NumberWord(pos, 1, 9999, n)) return;
    rules.UnratedRating = static_cast<std::int32_t>(n);
    if (!NumberWord(pos, 0, upCappedScore, n)) return;
    rules.Unplayed = static_cast<TUnplayedRule>(n);
    // Stored only after all four numbers were read, so a broken record does not leave half a set
    // of rules.
    TieBreakRules = rules;
  } else if (key == TrfKeyDescription) {
    if (!NumberWord(pos, 1, MaxRounds, n)) return;
    const auto round = static_cast<std::size_t>(n);
    // Descriptions may come in any order: round 5 after round 2 grows the list to five, with 3 and
    // 4 empty. The vector never shrinks here.
    if (tour.RoundDescriptions.size() < round) tour.RoundDescriptions.resize(round);
    tour.RoundDescriptions[round - 1] = std::string(Rest(pos));
  }
  // Other keys come from a later version of the program and are skipped.
}

// "<start rank> <item> ...", each item as the settings file writes it.
void TTrfReader::AbsenceRecord(std::string_view key, std::size_t pos) {
  const TPlace place = At(1, Cols.Count());
  std::int64_t n = 0;
  if (!NumberWord(pos, 1, MaxStartRank, n)) return;
  const auto rank = static_cast<std::int32_t>(n);
  // emplace keeps the place of the first record that names this rank; later ones do not overwrite
  // it.
  AbsenceRanks.emplace(rank, place);
  AbsenceRecords = true;
  std::size_t begin = 0;
  // Each entry begins with the start rank, not a player index, and the item reader fills in the
  // rest. A bad item is reported and the loop goes on, so that one reading lists the other bad
  // items of the line too.
  for (std::string_view word = Word(pos, begin); !word.empty(); word = Word(pos, begin)) {
    bool read = false;
    if (key == TrfKeyByes) {
      TRequestedBye bye{rank, 0, bkZero};
      if ((read = ReadByeItem(word, bye))) FileAbsences.Byes.push_back(bye);
    } else if (key == TrfKeyWithdrawals) {
      TWithdrawal w{rank, 0, OpenEnd};
      if ((read = ReadWithdrawalItem(word, w))) FileAbsences.Withdrawals.push_back(w);
    } else {
      TLateEntry late{rank, 0, mpZero};
      if ((read = ReadLateEntryItem(word, late))) FileAbsences.LateEntries.push_back(late);
    }
    if (!read) Problem(AtBytes(begin, word.size()), "Unknown value %1.", {std::string(word)});
  }
}

// "XXP" and start ranks, separated by blanks: no two of them meet.
void TTrfReader::ForbiddenRecord() {
  // The group is taken whole or not at all: it is stored after the last word, and one unreadable
  // word drops it with a note in the summary. That is no problem in the sense of Problem(), so the
  // file is still read.
  std::vector<std::int32_t> group;
  std::size_t pos = TrfForbiddenRecord.size(), begin = 0;
  for (std::string_view word = Word(pos, begin); !word.empty(); word = Word(pos, begin)) {
    std::int64_t n = 0;
    if (!TrfNumber(word, MaxStartRank, n) || n < 1) {
      Dropped.Record(Translate("forbidden pairs (XXP) the program could not read"));
      return;
    }
    group.push_back(static_cast<std::int32_t>(n));
  }
  ForbiddenGroups.push_back(std::move(group));
}

void TTrfReader::DeskOrder(std::size_t pos) {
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
    // With a colon, exactly one digit from 0 to 8 must follow: "12:3" has its colon at 2 and size
    // 4, giving rank 12 and code 3, while "12:" and "12:34" fail on their size. Without a colon
    // substr takes the whole word and the code keeps its default.
    if (!TrfNumber(word.substr(0, colon), MaxStartRank, n) || n < 1 ||
        (colon != std::string_view::npos &&
         (word.size() != colon + 2 || word[colon + 1] < '0' || word[colon + 1] > '8'))) {
      Problem(token.Place, "Desk %1 is not a start rank, optionally with a result code after a colon.",
              {std::string(word)});
      // Going on lets one reading name the other bad desks of the line; the shortened list does no
      // harm, as Read fails anyway.
      continue;
    }
    token.StartRank = static_cast<std::int32_t>(n);
    if (colon != std::string_view::npos) token.Code = word[colon + 1] - '0';
    order.Tokens.push_back(token);
  }
  DeskOrders.push_back(std::move(order));
}

} // namespace trfimport

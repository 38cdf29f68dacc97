#include "tournament/uTrfExport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uAbsenceFile.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfAcceleration.h"
#include "tournament/uTrfLayout.h"
#include "tournament/uTrfPoints.h"

namespace {

// The start ranks of the format hold four digits; one more takes the blank column before them.
constexpr std::int32_t MaxStartRank = 9999;
constexpr std::int32_t MaxCellRating = 99999;

std::string Number(std::int64_t value) {
  return NumberToText(value, ofFile);
}

// A value of one line: line breaks would start a new record.
std::string OneLineText(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

// Points in tenths as "6.5"; empty when even the field and its blank column cannot hold them.
std::string PointsText(std::int32_t score) {
  std::string text = NumberToText(score, 1, ofFile);
  // Whole points too wide with their decimal lose it: 10000 tenths give "1000.0", six characters,
  // and become "1000". 10005 tenths give "1000.5", which cannot be shortened without changing the
  // value, so the field stays blank.
  if (text.size() > 5 && score % 10 == 0) text = Number(score / 10);
  return text.size() <= 5 ? text : std::string();
}

// The round of the first result missing or unknown: no reader takes a blank result character.
std::int32_t FinishedRounds(const TTour& tour) {
  const std::int32_t count = std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t r = 0; r < tour.RoundCount; ++r)
    for (std::int32_t i = 0; i < count; ++i) {
      const auto& entries = tour.Players[static_cast<std::size_t>(i)].Entries;
      if (static_cast<std::size_t>(r) >= entries.size()) continue;
      const TRoundEntry& e = entries[static_cast<std::size_t>(r)];
      if (e.Opponent != FreeOpponent && e.Opponent != NotPaired && (e.Result == rsNone || e.Result == rsUnknown))
        return r;
    }
  return std::max(tour.RoundCount, 0);
}

// The header records in the order of the format; the program writes its own values for some and
// the kept records of the others.
constexpr std::string_view HeaderOrder[] = {TrfTournamentNameRecord, TrfCityRecord,        TrfFederationRecord,
                                            TrfStartDateRecord,      TrfEndDateRecord,     TrfPlayerCountRecord,
                                            TrfRatedCountRecord,     TrfTeamCountRecord,   TrfTypeRecord,
                                            TrfChiefArbiterRecord,   TrfDeputyArbiterRecord, TrfTimeControlRecord,
                                            TrfRoundDatesRecord};

std::string_view CodeOf(std::string_view line) {
  return line.substr(0, 3);
}

// The list as the 2026 record writes it; empty for the program's order of old, a list without
// tie-breaks and one with the program's own forms, which the regulations' codes cannot name.
std::string TieBreakRecordValue(const TTieBreakList& list) {
  if (list.Default) return {};
  std::string value;
  for (const TTieBreak& t : list.Items) {
    if (t.Kind >= tbBuchholz) return {};
    if (!value.empty()) value += ',';
    value += TieBreakCode(t);
  }
  return value;
}

// The points the lines give. A zero-point bye is worth nothing, but while no round written (the
// round to come among them) is one, "Z" is only the cell of a lost desk without an opponent, worth
// a forfeit loss.
TTrfPoints WrittenPoints(const TTour& tour, std::int32_t rounds) {
  TTrfPoints points = TrfPointsOf(tour);
  const std::int32_t count = std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()));
  const std::int32_t columns = rounds < tour.TotalRounds() ? rounds + 1 : rounds;
  for (std::int32_t i = 0; i < count && !tour.Absences.Empty(); ++i)
    for (std::int32_t r = 0; r < columns; ++r) {
      const TAbsence absence = RoundAbsence(tour, i, r);
      if (AbsenceCode(absence) == 'Z' || (absence == abLateFree && tour.Scores[FreeRoundScore] == 0)) return points;
    }
  points.ZeroBye = tour.Scores[LoseCScore];
  return points;
}

class TTrfWriter {
public:
  TTrfWriter(const TTour& tour, std::int32_t rounds)
      : T(tour), Count(std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()))),
        Rounds(rounds), Pending(rounds < tour.TotalRounds() ? rounds : -1), Points(WrittenPoints(tour, rounds)) {
    ByStartRank = TrfStartRankOrder(tour);
    StartRank.resize(static_cast<std::size_t>(Count));
    for (std::size_t k = 0; k < ByStartRank.size(); ++k)
      StartRank[static_cast<std::size_t>(ByStartRank[k])] = static_cast<std::int32_t>(k + 1);
    // What other programs count: the points as the written lines give them back.
    TTrfPointsReader back;
    std::string ignored;
    if (!IsStandardTrfPoints(Points))
      for (const std::string& line : TrfPointsLines(Points)) back.Read(line, ignored);
    Counted = back.Points();
    // The marks of single games, for the desks that are still there.
    for (const TReportDesk& d : tour.Report.Desks)
      if (d.Round >= 0 && d.Round < Rounds && IsPlayer(d.White) && IsPlayer(d.Black) &&
          Entry(d.White, d.Round).Opponent == d.Black && Entry(d.White, d.Round).Colour == 1)
        Marks[{d.Round, d.White}] = d;
  }

  std::string Text(TTrfExportNotes& notes) {
    Out.reserve(static_cast<std::size_t>(Count) * static_cast<std::size_t>(100 + TrfCellWidth * Rounds) +
                4096);
    Header();
    Settings();
    for (std::int32_t i : ByStartRank) PlayerRecords(i);
    // The Baku acceleration's records stand for any the file brought.
    const std::vector<std::string> acceleration = TrfAccelerationLines(T);
    for (const std::string& line : acceleration) Record(line);
    if (!T.Report.PlayerRecords.empty()) {
      if (T.Report.Players == TrfPlayersKey(T)) {
        for (const std::string& line : T.Report.PlayerRecords)
          if (acceleration.empty() || line.compare(0, 4, "XXA ") != 0) Record(line);
      } else {
        notes.RecordsLeftOut = static_cast<std::int32_t>(T.Report.PlayerRecords.size());
      }
    }
    for (std::int32_t r = 0; r < Rounds; ++r) DeskRecords(r);
    for (std::size_t k = 0; k < T.RoundDescriptions.size(); ++k)
      Program(TrfKeyDescription,
              Number(static_cast<std::int64_t>(k + 1)) + " " + OneLineText(T.RoundDescriptions[k]));
    notes.PointsDiffer = PointsDiffer;
    return std::move(Out);
  }

private:
  const TPlayer& Player(std::int32_t i) const { return T.Players[static_cast<std::size_t>(i)]; }
  TRoundEntry Entry(std::int32_t i, std::int32_t r) const {
    const auto& entries = Player(i).Entries;
    return static_cast<std::size_t>(r) < entries.size() ? entries[static_cast<std::size_t>(r)]
                                                        : TRoundEntry{};
  }
  bool IsPlayer(std::int32_t i) const { return i >= 0 && i < Count; }
  // A game both players' entries agree on: opposite colours, inverse results.
  bool Game(std::int32_t i, std::int32_t r) const {
    const TRoundEntry e = Entry(i, r);
    if (!IsPlayer(e.Opponent) || e.Opponent == i || (e.Colour != 1 && e.Colour != -1)) return false;
    const TRoundEntry o = Entry(e.Opponent, r);
    return o.Opponent == i && o.Colour == -e.Colour && o.Result == InverseResult(e.Result);
  }
  // The marks of player i's game in round r, if it has any.
  const TReportDesk* Mark(std::int32_t i, std::int32_t r) const {
    const TRoundEntry e = Entry(i, r);
    const auto it = Marks.find({r, e.Colour > 0 ? i : e.Opponent});
    return it != Marks.end() ? &it->second : nullptr;
  }

  void Record(std::string_view line) {
    Out += OneLineText(line);
    Out += "\r\n";
  }
  void Record(std::string_view code, std::string_view value) {
    Out += code;
    Out += ' ';
    Out += OneLineText(value);
    Out += "\r\n";
  }
  void Program(std::string_view key, std::string_view value) {
    Out += TrfProgramPrefix;
    Out += key;
    Out += ' ';
    Out += value;
    Out += "\r\n";
  }
  void Kept(std::string_view code) {
    for (const std::string& line : T.Report.Records)
      if (CodeOf(line) == code) Record(line);
  }

  void Header() {
    std::int32_t rated = 0;
    for (std::int32_t i = 0; i < Count; ++i) rated += Player(i).Rating > 0;
    for (std::string_view code : HeaderOrder) {
      if (code == TrfTournamentNameRecord) {
        Record(code, T.Name);
      } else if (code == TrfCityRecord) {
        if (!T.Site.empty()) Record(code, T.Site);
      } else if (code == TrfStartDateRecord) {
        if (T.StartTime != 0)
          Record(code, TrfDateText(T.StartTime));
        else
          Kept(code); // a date the program could not read
      } else if (code == TrfPlayerCountRecord) {
        Record(code, Number(Count));
      } else if (code == TrfRatedCountRecord) {
        Record(code, Number(rated));
      } else if (code == TrfTypeRecord) {
        // The file's own words while they still name the tournament's system.
        const auto kept = std::find_if(T.Report.Records.begin(), T.Report.Records.end(), [&](const std::string& line) {
          return CodeOf(line) == code && TrfTourTypeOf(line.substr(std::min<std::size_t>(line.size(), 4))) == T.TourType;
        });
        if (kept != T.Report.Records.end())
          Record(*kept);
        else
          Record(code, TourTypeNames[T.TourType < TourTypeCount ? T.TourType : 0]);
      } else {
        Kept(code);
      }
    }
    Record(TrfTotalRoundsRecord, Number(T.TotalRounds()));
    // The other kept records, the colour configuration among them; without one the program's, as
    // the 2026 record of the initial colour has it when there is one.
    bool configuration = false;
    // A Dutch tournament states its own initial colour, in the kept records too.
    const std::string dutch = DutchInitialColour();
    std::string initial = dutch.empty() ? InitialColour() : dutch;
    for (const std::string& line : T.Report.Records) {
      const std::string_view code = CodeOf(line);
      if (std::find(std::begin(HeaderOrder), std::end(HeaderOrder), code) != std::end(HeaderOrder)) continue;
      // The tournament's own list is written below: a kept one may be a list changed since.
      if (code == TrfTieBreakRecord) continue;
      configuration = configuration || code == TrfConfigurationRecord;
      if (code == TrfInitialColourRecord && line.size() > 4 && dutch.empty())
        initial = line[4] == 'B' || line[4] == 'b' ? "black1" : "white1";
      Record(dutch.empty() ? line : TrfWithInitialColour(line, dutch));
    }
    if (!configuration) Record(TrfConfigurationRecord, initial);
    if (!IsStandardTrfPoints(Points))
      for (const std::string& line : TrfPointsLines(Points)) Record(line);
    if (const std::string list = TieBreakRecordValue(T.TieBreaks); !list.empty()) Record(TrfTieBreakRecord, list);
    ForbiddenPairs();
  }

  // The Dutch system's initial colour as the tournament has it ("white1", "black1"); "" for
  // another method or a colour still to be drawn.
  std::string DutchInitialColour() const {
    if (T.PairingType != ptDutch) return "";
    const TFirstColour c = T.FirstColour == fcDrawn ? T.DrawnColour : T.FirstColour;
    return c == fcWhite ? "white1" : c == fcBlack ? "black1" : "";
  }

  // The pairs kept apart, one line each, by start rank: pairing programs never pair them.
  void ForbiddenPairs() {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const TForbiddenPair& pair : T.MustNotMeet.Pairs)
      if (IsPlayer(pair.First) && IsPlayer(pair.Second) && pair.First != pair.Second)
        pairs.push_back(std::minmax(StartRank[static_cast<std::size_t>(pair.First)],
                                    StartRank[static_cast<std::size_t>(pair.Second)]));
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [a, b] : pairs) {
      TTrfLine line(Out);
      line.Put(1, TrfForbiddenRecord);
      line.PutRight({5, 8}, Number(a));
      line.PutRight({10, 13}, Number(b));
      line.End();
    }
  }

  // The colour of the player ranked highest in round 1 had the pairing given it: the first
  // player with a colour, reversed for an even start rank (the pairing alternates down the board).
  std::string InitialColour() const {
    for (std::size_t k = 0; Rounds > 0 && k < ByStartRank.size(); ++k) {
      const std::int32_t i = ByStartRank[k];
      if (!Game(i, 0)) continue;
      if (const TReportDesk* mark = Mark(i, 0); mark && mark->Colourless) continue;
      const bool white = (Entry(i, 0).Colour > 0) == (k % 2 == 0);
      return white ? "white1" : "black1";
    }
    return "white1";
  }

  void Settings() {
    // The start date is the 042 record's; the time of day only the program keeps.
    if (T.StartTime > 0 && T.StartTime != std::floor(T.StartTime))
      Program(TrfKeyStartTime, DateTimeText(T.StartTime, -3, ofFile));
    Program(TrfKeyTourType, TrfTourTypeValues[T.TourType < TourTypeCount ? T.TourType : 0]);
    Program(TrfKeyPairingType, TrfPairingTypeValues[T.PairingType < PairingTypeCount ? T.PairingType : 0]);
    Program(TrfKeyMaxLoses, Number(T.MaxLoses));
    for (const TTrfScoreKey& s : TrfScoreKeys)
      Program(s.Key, Number(T.Scores[static_cast<std::size_t>(s.Slot)]));
    bool listOrder = true;
    for (std::int32_t i = 0; i < Count; ++i)
      listOrder = listOrder && StartRank[static_cast<std::size_t>(i)] == i + 1;
    if (!listOrder) {
      std::string order;
      for (std::int32_t rank : StartRank) {
        if (!order.empty()) order += ' ';
        order += Number(rank);
      }
      Program(TrfKeyOrder, order);
    }
    if (T.MustNotMeet.SameClubRounds > 0) Program(TrfKeyAvoidSameClub, Number(T.MustNotMeet.SameClubRounds));
    // The rounds played; a column after them is the round still to be paired.
    Program(TrfKeyRounds, Number(Rounds));
    // The list in the program's codes (the 2026 record cannot name all of them) and the choices
    // the regulations leave open: forfeits in direct encounter, unrated opponents, their rating and
    // the rule for unplayed rounds.
    if (!T.TieBreaks.Default) Program(TrfKeyTieBreaks, TieBreakListText(T.TieBreaks));
    if (const TTieBreakSettings& s = T.TieBreaks.Settings; s != TTieBreakSettings{})
      Program(TrfKeyTieBreakRules, Number(s.ForfeitsInDirectEncounter ? 1 : 0) + " " + Number(s.Unrated) + " " +
                                       Number(s.UnratedRating) + " " + Number(s.Unplayed));
  }

  // The cell of a round at no desk: the pairing's free round 'U', a bye or absence its code. A
  // late entry's round missed for the free round's points takes the code that is worth as much
  // when a full point is not.
  char AbsenceChar(TAbsence absence) const {
    if (absence == abNone) return TrfPairingBye;
    if (absence == abLateFree && T.Scores[FreeRoundScore] != T.Scores[WinScore])
      for (char code : {'H', 'Z'})
        if (TrfCellPoints(Counted, false, code) == T.Scores[FreeRoundScore]) return code;
    return AbsenceCode(absence);
  }

  // The cell of a desk without an opponent. A free round scored as a win is a full-point bye;
  // otherwise the pairing-allocated bye, which other programs score as the free round.
  char ByeChar(TResult result) const {
    if (result == rsFree) return T.Scores[FreeRoundScore] == T.Scores[WinScore] ? 'F' : TrfPairingBye;
    return TrfByeChar(result);
  }

  void PlayerRecords(std::int32_t i) {
    const TPlayer& p = Player(i);
    const std::int32_t rank = StartRank[static_cast<std::size_t>(i)];
    const std::string name = TrfNameText(p.Name);
    TTrfLine line(Out);
    line.Put(1, TrfPlayerRecord);
    line.PutRight(TrfStartRankField, Number(rank));
    line.Put(TrfSexField.First, SexNames[p.Sex < SexCount ? p.Sex : 0]);
    line.PutRight(TrfTitleField, TrfTitleText(p.Title));
    line.Put(TrfNameField.First, name);
    if (p.Rating > 0 && p.Rating <= MaxCellRating) line.PutRight(TrfRatingField, Number(p.Rating));
    line.Put(TrfFederationField.First, p.Federation);
    line.PutRight(TrfFideIdField, p.FideId);
    line.Put(TrfBornField.First, p.BornYearOnly ? TrfYearText(p.BornDate) : TrfDateText(p.BornDate));
    // Who is not to be paired in the round still to come has a cell in its column, as pairing
    // programs read it, and the points column counts the bye already, as they ask.
    const TAbsence pending = Pending >= 0 ? RoundAbsence(T, i, Pending) : abNone;
    const char pendingCode = pending != abNone && pending != abPairingBye ? AbsenceChar(pending) : 0;
    line.PutRight(TrfPointsField, PointsText(p.Score + (pendingCode ? TrfCellPoints(Counted, false, pendingCode) : 0)));
    line.PutRight(TrfRankField, Number(p.Rank + 1));
    std::int32_t counted = 0;
    for (std::int32_t r = 0; r < Rounds; ++r) {
      const TRoundEntry e = Entry(i, r);
      std::string opponent = "0000";
      char colour = '-', result;
      const bool game = Game(i, r);
      if (game) {
        opponent = Number(StartRank[static_cast<std::size_t>(e.Opponent)]);
        colour = e.Colour > 0 ? 'w' : 'b';
        result = TrfGameResultChar(e.Result);
        if (const TReportDesk* mark = Mark(i, r)) {
          const bool forfeit = e.Result == rsWinForfeit || e.Result == rsLossForfeit || e.Result == rsAborted;
          if (mark->Colourless && forfeit) colour = '-';
          if (mark->Unrated && e.Result >= rsWin && e.Result <= rsLoss) result = "?WDL"[e.Result];
        }
      } else if (e.Opponent == FreeOpponent || e.Opponent == NotPaired) {
        result = AbsenceChar(RoundAbsence(T, i, r));
      } else {
        result = ByeChar(e.Result);
      }
      counted += TrfCellPoints(Counted, game, result);
      line.PutRight(TrfOpponentField(r), opponent);
      line.Put(TrfColourColumn(r), std::string_view(&colour, 1));
      line.Put(TrfResultColumn(r), std::string_view(&result, 1));
    }
    if (pendingCode) {
      line.PutRight(TrfOpponentField(Pending), "0000");
      line.Put(TrfColourColumn(Pending), "-");
      line.Put(TrfResultColumn(Pending), std::string_view(&pendingCode, 1));
    }
    line.End();
    if (counted != p.Score) ++PointsDiffer;
    const std::string key = Number(rank) + " ";
    if (p.Lot != rank && p.Lot >= 1) Program(TrfKeyLot, key + Number(p.Lot));
    if (name != p.Name) Program(TrfKeyName, key + OneLineText(p.Name));
    if (!p.Club.empty()) Program(TrfKeyClub, key + OneLineText(p.Club));
    if (p.Rating > MaxCellRating) Program(TrfKeyRating, key + Number(p.Rating));
    AbsenceRecords(i, key);
  }

  // The player's byes, withdrawals and late entry as the tournament has them: the cells tell only
  // the kind of each round written.
  void AbsenceRecords(std::int32_t i, const std::string& key) {
    const TAbsences& a = T.Absences;
    auto items = [&](const auto& list, auto item) {
      std::string text;
      auto [first, last] = std::equal_range(list.begin(), list.end(), i, TByPlayer{});
      for (auto it = first; it != last; ++it) text += (text.empty() ? "" : " ") + item(*it);
      return text;
    };
    if (std::string text = items(a.Byes, ByeItem); !text.empty()) Program(TrfKeyByes, key + text);
    if (std::string text = items(a.Withdrawals, WithdrawalItem); !text.empty())
      Program(TrfKeyWithdrawals, key + text);
    if (const TLateEntry* late = LateEntryOf(T, i)) Program(TrfKeyLateEntry, key + LateEntryItem(*late));
  }
  struct TByPlayer {
    template <class R> bool operator()(const R& record, std::int32_t player) const { return record.Player < player; }
    template <class R> bool operator()(std::int32_t player, const R& record) const { return player < record.Player; }
  };

  // The desks in their order, by the white player's start rank, with the result's code where the
  // cells read otherwise (an unknown result reads as none); then their comments.
  void DeskRecords(std::int32_t r) {
    if (static_cast<std::size_t>(r) >= T.Rounds.size()) return;
    const TRound& round = T.Rounds[static_cast<std::size_t>(r)];
    std::string tokens;
    std::vector<std::pair<std::int32_t, const std::string*>> comments;
    std::vector<char> listed(static_cast<std::size_t>(Count), 0);
    std::int32_t written = 0;
    for (std::int32_t d = 0; d < round.DeskCount && static_cast<std::size_t>(d) < round.Desks.size(); ++d) {
      const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      if (!IsPlayer(desk.White) || listed[static_cast<std::size_t>(desk.White)]) continue;
      const TRoundEntry e = Entry(desk.White, r);
      if (e.Result != desk.Result) continue;
      int read;
      if (desk.Black >= 0) {
        if (!Game(desk.White, r) || e.Opponent != desk.Black || e.Colour != 1) continue;
        read = TrfGameCode(TrfGameResultCode(TrfGameResultChar(desk.Result)),
                           TrfGameResultCode(TrfGameResultChar(InverseResult(desk.Result))));
      } else {
        if (e.Opponent != NoOpponent) continue;
        read = TrfByeCode(ByeChar(desk.Result));
      }
      listed[static_cast<std::size_t>(desk.White)] = 1;
      if (!tokens.empty()) tokens += ' ';
      tokens += Number(StartRank[static_cast<std::size_t>(desk.White)]);
      if (read != desk.Result) {
        tokens += ':';
        tokens += Number(desk.Result);
      }
      ++written;
      if (!desk.Comment.empty()) comments.emplace_back(written, &desk.Comment);
    }
    if (tokens.empty()) return;
    Program(TrfKeyDesks, Number(r + 1) + " " + tokens);
    for (const auto& [desk, comment] : comments)
      Program(TrfKeyComment, Number(r + 1) + " " + Number(desk) + " " + OneLineText(*comment));
  }

  const TTour& T;
  const std::int32_t Count;
  const std::int32_t Rounds;  // written, the finished ones
  const std::int32_t Pending; // the round after them when one is to come, else -1
  const TTrfPoints Points;   // of the tournament
  TTrfPoints Counted;        // as other programs read them from the lines written
  std::vector<std::int32_t> StartRank;   // per player, from 1
  std::vector<std::int32_t> ByStartRank; // players in start-rank order
  std::map<std::pair<std::int32_t, std::int32_t>, TReportDesk> Marks; // by round and white player
  std::int32_t PointsDiffer = 0;
  std::string Out;
};

} // namespace

std::string TTrfExportNotes::Text() const {
  std::vector<std::string> lines;
  if (RoundsLeftOut == 1)
    lines.push_back(ReplaceParams(Translate("Round %1 is not in the report file: its results are not all known."),
                                  {Number(RoundsWritten + 1)}));
  else if (RoundsLeftOut > 1)
    lines.push_back(ReplaceParams(
        Translate("Rounds %1 to %2 are not in the report file: the results of round %1 are not all known."),
        {Number(RoundsWritten + 1), Number(RoundsWritten + RoundsLeftOut)}));
  if (PointsDiffer > 0)
    lines.push_back(ReplaceParams(
        Translate("Other programs count other points for %1 players than the tournament does: the points it "
                  "gives a forfeit win, an aborted game or a lost desk without an opponent have no form in "
                  "the report file."),
        {Number(PointsDiffer)}));
  if (RecordsLeftOut > 0)
    lines.push_back(ReplaceParams(Translate("%1 imported records that name players by their start ranks are left "
                                            "out: the players have changed since."),
                                  {Number(RecordsLeftOut)}));
  if (TooManyPlayers)
    lines.push_back(Translate("The tournament has more than 9999 players: their start ranks take one column more "
                              "than the format has, which other programs may not read."));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string TrfText(TTour& tour, TTrfExportNotes* notes) {
  TTrfExportNotes local;
  TTrfExportNotes& n = notes != nullptr ? *notes : local;
  n = TTrfExportNotes{};
  n.RoundsWritten = FinishedRounds(tour);
  n.RoundsLeftOut = std::max(tour.RoundCount, 0) - n.RoundsWritten;
  n.TooManyPlayers = tour.PlayerCount > MaxStartRank;
  // The points and ranks of the rounds written.
  const std::int32_t shown = tour.CurrentRound;
  if (n.RoundsLeftOut == 0) {
    tour.Recompute(true);
  } else {
    tour.CurrentRound = n.RoundsWritten - 1;
    tour.Recompute(false);
    tour.CurrentRound = shown;
  }
  std::string text = TTrfWriter(tour, n.RoundsWritten).Text(n);
  // Shown at the last round written, those standings are the shown ones already.
  if (shown != n.RoundsWritten - 1) tour.Recompute(false);
  return text;
}

bool ExportToTrf(TTour& tour, const std::string& trfFileName) {
  const std::string ext = ExtractFileExt(trfFileName);
  for (const TTournamentFileType& type : TournamentFileTypes)
    if (SameText(ext, std::string(".") + type.Extension)) {
      Error(Translate("%1 is a file of a tournament; the report file needs another name."), {DisplayPath(trfFileName)});
      return false;
    }
  TTrfExportNotes notes;
  if (!WriteStringToFile(trfFileName, TrfText(tour, &notes), false, 0)) return false;
  if (const std::string text = notes.Text(); !text.empty()) Warning(text);
  return true;
}

bool ExportToTrf(const std::string& trfFileName) {
  return ActiveTour != nullptr && ExportToTrf(*ActiveTour, trfFileName);
}

std::string TrfFileName(std::string_view tournamentFileName) {
  return TournamentFileName(tournamentFileName, "trf");
}

std::string TrfFileFilter() {
  return FilterItem("Tournament Report File", {"trf", "txt"}) + "|" + TextFileFilter();
}

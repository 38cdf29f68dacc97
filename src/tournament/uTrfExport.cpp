#include "tournament/uTrfExport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfLayout.h"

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
  if (text.size() > 5 && score % 10 == 0) text = Number(score / 10);
  return text.size() <= 5 ? text : std::string();
}

class TTrfWriter {
public:
  explicit TTrfWriter(const TTour& tour)
      : T(tour), Count(std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()))),
        Rounds(std::max(tour.RoundCount, 0)) {
    // Start ranks follow the lots; equal lots keep the list order.
    std::vector<std::int32_t> byLot(static_cast<std::size_t>(Count));
    std::iota(byLot.begin(), byLot.end(), 0);
    std::stable_sort(byLot.begin(), byLot.end(),
                     [&](std::int32_t a, std::int32_t b) { return Player(a).Lot < Player(b).Lot; });
    StartRank.resize(static_cast<std::size_t>(Count));
    for (std::size_t k = 0; k < byLot.size(); ++k)
      StartRank[static_cast<std::size_t>(byLot[k])] = static_cast<std::int32_t>(k + 1);
    ByStartRank = std::move(byLot);
  }

  std::string Text() {
    Out.reserve(static_cast<std::size_t>(Count) * static_cast<std::size_t>(100 + TrfCellWidth * Rounds) +
                4096);
    Header();
    Settings();
    for (std::int32_t i : ByStartRank) PlayerRecords(i);
    for (std::int32_t r = 0; r < Rounds; ++r) DeskRecords(r);
    for (std::size_t k = 0; k < T.RoundDescriptions.size(); ++k)
      Program(TrfKeyDescription,
              Number(static_cast<std::int64_t>(k + 1)) + " " + OneLineText(T.RoundDescriptions[k]));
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

  void Header() {
    Record(TrfTournamentNameRecord, T.Name);
    if (!T.Site.empty()) Record(TrfCityRecord, T.Site);
    if (T.StartTime != 0) Record(TrfStartDateRecord, TrfDateText(T.StartTime));
    std::int32_t rated = 0;
    for (std::int32_t i = 0; i < Count; ++i) rated += Player(i).Rating > 0;
    Record(TrfPlayerCountRecord, Number(Count));
    Record(TrfRatedCountRecord, Number(rated));
    Record(TrfTypeRecord, TourTypeNames[T.TourType < TourTypeCount ? T.TourType : 0]);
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
    // Without players no cell tells how many rounds there are.
    if (Count == 0 && Rounds > 0) Program(TrfKeyRounds, Number(Rounds));
  }

  void PlayerRecords(std::int32_t i) {
    const TPlayer& p = Player(i);
    const std::int32_t rank = StartRank[static_cast<std::size_t>(i)];
    const std::string name = TrfNameText(p.Name);
    TTrfLine line(Out);
    line.Put(1, TrfPlayerRecord);
    line.PutRight(TrfStartRankField, Number(rank));
    line.PutRight(TrfTitleField, TrfTitleText(p.Title));
    line.Put(TrfNameField.First, name);
    if (p.Rating > 0 && p.Rating <= MaxCellRating) line.PutRight(TrfRatingField, Number(p.Rating));
    line.Put(TrfBornField.First, TrfDateText(p.BornDate));
    line.PutRight(TrfPointsField, PointsText(p.Score));
    line.PutRight(TrfRankField, Number(p.Rank + 1));
    for (std::int32_t r = 0; r < Rounds; ++r) {
      const TRoundEntry e = Entry(i, r);
      std::string opponent = "0000";
      char colour = '-', result;
      if (Game(i, r)) {
        opponent = Number(StartRank[static_cast<std::size_t>(e.Opponent)]);
        colour = e.Colour > 0 ? 'w' : 'b';
        result = TrfGameResultChar(e.Result);
      } else if (e.Opponent == FreeOpponent || e.Opponent == NotPaired) {
        result = TrfPairingBye;
      } else {
        result = TrfByeChar(e.Result);
      }
      line.PutRight(TrfOpponentField(r), opponent);
      line.Put(TrfColourColumn(r), std::string_view(&colour, 1));
      line.Put(TrfResultColumn(r), std::string_view(&result, 1));
    }
    line.End();
    const std::string key = Number(rank) + " ";
    if (p.Lot != rank && p.Lot >= 1) Program(TrfKeyLot, key + Number(p.Lot));
    if (name != p.Name) Program(TrfKeyName, key + OneLineText(p.Name));
    if (!p.Club.empty()) Program(TrfKeyClub, key + OneLineText(p.Club));
    if (p.Rating > MaxCellRating) Program(TrfKeyRating, key + Number(p.Rating));
  }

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
        read = TrfByeCode(TrfByeChar(desk.Result));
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
  const std::int32_t Rounds;
  std::vector<std::int32_t> StartRank;   // per player, from 1
  std::vector<std::int32_t> ByStartRank; // players in start-rank order
  std::string Out;
};

} // namespace

std::string TrfText(TTour& tour) {
  tour.Recompute(true);
  std::string text = TTrfWriter(tour).Text();
  // Shown at the last round, the standings of all rounds are the shown ones already.
  if (tour.CurrentRound != tour.RoundCount - 1) tour.Recompute(false);
  return text;
}

bool ExportToTrf(TTour& tour, const std::string& trfFileName) {
  const std::string ext = ExtractFileExt(trfFileName);
  for (const TTournamentFileType& type : TournamentFileTypes)
    if (SameText(ext, std::string(".") + type.Extension)) {
      Error(Translate("%1 is a file of a tournament; the report file needs another name."), {DisplayPath(trfFileName)});
      return false;
    }
  if (!WriteStringToFile(trfFileName, TrfText(tour), false, 0)) return false;
  if (tour.PlayerCount > MaxStartRank)
    Warning(Translate("The tournament has more than 9999 players: their start ranks take one column more "
                      "than the format has, which other programs may not read."));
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

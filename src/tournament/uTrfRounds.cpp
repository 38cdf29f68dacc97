// A report file's lines made into a tournament: the players in their list order, the points of the
// results, and round by round the desks that the cells describe. A column that holds byes only
// is the round still to be paired; the points column of the file tells the points system when
// the file has no points lines.

#include <algorithm>
#include <tuple>

#include "evaluator/uParserMsg.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfAcceleration.h"
#include "tournament/uTrfReader.h"

namespace trfimport {

namespace {

constexpr std::int32_t MaxProblems = 100;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Number(std::int64_t n) {
  return NumberToText(n, ofFile);
}

// Byes a column of a round still to be paired holds.
bool IsPendingBye(char result) {
  const char c = Upper(result);
  return c == 'H' || c == 'Z' || c == 'U' || c == 'F' || c == '-' || c == ' ' || c == '*';
}

// Points systems a file without points lines may be kept in, tried in this order when its points
// column does not fit the standard one: 3/1/0, 2/1/0, and each with the pairing's bye a draw.
struct TCandidatePoints {
  std::int32_t Win, Draw, Pab;
};
constexpr TCandidatePoints CandidatePoints[] = {{30, 10, 30}, {20, 10, 20}, {10, 5, 5}, {30, 10, 10}, {20, 10, 10}};

} // namespace

void TTrfReader::Build(TTour& tour, std::int32_t lineCount) {
  if (Players.empty() && !HasHeader)
    return Problem({lineCount, 1, 1}, "No player records (001): this is no tournament report file.", {});
  // Start ranks to file indices.
  std::int32_t highest = 0;
  for (const TFilePlayer& p : Players) highest = std::max(highest, p.StartRank);
  ByRank.assign(static_cast<std::size_t>(highest) + 1, -1);
  for (std::size_t i = 0; i < Players.size(); ++i) {
    std::int32_t& slot = ByRank[static_cast<std::size_t>(Players[i].StartRank)];
    if (slot >= 0)
      Problem({Players[i].Line, TrfStartRankField.First, TrfStartRankField.Last}, "Start rank %1 is used twice.",
              {Number(Players[i].StartRank)});
    slot = static_cast<std::int32_t>(i);
  }
  if (Messages.Count() > 0) return;
  if (!ListOrder()) return;
  Settings(tour);
  for (std::int32_t f : ListToFile) tour.AddPlayer(MakePlayer(Players[static_cast<std::size_t>(f)]));

  std::int32_t roundCount = 0;
  PendingColumn(roundCount);
  for (const TDeskOrder& o : DeskOrders)
    if (o.Round > roundCount) Problem(o.Place, "Round %1 does not exist.", {Number(o.Round)});
  for (const TCommentRecord& c : Comments)
    if (c.Round > roundCount) Problem(c.Place, "Round %1 does not exist.", {Number(c.Round)});
  for (const auto& [rank, place] : AbsenceRanks)
    if (FileIndex(rank) < 0) Problem(place, "Start rank %1 is unknown.", {Number(rank)});
  if (Messages.Count() > 0 || !BuildRounds(tour, roundCount)) return;
  FindPoints(tour, roundCount);
  if (Messages.Count() > 0) return;

  std::vector<TReportDesk> marks = std::move(tour.Report.Desks);
  tour.Report = std::move(Facts);
  tour.Report.Desks = std::move(marks);
  // Without the teams their number means nothing.
  if (Dropped.Team)
    std::erase_if(tour.Report.Records,
                  [](const std::string& line) { return line.compare(0, 3, TrfTeamCountRecord) == 0; });
  if (!tour.Report.PlayerRecords.empty()) tour.Report.Players = TrfPlayersKey(tour);
  if (TotalRounds && *TotalRounds > 0) tour.PlannedRounds = std::min(*TotalRounds, MaxPlannedRounds);
  ForbiddenPairs(tour);
  std::vector<std::int32_t> players(ByRank.size(), -1);
  for (std::size_t k = 0; k < ByRank.size(); ++k)
    if (ByRank[k] >= 0) players[k] = FileToList[static_cast<std::size_t>(ByRank[k])];
  Dropped.Pending = KeepPendingByes(tour, Pending, players);
  ByesToCome(tour, roundCount);
  DutchSettings(tour, players);
}

// The Dutch system's settings: the initial colour the file states, its acceleration, and the
// method itself where the file's type code names it (or the Baku acceleration implies it) and the
// program's own record does not.
void TTrfReader::DutchSettings(TTour& tour, const std::vector<std::int32_t>& players) {
  if (const TFirstColour c = TrfInitialColourOf(tour.Report.Records); c != fcDrawn) tour.FirstColour = c;
  const TTrfAcceleration acceleration = ReadTrfAcceleration(tour, players);
  if (acceleration.Kind == taOther)
    Dropped.Record(Translate("acceleration points (XXA) other than those of the Baku method"));
  const bool dutchCode = EncodedType.starts_with("FIDE_DUTCH");
  if (!PairingTypeGiven && tour.TourType == ttSwiss && (dutchCode || acceleration.Kind == taBaku))
    tour.PairingType = ptDutch;
  if (tour.PairingType != ptDutch) return; // the records go back as they came
  if (acceleration.Kind == taBaku) {
    tour.AcceleratedRounds = acceleration.Rounds;
    DropTrfAccelerationRecords(tour);
  } else if (dutchCode && EncodedType.ends_with("_BAKU") && acceleration.Kind == taNone && tour.PlannedRounds > 0) {
    // The code's Baku acceleration covers the first half of the rounds, rounded up.
    tour.AcceleratedRounds = (tour.PlannedRounds + 1) / 2;
  }
}

// The player list's order: the program's record, else the start ranks ascending.
bool TTrfReader::ListOrder() {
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

void TTrfReader::Settings(TTour& tour) {
  if (TourType)
    tour.TourType = *TourType;
  else if (!Type.empty() || !EncodedType.empty())
    tour.TourType = TrfTourTypeOf(Type.empty() ? EncodedType : Type);
  // The program's start time holds the time of day too; it counts while its day is the file's.
  tour.StartTime = StartTime != 0 && (StartDate == 0 || TrfDateText(StartTime) == TrfDateText(StartDate))
                       ? StartTime
                       : StartDate;
  // The list: the program's record, else the 2026 record while the program knows its codes.
  std::string message;
  if (ProgramTieBreaks) {
    if (!ParseTieBreakList(*ProgramTieBreaks, tour.TieBreaks, message)) Problem(ProgramTieBreaksPlace, message);
  } else if (!Trim(FileTieBreaks).empty() && !ParseTieBreakList(FileTieBreaks, tour.TieBreaks, message)) {
    Dropped.Record(ReplaceParams(Translate("tie-break list %1"), {FileTieBreaks}));
  }
  if (TieBreakRules) tour.TieBreaks.Settings = *TieBreakRules;
  // The program's own records give every score; otherwise the points lines, or the defaults.
  if (ProgramScores) {
    FilePoints = TrfPointsOf(tour);
    return;
  }
  FilePoints = PointsLines.Points();
  bool outside = false;
  for (std::int32_t* value : {&FilePoints.Win, &FilePoints.Draw, &FilePoints.Loss, &FilePoints.ForfeitWin,
                              &FilePoints.ForfeitLoss, &FilePoints.ZeroBye, &FilePoints.HalfBye,
                              &FilePoints.FullBye, &FilePoints.Pab})
    if (*value < 0 || *value > MaxResultPoints) {
      outside = true;
      *value = std::clamp(*value, 0, MaxResultPoints);
    }
  if (outside) Dropped.Record(Translate("points below 0 or above 100"));
  ApplyTrfPoints(tour, FilePoints);
}

TPlayer TTrfReader::MakePlayer(const TFilePlayer& f) const {
  TPlayer p;
  p.Lot = f.StartRank;
  if (auto it = Lots.find(f.StartRank); it != Lots.end()) p.Lot = it->second;
  p.Name = f.Name;
  // The full name counts while the name column still shows it, in the form of this version or in
  // the turned one of earlier versions.
  if (auto it = Names.find(f.StartRank);
      it != Names.end() && (TrfNameText(it->second) == f.Name || TrfTurnedNameText(it->second) == f.Name))
    p.Name = it->second;
  p.Name = TrfStoredText(p.Name);
  if (auto it = Clubs.find(f.StartRank); it != Clubs.end()) p.Club = TrfStoredText(it->second);
  p.Title = f.Title;
  p.Sex = f.Sex;
  p.BornDate = f.Born;
  p.BornYearOnly = f.YearOnly;
  p.Federation = f.Federation;
  p.FideId = f.FideId;
  p.Rating = f.Rating;
  if (auto it = Ratings.find(f.StartRank); it != Ratings.end() && f.Rating == 0) p.Rating = it->second;
  return p;
}

std::int32_t TTrfReader::FileIndex(std::int32_t startRank) const {
  return startRank >= 0 && static_cast<std::size_t>(startRank) < ByRank.size() ? ByRank[static_cast<std::size_t>(startRank)]
                                                                                : -1;
}

// The rounds played, and the byes asked for the round after them: the cells beyond the rounds the
// program's record names, or else a last column without a game, and the records XXZ and 240.
void TTrfReader::PendingColumn(std::int32_t& roundCount) {
  std::int32_t cells = 0;
  for (const TFilePlayer& p : Players) cells = std::max(cells, static_cast<std::int32_t>(p.Cells.size()));
  std::int32_t pending = -1;
  if (Rounds) {
    roundCount = *Rounds;
    if (cells > roundCount) pending = roundCount;
  } else {
    roundCount = cells;
    if (Players.size() >= 2 && cells > 0) {
      const auto column = static_cast<std::size_t>(cells - 1);
      bool games = false, byes = false, others = false;
      for (const TFilePlayer& p : Players) {
        if (column >= p.Cells.size() || p.Cells[column].Blank()) continue;
        const TCell& c = p.Cells[column];
        games = games || c.Opponent != 0;
        (IsPendingBye(c.Result) ? byes : others) = true;
      }
      if (!games && byes && !others) pending = roundCount = cells - 1;
    }
  }
  Pending.Round = roundCount;
  if (pending >= 0)
    for (const TFilePlayer& p : Players) {
      const auto column = static_cast<std::size_t>(pending);
      if (column >= p.Cells.size() || p.Cells[column].Blank() || p.Cells[column].Opponent != 0) continue;
      const char kind = Upper(p.Cells[column].Result);
      Pending.Add(p.StartRank, kind == 'H' || kind == 'F' || kind == 'U' ? kind : 'Z');
    }
  // Byes of rounds played are in their cells already; those of later rounds come with the others.
  for (const TByeRecord& b : ByeRecords)
    if (b.Round == 0 || b.Round == roundCount + 1)
      for (std::int32_t rank : b.StartRanks) Pending.Add(rank, b.Kind);
  for (TFilePlayer& p : Players) p.Cells.resize(static_cast<std::size_t>(roundCount));
}

bool TTrfReader::BuildRounds(TTour& tour, std::int32_t roundCount) {
  Running.assign(Players.size(), 0);
  Unseated.assign(Players.size(), std::string(static_cast<std::size_t>(roundCount), 'P'));
  Dropped.TeamBoards = 0;
  tour.Report.Desks.clear();
  tour.Rounds.assign(static_cast<std::size_t>(roundCount), TRound{});
  tour.RoundCount = roundCount;
  for (std::int32_t r = 0; r < roundCount && Messages.Count() < MaxProblems; ++r) BuildRound(tour, r);
  if (Messages.Count() > 0) return false;
  DeriveRoundEntries(tour);
  Absences(tour, roundCount);
  return Messages.Count() == 0;
}

// The desk a cell without an opponent is, by what the file's points make of its bye: a full-point
// bye is the free round when that is worth as much, else a won desk; a zero-point bye a forfeit
// loss, or a lost desk when only that is worth the same.
int TTrfReader::ByeCode(char result) const {
  const int code = TrfByeCode(result);
  if (code == rsFree && Upper(result) == 'F' && FilePoints.FullBye != FilePoints.Pab &&
      FilePoints.FullBye == FilePoints.Win)
    return rsWin;
  if (code == rsLossForfeit && FilePoints.ZeroBye != FilePoints.ForfeitLoss && FilePoints.ZeroBye == FilePoints.Loss)
    return rsLoss;
  return code;
}

// Every cell of the round to desks: games from both players' cells, which must agree, byes from
// one; then the desks in the order of the program's record, the others after them.
void TTrfReader::BuildRound(TTour& tour, std::int32_t r) {
  std::vector<TCandidate> candidates;
  // The candidate a player is white (or alone) at; both players of a game without colours.
  std::vector<std::int32_t> deskOf(Players.size(), -1);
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
      int code = ByeCode(ca.Result);
      if (code < 0) {
        Problem(resultPlace, "Result %1 is none of the format's.", {resultText});
        continue;
      }
      TCandidate alone{static_cast<std::int32_t>(a), -1, code, TrfIsPairingBye(ca.Result)};
      alone.Cell = ca.Result;
      // A board of a team without a game: its player scores nothing.
      if (alone.PairingBye && Dropped.Team) {
        alone.PairingBye = false;
        alone.Code = rsLossForfeit;
        alone.Cell = 'Z';
        ++Dropped.TeamBoards;
      } else if (!alone.PairingBye) {
        alone.Absence = AbsenceOf(ca.Result);
      }
      deskOf[a] = static_cast<std::int32_t>(candidates.size());
      candidates.push_back(alone);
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
      Problem(opponentPlace, "Opponent %1 does not name this player in round %2.", {Number(ca.Opponent), Number(r + 1)});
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
      Problem(otherResult, "Result %1 does not match the opponent's result %2.", {std::string(1, cb.Result), resultText});
      continue;
    }
    TCandidate desk{aWhite ? static_cast<std::int32_t>(a) : b, aWhite ? b : static_cast<std::int32_t>(a), code};
    // A forfeit the file gives no colours keeps none; a game of less than one move keeps its mark.
    desk.Colourless = !aKnown && !bKnown && (code == rsWinForfeit || code == rsLossForfeit || code == rsAborted);
    desk.Unrated = TrfNotRatedChar(ca.Result) || TrfNotRatedChar(cb.Result);
    deskOf[static_cast<std::size_t>(desk.White)] = static_cast<std::int32_t>(candidates.size());
    if (desk.Colourless) deskOf[static_cast<std::size_t>(desk.Black)] = static_cast<std::int32_t>(candidates.size());
    candidates.push_back(desk);
  }

  std::vector<std::int32_t> order;
  for (const TDeskOrder& o : DeskOrders) {
    if (o.Round != r + 1) continue;
    for (const TDeskToken& t : o.Tokens) {
      const std::int32_t f = FileIndex(t.StartRank);
      const std::int32_t c = f < 0 ? -1 : deskOf[static_cast<std::size_t>(f)];
      if (c < 0) {
        Problem(t.Place, "Start rank %1 has no desk as white in round %2.", {Number(t.StartRank), Number(r + 1)});
        continue;
      }
      TCandidate& desk = candidates[static_cast<std::size_t>(c)];
      if (desk.Taken) {
        Problem(t.Place, "Start rank %1 is listed twice.", {Number(t.StartRank)});
        continue;
      }
      // The record names the white player of a game whose cells give no colours.
      if (desk.Black == f) {
        std::swap(desk.White, desk.Black);
        desk.Code = InverseResult(static_cast<TResult>(desk.Code));
      }
      desk.Taken = true;
      // A desk alone reads as the program wrote it, whatever the file's points make of its cell.
      if (desk.Black < 0) desk.Code = TrfByeCode(desk.Cell);
      if (t.Code >= 0) desk.Code = t.Code;
      order.push_back(c);
    }
  }
  // The others as a pairing list shows them: games by the higher score before the round, then
  // by start rank; byes at the end.
  std::vector<std::int32_t> rest;
  for (std::size_t c = 0; c < candidates.size(); ++c)
    if (!candidates[c].Taken && !candidates[c].PairingBye && !candidates[c].Absence)
      rest.push_back(static_cast<std::int32_t>(c));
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
    const std::int32_t white = FileToList[static_cast<std::size_t>(d.White)];
    const std::int32_t black = d.Black < 0 ? -1 : FileToList[static_cast<std::size_t>(d.Black)];
    round.Desks.push_back({white, black, static_cast<TResult>(d.Code), ""});
    if (d.Black >= 0 && (d.Colourless || d.Unrated))
      tour.Report.Desks.push_back({r, white, black, d.Colourless, d.Unrated});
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
    if ((d.PairingBye || d.Absence) && !d.Taken) {
      const char kind = d.PairingBye ? 'U' : d.Absence;
      Unseated[w][static_cast<std::size_t>(r)] = kind;
      Running[w] += kind == 'U' ? tour.Scores[FreeRoundScore]
                    : kind == 'H' ? tour.Scores[DrawScore]
                    : kind == 'F' ? tour.Scores[WinScore]
                                  : 0;
      continue;
    }
    Running[w] += tour.Scores[static_cast<std::size_t>(d.Code)];
    if (d.Black >= 0)
      Running[static_cast<std::size_t>(d.Black)] += tour.Scores[InverseResult(static_cast<TResult>(d.Code))];
  }
}

// The players whose points in the file are not what the tournament counts; a bye asked for the
// round still to be paired may be in the file's points already.
std::int32_t TTrfReader::PointsThatDiffer(TTour& tour) const {
  tour.Recompute(true);
  std::int32_t differ = 0;
  for (std::size_t l = 0; l < ListToFile.size(); ++l) {
    const TFilePlayer& p = Players[static_cast<std::size_t>(ListToFile[l])];
    if (!p.HasPoints || p.Points == tour.Players[l].Score) continue;
    const auto bye = std::find_if(Pending.Byes.begin(), Pending.Byes.end(),
                                  [&](const TTrfPendingBye& b) { return b.StartRank == p.StartRank; });
    if (bye == Pending.Byes.end() || p.Points != tour.Players[l].Score + PendingByePoints(tour, bye->Kind)) ++differ;
  }
  return differ;
}

// The file's points against the points counted; a file without points lines whose points fit
// another common system only is read in that one.
void TTrfReader::FindPoints(TTour& tour, std::int32_t roundCount) {
  Dropped.PointsDiffer = PointsThatDiffer(tour);
  if (Dropped.PointsDiffer == 0 || ProgramScores || PointsLines.Given()) return;
  const TTrfPoints standard = FilePoints;
  for (const TCandidatePoints& c : CandidatePoints) {
    FilePoints = TTrfPoints{c.Win, c.Draw, 0, c.Win, 0, 0, c.Draw, c.Win, c.Pab};
    ApplyTrfPoints(tour, FilePoints);
    if (!BuildRounds(tour, roundCount)) return;
    if (PointsThatDiffer(tour) == 0) {
      Dropped.PointsDiffer = 0;
      Dropped.PointsFound = ReplaceParams(
          Translate("The file gives no points of the results; its points column fits a win %1, a draw %2 and the "
                    "pairing-allocated bye %3, which the tournament now counts."),
          {TrfPointsText(c.Win), TrfPointsText(c.Draw), TrfPointsText(c.Pab)});
      return;
    }
  }
  FilePoints = standard;
  ApplyTrfPoints(tour, FilePoints);
  BuildRounds(tour, roundCount);
  tour.Recompute(true);
}

} // namespace trfimport

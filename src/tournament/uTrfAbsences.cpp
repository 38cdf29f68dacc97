// Who missed which round and who must not meet, as a report file tells it. The program's own
// records give the byes, withdrawals and late entries exactly as the tournament had them. A file
// without them tells it by its cells: every round at no desk that is not the pairing's bye is a
// requested bye of its kind ("0000 - H" a half point, "F" a full point, "Z", "-" or a blank
// nothing), except that
// - the same kind of bye in every round before a player's first game (or first pairing bye) is a
//   late entry joining for that round, with those points for each round missed (the free round's
//   points for "F", which only counts so while the free round is worth a win);
// - zero-point absences up to the last round played are a withdrawal from their first round when
//   the player is also absent in the round still to be paired ("0000 - Z" in its column), or when
//   the file has no such column and no rounds left to play. A player without a bye in that column
//   is to be paired again, as pairing programs read it.
// A cell whose points the file counts otherwise than the tournament counts such a bye stays a
// desk of its own. The pairs of "XXP" records must not meet.

#include <algorithm>

#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "tournament/uTrfReader.h"

namespace trfimport {

namespace {

// More pairs than this would only make the reader allocate: the rest are left out.
constexpr std::size_t MaxForbiddenPairs = std::size_t{1} << 20;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

TByeKind ByeKindOf(char kind) {
  return kind == 'H' ? bkHalf : kind == 'F' ? bkFull : bkZero;
}

} // namespace

char TTrfReader::AbsenceOf(char result) const {
  switch (Upper(result)) {
  case 'H':
    return FilePoints.HalfBye == FilePoints.Draw ? 'H' : 0;
  case 'F':
    return FilePoints.FullBye == FilePoints.Win ? 'F' : 0;
  case 'Z':
  case '-':
  case ' ':
  case '*':
    return FilePoints.ZeroBye == 0 ? 'Z' : 0;
  default:
    return 0;
  }
}

std::int32_t TTrfReader::ListIndex(std::int32_t startRank) const {
  const std::int32_t f = FileIndex(startRank);
  return f < 0 ? -1 : FileToList[static_cast<std::size_t>(f)];
}

void TTrfReader::Absences(TTour& tour, std::int32_t roundCount) {
  tour.Absences = {};
  if (AbsenceRecords) {
    TAbsences& a = tour.Absences;
    a = FileAbsences;
    auto toList = [&](auto& list) {
      for (auto& record : list) record.Player = ListIndex(record.Player);
    };
    toList(a.Byes);
    toList(a.Withdrawals);
    toList(a.LateEntries);
    SortAbsences(a);
  } else {
    AbsencesFromCells(tour, roundCount);
  }
  // What the records do not say of a round at no desk is a bye of its kind.
  for (std::size_t f = 0; f < Players.size(); ++f) {
    const std::int32_t player = FileToList[f];
    for (std::int32_t r = 0; r < roundCount; ++r) {
      const char kind = Unseated[f][static_cast<std::size_t>(r)];
      if ((kind == 'Z' || kind == 'H' || kind == 'F') && PlannedAbsence(tour, player, r) == abNone)
        RequestBye(tour, player, r, ByeKindOf(kind));
    }
  }
}

void TTrfReader::AbsencesFromCells(TTour& tour, std::int32_t roundCount) {
  const bool noRoundsLeft = !TotalRounds || *TotalRounds <= roundCount;
  const bool freeIsWin = tour.Scores[FreeRoundScore] == tour.Scores[WinScore];
  std::vector<char> absentNext(ByRank.size(), 0);
  for (const TTrfPendingBye& b : Pending.Byes)
    if (b.StartRank >= 0 && static_cast<std::size_t>(b.StartRank) < absentNext.size() && b.Kind == 'Z')
      absentNext[static_cast<std::size_t>(b.StartRank)] = 1;
  for (std::size_t f = 0; f < Players.size(); ++f) {
    const std::string& kinds = Unseated[f];
    const std::int32_t player = FileToList[f];
    std::size_t from = 0;
    const std::size_t first = kinds.find_first_of("PU");
    if (first != std::string::npos && first > 0 && kinds.find_first_not_of(kinds[0]) == first &&
        (kinds[0] != 'F' || freeIsWin)) {
      const TMissedPoints missed = kinds[0] == 'H' ? mpHalf : kinds[0] == 'F' ? mpFree : mpZero;
      SetLateEntry(tour, player, static_cast<std::int32_t>(first), missed);
      from = first;
    }
    std::size_t withdrawn = kinds.size();
    while (withdrawn > from && kinds[withdrawn - 1] == 'Z') --withdrawn;
    if (withdrawn == kinds.size()) continue;
    if (absentNext[static_cast<std::size_t>(Players[f].StartRank)] || (Pending.Empty() && noRoundsLeft))
      Withdraw(tour, player, static_cast<std::int32_t>(withdrawn));
  }
}

// Byes the records XXZ and 240 give for rounds after the next one.
void TTrfReader::ByesToCome(TTour& tour, std::int32_t roundCount) {
  for (const TByeRecord& b : ByeRecords) {
    if (b.Round <= roundCount + 1) continue;
    for (std::int32_t rank : b.StartRanks) {
      const std::int32_t player = ListIndex(rank);
      if (player >= 0 && PlannedAbsence(tour, player, b.Round - 1) == abNone)
        RequestBye(tour, player, b.Round - 1, ByeKindOf(b.Kind));
    }
  }
}

void TTrfReader::ForbiddenPairs(TTour& tour) {
  TMustNotMeet& rules = tour.MustNotMeet;
  rules = {};
  bool unread = false;
  for (const std::vector<std::int32_t>& group : ForbiddenGroups) {
    std::vector<std::int32_t> players;
    for (std::int32_t rank : group) {
      const std::int32_t player = ListIndex(rank);
      unread = unread || player < 0;
      if (player >= 0) players.push_back(player);
    }
    for (std::size_t i = 0; i < players.size(); ++i)
      for (std::size_t j = i + 1; j < players.size(); ++j) {
        if (players[i] == players[j]) continue;
        if (rules.Pairs.size() >= MaxForbiddenPairs) {
          unread = true;
          break;
        }
        rules.Pairs.push_back({std::min(players[i], players[j]), std::max(players[i], players[j])});
      }
  }
  if (unread) Dropped.Record(Translate("forbidden pairs (XXP) the program could not read"));
  SortMustNotMeet(rules);
  if (SameClubRounds) rules.SameClubRounds = *SameClubRounds;
}

} // namespace trfimport

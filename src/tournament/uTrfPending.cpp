/*
 * Collects at most one bye per start rank for the round still to be paired, books those it can as
 * requested byes and puts the others into one sentence for the reader's summary.
 */
#include "tournament/uTrfPending.h"

#include <algorithm>

#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

void TTrfPendingRound::Add(std::int32_t startRank, char kind) {
  const auto same = [&](const TTrfPendingBye& b) { return b.StartRank == startRank; };
  // One bye a player; a later record says it again or better.
  if (auto it = std::find_if(Byes.begin(), Byes.end(), same); it != Byes.end())
    it->Kind = kind;
  else
    Byes.push_back({startRank, kind});
}

std::string KeepPendingByes(TTour& tour, const TTrfPendingRound& pending, const std::vector<std::int32_t>& players) {
  std::vector<TTrfPendingBye> byes;
  for (const TTrfPendingBye& b : pending.Byes) {
    const auto k = static_cast<std::size_t>(b.StartRank);
    // A rank outside the table and an entry of -1 both give -1, so the bye is listed as not kept
    // instead of vanishing.
    const std::int32_t player = b.StartRank >= 0 && k < players.size() ? players[k] : -1;
    // PlannedAbsence is asked first, so an absence already recorded stays as it is; an empty text
    // from RequestBye is taken as success.
    if (player >= 0 && b.Kind != 'U' &&
        (PlannedAbsence(tour, player, pending.Round) != abNone ||
         RequestBye(tour, player, pending.Round, b.Kind == 'H' ? bkHalf : b.Kind == 'F' ? bkFull : bkZero).empty()))
      continue;
    byes.push_back(b);
  }
  if (byes.empty()) return {};
  std::sort(byes.begin(), byes.end(),
            [](const TTrfPendingBye& a, const TTrfPendingBye& b) { return a.StartRank < b.StartRank; });
  std::string list;
  for (const TTrfPendingBye& b : byes) {
    if (!list.empty()) list += ", ";
    list += NumberToText(b.StartRank, ofFile) + " (" + b.Kind + ")";
  }
  // Rounds count from 0 inside, so round 4 is announced as 5.
  return ReplaceParams(Translate("Round %1 is still to be paired; the byes asked for it are not kept (start "
                                 "ranks %2)."),
                       {NumberToText(pending.Round + 1, ofFile), list});
}

std::int32_t PendingByePoints(const TTour& tour, char kind) {
  switch (kind) {
  case 'H':
    return tour.Scores[DrawScore];
  case 'F':
    return tour.Scores[WinScore];
  default:
    return 0;
  }
}

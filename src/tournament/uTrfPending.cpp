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

std::string KeepPendingByes(TTour& /*tour*/, const TTrfPendingRound& pending,
                            const std::vector<std::int32_t>& /*players*/) {
  if (pending.Empty()) return {};
  // The tournament has no requested byes yet: they are named, and the round stays unpaired.
  std::vector<TTrfPendingBye> byes = pending.Byes;
  std::sort(byes.begin(), byes.end(),
            [](const TTrfPendingBye& a, const TTrfPendingBye& b) { return a.StartRank < b.StartRank; });
  std::string list;
  for (const TTrfPendingBye& b : byes) {
    if (!list.empty()) list += ", ";
    list += NumberToText(b.StartRank, ofFile) + " (" + b.Kind + ")";
  }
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

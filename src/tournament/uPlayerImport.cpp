#include "tournament/uPlayerImport.h"

#include "storage/uFiles.h"
#include "tournament/uTournamentFiles.h"

std::int32_t ImportPlayers(TTour& tour, const std::string& fileName) {
  const std::int32_t before = tour.PlayerCount;
  // The reader appends through AddPlayer, which gives every new player one free entry per round,
  // so even an import cut short by a bad number leaves every player consistent with the rounds.
  if (LoadPlayerList(tour, fileName)) return tour.PlayerCount - before;
  // A list that could not be read to its end imports nothing: a part of it is no list.
  tour.Players.resize(static_cast<std::size_t>(before));
  tour.PlayerCount = before;
  return -1;
}

std::string PlayerImportFilter() {
  return FilterItem("Any Players File", {"tpl", "txt"}) + "|" + FilterItem("Players File", {"tpl"}) + "|" +
         TextFileFilter();
}

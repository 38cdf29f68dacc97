#include "tournament/uPlayerImport.h"

#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "tournament/uTournamentFiles.h"

std::int32_t ImportPlayers(TTour& tour, const std::string& fileName) {
  const std::int32_t before = tour.PlayerCount;
  // Players imported when rounds exist are late entries, with nothing for the rounds they missed.
  auto late = [&] {
    for (std::int32_t p = before; tour.RoundCount > 0 && p < tour.PlayerCount; ++p)
      SetLateEntry(tour, p, tour.RoundCount, mpZero);
  };
  // The reader appends through AddPlayer, which gives every new player one free entry per round,
  // so even an import cut short by a bad number leaves every player consistent with the rounds.
  bool read = false;
  try {
    read = LoadPlayerList(tour, fileName);
  } catch (...) {
    late();
    throw;
  }
  if (read) {
    late();
    return tour.PlayerCount - before;
  }
  // A list that could not be read to its end imports nothing: a part of it is no list.
  tour.Players.resize(static_cast<std::size_t>(before));
  tour.PlayerCount = before;
  return -1;
}

std::string PlayerImportFilter() {
  return FilterItem("Any Players File", {"tpl", "txt"}) + "|" + FilterItem("Players File", {"tpl"}) + "|" +
         TextFileFilter();
}

TFileDialogSettings PlayerImportDialog() {
  TFileDialogSettings settings;
  settings.Title = "Import Players...";
  settings.Filter = PlayerImportFilter();
  settings.MustExist = true;
  return settings;
}

std::string PlayerFileName(TDIniFile* ini) {
  return ini != nullptr ? ini->ReadString("Options", "PlayerFileName", DefaultPlayerFileName)
                        : std::string(DefaultPlayerFileName);
}

void SetPlayerFileName(TDIniFile* ini, const std::string& fileName) {
  if (ini != nullptr) ini->WriteString("Options", "PlayerFileName", fileName);
}

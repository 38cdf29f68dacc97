#include "tournament/uExchangeCommands.h"

#include "platform/uFileDialogs.h"
#include "storage/uFiles.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"

namespace {

// The save dialog for a file beside fileName with its extension changed; nothing when cancelled.
std::optional<std::string> AskSaveName(const std::string& title, const std::string& filter,
                                       const std::string& fileName, bool overwritePrompt = true) {
  const TFileDialogStart start = FileDialogStart(fileName);
  std::string chosen;
  if (!FileDialogs().Save({title, filter, false, false, overwritePrompt}, start.Folder, start.Name, chosen) ||
      chosen.empty())
    return std::nullopt;
  return chosen;
}

} // namespace

std::optional<std::string> ExportToTrfCommand(TTour& tour, const std::string& tournamentFileName) {
  const auto name = AskSaveName("Export to TRF", TrfFileFilter(), TrfFileName(tournamentFileName));
  if (!name || !ExportToTrf(tour, *name)) return std::nullopt;
  return name;
}

std::optional<std::string> ImportFromTrfCommand(const std::string& startFolder) {
  std::vector<std::string> names;
  bool readOnly = false;
  if (!FileDialogs().Open({"Import from TRF", TrfFileFilter(), false, true, false}, startFolder, "", names,
                          readOnly) ||
      names.empty())
    return std::nullopt;
  const std::string& trf = names.front();
  const std::string type = TournamentFileTypes[0].Extension;
  const auto tin =
      AskSaveName("Save Tournament As", DialogFilter({type}, {TournamentFileTypes[0].Description}),
                  TournamentFileName(trf, type), false); // an existing set is refused, never replaced
  if (!tin || ImportFromTrf(trf, *tin) != tiImported) return std::nullopt;
  return TournamentFileName(*tin, type);
}

std::optional<std::string> AskPdfFileName(const std::string& tournamentFileName) {
  return AskSaveName("Export to PDF", FilterItem("PDF document", {"pdf"}),
                     TournamentFileName(tournamentFileName, "pdf"));
}

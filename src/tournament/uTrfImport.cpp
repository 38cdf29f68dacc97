#include "tournament/uTrfImport.h"

#include <filesystem>
#include <vector>

#include "evaluator/uParserMsg.h"
#include "storage/uFile.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfLayout.h"
#include "tournament/uTrfReader.h"

namespace {

// The file's text: a file with a byte-order mark as it says, UTF-8 as it is, any other in the
// single-byte character set its players' federations suggest.
bool ReadTrfFile(const std::string& fileName, std::string& text) {
  TFile file;
  if (!file.Open(fileName, fmReadOnly)) return false;
  const bool marked = file.Charset != csAnsi;
  bool read = true;
  if (!marked && file.FileSize > 0) {
    text.resize(static_cast<std::size_t>(file.FileSize));
    read = file.BlockRead(text.data(), file.FileSize);
  }
  file.Close();
  if (marked) return ReadStringFromFile(fileName, text);
  if (!read) return false;
  text = TrfDecodeText(text);
  return true;
}

} // namespace

bool ReadTrf(std::string_view text, TTour& tour, TParserMessages& messages, std::string& dropped) {
  dropped.clear();
  return trfimport::TTrfReader(messages).Read(text, tour, dropped);
}

TTrfImportOutcome ImportFromTrf(const std::string& trfFileName, const std::string& tinFileName) {
  const std::string tin = TournamentFileName(tinFileName, "tin");
  for (const TTournamentFileType& type : TournamentFileTypes) {
    const std::string name = TournamentFileName(tin, type.Extension);
    if (FileOrDirExists(name)) {
      Error(Translate("%1 already exists; the report file is imported into a new tournament only."), {DisplayPath(name)});
      return tiRefused;
    }
  }
  std::string text;
  if (!ReadTrfFile(trfFileName, text)) return tiUnreadable;
  TParserMessages messages;
  TTour tour;
  std::string dropped;
  if (!ReadTrf(text, tour, messages, dropped)) {
    messages.ShowAndClear(trfFileName);
    return tiUnreadable;
  }
  const bool saved = SaveTournament(tour, tin);
  // The new set is no open document: nothing of it stays on the watch.
  UnwatchTournament(tin);
  if (!saved) {
    // The failure was reported where it happened; a half-written set would only mislead.
    std::error_code ec;
    for (const TTournamentFileType& type : TournamentFileTypes)
      std::filesystem::remove(FullPath(TournamentFileName(tin, type.Extension)), ec);
    return tiRefused;
  }
  if (!dropped.empty()) Information(ReplaceParams(Translate("Imported %1."), {DisplayPath(trfFileName)}) + "\n" + dropped);
  return tiImported;
}

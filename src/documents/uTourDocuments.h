#pragma once
// The open tournaments: the document manager answered with the tournament file set. A tournament
// document is its settings file; the player list, the rounds file and the round descriptions
// travel with it (moved, deleted and shown together). The active tournament is the manager's data
// slot, and the open documents are what the file set's reload and the HTML export see.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/uDocumentSlot.h"
#include "documents/uOpenedFiles.h"
#include "tournament/uActiveTour.h"
#include "tournament/uTournamentFiles.h"

// The active-tournament slot: a switch moves the tournament object, never its content.
class TActiveTourSlot : public TDocumentSlot {
public:
  using TBlock = TTypedSlot<std::unique_ptr<TTour>>::TBlock;
  std::unique_ptr<TDocumentBlock> Take() override;
  void Put(std::unique_ptr<TDocumentBlock> block) override;
  // The tournament parked in a document's block (nullptr when it has none).
  static std::unique_ptr<TTour>* Parked(TDocumentBlock* block);
};

// The files of the set of a document name, settings file first: "tin", "tpl", "tro", "trd".
std::vector<std::string> TournamentFileSet(const std::string& fileName);
// The settings files ("*.tin") in a folder, sorted.
std::vector<std::string> TournamentsInFolder(const std::string& folder);
// The dialog settings of the main window: "Open Tournament" (several files, must exist) and
// "Save Tournament As" (asks before replacing), both filtered to "Tournament Info (*.tin)".
TFileDialogSettings TournamentOpenDialog();
TFileDialogSettings TournamentSaveDialog();

class TTourDocuments : public TTournamentDocuments {
public:
  // Wires the manager's slot, its seven events and its file-set hooks; registers itself as the
  // documents the file set reports reloads to. Destroying it shuts the manager down (every
  // document freed, the state written).
  explicit TTourDocuments(TOpenedFiles& files);
  ~TTourDocuments() override;
  TTourDocuments(const TTourDocuments&) = delete;
  TTourDocuments& operator=(const TTourDocuments&) = delete;

  std::int32_t Count() const override;
  std::int32_t ActiveIndex() const override;
  void SetActive(std::int32_t index) override;
  std::string FileName(std::int32_t index) const override;
  std::int32_t FindItem(const std::string& fileName) const override;
  TTour* Tour(std::int32_t index) override;
  void Changed() override;

  // The tournament of a document, active or parked.
  TTour* TourOf(const TOpenedFileItem& item) const;

  TOpenedFiles& Files;
  TActiveTourSlot Slot;
  // The options dialog a new tournament opens with (none: the defaults stay).
  TTourOptionsDialog OptionsDialog;
  // The answer to OnChangeFile: the window refreshes (without one, the standings are recomputed).
  std::function<void()> OnRefresh;

private:
  bool SaveToFile(std::string& fileName);
};

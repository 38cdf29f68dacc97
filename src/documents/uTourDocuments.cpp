#include "documents/uTourDocuments.h"

#include "storage/uFiles.h"
#include "tournament/uMainCommands.h"

std::unique_ptr<TDocumentBlock> TActiveTourSlot::Take() {
  return std::make_unique<TBlock>(TakeActiveTour());
}

void TActiveTourSlot::Put(std::unique_ptr<TDocumentBlock> block) {
  SetActiveTour(block ? std::move(static_cast<TBlock&>(*block).Value) : nullptr);
}

std::unique_ptr<TTour>* TActiveTourSlot::Parked(TDocumentBlock* block) {
  return TTypedSlot<std::unique_ptr<TTour>>::Parked(block);
}

std::vector<std::string> TournamentFileSet(const std::string& fileName) {
  std::vector<std::string> files;
  for (const TTournamentFileType& type : TournamentFileTypes)
    files.push_back(TournamentFileName(fileName, type.Extension));
  return files;
}

std::vector<std::string> TournamentsInFolder(const std::string& folder) {
  TArrayOfString names;
  ReadDir(names, folder, false, false, true, {TournamentFileTypes[0].Extension});
  std::string base = FullPath(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(base + name);
  return files;
}

TFileDialogSettings TournamentOpenDialog() {
  const TTournamentFileType& type = TournamentFileTypes[0];
  return {"Open Tournament", DialogFilter({type.Extension}, {type.Description}), true, true, false};
}

TFileDialogSettings TournamentSaveDialog() {
  const TTournamentFileType& type = TournamentFileTypes[0];
  return {"Save Tournament As", DialogFilter({type.Extension}, {type.Description}), false, false, true};
}

TTourDocuments::TTourDocuments(TOpenedFiles& files) : Files(files) {
  Files.Data = &Slot;
  Files.OnGetFileSet = &TournamentFileSet;
  Files.OnListFolder = &TournamentsInFolder;
  Files.OnDocumentName = [](const std::string& fileName) { return TournamentDocumentName(fileName); };
  // The companions under the old name leave the watch; moved ones are watched under the new name
  // (a save under the new name registered them already).
  Files.OnRenameFile = [](const std::string& oldName, const std::string& newName, bool moved) {
    UnwatchTournament(FullPath(oldName));
    if (moved) WatchTournament(FullPath(newName));
  };
  Files.OnNewFile = [this](TOpenedFileItem& item) {
    NewTournament(item.FileName, OptionsDialog);
    return true;
  };
  // The file set works on full paths (its watch entries among them); the document keeps its name
  // as given.
  Files.OnLoadFromFile = [](std::string& fileName) { return LoadTournament(FullPath(fileName)); };
  Files.OnSaveToFile = [this](std::string& fileName) { return SaveToFile(fileName); };
  Files.OnFreeFile = [](TOpenedFileItem& item) {
    if (std::unique_ptr<TTour>* parked = TActiveTourSlot::Parked(item.Data.get()))
      ReleaseTournament(FullPath(item.FileName), *parked);
    else
      UnwatchTournament(FullPath(item.FileName));
    return true;
  };
  Files.OnGetFilePos = [this](const TOpenedFileItem& item) {
    const TTour* tour = TourOf(item);
    return tour != nullptr ? FilePosText(*tour) : std::string();
  };
  Files.OnSetFilePos = [](const std::string& position) {
    if (ActiveTour != nullptr) SetFilePos(*ActiveTour, position);
  };
  Files.OnChangeFile = [this] {
    if (OnRefresh)
      OnRefresh();
    else if (ActiveTour != nullptr)
      RefreshStandings(*ActiveTour);
  };
  SetTournamentDocuments(this);
}

TTourDocuments::~TTourDocuments() {
  // The documents go while their answers still exist: their tournaments are released here.
  Files.Shutdown();
  Files.Data = nullptr;
  Files.OnNewFile = nullptr;
  Files.OnFreeFile = nullptr;
  Files.OnLoadFromFile = nullptr;
  Files.OnSaveToFile = nullptr;
  Files.OnGetFilePos = nullptr;
  Files.OnSetFilePos = nullptr;
  Files.OnChangeFile = nullptr;
  if (TournamentDocuments() == this) SetTournamentDocuments(nullptr);
}

bool TTourDocuments::SaveToFile(std::string& fileName) {
  // The exclusive advisory lock of the file set is taken here, around the whole save, once the
  // storage layer offers it (other programs then never see a half-replaced set).
  const bool saved = SaveTournament(fileName);
  // Backups and copies are not the document: their companions stay off the outside-change watch.
  const TOpenedFileItem* item = Files.ActiveItem();
  if (item == nullptr || !SameFileName(FullPath(item->FileName), fileName)) UnwatchTournament(fileName);
  return saved;
}

TTour* TTourDocuments::TourOf(const TOpenedFileItem& item) const {
  if (&item == Files.ActiveItem()) return ActiveTour;
  std::unique_ptr<TTour>* parked = TActiveTourSlot::Parked(item.Data.get());
  return parked != nullptr ? parked->get() : nullptr;
}

std::int32_t TTourDocuments::Count() const {
  return Files.Count();
}
std::int32_t TTourDocuments::ActiveIndex() const {
  return Files.ActiveIndex();
}
void TTourDocuments::SetActive(std::int32_t index) {
  Files.SetActive(index);
}

std::string TTourDocuments::FileName(std::int32_t index) const {
  const TOpenedFileItem* item = Files.GetItem(index);
  return item != nullptr ? FullPath(item->FileName) : std::string();
}

std::int32_t TTourDocuments::FindItem(const std::string& fileName) const {
  return Files.IndexOf(fileName);
}

TTour* TTourDocuments::Tour(std::int32_t index) {
  const TOpenedFileItem* item = Files.GetItem(index);
  return item != nullptr ? TourOf(*item) : nullptr;
}

void TTourDocuments::Changed() {
  Files.Changed();
}

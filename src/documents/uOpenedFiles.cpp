#include "documents/uOpenedFiles.h"

#include <algorithm>
#include <exception>

#include "documents/uFilePosCache.h"
#include "platform/uClock.h"
#include "platform/uProjectInfo.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "storage/uParams.h"
#include "storage/uTrash.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

constexpr const char* ClassName = "TOpenedFiles";
constexpr std::uint32_t BackupInterval = 60000;
// Longest name accepted from a drop (the platform's path limit).
constexpr std::size_t MaxDroppedName = 4096;

TOpenedFiles* instance = nullptr;

std::uint32_t NowTick() {
  return static_cast<std::uint32_t>(Clock().TickCount());
}

std::string Minutes(std::uint32_t milliseconds) {
  return DurationText(milliseconds, ddMinutes, 0, false, ofDisplay);
}

std::int64_t WriteTime(const std::string& fileName) {
  std::int64_t time = 0;
  if (FileExistsEx(fileName)) GetFileWriteTime(fileName, time, false);
  return time;
}

void RegisterParams() {
  RegisterParam("--file", "Open this filename on startup", [](const std::string& value, int) {
    if (TOpenedFiles* files = TOpenedFiles::Instance(); files && files->OpenFile(value, false))
      files->Changed();
  });
  RegisterParam("NoOpen", "Do not open last files", [](const std::string&, int) {
    if (TOpenedFiles* files = TOpenedFiles::Instance()) files->NoOpen = true;
  });
}

// An exception of an application event ends that operation as failed and is logged at the fatal
// level.
template <class F> bool Guard(F&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    LogException(e, ClassName);
  } catch (...) {
    LogException("Unknown exception", ClassName);
  }
  return false;
}

// The same for the user's own load or save, whose failure is shown too: an open or a save never
// fails without a word.
template <class F> bool ShownGuard(F&& call, const std::string& fileName) {
  try {
    return call();
  } catch (const std::exception& e) {
    LogException(e, ClassName);
    Error(DisplayPath(fileName) + "\n" + e.what());
  } catch (...) {
    LogException("Unknown exception", ClassName);
  }
  return false;
}
// The warnings and errors shown since the message history held `first` records: what a load
// reported. Questions (retry or ignore a file) are no problem of the document.
std::vector<std::string> ProblemsSince(std::size_t first) {
  std::vector<std::string> problems;
  const std::vector<TIgnore>& history = MessageHistory();
  for (std::size_t i = first; i < history.size(); ++i) {
    const TIgnore& record = history[i];
    const bool problem = record.Level == mlWarning || record.Level == mlError || record.Level == mlFatalError;
    if (problem && record.Buttons.size() == 1) problems.push_back(ReplaceParams(record.Text, record.Params));
  }
  return problems;
}
} // namespace

TOpenedFiles::TOpenedFiles() {
  Reopen.OnOpen = [this](const std::string& fileName, bool readOnly) { return OpenFile(fileName, readOnly); };
  Reopen.OnChange = [this] { Changed(); };
  if (instance == nullptr) {
    instance = this;
    RegisterParams();
  }
}

TOpenedFiles::~TOpenedFiles() {
  Shutdown();
  if (instance == this) instance = nullptr;
}

TOpenedFiles* TOpenedFiles::Instance() {
  return instance;
}

void TOpenedFiles::Shutdown() {
  if (ShutDown) return;
  ShutDown = true;
  if (instance == this) instance = nullptr;
  RWState(true);
  if (Active >= 0) SetActive(-1);
  while (!Items.empty()) {
    const TOpenedFileItem& item = *Items.front();
    FreeItem(0, !item.IsPlaceholder() && !item.Deleted);
  }
  // No watch entry may call back into a manager that is gone.
  for (bool found = true; found;) {
    found = false;
    for (const TWatchedFile& entry : WatchList())
      if (entry.Owner == this) {
        UnwatchFile(std::string(entry.FileName), this);
        found = true;
        break;
      }
  }
}

// ---- Documents ----

TOpenedFileItem* TOpenedFiles::GetItem(std::int32_t index) const {
  return index >= 0 && index < Count() ? Items[static_cast<std::size_t>(index)].get() : nullptr;
}

std::int32_t TOpenedFiles::IndexOf(const std::string& fileName) const {
  if (fileName.empty()) return -1;
  const std::string canonical = CanonicalFileName(fileName);
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TOpenedFileItem& item = *Items[static_cast<std::size_t>(i)];
    if (item.IsPlaceholder()) continue;
    if (item.FileName == fileName || CanonicalFileName(item.FileName) == canonical) return i;
  }
  return -1;
}

TOpenedFileItem& TOpenedFiles::AppendItem() {
  Items.push_back(std::make_unique<TOpenedFileItem>());
  return *Items.back();
}

TOpenedFileItem* TOpenedFiles::AddItem() {
  if (!MultiFiles && Active >= 0 && !CloseFile(Active)) return nullptr;
  return &AppendItem();
}

void TOpenedFiles::SetActive(std::int32_t index) {
  if (index < 0 || index >= Count()) index = -1;
  if (index == Active) return;
  if (Data != nullptr && Active >= 0) Items[static_cast<std::size_t>(Active)]->Data = Data->Take();
  Active = index;
  if (Data != nullptr)
    Data->Put(index >= 0 ? std::move(Items[static_cast<std::size_t>(index)]->Data) : nullptr);
}

void TOpenedFiles::Watch(const std::string& fileName) {
  WatchFile(
      fileName, [this](const std::string& changed) { ReloadDocument(changed); }, this);
}

void TOpenedFiles::Unwatch(const std::string& fileName) {
  UnwatchFile(fileName, this);
}

void TOpenedFiles::StorePosition(const TOpenedFileItem& item) {
  std::string position;
  if (OnGetFilePos)
    Guard([&] {
      position = OnGetFilePos(item);
      return true;
    });
  SaveFilePos(item.FileName, position);
}

void TOpenedFiles::FreeItem(std::int32_t index, bool storePosition) {
  TOpenedFileItem& item = *Items[static_cast<std::size_t>(index)];
  Unwatch(item.FileName);
  // A document that never loaded, or whose files were deleted, leaves no position file behind.
  if (storePosition) StorePosition(item);
  if (OnFreeFile) Guard([&] { return OnFreeFile(item); });
  Items.erase(Items.begin() + index);
  if (Active > index) --Active;
}

void TOpenedFiles::NewFile(const std::string& fileName, bool callEvent) {
  TOpenedFileItem* item = AddItem();
  if (item == nullptr) return;
  ++NewCounter;
  item->FileName = fileName.empty() ? PersonalDir() + "NoName" + std::to_string(NewCounter) : fileName;
  auto number = static_cast<std::uint16_t>(NewCounter);
  if (number == 0 || number == PlaceholderNumber) number = 1;
  item->NewNumber = number;
  const std::int32_t remembered = Active;
  SetActive(Count() - 1);
  bool ok = true;
  if (callEvent && OnNewFile) ok = ShownGuard([&] { return OnNewFile(*item); }, item->FileName);
  item->HasMenuEntry = true;
  if (ok) {
    Changed();
    return;
  }
  // A document that could not be made goes again like one that could not be loaded.
  item->NewNumber = PlaceholderNumber;
  CloseFile(Count() - 1);
  SetActive(remembered);
}

std::string TOpenedFiles::DocumentName(const std::string& fileName) const {
  return OnDocumentName && !fileName.empty() ? OnDocumentName(fileName) : fileName;
}

bool TOpenedFiles::OpenFile(const std::string& fileName, bool readOnly) {
  if (!OnLoadFromFile) return false;
  const std::string name = DocumentName(fileName);
  if (const std::int32_t open = IndexOf(name); open >= 0) {
    SetActive(open);
    Changed();
    return false;
  }
  return LoadNew(name, readOnly) >= 0;
}

std::int32_t TOpenedFiles::LoadNew(const std::string& fileName, bool readOnly) {
  TOpenedFileItem* item = AddItem();
  if (item == nullptr) return -1;
  const std::int32_t remembered = Active;
  SetActive(Count() - 1);
  item->FileName = fileName;
  const std::size_t firstMessage = MessageHistory().size();
  const bool loaded = ShownGuard([&] { return OnLoadFromFile(item->FileName); }, fileName);
  if (loaded) item->LoadProblems = ProblemsSince(firstMessage);
  if (loaded && OnSetFilePos) {
    const std::string position = LoadFilePos(item->FileName);
    Guard([&] {
      OnSetFilePos(position);
      return true;
    });
  }
  if (!loaded) {
    CloseFile(Count() - 1);
    SetActive(remembered);
    return -1;
  }
  item->NewNumber = 0;
  item->Modified = false;
  item->ReadOnly = readOnly;
  item->BackupTick = NowTick();
  item->HasMenuEntry = true;
  item->LastWriteTime = WriteTime(item->FileName);
  Watch(item->FileName);
  Reopen.AddFile(item->FileName);
  return Count() - 1;
}

std::unique_ptr<TOpenedFileItem> TOpenedFiles::LoadBeside(std::int32_t index) {
  if (!OnLoadFromFile || GetItem(index) == nullptr) return nullptr;
  const std::int32_t remembered = Active;
  TOpenedFileItem& fresh = AppendItem();
  fresh.FileName = Items[static_cast<std::size_t>(index)]->FileName;
  SetActive(Count() - 1);
  const std::size_t firstMessage = MessageHistory().size();
  const bool loaded = ShownGuard([&] { return OnLoadFromFile(fresh.FileName); }, fresh.FileName);
  if (loaded) fresh.LoadProblems = ProblemsSince(firstMessage);
  SetActive(-1);
  std::unique_ptr<TOpenedFileItem> out = std::move(Items.back());
  Items.pop_back();
  if (!loaded) {
    if (OnFreeFile) Guard([&] { return OnFreeFile(*out); });
    out.reset();
  }
  SetActive(remembered);
  return out;
}

bool TOpenedFiles::OpenFiles(const std::vector<std::string>& fileNames, bool readOnly) {
  bool any = false;
  for (const std::string& name : fileNames) any = OpenFile(name, readOnly) || any;
  if (any) Changed();
  return any;
}

bool TOpenedFiles::SaveFile(std::int32_t index, bool askName, bool move, bool copy) {
  TOpenedFileItem* item = GetItem(index);
  if (item == nullptr) return false;
  const std::string oldName = item->FileName;
  std::string target = oldName;
  if (askName) {
    if (!SaveDialog) return false;
    const TFileDialogStart start = FileDialogStart(oldName);
    std::string chosen;
    if (!FileDialogs().Save(*SaveDialog, start.Folder, start.Name, chosen) || chosen.empty()) return false;
    target = DocumentName(FileDialogResult(chosen));
  }

  if (askName && move) {
    // "Move As...": the files change their name on disk; the document is not saved.
    Unwatch(oldName);
    if (!MoveFileSet(oldName, target)) {
      Watch(oldName);
      return false;
    }
    Watch(target);
    if (!item->IsNew()) Reopen.FileClosed(oldName);
    item->FileName = target;
    item->LastWriteTime = WriteTime(target);
    if (OnRenameFile)
      Guard([&] {
        OnRenameFile(oldName, target, true);
        return true;
      });
    Reopen.AddFile(item->FileName);
    Reopen.UpdateMenu();
    return true;
  }

  // A document its load repaired is written over its own files only when the user agrees; under
  // another name it is saved without a question.
  const bool overOwnFiles = SameFileName(FullPath(target), FullPath(oldName));
  if (item->Damaged() && overOwnFiles &&
      Confirmation(ReplaceAllCopy(RepairedSaveQuestion(*item), "%1", DisplayPath(item->FileName)), mbYesNo) != mbYes)
    return false;

  const bool rename = askName && !copy;
  const bool plainSave = !askName && !copy;
  // The program's own write must not come back as a change made by another program.
  if (plainSave) Unwatch(oldName);
  // The handler sees the document under the name it is being saved as.
  if (rename) item->FileName = target;
  const std::int32_t remembered = Active;
  SetActive(index);
  bool saved = true;
  if (OnSaveToFile) {
    std::string full = FullPath(target);
    saved = ShownGuard([&] { return OnSaveToFile(full); }, full);
  }
  SetActive(remembered);

  if (!saved) {
    // Nothing changes: the document keeps its name, its changes and its watch.
    if (rename) item->FileName = oldName;
    if (plainSave) Watch(oldName);
    return false;
  }
  if (!copy) {
    if (rename) {
      if (!item->IsNew()) Reopen.FileClosed(oldName);
      Unwatch(oldName);
      if (OnRenameFile && !SameFileName(oldName, target))
        Guard([&] {
          OnRenameFile(oldName, target, false);
          return true;
        });
    }
    const std::uint32_t now = NowTick();
    if (item->Modified) item->EditTime += static_cast<std::uint32_t>(now - item->ModificationTick);
    item->NewNumber = 0;
    item->Modified = false;
    item->Deleted = false;
    // Its files hold what it holds now.
    item->LoadProblems.clear();
    ++item->SaveCount;
    item->SaveTime = Clock().Now();
    Watch(item->FileName);
    item->LastWriteTime = WriteTime(item->FileName);
  }
  if (rename) {
    Reopen.AddFile(item->FileName);
    Reopen.UpdateMenu();
  }
  return true;
}

bool TOpenedFiles::SaveAll() {
  bool first = false;
  for (std::int32_t i = 0; i < Count(); ++i) {
    // A document opened read-only is never written over: it asks for a name like "Save" does.
    const bool saved = SaveFile(i, Items[static_cast<std::size_t>(i)]->ReadOnly, false, false);
    if (i == 0) first = saved;
    if (!saved) break;
  }
  return first;
}

bool TOpenedFiles::AskSave(std::int32_t index) {
  TOpenedFileItem* item = GetItem(index);
  if (item == nullptr) return false;
  if (!item->Modified) return true;
  // A shown path keeps its name as it is: no phrase is translated after a "/".
  const std::string text =
      DisplayPath(item->FileName) + "\n" +
      ReplaceAllCopy(Translate("Save the changes made in the last %2?"), "%2", Minutes(NowTick() - item->ModificationTick));
  switch (Confirmation(text, mbYesNoCancel)) {
  case mbYes:
    return SaveFile(index, item->IsNew() || item->ReadOnly, false, false);
  case mbNo:
    return true;
  default:
    return false;
  }
}

bool TOpenedFiles::CloseFile(std::int32_t index) {
  if (index < 0 || index >= Count()) return true;
  if (!AskSave(index)) return false;
  const std::int32_t remembered = Active;
  SetActive(-1);
  TOpenedFileItem& item = *Items[static_cast<std::size_t>(index)];
  const bool placeholder = item.IsPlaceholder();
  if (!placeholder) {
    item.HasMenuEntry = false;
    if (!item.IsNew()) Reopen.FileClosed(item.FileName);
  }
  FreeItem(index, !placeholder && !item.Deleted);
  SetActive(std::clamp(remembered, -1, Count() - 1));
  return true;
}

bool TOpenedFiles::CloseAll() {
  bool any = false;
  while (Count() > 0) {
    if (!CloseFile(0)) break;
    any = true;
  }
  return any;
}

bool TOpenedFiles::CanClose() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!Items[static_cast<std::size_t>(i)]->Modified) continue;
    if (!AskSave(i)) return false;
    if (i == Active) UpdateUI();
  }
  return true;
}

void TOpenedFiles::Modified() {
  TOpenedFileItem* item = ActiveItem();
  if (item == nullptr) return;
  const std::uint32_t now = NowTick();
  if (!item->Modified) {
    item->Modified = true;
    SetChangedInside(item->FileName, true);
    item->ModificationTick = now;
    item->BackupTick = now;
    UpdateUI();
    return;
  }
  if (static_cast<std::uint32_t>(now - item->BackupTick) <= BackupInterval) return;
  item->BackupTick = now;
  // Without a private temporary folder there is no safe place for a backup.
  if (AppTempDir().empty() || !OnSaveToFile) return;
  std::string backup = AppTempDir() + ExtractFileName(item->FileName);
  if (FileExistsEx(backup)) DeleteFileEx(backup);
  Guard([&] { return OnSaveToFile(backup); });
}

void TOpenedFiles::ResetModified() {
  TOpenedFileItem* item = ActiveItem();
  if (item == nullptr || !item->Modified) return;
  item->Modified = false;
  SetChangedInside(item->FileName, false);
  UpdateUI();
}

void TOpenedFiles::Changed() {
  Reopen.UpdateMenu();
  UpdateUI();
  if (OnChangeFile)
    Guard([&] {
      OnChangeFile();
      return true;
    });
}

void TOpenedFiles::UpdateUI() {
  UpdateCaptions();
  if (OnUpdateUI) OnUpdateUI();
}

void TOpenedFiles::UpdateCaptions() {
  const TOpenedFileItem* item = ActiveItem();
  Title = item != nullptr ? ExtractFileName(item->FileName) : std::string(ProductName);
  Caption = ProductName;
  if (item != nullptr || Count() > 1) Caption += " - ";
  if (Count() > 1)
    Caption += "(" + NumberToText(Active + 1, ofDisplay) + "/" + NumberToText(Count(), ofDisplay) + ")";
  if (item == nullptr) return;
  if (item->Modified) Caption += Caption.back() == ' ' ? "* " : " * ";
  if (Caption.back() != ' ') Caption += ' ';
  Caption += item->IsNew() ? ExtractFileName(item->FileName) : DisplayPath(item->FileName);
  if (item->IsNew()) Caption += " (" + Translate("New") + ")";
  if (item->ReadOnly) Caption += " (" + Translate("Read Only") + ")";
  if (item->Damaged()) Caption += " (" + Translate("Damaged") + ")";
}

bool TOpenedFiles::DropFiles(const std::vector<std::string>& fileNames) {
  bool any = false;
  for (const std::string& dropped : fileNames) {
    if (dropped.empty() || dropped.size() > MaxDroppedName) continue;
    std::string name = dropped;
    if (!FileExistsEx(name) && name.back() != '/') name += '/';
    if (name.back() == '/')
      OpenFolder(name, any);
    else
      any = OpenFile(name, false) || any;
  }
  if (any) Changed();
  return any;
}

void TOpenedFiles::OpenFolder(const std::string& folder, bool& any) {
  if (!OnListFolder) {
    any = OpenFile(folder, false) || any;
    return;
  }
  const std::vector<std::string> documents = OnListFolder(folder);
  if (documents.empty()) Information("No document found in %1.", {DisplayPath(folder)});
  for (const std::string& name : documents) any = OpenFile(name, false) || any;
}

// ---- Reloads after outside changes ----

void TOpenedFiles::ReloadDocument(const std::string& fileName) {
  const std::int32_t index = IndexOf(fileName);
  if (index < 0) {
    Unwatch(fileName);
    return;
  }
  // The document's own changes are asked about first; Cancel keeps it as it is.
  if (!AskSave(index)) return;
  TOpenedFileItem& item = *Items[static_cast<std::size_t>(index)];
  StorePosition(item);
  // The new content is loaded beside the open document, which goes only when that worked: a file
  // caught half-written by the other program must not cost the user the document in memory.
  std::unique_ptr<TOpenedFileItem> fresh = LoadBeside(index);
  if (!fresh) {
    UpdateUI();
    return;
  }
  const std::string name = item.FileName;
  fresh->FileName = name;
  fresh->NewNumber = 0;
  fresh->ReadOnly = item.ReadOnly;
  fresh->BackupTick = NowTick();
  fresh->HasMenuEntry = true;
  fresh->LastWriteTime = WriteTime(name);
  SetActive(-1);
  Reopen.FileClosed(name);
  FreeItem(index, false);
  Items.push_back(std::move(fresh));
  SetActive(Count() - 1);
  if (OnSetFilePos) {
    const std::string position = LoadFilePos(name);
    Guard([&] {
      OnSetFilePos(position);
      return true;
    });
  }
  Watch(name);
  Reopen.AddFile(name);
  Changed();
}

// ---- File sets ----

std::vector<std::string> TOpenedFiles::FileSet(const std::string& fileName) const {
  std::vector<std::string> files = OnGetFileSet ? OnGetFileSet(fileName) : std::vector<std::string>{};
  if (files.empty()) files.push_back(fileName);
  files.push_back(MetadataFileName(fileName));
  return files;
}

bool TOpenedFiles::MoveFileSet(const std::string& from, const std::string& to) {
  if (SameFileName(from, to)) return true;
  const std::vector<std::string> sources = FileSet(from), targets = FileSet(to);
  if (sources.size() != targets.size()) return false;
  if (!MoveFile(sources[0], targets[0])) return false;
  std::vector<std::size_t> moved{0};
  for (std::size_t i = 1; i < sources.size(); ++i) {
    if (!FileExistsEx(sources[i])) continue;
    if (!MoveFile(sources[i], targets[i])) {
      // Half a set under each name is worse than none moved: put back what went.
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) MoveFile(targets[*it], sources[*it]);
      return false;
    }
    moved.push_back(i);
  }
  return true;
}

bool TOpenedFiles::DeleteFileSet(const std::string& fileName) {
  const std::vector<std::string> files = FileSet(fileName);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0 && !FileExistsEx(files[i])) continue;
    bool gone = false;
    switch (MoveToTrash(files[i])) {
    case trTrashed:
      gone = true;
      break;
    case trNoTrash:
      gone = DeleteFileEx(files[i]);
      break;
    case trFailed:
      break;
    }
    // The document counts as deleted once its own file is gone.
    if (!gone) return i > 0;
  }
  return true;
}

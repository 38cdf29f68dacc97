// The document manager's commands: the "File" and "Window" menu model, the command behind each
// entry and the state kept in the options file between runs.

#include <algorithm>

#include "documents/uOpenedFiles.h"
#include "platform/uClock.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

constexpr const char* OpenedFilesSection = "Opened Files";

// The stored "File" commands keep their English captions; every snapshot translates them, so a
// change of language shows at the next refresh.
TMenuEntry Command(const char* name, const char* caption, const char* shortCut, bool translate = false) {
  TMenuEntry entry;
  entry.Name = name;
  entry.Caption = translate ? Translate(caption) : caption;
  entry.ShortCut = shortCut;
  return entry;
}

} // namespace

void TOpenedFiles::CreateMenu(bool newWithDialog) {
  FileEntries.clear();
  if (OnNewFile) FileEntries.push_back(Command("New1", newWithDialog ? "New..." : "New", "Ctrl+N"));
  FileEntries.push_back(Command("Open1", "Open...", "Ctrl+O"));
  FileEntries.push_back(Command("OpenDirectory1", "Open Directory...", ""));
  TMenuEntry reopen = Command("Reopen1", "Reopen", "");
  reopen.Kind = mkSubMenu;
  FileEntries.push_back(std::move(reopen));
  FileEntries.push_back(Command("Close1", "Close", "Ctrl+W"));
  if (MultiFiles) FileEntries.push_back(Command("CloseAll1", "Close All", ""));
  if (OnSaveToFile) FileEntries.push_back(Command("Revert1", "Revert...", ""));
  FileEntries.push_back(MenuSeparator());
  if (OnSaveToFile) {
    FileEntries.push_back(Command("Save1", "Save", "Ctrl+S"));
    FileEntries.push_back(Command("SaveAs1", "Save As...", "F12"));
    FileEntries.push_back(Command("SaveCopyAs1", "Save Copy As...", "Ctrl+F12"));
    if (MultiFiles) FileEntries.push_back(Command("SaveAll1", "Save All", "Shift+Ctrl+S"));
  }
  FileEntries.push_back(Command("MoveAs1", "Move As...", ""));
  FileEntries.push_back(Command("DeleteFile1", "Delete...", "Shift+Ctrl+Del"));
  FileEntries.push_back(Command("Properties1", "Properties...", ""));
  FileEntries.push_back(MenuSeparator());
  RWState(false);
  Reopen.UpdateMenu();
  UpdateCaptions();
}

std::vector<TMenuEntry> TOpenedFiles::FileMenu() const {
  const TOpenedFileItem* item = ActiveItem();
  const bool active = item != nullptr;
  const bool named = active && !item->IsNew();
  const bool anySavable = std::any_of(Items.begin(), Items.end(), [](const auto& i) {
    return i->Modified && !i->IsNew() && !i->IsPlaceholder();
  });
  std::vector<TMenuEntry> entries = FileEntries;
  for (TMenuEntry& entry : entries) {
    if (entry.Kind != mkSeparator) entry.Caption = Translate(entry.Caption);
    const std::string& n = entry.Name;
    if (n == "Open1")
      entry.Enabled = OpenDialog.has_value();
    else if (n == "Reopen1")
      entry.Items = Reopen.Menu();
    else if (n == "Close1")
      entry.Enabled = active;
    else if (n == "CloseAll1")
      entry.Enabled = Count() > 0;
    else if (n == "Revert1")
      entry.Enabled = named && item->Modified;
    else if (n == "Save1")
      entry.Enabled = active && item->Modified;
    else if (n == "SaveAs1" || n == "MoveAs1")
      entry.Enabled = active && SaveDialog.has_value();
    else if (n == "SaveCopyAs1")
      entry.Enabled = named && SaveDialog.has_value();
    else if (n == "SaveAll1")
      entry.Enabled = anySavable;
    else if (n == "DeleteFile1" || n == "Properties1")
      entry.Enabled = named;
  }
  return entries;
}

std::vector<TMenuEntry> TOpenedFiles::WindowMenu() const {
  std::vector<TMenuEntry> entries;
  if (!HasWindowMenu) return entries;
  TMenuEntry none = Command("WindowNone1", "<none>", "", true);
  none.RadioGroup = 1;
  none.Tag = -1;
  none.Checked = Active < 0;
  entries.push_back(std::move(none));
  const auto now = static_cast<std::uint32_t>(Clock().TickCount());
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TOpenedFileItem& item = *Items[static_cast<std::size_t>(i)];
    if (!item.HasMenuEntry) continue;
    TMenuEntry entry;
    entry.Name = "WindowItem" + std::to_string(i);
    entry.Caption = WindowEntryCaption(item, i, now);
    entry.RadioGroup = 1;
    entry.Tag = i;
    entry.Checked = i == Active;
    entries.push_back(std::move(entry));
  }
  entries.push_back(MenuSeparator());
  TMenuEntry previous = Command("PreviousWindow1", "Previous Window", "Shift+Ctrl+Tab", true);
  previous.Tag = -1;
  previous.Enabled = Count() > 0;
  entries.push_back(std::move(previous));
  TMenuEntry next = Command("NextWindow1", "Next Window", "Ctrl+Tab", true);
  next.Tag = 1;
  next.Enabled = Count() > 0;
  entries.push_back(std::move(next));
  return entries;
}

bool TOpenedFiles::Click(std::string_view name) {
  const bool fileCommand = std::any_of(FileEntries.begin(), FileEntries.end(), [&](const TMenuEntry& entry) {
    return entry.Kind == mkCommand && entry.Name == name;
  });
  if (fileCommand) {
    RunFileCommand(name);
  } else if (!HasWindowMenu) {
    return Reopen.Click(name);
  } else if (name == "WindowNone1") {
    SelectWindow(-1);
  } else if (const std::int32_t entry = MenuItemNumber(name, "WindowItem"); entry >= 0) {
    SelectWindow(entry);
  } else if (name == "PreviousWindow1" || name == "NextWindow1") {
    StepWindow(name == "NextWindow1" ? 1 : -1, ControlHeld && ControlHeld());
  } else {
    return Reopen.Click(name);
  }
  return true;
}

void TOpenedFiles::RunFileCommand(std::string_view name) {
  if (name == "New1") {
    NewFile({}, true);
  } else if (name == "Open1") {
    OpenCommand();
  } else if (name == "OpenDirectory1") {
    OpenDirectoryCommand();
  } else if (name == "Close1") {
    if (CloseFile(Active)) Changed();
  } else if (name == "CloseAll1") {
    if (CloseAll()) Changed();
  } else if (name == "Revert1") {
    RevertCommand();
  } else if (name == "Save1") {
    SaveCommand();
  } else if (name == "DeleteFile1") {
    DeleteCommand();
  } else if (name == "Properties1") {
    PropertiesCommand();
  } else {
    if (name == "SaveAs1")
      SaveFile(Active, true, false, false);
    else if (name == "SaveCopyAs1")
      SaveFile(Active, true, false, true);
    else if (name == "SaveAll1")
      SaveAll();
    else if (name == "MoveAs1")
      SaveFile(Active, true, true, false);
    UpdateUI();
  }
}

// ---- Commands ----

void TOpenedFiles::OpenCommand() {
  if (!OpenDialog) return;
  const TOpenedFileItem* item = ActiveItem();
  const TFileDialogStart start = FileDialogStart(item != nullptr ? item->FileName : std::string());
  std::vector<std::string> names;
  bool readOnly = false;
  if (FileDialogs().Open(*OpenDialog, start.Folder, start.Name, names, readOnly)) OpenFiles(names, readOnly);
}

void TOpenedFiles::OpenDirectoryCommand() {
  const TOpenedFileItem* item = ActiveItem();
  std::string folder;
  if (!FileDialogs().BrowseFolder(Translate("Open Directory"),
                                  item != nullptr ? ExistingDir(item->FileName) : "", folder) ||
      folder.empty())
    return;
  if (folder.back() != '/') folder += '/';
  bool any = false;
  OpenFolder(folder, any);
  if (any) Changed();
}

void TOpenedFiles::SaveCommand() {
  const TOpenedFileItem* item = ActiveItem();
  if (item == nullptr) return;
  SaveFile(Active, item->ReadOnly || item->IsNew(), false, false);
  UpdateUI();
}

void TOpenedFiles::RevertCommand() {
  TOpenedFileItem* item = ActiveItem();
  if (item == nullptr || item->IsNew()) return;
  if (item->Modified) {
    const std::string text =
        DisplayPath(item->FileName) + "\n" +
        ReplaceAllCopy(Translate("Lose the changes made in the last %2?"), "%2",
                       DurationText(static_cast<std::uint32_t>(Clock().TickCount()) - item->BackupTick, ddMinutes,
                                    0, false, ofDisplay));
    if (Confirmation(text, mbYesNo) != mbYes) return;
  }
  // The file is read again beside the document; only a complete load replaces what is open.
  std::unique_ptr<TOpenedFileItem> fresh = LoadBeside(Active);
  if (!fresh) {
    UpdateUI();
    return;
  }
  const std::int32_t index = Active;
  SetActive(-1);
  if (OnFreeFile) {
    try {
      OnFreeFile(*item);
    } catch (const std::exception& e) {
      LogException(e, "TOpenedFiles");
    } catch (...) {
      LogException("Unknown exception", "TOpenedFiles");
    }
  }
  item->Data = std::move(fresh->Data);
  item->LoadProblems = std::move(fresh->LoadProblems);
  item->Modified = false;
  SetChangedInside(item->FileName, false);
  std::int64_t time = 0;
  if (FileExistsEx(item->FileName)) GetFileWriteTime(item->FileName, time, false);
  item->LastWriteTime = time;
  SetActive(index);
  Changed();
}

void TOpenedFiles::DeleteCommand() {
  TOpenedFileItem* item = ActiveItem();
  if (item == nullptr || item->IsNew()) return;
  if (Confirmation("Delete file %1.", {DisplayPath(item->FileName)}, mbYesNo) != mbYes) return;
  if (!DeleteFileSet(item->FileName)) {
    UpdateUI();
    return;
  }
  item->Deleted = true;
  if (CloseFile(Active))
    Changed();
  else
    UpdateUI();
}

void TOpenedFiles::PropertiesCommand() {
  const TOpenedFileItem* item = ActiveItem();
  if (item == nullptr || item->IsNew()) return;
  std::vector<std::string> files;
  for (const std::string& name : FileSet(item->FileName))
    if (FileExistsEx(name)) files.push_back(FullPath(name));
  FileDialogs().ShowProperties(files);
}

void TOpenedFiles::SelectWindow(std::int32_t tag) {
  if (tag == Active || tag < -1 || tag >= Count()) return;
  SetActive(tag);
  Changed();
}

void TOpenedFiles::StepWindow(std::int32_t step, bool controlHeld) {
  if (Count() == 0) return;
  if (controlHeld && OnShowSwitcher) {
    OnShowSwitcher(step);
    return;
  }
  std::int32_t next = Active + step;
  if (next >= Count())
    next = -1;
  else if (next < -1)
    next = Count() - 1;
  SetActive(next);
  Changed();
}

// ---- State kept between runs ----

void TOpenedFiles::RWState(bool save) {
  if (OptionsFile == nullptr) return;
  TDIniFile& ini = *OptionsFile;
  Reopen.RWOptions(ini, "Reopen", save);
  if (!save) {
    Reopen.ShowOpenAll = MultiFiles;
    Reopen.BuildMenu();
    if (NoOpen) return;
  }
  // "Index" is the active document's place among the names written, so an unnamed document
  // before it (never written) does not shift the selection at the next start.
  std::int32_t index = -1;
  if (save) {
    std::int32_t written = 0;
    for (std::int32_t i = 0; i < Count(); ++i) {
      const TOpenedFileItem& item = *Items[static_cast<std::size_t>(i)];
      if (item.IsNew() || item.IsPlaceholder() || item.Deleted) continue;
      if (i == Active) index = written;
      std::string name = ShortenPath(item.FileName);
      ini.RWString(OpenedFilesSection, std::to_string(written++), true, name);
    }
    ini.RWNum(OpenedFilesSection, "Index", true, index);
    ini.RWNum(OpenedFilesSection, "Count", true, written);
    return;
  }
  const std::int32_t count = std::max(ini.ReadInteger(OpenedFilesSection, "Count", 0), 0);
  ini.RWNum(OpenedFilesSection, "Index", false, index);
  std::int32_t activate = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name;
    ini.RWString(OpenedFilesSection, std::to_string(i), false, name);
    const std::string full = FullPath(name);
    // A document removed since the last run is not asked about at every start; the recent-files
    // list shows it as missing.
    if (name.empty() || !FileOrDirExists(full)) {
      MainLogAdd("Not reopened, no longer there: " + full, mlInformation);
      continue;
    }
    if (OpenFile(full, false) && i == index) activate = Count() - 1;
  }
  if (index >= 0 && activate < 0) activate = std::clamp(index, -1, Count() - 1);
  if (activate != Active) SetActive(activate);
}

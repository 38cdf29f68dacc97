#pragma once
// The document manager: several documents open at once with their whole life cycle (new, open,
// save, save as, copies, moves, delete, revert, close), the questions asked before anything unsaved
// is dropped, minute backups of modified documents, the recent-files list, the documents reopened
// at the next start, the outside-change watch of each open file and the main window's caption. It
// knows nothing about what a document is: the application creates, loads, saves, frees and
// positions documents through seven events, and its active-document data is moved in and out of a
// slot whenever the selection changes.
//
// The "File" and "Window" commands are kept here as a plain menu model (FileMenu, WindowMenu); a
// window turns them into its menu items, sends clicks back by name (Click) and refreshes whenever
// OnUpdateUI fires. Dialogs come through the file-dialog port.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/uDocumentSlot.h"
#include "documents/uMenuModel.h"
#include "documents/uOpenedFileItem.h"
#include "documents/uReopen.h"
#include "platform/uFileDialogs.h"

class TDIniFile;

class TOpenedFiles {
public:
  TOpenedFiles();
  ~TOpenedFiles();
  TOpenedFiles(const TOpenedFiles&) = delete;
  TOpenedFiles& operator=(const TOpenedFiles&) = delete;

  // The first manager created, which the command line's "--file" and "NoOpen" address.
  static TOpenedFiles* Instance();

  // ---- Set by the owner before CreateMenu ----
  // Several documents at once; false: opening or creating a document first closes the active one.
  bool MultiFiles = true;
  // The application's active-document data; nullptr: nothing is moved on a switch.
  TDocumentSlot* Data = nullptr;
  // Where the recent files ("Reopen") and the documents to reopen ("Opened Files") are kept.
  TDIniFile* OptionsFile = nullptr;
  // Without an open dialog "Open..." is disabled; without a save dialog the save-as commands are.
  std::optional<TFileDialogSettings> OpenDialog;
  std::optional<TFileDialogSettings> SaveDialog;
  // Whether the "Window" menu with the document list exists.
  bool HasWindowMenu = true;
  // Every file that makes up the document of that name, its own file first (default: just that
  // file). "Move As...", "Delete..." and "Properties..." act on all of them.
  std::function<std::vector<std::string>(const std::string& fileName)> OnGetFileSet;
  // A document took another name by "Save As..." (already saved under it) or "Move As..." (its
  // files moved): registrations under the old name can follow.
  std::function<void(const std::string& oldName, const std::string& newName, bool moved)> OnRenameFile;
  // The document a file opens as (default: the file itself). A file that belongs to a document's
  // set opens that document, whether it is opened, reopened, dropped or named on the command line,
  // and a name chosen in the save dialog is taken the same way.
  std::function<std::string(const std::string& fileName)> OnDocumentName;
  // The documents inside a folder, for "Open Directory..." and dropped folders (default: the
  // folder itself is handed to OnLoadFromFile).
  std::function<std::vector<std::string>(const std::string& folder)> OnListFolder;
  // Whether Ctrl is held while "Previous Window"/"Next Window" run, and the switcher window shown
  // then (with the step). Without the window the commands step directly.
  std::function<bool()> ControlHeld;
  std::function<void(std::int32_t step)> OnShowSwitcher;
  // The menu model, the window entries or the captions changed: the window refreshes.
  std::function<void()> OnUpdateUI;

  // ---- The seven document events ----
  // A new document: the handler may change item.FileName (here: adds the extension).
  std::function<bool(TOpenedFileItem& item)> OnNewFile;
  // The document's data is about to go (its data is parked in item.Data); the result is not used.
  std::function<bool(TOpenedFileItem& item)> OnFreeFile;
  // Loads the file into the (empty) active data; the handler may change the name.
  std::function<bool(std::string& fileName)> OnLoadFromFile;
  // Saves the active data under the name (a full path).
  std::function<bool(std::string& fileName)> OnSaveToFile;
  // The position text of a document (its data parked in item.Data, or active).
  std::function<std::string(const TOpenedFileItem& item)> OnGetFilePos;
  // Restores the active document's position right after a load.
  std::function<void(const std::string& filePos)> OnSetFilePos;
  // Everything was refreshed: the window redraws.
  std::function<void()> OnChangeFile;

  // Builds the commands and reopens the documents of the last run (unless NoOpen).
  void CreateMenu(bool newWithDialog = false);
  // Writes the state and frees every document without questions (the owner asked CanClose first).
  // Runs once; the destructor calls it for owners that did not.
  void Shutdown();

  // ---- The documents ----
  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  std::int32_t ActiveIndex() const { return Active; }
  std::int32_t NewCount() const { return NewCounter; }
  TOpenedFileItem* GetItem(std::int32_t index) const;
  TOpenedFileItem* ActiveItem() const { return GetItem(Active); }
  // Index of the document of that file (same file after resolving links), or -1.
  std::int32_t IndexOf(const std::string& fileName) const;
  TOpenedFileItem* FindItem(const std::string& fileName) const { return GetItem(IndexOf(fileName)); }

  // ---- Document operations ----
  void NewFile(const std::string& fileName = {}, bool callEvent = true);
  // True when a document was loaded; an open document of that file is activated instead (false).
  bool OpenFile(const std::string& fileName, bool readOnly);
  bool OpenFiles(const std::vector<std::string>& fileNames, bool readOnly);
  bool SaveFile(std::int32_t index, bool askName, bool move, bool copy);
  bool SaveAll();
  bool CloseFile(std::int32_t index);
  bool CloseAll();
  bool CanClose();
  void Modified();
  void ResetModified();
  void Changed();
  void SetActive(std::int32_t index);
  bool DropFiles(const std::vector<std::string>& fileNames);
  void RWState(bool save);
  void UpdateUI();

  // ---- Commands ----
  void OpenCommand();
  void OpenDirectoryCommand();
  void RevertCommand();
  void SaveCommand();
  void DeleteCommand();
  void PropertiesCommand();
  // A "Window" entry (tag = index) or "<none>" (-1).
  void SelectWindow(std::int32_t tag);
  // "Previous Window" (-1) and "Next Window" (+1).
  void StepWindow(std::int32_t step, bool controlHeld);
  // The watch's callback: the file changed outside and the user agreed to reload it.
  void ReloadDocument(const std::string& fileName);

  // ---- Menu model ----
  // The commands inserted at the top of the "File" menu ("Reopen1" carries the recent files).
  std::vector<TMenuEntry> FileMenu() const;
  // "<none>", the documents, a separator, "Previous Window", "Next Window".
  std::vector<TMenuEntry> WindowMenu() const;
  // Runs the command of that entry name; false when no entry has that name.
  bool Click(std::string_view name);
  // The main window's caption and the application's title, as the last UpdateUI made them.
  const std::string& FormCaption() const { return Caption; }
  const std::string& ApplicationTitle() const { return Title; }

  TReopen Reopen;
  // Set by the command-line option "NoOpen": the last documents are not reopened.
  bool NoOpen = false;

private:
  TOpenedFileItem* AddItem();
  TOpenedFileItem& AppendItem();
  void FreeItem(std::int32_t index, bool storePosition);
  bool AskSave(std::int32_t index);
  // Loads a file into a new document at the end and leaves it active; -1 (and the previous
  // selection back) when the load failed.
  std::int32_t LoadNew(const std::string& fileName, bool readOnly);
  // Loads a document's file again beside it; the fresh data is parked in the returned item, the
  // document itself is untouched. nullptr when the load failed.
  std::unique_ptr<TOpenedFileItem> LoadBeside(std::int32_t index);
  void StorePosition(const TOpenedFileItem& item);
  std::string DocumentName(const std::string& fileName) const;
  void Watch(const std::string& fileName);
  void Unwatch(const std::string& fileName);
  std::vector<std::string> FileSet(const std::string& fileName) const;
  bool MoveFileSet(const std::string& from, const std::string& to);
  bool DeleteFileSet(const std::string& fileName);
  void OpenFolder(const std::string& folder, bool& any);
  void UpdateCaptions();
  void RunFileCommand(std::string_view name);

  std::vector<std::unique_ptr<TOpenedFileItem>> Items;
  std::int32_t Active = -1;
  std::int32_t NewCounter = 0;
  std::vector<TMenuEntry> FileEntries;
  std::string Caption;
  std::string Title;
  bool ShutDown = false;
};

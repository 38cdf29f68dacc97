#pragma once
// The port to the desktop's file dialogs: choosing files to open, a name to save under, a folder,
// and showing the properties of a document's files. The desktop program installs native dialogs;
// headless, answers come from a script (tests) and every request is recorded.

#include <deque>
#include <string>
#include <vector>

// What a file dialog is set up with. The filter uses the "Description (*.ext)|*.ext|..." form of
// the file utilities.
struct TFileDialogSettings {
  std::string Title;
  std::string Filter;
  bool MultiSelect = false;     // several files may be chosen
  bool MustExist = false;       // the chosen path and file must exist
  bool OverwritePrompt = false; // choosing an existing file asks before it is replaced
};

// One entry of a filter: its description without the pattern list, and the patterns. "*.*" is
// "*" on Linux, where a file name need not contain a dot.
struct TFilterEntry {
  std::string Description;
  std::vector<std::string> Patterns;
  bool operator==(const TFilterEntry&) const = default;
};
std::vector<TFilterEntry> ParseDialogFilter(const std::string& filter);

// One dialog as it was asked for: the kind ("open", "save", "folder", "properties"), where it
// started and with which settings.
struct TFileDialogRequest {
  std::string Kind;
  TFileDialogSettings Settings;
  std::string Folder;             // initial folder
  std::string Name;               // preset file name (open, save) or the folder to start in
  std::vector<std::string> Files; // the files shown by "properties"
};

class TFileDialogs {
public:
  virtual ~TFileDialogs() = default;
  // The chosen files (full paths) and whether the user asked to open them read-only; false when
  // cancelled.
  virtual bool Open(const TFileDialogSettings& settings, const std::string& folder, const std::string& name,
                    std::vector<std::string>& fileNames, bool& readOnly) = 0;
  // The chosen name (full path); false when cancelled.
  virtual bool Save(const TFileDialogSettings& settings, const std::string& folder, const std::string& name,
                    std::string& fileName) = 0;
  // A folder (full path, ending with "/"); false when cancelled.
  virtual bool BrowseFolder(const std::string& title, const std::string& start, std::string& folder) = 0;
  // Names, sizes, times and permissions of the files; the first is the document's own file.
  virtual void ShowProperties(const std::vector<std::string>& fileNames) = 0;
};

// Answers in the order they were scripted; a dialog without a scripted answer is cancelled.
class TScriptedFileDialogs : public TFileDialogs {
public:
  bool Open(const TFileDialogSettings& settings, const std::string& folder, const std::string& name,
            std::vector<std::string>& fileNames, bool& readOnly) override;
  bool Save(const TFileDialogSettings& settings, const std::string& folder, const std::string& name,
            std::string& fileName) override;
  bool BrowseFolder(const std::string& title, const std::string& start, std::string& folder) override;
  void ShowProperties(const std::vector<std::string>& fileNames) override;

  // The next dialog of any kind is accepted with these names (one for save and folder dialogs).
  void Accept(std::vector<std::string> fileNames, bool readOnly = false) {
    Script.push_back({true, std::move(fileNames), readOnly});
  }
  void Cancel() { Script.push_back({false, {}, false}); }

  std::vector<TFileDialogRequest> Requests;

private:
  struct TAnswer {
    bool Accepted = false;
    std::vector<std::string> FileNames;
    bool ReadOnly = false;
  };
  TAnswer Next();
  std::deque<TAnswer> Script;
};

// The installed dialogs; a scripted set without answers (every dialog cancelled) until
// SetFileDialogs is called.
TFileDialogs& FileDialogs();
// Installs dialogs (nullptr restores the default). The caller keeps ownership.
void SetFileDialogs(TFileDialogs* dialogs);

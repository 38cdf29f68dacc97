#include "platform/uFileDialogs.h"

namespace {
TFileDialogs* installed = nullptr;
}

TScriptedFileDialogs::TAnswer TScriptedFileDialogs::Next() {
  if (Script.empty()) return {};
  TAnswer answer = std::move(Script.front());
  Script.pop_front();
  return answer;
}

bool TScriptedFileDialogs::Open(const TFileDialogSettings& settings, const std::string& folder,
                                const std::string& name, std::vector<std::string>& fileNames,
                                bool& readOnly) {
  Requests.push_back({"open", settings, folder, name, {}});
  TAnswer answer = Next();
  if (!answer.Accepted || answer.FileNames.empty()) return false;
  fileNames = std::move(answer.FileNames);
  readOnly = answer.ReadOnly;
  return true;
}

bool TScriptedFileDialogs::Save(const TFileDialogSettings& settings, const std::string& folder,
                                const std::string& name, std::string& fileName) {
  Requests.push_back({"save", settings, folder, name, {}});
  TAnswer answer = Next();
  if (!answer.Accepted || answer.FileNames.empty()) return false;
  fileName = answer.FileNames.front();
  return true;
}

bool TScriptedFileDialogs::BrowseFolder(const std::string& title, const std::string& start,
                                        std::string& folder) {
  Requests.push_back({"folder", {title, {}, false, true, false}, start, start, {}});
  TAnswer answer = Next();
  if (!answer.Accepted || answer.FileNames.empty()) return false;
  folder = answer.FileNames.front();
  return true;
}

void TScriptedFileDialogs::ShowProperties(const std::vector<std::string>& fileNames) {
  Requests.push_back({"properties", {}, {}, {}, fileNames});
}

TFileDialogs& FileDialogs() {
  static TScriptedFileDialogs cancelling;
  return installed ? *installed : cancelling;
}

void SetFileDialogs(TFileDialogs* dialogs) {
  installed = dialogs;
}

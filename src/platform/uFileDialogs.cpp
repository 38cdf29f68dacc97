#include "platform/uFileDialogs.h"

namespace {
TFileDialogs* installed = nullptr;
}

std::vector<TFilterEntry> ParseDialogFilter(const std::string& filter) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= filter.size();) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<TFilterEntry> entries;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry entry;
    entry.Description = parts[i];
    // "Tournament Info (*.tin)" shows its patterns itself; the dialog adds them again.
    if (const auto open = entry.Description.rfind(" ("); open != std::string::npos && entry.Description.back() == ')')
      entry.Description.resize(open);
    for (std::size_t start = 0; start <= parts[i + 1].size();) {
      const std::size_t semicolon = parts[i + 1].find(';', start);
      std::string pattern = parts[i + 1].substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
      if (pattern == "*.*") pattern = "*";
      if (!pattern.empty()) entry.Patterns.push_back(pattern);
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
    if (!entry.Patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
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

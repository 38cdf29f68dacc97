#pragma once
// The file dialogs of the desktop program: the platform's own open, save and folder dialogs with
// the tournament filters, and the properties window of a document's files.

#include "platform/uFileDialogs.h"

class QWidget;

class TQtFileDialogs : public TFileDialogs {
public:
  bool Open(const TFileDialogSettings& settings, const std::string& folder, const std::string& name,
            std::vector<std::string>& fileNames, bool& readOnly) override;
  bool Save(const TFileDialogSettings& settings, const std::string& folder, const std::string& name,
            std::string& fileName) override;
  bool BrowseFolder(const std::string& title, const std::string& start, std::string& folder) override;
  void ShowProperties(const std::vector<std::string>& fileNames) override;
};

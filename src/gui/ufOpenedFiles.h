#pragma once
// The opened-files window: the document switcher that Ctrl+Tab opens over the main window. A
// small window that stays on top with one grid of the open documents and their statistics; while
// Ctrl is held, Tab and Shift+Tab move the selection, releasing Ctrl activates the selected
// document and closes the window, Escape closes it without switching. The rules are those of
// documents/ufOpenedFiles.h.

#include <QDialog>

#include "documents/ufOpenedFiles.h"
#include "gui/uTranslateForm.h"

class TDIniFile;
class TDView;
class TOpenedFiles;

class TfOpenedFiles : public QDialog, public TTranslatable {
  Q_OBJECT
public:
  // options: where the window's placement and the grid's column layout are kept (none: not kept).
  TfOpenedFiles(TOpenedFiles& files, TDIniFile* options, QWidget* parent = nullptr);
  ~TfOpenedFiles() override;

  // Opens the switcher moved by step from the active document; modal: runs until it closes.
  void Popup(std::int32_t step, bool modal = true);
  // The grid shows the manager's documents again.
  void RefreshGrid();
  // The column captions in a new language.
  void TranslateTexts(const std::function<QString(const QString&)>& translate) override;

  TDView* DViewOpenedFiles = nullptr;
  TOpenedFilesSwitch Switch;

protected:
  void reject() override;

private:
  void ShowSelection();

  TDIniFile* Options = nullptr;
};

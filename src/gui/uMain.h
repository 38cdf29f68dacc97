#pragma once
// The main window: the program's frame with its menus and the name of the active tournament. It
// owns the document manager (the open tournaments), whose "File" and "Window" commands it shows and
// whose events it answers with the tournament file set.

#include <QMainWindow>
#include <QString>

#include <memory>

#include "documents/uOpenedFiles.h"
#include "documents/uTourDocuments.h"

class QMenu;
class QAction;
class TDIniFile;
class TMenuBinder;
class TfOpenedFiles;
class TfTable;
class TfDesk;

class TfMain : public QMainWindow {
  Q_OBJECT
public:
  // options: the main options file, where the recent and the open documents are kept (none: they
  // are not kept).
  explicit TfMain(TDIniFile* options = nullptr, QWidget* parent = nullptr);
  ~TfMain() override;

  // The name painted in the client area; empty while no tournament is active.
  void SetTournamentName(const QString& name);
  QString TournamentName() const { return FTournamentName; }

  // Recomputes the active tournament's standings up to the shown round and brings the view
  // windows and the menus up to date: the one road every change takes after it changed the data.
  void Refresh();
  // Reports a change of the active tournament to the document manager (it may write a backup).
  void MarkModified();

  QMenu* File1 = nullptr;
  QMenu* Tournament1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Options1 = nullptr;
  QMenu* Window1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* ExportToHTML1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Table1 = nullptr;       // "View Table": checked while the table window is shown
  QAction* DeskResults1 = nullptr; // "View Desks": checked while the desks window is shown

  // The two view windows, made when the main window is first shown.
  TfTable* fTable = nullptr;
  TfDesk* fDesk = nullptr;

  // The open tournaments (component OpenedFiles) and their view as tournament documents.
  TOpenedFiles OpenedFiles;
  std::unique_ptr<TTourDocuments> Documents;
  // The Ctrl+Tab switcher, made on first use.
  TfOpenedFiles* fOpenedFiles = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void UpdateDocumentUI();

  QString FTournamentName;
  TDIniFile* FOptions = nullptr;
  TMenuBinder* FileCommands = nullptr;
  TMenuBinder* WindowCommands = nullptr;
};

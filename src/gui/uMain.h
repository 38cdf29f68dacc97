#pragma once
// The main window: the program's frame with its menus and the name of the active tournament. It
// owns the document manager (the open tournaments), whose "File" and "Window" commands it shows and
// whose events it answers with the tournament file set, and it carries the tournament commands:
// pairing the next round (cancellable while the search runs), deleting rounds, stepping between
// rounds, the tournament options, the export and the two view windows. The rules of all of them
// are tournament/uMainCommands; this window binds them to menu items and keeps everything in step.

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "documents/uOpenedFiles.h"
#include "documents/uTourDocuments.h"
#include "gui/uTranslateForm.h"

class QMenu;
class QAction;
class QToolBar;
class TDIniFile;
class TMenuBinder;
class TfOpenedFiles;
class TfTable;
class TfDesk;
class TfTournamentOptions;
class TPairingGuard;

class TfMain : public QMainWindow, public TTranslatable {
  Q_OBJECT
public:
  // options: the main options file, where the window's options, the recent and the open documents
  // are kept (none: they are not kept).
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
  // The menu update: every item's enabled state, the "Select Round" items, the running pairing.
  void UpdateMenus();

  // The commands, also reachable by their items.
  void CreatePairing1Click();
  void CancelPairing1Click();
  void DeleteRounds1Click();
  void CheckPairings1Click();
  void TournamentOptions1Click();
  void ArangeWindows1Click();
  void Undo1Click();
  void Redo1Click();
  // The tournament options dialog for a tournament (the active one, or a new one before it is
  // active); made once.
  void ShowTournamentOptions(TTour& tour);

  // The round items are made in the current language: a change of language makes them again.
  void TranslateTexts(const std::function<QString(const QString&)>& translate) override;

  // Reads (save false) or writes (save true) the options of section "Options" and the placement.
  void RWOptions(TDIniFile& ini, bool save);

  QMenu* File1 = nullptr;
  QMenu* Edit1 = nullptr; // "Undo <what>" and "Redo <what>" of the active tournament
  QMenu* Tournament1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Options1 = nullptr;
  QMenu* Window1 = nullptr;
  QMenu* Help1 = nullptr;
  QToolBar* PanelTool = nullptr; // the tool bar, built from the menu
  QMenu* Select1 = nullptr; // "Select Round": one item per round, rebuilt by the menu update
  QAction* ExportToHTML1 = nullptr;
  QAction* ExportToTRF1 = nullptr;
  QAction* ImportFromTRF1 = nullptr;
  QAction* PrintPairings1 = nullptr;
  QAction* PrintStandings1 = nullptr;
  QAction* PrintCrossTable1 = nullptr;
  QAction* ExportToPDF1 = nullptr;
  QAction* FileExtensions1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* CreatePairing1 = nullptr;
  QAction* CancelPairing1 = nullptr;
  QAction* DeleteRounds1 = nullptr;
  QAction* CheckPairings1 = nullptr;
  QAction* TournamentOptions1 = nullptr;
  QAction* Previous1 = nullptr;
  QAction* Next1 = nullptr;
  QAction* Table1 = nullptr;       // "View Table": checked while the table window is shown
  QAction* DeskResults1 = nullptr; // "View Desks": checked while the desks window is shown
  QAction* ArangeWindows1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;

  // The two view windows, made when the main window is first shown.
  TfTable* fTable = nullptr;
  TfDesk* fDesk = nullptr;
  TfTournamentOptions* fTournamentOptions = nullptr;

  // The open tournaments (component OpenedFiles) and their view as tournament documents.
  TOpenedFiles OpenedFiles;
  std::unique_ptr<TTourDocuments> Documents;
  // The Ctrl+Tab switcher, made on first use.
  TfOpenedFiles* fOpenedFiles = nullptr;

  // The last file the player import read (option "PlayerFileName", relative to the program's folder).
  std::string PlayerFileName;
  // What "File Extensions..." shows (the shell's file-type window); the item is hidden without it.
  std::function<void(QWidget* parent)> OnFileExtensions;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void CreateMenus();
  // The File items that take a tournament to other programs and to paper (uMainFileCommands.cpp).
  void CreateExchangeCommands();
  void ExportToTRF1Click();
  void ImportFromTRF1Click();
  void ExportToPDF1Click();
  void PrintPairings1Click();
  void PrintStandings1Click();
  void PrintCrossTable1Click();
  // The file of the active document; "" without one.
  std::string ActiveFileName() const;
  QAction* AddCommand(QMenu* menu, int item, void (TfMain::*click)());
  void UpdateDocumentUI();
  // The first start's arrangement, once the window manager has framed the windows (at most
  // triesLeft checks, 50 ms apart).
  void ArrangeWhenFramed(int triesLeft);
  void PairingStateChanged();
  // The change just made becomes a step of the active tournament's undo history.
  void RecordChange();
  // After an undo or redo: the document is modified unless it is back where it was saved.
  void AfterUndo(bool changed);

  QString FTournamentName;
  TDIniFile* FOptions = nullptr;
  TMenuBinder* FileCommands = nullptr;
  TMenuBinder* WindowCommands = nullptr;
  TMenuBinder* SelectRounds = nullptr;
  // While a pairing runs: lets only its cancel through from the user.
  std::unique_ptr<TPairingGuard> Guard;
  bool FirstStart = false;
  // The program was activated while a pairing ran: the changed-files check comes after it.
  bool ActivatedWhilePairing = false;
};

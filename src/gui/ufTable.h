#pragma once
// The table window: the players of the active tournament with their standings up to the shown
// round and, on request, the cross table of their games, in one grid. Its pop-up menu adds, edits,
// deletes and imports players, renumbers their lots and shows the rating statistics. Every rule is
// in tournament/uTable.h; the window builds the grid and the menu and passes their events on.

#include <memory>

#include "gui/uTranslateForm.h"
#include "gui/uViewWindow.h"
#include "tournament/uTable.h"

class QMenu;
class TDView;
class TfPlayer;
class TfAbsence;

class TfTable : public TViewWindow, public TTranslatable {
  Q_OBJECT
public:
  explicit TfTable(TfMain& main);
  ~TfTable() override;

  // Opens the pop-up menu at a point of the grid's viewport, its items enabled for the moment.
  void PopupAt(const QPoint& viewportPoint);
  // The player dialog, made on first use.
  TfPlayer* PlayerDialog();

  void TranslateTexts(const std::function<QString(const QString&)>& translate) override;

  TDView* DViewTable = nullptr;
  QMenu* PopupMenuTable = nullptr;
  QAction* CrossTable1 = nullptr;
  QAction* CrossRound1 = nullptr;
  QAction* CrossRank1 = nullptr;
  QAction* Add1 = nullptr;
  QAction* Edit1 = nullptr;
  QAction* Delete1 = nullptr;
  QAction* ImportPlayers1 = nullptr;
  QMenu* ReorderLot1 = nullptr;
  QAction* ReorderLots1 = nullptr;   // by creation
  QAction* RandomizeLots2 = nullptr; // by rating
  QAction* RandomizeLots1 = nullptr; // randomly
  QAction* ShowStatistics1 = nullptr;
  QAction* Absence1 = nullptr;     // "Byes and Withdrawals..."
  QAction* KeepApart1 = nullptr;   // the two selected players must not meet
  QAction* AllowToMeet1 = nullptr; // ... may meet again
  std::unique_ptr<TTableGrid> Table;

protected:
  void DoRefresh() override;
  void RWOptions(TDIniFile& ini, bool save) override;

private:
  void UpdatePopup();
  void ViewOptionClick();
  void AddEditClick(int tag);
  void DeleteClick();
  void ReorderLotsClick(int tag);
  void ImportPlayersClick();
  void ShowStatisticsClick();
  void AbsenceClick();

  TfAbsence* fAbsence = nullptr;

  TMainCommandHost Host;
  TfPlayer* fPlayer = nullptr;
};

#include "gui/ufTable.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include <exception>

#include "gui/uDView.h"
#include "gui/uMain.h"
#include "gui/uRWWidgets.h"
#include "gui/ufAbsence.h"
#include "gui/ufPlayer.h"
#include "shell/uCommon.h"
#include "storage/uDIniFile.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "tournament/uPlayerStatistics.h"

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(Translate(text));
}

// Runs a command of the window; an error it did not expect is logged, never passed to Qt.
template <class TCall> void Guard(TCall&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    LogException(e, "TfTable");
  }
}

} // namespace

TfTable::TfTable(TfMain& main) : TViewWindow(main, "fTable", main.Table1) {
  Host.MarkModified = [this] { Main.MarkModified(); };
  Host.Refresh = [this] { Main.Refresh(); };
  setWindowTitle("Table");
  resize(900, 420);

  DViewTable = new TDView(this);
  DViewTable->setObjectName("DViewTable");
  DViewTable->Name = "DViewTable";
  DViewTable->OwnerName = "fTable";
  DViewTable->setAccessibleName(Tr("Table"));
  Table = std::make_unique<TTableGrid>(*DViewTable, ActiveTour);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DViewTable);

  PopupMenuTable = new QMenu(this);
  PopupMenuTable->setObjectName("PopupMenuTable");
  auto item = [this](QMenu* menu, const char* name, const char* caption, int tag, auto command) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, command, tag] { Guard([&] { command(this, tag); }); });
    return action;
  };
  auto option = [this](const char* name, const char* caption) {
    QAction* action = PopupMenuTable->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setChecked(true);
    connect(action, &QAction::triggered, this, [this] { Guard([this] { ViewOptionClick(); }); });
    return action;
  };
  const auto addEdit = [](TfTable* self, int tag) { self->AddEditClick(tag); };
  const auto reorder = [](TfTable* self, int tag) { self->ReorderLotsClick(tag); };
  CrossTable1 = option("CrossTable1", "Cross Table");
  CrossRound1 = option("CrossRound1", "|- Round / Player");
  CrossRank1 = option("CrossRank1", "|-- Rank / Lot");
  PopupMenuTable->addSeparator();
  Add1 = item(PopupMenuTable, "Add1", "Add...", 1, addEdit);
  Edit1 = item(PopupMenuTable, "Edit1", "Edit...", 0, addEdit);
  PopupMenuTable->setDefaultAction(Edit1);
  Delete1 = item(PopupMenuTable, "Delete1", "Delete...", 0, [](TfTable* self, int) { self->DeleteClick(); });
  PopupMenuTable->addSeparator();
  // The tournament day: who misses a round, and who must not be paired with whom.
  Absence1 = item(PopupMenuTable, "Absence1", "&Byes and Withdrawals...", 0,
                  [](TfTable* self, int) { self->AbsenceClick(); });
  Absence1->setShortcut(QKeySequence("Ctrl+B"));
  Absence1->setShortcutContext(Qt::WidgetShortcut);
  DViewTable->addAction(Absence1);
  KeepApart1 = item(PopupMenuTable, "KeepApart1", "&Keep Apart", 1, [](TfTable* self, int) {
    self->Table->KeepApartCommand(true, self->Host);
  });
  AllowToMeet1 = item(PopupMenuTable, "AllowToMeet1", "Allow to &Meet", 0, [](TfTable* self, int) {
    self->Table->KeepApartCommand(false, self->Host);
  });
  PopupMenuTable->addSeparator();
  ImportPlayers1 = item(PopupMenuTable, "ImportPlayers1", "Import Players...", 0,
                        [](TfTable* self, int) { self->ImportPlayersClick(); });
  ReorderLot1 = PopupMenuTable->addMenu("Reorder Lots");
  ReorderLot1->setObjectName("ReorderLot1");
  ReorderLots1 = item(ReorderLot1, "ReorderLots1", "Reorder Lots by Creation", rlCreation, reorder);
  RandomizeLots2 = item(ReorderLot1, "RandomizeLots2", "Reorder Lots by Rating", rlRating, reorder);
  RandomizeLots1 = item(ReorderLot1, "RandomizeLots1", "Reorder Lots Randomly", rlRandom, reorder);
  PopupMenuTable->addSeparator();
  ShowStatistics1 = item(PopupMenuTable, "ShowStatistics1", "Show Statistics...", 0,
                         [](TfTable* self, int) { self->ShowStatisticsClick(); });
  TranslateMenu(PopupMenuTable);

  DViewTable->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DViewTable, &QWidget::customContextMenuRequested, this, &TfTable::PopupAt);
  // A double click on a player, or Enter on the focused one, edits; the Delete key deletes.
  DViewTable->OnDblClick = [this](TDViewState& grid) {
    if (grid.HotPosition() >= 0 && grid.HotColumn() >= 0 && grid.FocusedRow() >= 0 && Table->MenuState().Edit)
      AddEditClick(0);
  };
  DViewTable->OnKeyDown = [this](TDViewState& grid, TKeyCode& key, TShiftState shift) {
    // Ctrl+B reaches the grid when the item is disabled for a menu shown without a selection.
    if (shift == ssCtrl && key == KeyOf('B')) {
      key = kcNone;
      AbsenceClick();
      return;
    }
    if (shift != ssNone) return;
    if (key == kcReturn) {
      key = kcNone;
      if (grid.FocusedRow() >= 0 && Table->MenuState().Edit) AddEditClick(0);
    } else if (key == kcDelete) {
      key = kcNone;
      DeleteClick();
    }
  };
  ReadOptions();
}

TfTable::~TfTable() = default;

TfPlayer* TfTable::PlayerDialog() {
  if (fPlayer == nullptr) fPlayer = new TfPlayer(Host, this);
  return fPlayer;
}

void TfTable::TranslateTexts(const std::function<QString(const QString&)>& translate) {
  Table->SetCaptions([&](const char* text) { return translate(QString::fromUtf8(text)).toStdString(); });
  DViewTable->setAccessibleName(translate("Table"));
  ViewRefresh();
}

void TfTable::RWOptions(TDIniFile& ini, bool save) {
  TViewWindow::RWOptions(ini, save);
  for (QAction* option : {CrossTable1, CrossRank1, CrossRound1}) RWMenuItem(ini, "Options", option, save);
  DViewTable->ReadWriteLayout(ini, save);
  Table->Options = {CrossTable1->isChecked(), CrossRound1->isChecked(), CrossRank1->isChecked()};
}

void TfTable::DoRefresh() {
  const bool active = ActiveTour != nullptr;
  for (QAction* action : {Add1, Edit1, Delete1, ShowStatistics1, Absence1}) action->setEnabled(active);
  setWindowTitle(QString::fromStdString(TableCaption(ActiveTour)));
  Table->Refresh();
}

void TfTable::UpdatePopup() {
  const TTableMenuState state = Table->MenuState();
  CrossRound1->setEnabled(state.CrossRound);
  CrossRank1->setEnabled(state.CrossRank);
  Add1->setEnabled(state.Add);
  Edit1->setEnabled(state.Edit);
  Delete1->setEnabled(state.Delete);
  ImportPlayers1->setEnabled(state.ImportPlayers);
  ReorderLot1->menuAction()->setEnabled(state.ReorderLots);
  for (QAction* action : {ReorderLots1, RandomizeLots2, RandomizeLots1})
    action->setEnabled(state.ReorderLots);
  ShowStatistics1->setEnabled(state.ShowStatistics);
  Absence1->setEnabled(state.Absence);
  KeepApart1->setEnabled(state.KeepApart);
  AllowToMeet1->setEnabled(state.AllowToMeet);
}

void TfTable::PopupAt(const QPoint& viewportPoint) {
  UpdatePopup();
  PopupMenuTable->popup(DViewTable->viewport()->mapToGlobal(viewportPoint));
}

void TfTable::ViewOptionClick() {
  Table->Options = {CrossTable1->isChecked(), CrossRound1->isChecked(), CrossRank1->isChecked()};
  DoRefresh();
}

void TfTable::AddEditClick(int tag) {
  TTour* tour = ActiveTour;
  if (tour == nullptr) return;
  if (tag == 1) {
    if (Table->MenuState().Add) PlayerDialog()->Execute(*tour, tour->PlayerCount);
    return;
  }
  // One dialog after the other, in the order the rows are shown.
  for (const std::int32_t player : Table->EditTargets()) {
    if (ActiveTour != tour || player >= tour->PlayerCount) break;
    PlayerDialog()->Execute(*tour, player);
  }
}

void TfTable::DeleteClick() {
  Table->DeleteCommand(Host);
}

void TfTable::ReorderLotsClick(int tag) {
  if (ActiveTour != nullptr && Table->MenuState().ReorderLots) ReorderLotsCommand(*ActiveTour, tag, Host);
}

void TfTable::ImportPlayersClick() {
  if (ActiveTour != nullptr && Table->MenuState().ImportPlayers)
    ImportPlayersCommand(*ActiveTour, MainIni(), Host);
}

void TfTable::AbsenceClick() {
  TTour* tour = ActiveTour;
  const std::vector<std::int32_t> players = Table->EditTargets();
  if (tour == nullptr || players.empty()) return;
  if (fAbsence == nullptr) fAbsence = new TfAbsence(Host, this);
  fAbsence->Execute(*tour, players);
}

void TfTable::ShowStatisticsClick() {
  if (ActiveTour != nullptr) ShowPlayerStatistics(*ActiveTour);
}

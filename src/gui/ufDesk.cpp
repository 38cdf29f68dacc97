#include "gui/ufDesk.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/uTexts.h"
#include "gui/uDView.h"
#include "gui/uGridMenu.h"
#include "gui/uMain.h"
#include "gui/uRWWidgets.h"
#include "gui/uTranslateForm.h"
#include "platform/uInputDialogs.h"
#include "storage/uDIniFile.h"
#include "text/uDictionary.h"
#include "tournament/uMainCommands.h"

namespace {
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
} // namespace

TfDesk::TfDesk(TfMain& main) : TViewWindow(main, "fDesk", main.DeskResults1) {
  setWindowTitle(Q(Translate("Desks")));

  DViewDesk = new TDView(this);
  DViewDesk->setObjectName("DViewDesk");
  DViewDesk->Name = "DViewDesk";
  DViewDesk->OwnerName = "fDesk";
  DViewDesk->setAccessibleName(Q(Translate("Desks")));
  // The rows pair up by desk; sorting would tear the pairs apart. A column is as wide as its
  // widest content and at least as wide as its caption, so no heading is cut short.
  for (int column = 0; column < DeskColumnCount; ++column) {
    const TDeskColumnInfo& info = DeskColumns[static_cast<std::size_t>(column)];
    const std::string caption = Caption(info.Caption);
    DViewDesk->AddColumn(caption,
                         std::max(DViewDesk->MeasureWidth(DeskColumnSample(column)) * info.WidthFactor,
                                  DViewDesk->MeasureWidth(caption)),
                         false, false, info.Alignment);
  }
  DViewDesk->OnGetData = [this](TDViewState&, std::string& data, std::int32_t column, std::int32_t row,
                                const TRect&) {
    if (ActiveTour == nullptr) return;
    const std::int32_t desks = DeskRowCount(ActiveTour);
    if (row < desks)
      data = DeskCellText(*ActiveTour, column, row);
    else if (static_cast<std::size_t>(row - desks) < Unseated.size())
      data = UnseatedCellText(*ActiveTour, column, Unseated[static_cast<std::size_t>(row - desks)]);
  };
  PopupMenuDesks = new QMenu(this);
  PopupMenuDesks->setObjectName("PopupMenuDesks");
  // Its items are typed with their own keys on the grid, which the menu shows beside them.
  PopupMenuDesks->setProperty("noAccessKeys", true);
  Results = new QActionGroup(this);
  Results->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const TDeskMenuItem& item = DeskMenuItems[i];
    if (i == static_cast<std::size_t>(ResultCount)) PopupMenuDesks->addSeparator()->setObjectName("N1");
    if (i == static_cast<std::size_t>(FirstHandPairingItem)) PopupMenuDesks->addSeparator()->setObjectName("N2");
    QAction* action = PopupMenuDesks->addAction(Q(item.Caption));
    action->setObjectName(item.Name);
    action->setData(item.Tag);
    QList<QKeySequence> keys;
    for (const char* key : item.Keys)
      if (key != nullptr) keys << QKeySequence(QString::fromLatin1(key));
    // A letter typed with Shift (a capital, as the menu shows it) is the same key.
    for (const char* key : item.Keys)
      if (key != nullptr && key[0] >= 'A' && key[0] <= 'Z' && key[1] == '\0')
        keys << QKeySequence(QString("Shift+") + key);
    action->setShortcuts(keys);
    // The keys belong to the grid: they type nothing elsewhere (the filter box, a dialog).
    action->setShortcutContext(Qt::WidgetShortcut);
    DViewDesk->addAction(action);
    if (item.Tag >= 0) {
      action->setCheckable(true);
      Results->addAction(action);
    }
    connect(action, &QAction::triggered, this, [this, tag = item.Tag] { ItemClick(tag); });
    Items[i] = action;
  }
  RatingExpected1 = findChild<QAction*>("RatingExpected1");
  SwapPlayers1 = findChild<QAction*>("SwapPlayers1");
  Comment1 = findChild<QAction*>("Comment1");
  TranslateMenu(PopupMenuDesks);
  BindGridMenu(DViewDesk, PopupMenuDesks);
  // Enter (or a double click) on a row offers the same menu, for keyboards without a menu key.
  DViewDesk->OnDblClick = [this](TDViewState&) { PopupGridMenuAtFocus(DViewDesk, PopupMenuDesks); };
  connect(PopupMenuDesks, &QMenu::aboutToShow, this, &TfDesk::PopupMenuDesksPopup);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DViewDesk);
  std::int32_t width = 0;
  for (const TColumn& column : DViewDesk->Columns()) width += column.Width;
  resize(width + 24, 420);
  UpdateEnabled();
  ReadOptions();
}

void TfDesk::RWOptions(TDIniFile& ini, bool save) {
  TViewWindow::RWOptions(ini, save);
  DViewDesk->ReadWriteLayout(ini, save);
}

void TfDesk::TranslateTexts(const std::function<QString(const QString&)>&) {
  SetTexts();
}

void TfDesk::SetTexts() {
  setWindowTitle(Q(Translate("Desks") + ViewCaptionSuffix(ActiveTour)));
  DViewDesk->setAccessibleName(Q(Translate("Desks")));
  // The caption table may have been translated again since the columns were made.
  for (int column = 0; column < DeskColumnCount; ++column)
    DViewDesk->SetCaptionFitting(column, Caption(DeskColumns[static_cast<std::size_t>(column)].Caption));
}

void TfDesk::DoRefresh() {
  SetTexts();
  Unseated = ActiveTour != nullptr ? UnseatedPlayers(*ActiveTour, ActiveTour->CurrentRound)
                                   : std::vector<std::int32_t>();
  DViewDesk->SetRowCount(DeskRowCount(ActiveTour) + static_cast<std::int32_t>(Unseated.size()));
  DViewDesk->DataChanged();
  UpdateEnabled();
}

void TfDesk::UpdateEnabled() {
  // The keys follow the items: in the presentation they do nothing.
  const bool enabled = DeskMenuEnabled(ActiveTour, PairingRunning);
  for (QAction* action : Items) action->setEnabled(enabled);
  // A round can be paired by hand only while none of its games has a result.
  const bool byHand = HandPairingMenuEnabled(ActiveTour, PairingRunning);
  for (std::size_t i = FirstHandPairingItem; i < Items.size(); ++i) Items[i]->setEnabled(byHand);
}

void TfDesk::HandPairingClick(int tag) {
  if (!HandPairingMenuEnabled(ActiveTour, PairingRunning)) return;
  if (!HandPairingCommand(*ActiveTour, tag, CommandRows(), Unseated)) return;
  DViewDesk->ClearSelection();
  Main.MarkModified();
  Main.Refresh();
}

void TfDesk::PopupMenuDesksPopup() {
  UpdateEnabled();
  for (QAction* action : Results->actions()) action->setChecked(false);
  const int checked = DeskMenuCheckedResult(ActiveTour, DViewDesk->FocusedRow());
  if (checked >= 0 && checked < ResultCount) Items[static_cast<std::size_t>(checked)]->setChecked(true);
}

std::vector<std::int32_t> TfDesk::CommandRows() const {
  return DeskCommandRows(DViewDesk->SelectedRows(), DViewDesk->FocusedRow());
}

void TfDesk::ItemClick(int tag) {
  if (!DeskMenuEnabled(ActiveTour, PairingRunning)) return;
  if (tag == SwapPlayersTag) {
    SwapPlayers1Click();
  } else if (tag <= ExchangeTag) {
    HandPairingClick(tag);
  } else if (tag == CommentTag) {
    Comment1Click();
  } else {
    SetResult1Click(tag);
  }
}

void TfDesk::SetResult1Click(int tag) {
  const std::vector<std::int32_t> rows = CommandRows();
  if (!SetResult(*ActiveTour, rows, tag)) return;
  Main.MarkModified();
  Main.Refresh();
  const std::int32_t next = DeskRowAfterResult(rows, DeskRowCount(ActiveTour));
  if (next >= 0)
    DViewDesk->Select(std::max(DViewDesk->FocusedColumn(), 0), DViewDesk->PositionOf(next), ssNone);
}

void TfDesk::SwapPlayers1Click() {
  if (!SwapPlayers(*ActiveTour, CommandRows())) return;
  Main.MarkModified();
  Main.Refresh();
}

void TfDesk::Comment1Click() {
  const bool stored = CommentDesks(*ActiveTour, CommandRows(), [](std::int32_t desk, std::string& text) {
    const auto typed = InputDialogs().InputText(CommentCaption(desk), Caption(ciComment), text);
    if (!typed) return false;
    text = *typed;
    return true;
  });
  if (stored) Main.MarkModified();
  // A comment changes no standing: this window alone shows it.
  ViewRefresh();
}

/*
 * Shows the list of file types in a grid and runs register and unregister commands on its rows.
 * One table of menu items yields both the pop-up actions and the buttons, and each button triggers
 * its action, so a command has a single path: FileTypeCommand, then Renew. Renew tests the types
 * again and redraws everything that depends on them. The grid reads the shared FileTypes() list
 * while drawing and keeps no copy.
 */
#include "gui/ufFileExt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/uDView.h"
#include "gui/uGridMenu.h"
#include "gui/uRWWidgets.h"
#include "gui/uTranslateForm.h"
#include "shell/uCommon.h"
#include "shell/uFileExt.h"
#include "storage/uDIniFile.h"
#include "text/uDictionary.h"

TfFileExt::TfFileExt(QWidget* parent) : QDialog(parent) {
  setObjectName("fFileExt");
  setWindowTitle("File Extensions");
  DViewFileExtensions = new TDView(this);
  DViewFileExtensions->setObjectName("DViewFileExtensions");
  DViewFileExtensions->Name = "DViewFileExtensions";
  DViewFileExtensions->OwnerName = "fFileExt";
  DViewFileExtensions->setAccessibleName(QString::fromStdString(Translate("File Extensions")));
  for (int column = 0; column < FileTypeColumnCount; ++column) {
    const std::string caption = Translate(FileTypeColumnCaptions[static_cast<std::size_t>(column)]);
    // The extension column fits its widest name and its heading.
    DViewFileExtensions->AddColumn(caption, column == 0
                                                ? std::max(DViewFileExtensions->MeasureWidth("Folder"),
                                                           DViewFileExtensions->MeasureWidth(caption))
                                                : 128);
  }
  DViewFileExtensions->OnGetData = [](TDViewState& grid, std::string& data, std::int32_t column,
                                      std::int32_t row, const TRect&) {
    data = FileTypeCell(row, column);
    // The row is checked against both ends before the list is indexed; a row outside it keeps the
    // normal font.
    if (column == 0 && row >= 0 && static_cast<std::size_t>(row) < FileTypes().size() &&
        !FileTypes()[static_cast<std::size_t>(row)].Registered)
      grid.CellFontStyle = fsStrikeOut;
  };

  PopupMenuFE = new QMenu(this);
  PopupMenuFE->setObjectName("PopupMenuFE");
  // The menu's commands are buttons below the grid as well, so they are found without the menu.
  auto* buttons = new QHBoxLayout;
  // The tag serves as the command, as the action's data and as the index into Buttons, so the tags
  // must stay within 0 to 3.
  for (const TFileTypeMenuItem& item : FileTypeMenuItems) {
    QAction* action = PopupMenuFE->addAction(item.Caption);
    action->setObjectName(item.Name);
    action->setData(item.Tag);
    action->setCheckable(item.Tag == fcRegister || item.Tag == fcUnregister);
    // The command gets the selected rows and the focused row as they are at the click. Renew
    // follows at once, because registering changes the strike-out, the caption and which commands
    // are enabled.
    connect(action, &QAction::triggered, this, [this, command = item.Tag] {
      FileTypeCommand(command, DViewFileExtensions->SelectedRows(), DViewFileExtensions->FocusedRow());
      Renew(true);
    });
    auto* button = new QPushButton(item.Caption, this);
    // The last character of the item's name is dropped: a name like "Register1" would give
    // "ButtonRegister".
    button->setObjectName(QStringLiteral("Button") + QString::fromLatin1(item.Name).chopped(1));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the
    // grid would then trigger one.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    buttons->addWidget(button);
    Buttons[item.Tag] = button;
  }
  buttons->addStretch();
  auto* close = new QPushButton("Close", this);
  close->setObjectName("ButtonClose");
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  // Enabled and checked states depend on the focused row, so they are worked out each time the
  // menu opens. This also overwrites the toggle that Qt makes itself when a checkable action is
  // triggered.
  connect(PopupMenuFE, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : PopupMenuFE->actions()) {
      const TFileTypeItemState state = FileTypeItemState(
          static_cast<TFileTypeCommand>(action->data().toInt()), DViewFileExtensions->FocusedRow());
      action->setEnabled(state.Enabled);
      action->setChecked(state.Checked);
    }
  });
  BindGridMenu(DViewFileExtensions, PopupMenuFE);
  DViewFileExtensions->OnCellClick = [this](TDViewState&, std::int32_t, std::int32_t, auto) {
    UpdateButtons();
  };

  // What the desktop's tools said, when they could not bring its caches up to date.
  LabelReport = new QLabel(this);
  LabelReport->setObjectName("LabelReport");
  LabelReport->setProperty("noTranslate", true);
  LabelReport->setWordWrap(true);
  LabelReport->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelReport->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DViewFileExtensions);
  layout->addWidget(LabelReport);
  layout->addLayout(buttons);
  // The starting size is the sum of the column widths plus a margin. It is set before the saved
  // placement is read, which would otherwise be overwritten.
  std::int32_t width = 0;
  for (const TColumn& column : DViewFileExtensions->Columns()) width += column.Width;
  resize(width + 48, 220);
  TranslateForm(this);
  if (TDIniFile* ini = MainIni()) {
    RWFormPos(*ini, this, false);
    DViewFileExtensions->ReadWriteLayout(*ini, false);
  }
}

void TfFileExt::Renew(bool showReport) {
  // The test comes first, since the caption, the cells and the buttons below all read its outcome.
  TestFileTypes();
  setWindowTitle(QString::fromStdString(FileTypesCaption()));
  DViewFileExtensions->SetRowCount(static_cast<std::int32_t>(FileTypes().size()));
  DViewFileExtensions->DataChanged();
  // Without showReport the text is emptied, so a message from an earlier command does not reappear
  // when the window is opened again.
  const QString report = showReport ? QString::fromStdString(FileTypeToolReport()) : QString();
  LabelReport->setText(report);
  LabelReport->setVisible(!report.isEmpty());
  UpdateButtons();
}

void TfFileExt::UpdateButtons() {
  for (const TFileTypeMenuItem& item : FileTypeMenuItems)
    Buttons[item.Tag]->setEnabled(FileTypeItemState(item.Tag, DViewFileExtensions->FocusedRow()).Enabled);
}

// Both accept and reject end in done, so saving here covers the Close button, Escape and the title
// bar alike.
void TfFileExt::done(int result) {
  if (TDIniFile* ini = MainIni()) {
    RWFormPos(*ini, this, true);
    DViewFileExtensions->ReadWriteLayout(*ini, true);
  }
  QDialog::done(result);
}

void ShowFileTypes(QWidget* parent) {
  // The pointer turns null when a parent deletes the window, and the next call then builds a new
  // one. While the window lives, the parent of a later call is not used.
  static QPointer<TfFileExt> window;
  // The types must be listed before Renew counts them for the rows.
  AddTournamentFileTypes();
  if (window == nullptr) window = new TfFileExt(parent);
  window->Renew(false);
  window->DViewFileExtensions->setFocus();
  window->exec();
}

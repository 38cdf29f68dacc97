#include "gui/ufOpenedFiles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>

#include "documents/uOpenedFiles.h"
#include "gui/uDView.h"
#include "gui/uRWWidgets.h"
#include "storage/uDIniFile.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

TfOpenedFiles::TfOpenedFiles(TOpenedFiles& files, TDIniFile* options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), Switch(files), Options(options) {
  setObjectName("fOpenedFiles");
  setWindowTitle(QString::fromStdString(Translate("Opened Files")));
  DViewOpenedFiles = new TDView(this);
  DViewOpenedFiles->setObjectName("DViewOpenedFiles");
  DViewOpenedFiles->Name = "DViewOpenedFiles";
  DViewOpenedFiles->OwnerName = "fOpenedFiles";
  for (const TSwitcherColumn& column : SwitcherColumns)
    DViewOpenedFiles->AddColumn(Translate(column.Caption), 64, false, column.SortKey != skNone,
                                column.SortKey == skNumber ? taRightJustify : taLeftJustify);

  DViewOpenedFiles->OnGetData = [this](TDViewState& grid, std::string& data, std::int32_t column,
                                       std::int32_t row, const TRect&) {
    data = SwitcherCell(Switch.Files, row, column);
    if (SwitcherRowBold(Switch.Files, row)) grid.CellFontStyle = fsBold;
  };
  // Dates, counts and durations sort by their values, names and folders by their texts.
  DViewOpenedFiles->OnColumnClick = [this](TDViewState& grid, const TColumn&) {
    const std::int32_t column = grid.CurrentSortColumn();
    if (column < 0 || column >= SwitcherColumnCount) return;
    auto order = grid.ShownOrder();
    if (SwitcherColumns[static_cast<std::size_t>(column)].SortKey == skNumber)
      std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return SwitcherSortNumber(Switch.Files, a, column) < SwitcherSortNumber(Switch.Files, b, column);
      });
    else
      std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return grid.CellText(column, a) < grid.CellText(column, b);
      });
  };
  DViewOpenedFiles->OnCellClick = [this](TDViewState& grid, std::int32_t, std::int32_t position,
                                         TShiftState) { Switch.Selected = grid.RowAt(position); };
  DViewOpenedFiles->OnKeyDown = [this](TDViewState&, TKeyCode& key, TShiftState shift) {
    if (key != kcTab) return;
    Switch.KeyTab((shift & ssShift) != 0);
    ShowSelection();
    key = kcNone;
  };
  DViewOpenedFiles->OnKeyUp = [this](TDViewState&, TKeyCode& key, TShiftState) {
    if (key != kcControl || !Switch.Shown) return;
    key = kcNone;
    Switch.ControlReleased();
    accept();
  };
  DViewOpenedFiles->OnDblClick = [this](TDViewState&) {
    Switch.ControlReleased();
    accept();
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DViewOpenedFiles);
  // The starting widths follow the window's width, and no caption or date is cut short; a layout
  // the user left takes their place.
  const std::string sampleTime = DateTimeText(46'000.75, 0, ofDisplay);
  const std::string samples[SwitcherColumnCount] = {"", "", "", sampleTime, "9999", sampleTime,
                                                    DurationText(3'599'999, ddSeconds, -3, false, ofDisplay),
                                                    sampleTime, sampleTime};
  std::int32_t total = 0;
  for (int column = 0; column < SwitcherColumnCount; ++column) {
    const std::int32_t measured = std::max(DViewOpenedFiles->MeasureWidth(DViewOpenedFiles->Column(column).Caption),
                                           DViewOpenedFiles->MeasureWidth(samples[column]));
    total += column < 3 ? 0 : std::max(measured, 64);
  }
  // Name (an eighth) and path (a third) beside the others, within a usual screen's width.
  const std::int32_t gridWidth = std::min(std::max(760, (total + 32) * 24 / 13), 1200);
  resize(gridWidth + 4, 220);
  for (int column = 0; column < SwitcherColumnCount; ++column) {
    const std::int32_t measured = std::max(DViewOpenedFiles->MeasureWidth(DViewOpenedFiles->Column(column).Caption),
                                           DViewOpenedFiles->MeasureWidth(samples[column]));
    DViewOpenedFiles->SetColumnWidth(column, std::max(SwitcherColumnWidth(column, gridWidth, 64), measured));
  }
  if (Options != nullptr) {
    RWFormPos(*Options, this, false);
    DViewOpenedFiles->ReadWriteLayout(*Options, false);
  }
}

TfOpenedFiles::~TfOpenedFiles() {
  if (Options != nullptr) {
    RWFormPos(*Options, this, true);
    DViewOpenedFiles->ReadWriteLayout(*Options, true);
  }
}

void TfOpenedFiles::TranslateTexts(const std::function<QString(const QString&)>& translate) {
  for (int column = 0; column < SwitcherColumnCount; ++column)
    DViewOpenedFiles->SetCaptionFitting(
        column, translate(QString::fromUtf8(SwitcherColumns[static_cast<std::size_t>(column)].Caption)).toStdString());
}

void TfOpenedFiles::RefreshGrid() {
  DViewOpenedFiles->SetRowCount(Switch.Files.Count());
  DViewOpenedFiles->DataChanged();
  ShowSelection();
}

void TfOpenedFiles::ShowSelection() {
  const std::int32_t position = DViewOpenedFiles->PositionOf(Switch.Selected);
  DViewOpenedFiles->Select(std::max(DViewOpenedFiles->FocusedColumn(), 0), position, ssNone);
}

void TfOpenedFiles::Popup(std::int32_t step, bool modal) {
  Switch.Show(step);
  RefreshGrid();
  DViewOpenedFiles->setFocus();
  if (!modal) {
    show();
    return;
  }
  // Ctrl may already be up when the window appears: then the choice is made at once.
  if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) == 0) {
    Switch.ControlReleased();
    return;
  }
  QWidget* from = QApplication::activeWindow();
  if (from == nullptr) from = parentWidget();
  exec();
  // The keys go back to the window the switcher was opened from (the desks window, say).
  if (from != nullptr) from->activateWindow();
}

void TfOpenedFiles::reject() {
  Switch.Escape();
  QDialog::reject();
}

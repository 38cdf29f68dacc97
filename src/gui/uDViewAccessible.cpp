#include "gui/uDViewAccessible.h"

#include <QAccessible>
#include <QWidget>
#include <QWindow>

#include "gui/uDView.h"
#include "text/uDictionary.h"

namespace {

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One cell, or with row -1 one column header, at accessible (not data) coordinates.
class TDViewAccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  TDViewAccessibleCell(TDViewAccessible* table, int row, int column)
      : FTable(table), FRow(row), FColumn(column) {}

  bool isValid() const override {
    const TDView* view = FTable->View();
    return view != nullptr && FRow >= -1 && FRow < view->ShownRowCount() && FColumn >= 0 &&
           FColumn < view->ShownColumnCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    const TDView* view = FTable->View();
    return view != nullptr ? view->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return FTable; }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text type) const override {
    TDView* view = FTable->View();
    if (!isValid()) return {};
    const std::int32_t column = view->ColumnAtPosition(FTable->ColumnPosition(FColumn));
    if (FRow < 0) {
      if (type == QAccessible::Name) return ToQString(view->Column(column).Caption);
      if (type != QAccessible::Description) return {};
      const std::int32_t rank = view->SortRank(column);
      if (rank == 0) return {};
      const bool descending = view->SortColumns()[static_cast<std::size_t>(rank - 1)].Descending;
      QString description = ToQString(Translate(descending ? "Sorted descending" : "Sorted ascending"));
      if (rank >= 2) description += ", " + ToQString(Translate("sort key")) + " " + QString::number(rank);
      return description;
    }
    if (type != QAccessible::Name) return {};
    return ToQString(view->CellText(column, view->RowAt(FRow)));
  }
  void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}

  QRect rect() const override {
    TDView* view = FTable->View();
    if (!isValid()) return {};
    const int position = FTable->ColumnPosition(FColumn);
    const TRect r = FRow < 0 ? view->HeaderRect(position) : view->CellRect(position, FRow);
    return {view->viewport()->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height())};
  }
  QAccessible::Role role() const override { return FRow < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    TDView* view = FTable->View();
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const QRect area(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    if (!area.intersects(rect())) {
      state.invisible = true;
      state.offscreen = true;
    }
    if (FRow >= 0) {
      state.selectable = true;
      state.focusable = true;
      state.selected = isSelected();
      state.focused = view->hasFocus() && view->RowAt(FRow) == view->FocusedRow() &&
                      FTable->ColumnPosition(FColumn) == view->FocusedColumn();
    }
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface && FRow >= 0)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override {
    const TDView* view = FTable->View();
    return isValid() && FRow >= 0 && view->IsSelected(view->RowAt(FRow));
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QAccessibleInterface* header = FTable->Cell(-1, FColumn);
    return header != nullptr ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return FColumn; }
  int rowIndex() const override { return FRow; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return FTable; }

private:
  TDViewAccessible* FTable;
  int FRow;
  int FColumn;
};

QAccessibleInterface* DViewFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TDView") && object != nullptr && object->isWidgetType())
    return new TDViewAccessible(static_cast<TDView*>(object));
  // The table and desks windows are windows of their own to a screen reader, not fillers.
  if (className == QLatin1String("TViewWindow") && object != nullptr && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

} // namespace

void InstallDViewAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(DViewFactory);
    return true;
  }();
  (void)installed;
}

TDViewAccessible::TDViewAccessible(TDView* view) : QAccessibleWidget(view, QAccessible::Table), FView(view) {
  view->FAccessible = this;
}

TDViewAccessible::~TDViewAccessible() {
  if (FView != nullptr) FView->FAccessible = nullptr;
  Reset();
}

void TDViewAccessible::Detach() {
  Reset();
  FView = nullptr;
}

void TDViewAccessible::Reset() {
  for (const QAccessible::Id id : std::as_const(FCells)) QAccessible::deleteAccessibleInterface(id);
  FCells.clear();
}

int TDViewAccessible::ColumnPosition(int column) const {
  if (FView == nullptr || column < 0) return -1;
  const std::vector<std::int32_t> positions = FView->ShownColumnPositions();
  return column < static_cast<int>(positions.size()) ? positions[static_cast<std::size_t>(column)] : -1;
}

int TDViewAccessible::AccessibleColumn(int position) const {
  if (FView == nullptr) return -1;
  const std::vector<std::int32_t> positions = FView->ShownColumnPositions();
  const auto it = std::find(positions.begin(), positions.end(), position);
  return it == positions.end() ? -1 : static_cast<int>(it - positions.begin());
}

QAccessibleInterface* TDViewAccessible::Cell(int row, int column) const {
  if (FView == nullptr || row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
    return nullptr;
  const quint64 key =
      (static_cast<quint64>(static_cast<quint32>(row + 1)) << 32) | static_cast<quint32>(column);
  const auto it = FCells.constFind(key);
  if (it != FCells.constEnd()) return QAccessible::accessibleInterface(*it);
  auto* cell = new TDViewAccessibleCell(const_cast<TDViewAccessible*>(this), row, column);
  FCells.insert(key, QAccessible::registerAccessibleInterface(cell));
  return cell;
}

// Events go out only while assistive technology listens, as for Qt's own widgets.
void TDViewAccessible::NotifyFocus() {
  if (FView == nullptr || !QAccessible::isActive()) return;
  const int child = indexOfChild(focusChild());
  if (child < 0) return;
  QAccessibleEvent event(FView, QAccessible::Focus);
  event.setChild(child);
  QAccessible::updateAccessibility(&event);
}

void TDViewAccessible::NotifySelection() {
  if (FView == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent event(FView, QAccessible::SelectionWithin);
  QAccessible::updateAccessibility(&event);
}

void TDViewAccessible::NotifyStructure() {
  Reset();
  if (FView == nullptr || !QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(FView, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
}

bool TDViewAccessible::isValid() const {
  return FView != nullptr && QAccessibleWidget::isValid();
}

QAccessible::State TDViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.focusable = true;
  state.multiSelectable = true;
  state.extSelectable = true;
  return state;
}

int TDViewAccessible::columnCount() const {
  return FView != nullptr ? FView->ShownColumnCount() : 0;
}
int TDViewAccessible::rowCount() const {
  return FView != nullptr ? FView->ShownRowCount() : 0;
}

int TDViewAccessible::childCount() const {
  return (rowCount() + 1) * columnCount();
}

QAccessibleInterface* TDViewAccessible::child(int index) const {
  const int columns = columnCount();
  if (columns == 0 || index < 0) return nullptr;
  return Cell(index / columns - 1, index % columns);
}

int TDViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr || child->parent() != this) return -1;
  if (child->role() == QAccessible::ColumnHeader) {
    for (auto it = FCells.constBegin(); it != FCells.constEnd(); ++it)
      if ((it.key() >> 32) == 0 && QAccessible::accessibleInterface(*it) == child)
        return static_cast<int>(it.key() & 0xFFFFFFFFu);
    return -1;
  }
  auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
  return cell != nullptr ? (cell->rowIndex() + 1) * columnCount() + cell->columnIndex() : -1;
}

QAccessibleInterface* TDViewAccessible::childAt(int x, int y) const {
  if (FView == nullptr) return nullptr;
  const QPoint point = FView->viewport()->mapFromGlobal(QPoint(x, y));
  const int column = AccessibleColumn(FView->ColumnAtX(point.x()));
  if (column < 0) return nullptr;
  if (FView->IsHeaderY(point.y())) return Cell(-1, column);
  const int row = FView->PositionAtY(point.y());
  return row >= 0 ? Cell(row, column) : nullptr;
}

QAccessibleInterface* TDViewAccessible::focusChild() const {
  if (FView == nullptr || !FView->hasFocus()) return nullptr;
  return Cell(FView->PositionOf(FView->FocusedRow()), AccessibleColumn(FView->FocusedColumn()));
}

void* TDViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* TDViewAccessible::cellAt(int row, int column) const {
  return row >= 0 ? Cell(row, column) : nullptr;
}

int TDViewAccessible::selectedRowCount() const {
  return static_cast<int>(selectedRows().size());
}

int TDViewAccessible::selectedCellCount() const {
  return selectedRowCount() * columnCount();
}

QList<int> TDViewAccessible::selectedRows() const {
  QList<int> rows;
  for (int row = 0; row < rowCount(); ++row)
    if (FView->IsSelected(FView->RowAt(row))) rows.append(row);
  return rows;
}

QList<QAccessibleInterface*> TDViewAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  for (const int row : selectedRows())
    for (int column = 0; column < columnCount(); ++column) cells.append(Cell(row, column));
  return cells;
}

QString TDViewAccessible::columnDescription(int column) const {
  const int position = ColumnPosition(column);
  return position >= 0 ? ToQString(FView->Column(FView->ColumnAtPosition(position)).Caption) : QString();
}

bool TDViewAccessible::isRowSelected(int row) const {
  return FView != nullptr && FView->IsSelected(FView->RowAt(row));
}

bool TDViewAccessible::selectRow(int row) {
  if (FView == nullptr || row < 0 || row >= rowCount()) return false;
  FView->SetSelected(FView->RowAt(row), true);
  return true;
}

bool TDViewAccessible::unselectRow(int row) {
  if (FView == nullptr || row < 0 || row >= rowCount()) return false;
  FView->SetSelected(FView->RowAt(row), false);
  return true;
}

void TDViewAccessible::modelChange(QAccessibleTableModelChangeEvent* /*event*/) {
  Reset();
}

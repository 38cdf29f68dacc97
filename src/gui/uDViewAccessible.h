#pragma once
// The grid as assistive technology sees it: a table whose rows are the shown rows in display
// order and whose columns are the shown columns in display order, with a header row of the
// column captions (the sort direction and rank as the header's description). Cell texts come
// from the grid's OnGetData like the painted ones. Cell interfaces are made on demand, cached,
// and dropped whenever rows or columns are reordered.

#include <QAccessibleWidget>
#include <QHash>

class TDView;

// Installs the accessibility factory for TDView (once per process).
void InstallDViewAccessibility();

class TDViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
  explicit TDViewAccessible(TDView* view);

  // Calls from the grid.
  void Detach(); // the grid is going away
  void Reset();  // rows or columns were reordered: cached cells are stale
  void NotifyFocus();
  void NotifySelection();
  void NotifyStructure();

  // The interface of a cell (row -1: the column's header), created on first use; null outside.
  QAccessibleInterface* Cell(int row, int column) const;
  TDView* View() const { return FView; }
  // Display position of an accessible column index, -1 outside; and the reverse.
  int ColumnPosition(int column) const;
  int AccessibleColumn(int position) const;

  // QAccessibleInterface
  bool isValid() const override;
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int /*row*/) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int /*column*/) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int /*column*/) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int /*column*/) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

protected:
  ~TDViewAccessible() override;

private:
  TDView* FView;
  mutable QHash<quint64, QAccessible::Id> FCells;
};

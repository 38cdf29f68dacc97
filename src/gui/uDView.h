#pragma once
// The grid view on the desktop: paints the state of TDViewState (controls/uDView.h) and forwards
// mouse, wheel and keyboard input to it. It owns no cell data and asks OnGetData only for the
// cells it paints, so a grid of any length opens and scrolls at the cost of one screen of rows.
// The header sits at the top of the viewport and scrolls sideways only; the text filter box
// (Ctrl+F) takes a strip below the rows. Assistive technology sees the grid as a table with
// column headers and cells (gui/uDViewAccessible.h).
//
// A window builds it like any widget, gives it its component name (setObjectName("DViewTable"))
// and then uses the interface of TDViewState: AddColumn, OnGetData, SetRowCount, DataChanged,
// OnCellClick, OnDblClick, OnKeyDown, ReadWriteLayout. Owner-drawn columns are painted by
// OnDrawCell. A pop-up menu is the usual Qt one: setContextMenuPolicy(Qt::CustomContextMenu) and
// customContextMenuRequested, whose position is in viewport pixels (HotPosition() names the row).

#include <QAbstractScrollArea>
#include <QFont>

#include <functional>

#include "controls/uDView.h"

class TTextFilter;
class TDViewAccessible;

// The Qt alignment of a column alignment (taLeftJustify, taRightJustify, taCenter), vertically
// centred; also for the printed tables.
Qt::Alignment AlignmentOf(std::uint8_t alignment);

class TDView : public QAbstractScrollArea, public TDViewState {
  Q_OBJECT
public:
  explicit TDView(QWidget* parent = nullptr);
  ~TDView() override;

  // Paints the content of a cell of an owner-drawn column; the grid has filled its background.
  std::function<void(QPainter& painter, const QRect& rect, int column, int row, bool selected)> OnDrawCell;

  // Alternate row colours, as the style's item views have them.
  bool AlternatingRows = true;

  // The filter box that Ctrl+F opens (hidden until then).
  TTextFilter* FilterBox() const { return FFilter; }
  void CloseFilterBox();
  // The font cells and headers are drawn with at the current zoom.
  const QFont& ZoomedFont() const { return FZoomedFont; }
  // A cell's rectangle in viewport pixels (column and row are display positions).
  QRect VisualRect(int column, int position) const;

  // Where the menu key opens a pop-up menu (viewport pixels): the focused cell, else the top left
  // corner below the header. With Qt::CustomContextMenu the menu key and Shift+F10 emit
  // customContextMenuRequested there.
  QPoint KeyboardMenuPoint() const;

  // "<window>.<grid>" from the component names.
  std::string LayoutSection() const override;
  QSize sizeHint() const override;

protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

  std::int32_t TextWidth(std::string_view text) const override;
  std::int32_t TextHeight() const override;
  void Invalidate() override;
  void GeometryChanged() override;
  void ZoomChanged() override;
  void FocusMoved() override;
  void SelectionChanged() override;
  void StructureChanged() override;
  void ClipboardText(const std::string& text) override;
  void ShowFilterBox() override;

private:
  friend class TDViewAccessible;
  void PaintHeader(QPainter& painter);
  void PaintRows(QPainter& painter);
  void PaintFocus(QPainter& painter);
  bool ShowHint(const QPoint& position, const QPoint& globalPosition);
  void PlaceFilterBox();
  void UpdateFilterCount();
  void UpdateCursor(const QPoint& position);
  QFont CellFont(TFontStyles style) const;

  QFont FBaseFont;
  QFont FZoomedFont;
  TTextFilter* FFilter = nullptr;
  TDViewAccessible* FAccessible = nullptr; // set while assistive technology looks at the grid
  bool FUpdatingBars = false;
  int FWheelDelta = 0;
};

/*
 * Translates Qt events into calls on the inherited grid state and paints that state onto the
 * viewport. The input handlers convert buttons, modifiers and keys to the grid's own codes; the
 * overridden hooks carry changes of the state back as repaints, scroll bar settings, fonts and
 * accessibility notices. Scroll offsets travel both ways between the bars and the state, and
 * FUpdatingBars stops one direction from echoing into the other. Geometry works with display
 * positions and content with column and row numbers, so painting and hints convert through
 * ColumnAtPosition, RowAt and PositionOf before they fetch text.
 */
#include "gui/uDView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>

#include "gui/uDViewAccessible.h"
#include "gui/uTextFilter.h"

namespace {

// Room between a cell's edge and its text; the fit width adds both sides.
constexpr int TextMargin = 3;

// The length is passed along, so a zero byte inside the text does not cut it short.
QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const TRect& r) {
  return {r.Left, r.Top, r.Width(), r.Height()};
}
// Adds the width to the left edge because QRect::right() is the last pixel inside: left 10 and
// width 40 give 50 here, where right() would give 49.
TRect ToTRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Modifiers outside these three, such as Meta or the keypad flag, are dropped, so an exact test
// like shift == ssCtrl still holds when one of them is set.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = ssNone;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  return shift;
}

// Every button other than right and middle, extra side buttons included, is reported as the left
// one.
TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::RightButton:
    return mbRight;
  case Qt::MiddleButton:
    return mbMiddle;
  default:
    return mbLeft;
  }
}

// Folds Qt keys that mean the same to the grid into one code. Backtab becomes kcTab, so the
// direction has to come from the Shift modifier or the original Qt key.
TKeyCode KeyCodeOf(int key) {
  switch (key) {
  case Qt::Key_Backspace:
    return kcBack;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return kcTab;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return kcReturn;
  case Qt::Key_Shift:
    return kcShift;
  case Qt::Key_Control:
    return kcControl;
  case Qt::Key_Alt:
    return kcMenu;
  case Qt::Key_Escape:
    return kcEscape;
  case Qt::Key_Space:
    return kcSpace;
  case Qt::Key_PageUp:
    return kcPrior;
  case Qt::Key_PageDown:
    return kcNext;
  case Qt::Key_End:
    return kcEnd;
  case Qt::Key_Home:
    return kcHome;
  case Qt::Key_Left:
    return kcLeft;
  case Qt::Key_Up:
    return kcUp;
  case Qt::Key_Right:
    return kcRight;
  case Qt::Key_Down:
    return kcDown;
  case Qt::Key_Insert:
    return kcInsert;
  case Qt::Key_Delete:
    return kcDelete;
  // On many keyboards plus is the shifted equals key. Since event() wants Ctrl alone for the zoom
  // keys, the unshifted key has to count as plus too.
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    return kcPlus;
  case Qt::Key_Minus:
    return kcMinus;
  case Qt::Key_ScrollLock:
    return kcScroll;
  default:
    break;
  }
  // Relies on the grid's function key codes being consecutive, as Qt's are: Key_F3 gives kcF1 + 2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<TKeyCode>(kcF1 + (key - Qt::Key_F1));
  // Qt's letter and digit keys are their upper-case character codes, as the grid's are.
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return static_cast<TKeyCode>(key);
  // Callers test for kcNone and skip KeyDown and KeyUp; a key press can still reach KeyPress
  // through its text.
  return kcNone;
}

// Linear mix per channel: 0 gives a, 1 gives b. A channel of 1.0 mixed with 0.0 at 0.12 becomes
// 0.88. The result is opaque whatever the alpha of the inputs.
QColor Blend(const QColor& a, const QColor& b, double amountOfB) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * amountOfB),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * amountOfB),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * amountOfB));
}

} // namespace

Qt::Alignment AlignmentOf(std::uint8_t alignment) {
  switch (alignment) {
  case taRightJustify:
    return Qt::AlignRight | Qt::AlignVCenter;
  case taCenter:
    return Qt::AlignHCenter | Qt::AlignVCenter;
  default:
    return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

TDView::TDView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallDViewAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::StyledPanel);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // Moves must arrive with no button held, or the hot row, the header hover look and the resize
  // cursor would not follow the mouse.
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  FFilter = new TTextFilter(this);
  FFilter->hide();
  // The filter is applied first, so the count that follows is taken from the new set of shown
  // rows.
  connect(FFilter, &TTextFilter::TextChanged, this, [this](const QString& text) {
    SetFilterText(text.toStdString());
    UpdateFilterCount();
  });
  connect(FFilter, &TTextFilter::CloseRequested, this, &TDView::CloseFilterBox);
  connect(FFilter, &TTextFilter::ReturnToList, this, [this] { setFocus(Qt::OtherFocusReason); });

  // Both fonts are set before FontChanged, because TextWidth and TextHeight measure with them.
  FBaseFont = font();
  FZoomedFont = FBaseFont;
  FontChanged();
}

TDView::~TDView() {
  // The accessible table outlives nothing of the grid: forget it before the state goes.
  if (FAccessible) FAccessible->Detach();
}

QSize TDView::sizeHint() const {
  return {480, 320};
}

// Each half falls back on its own to the names held in the state when the Qt object name is empty.
// A window "Main" with a grid "DViewTable" gives "Main.DViewTable".
std::string TDView::LayoutSection() const {
  const QString owner = window() ? window()->objectName() : QString();
  return (owner.isEmpty() ? OwnerName : owner.toStdString()) + "." +
         (objectName().isEmpty() ? Name : objectName().toStdString());
}

QRect TDView::VisualRect(int column, int position) const {
  return ToQRect(CellRect(column, position));
}

// Uses the centre of the visible part of the cell, so a half scrolled cell still gives a point on
// screen. A focused row that is not shown, or a cell scrolled out completely, gives the corner
// below the header; with no focused column the first position stands in.
QPoint TDView::KeyboardMenuPoint() const {
  const std::int32_t position = PositionOf(FocusedRow());
  const QRect area = viewport()->rect().adjusted(0, RowHeight(), 0, 0);
  if (position < 0) return area.topLeft();
  const std::int32_t column = FocusedColumn() >= 0 ? FocusedColumn() : 0;
  const QRect cell = VisualRect(column, position).intersected(area);
  return cell.isEmpty() ? area.topLeft() : cell.center();
}

// All four attributes are written, set or not, so a bold or italic base font does not show through
// in a cell whose style lacks that bit.
QFont TDView::CellFont(TFontStyles style) const {
  QFont font = FZoomedFont;
  font.setBold((style & fsBold) != 0);
  font.setItalic((style & fsItalic) != 0);
  font.setUnderline((style & fsUnderline) != 0);
  font.setStrikeOut((style & fsStrikeOut) != 0);
  return font;
}

// ---- Metrics and notifications from the state ----

std::int32_t TDView::TextWidth(std::string_view text) const {
  // Measured in the unzoomed font, unlike TextHeight, so the result does not depend on the zoom
  // level.
  return QFontMetrics(FBaseFont).horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::int32_t TDView::TextHeight() const {
  return QFontMetrics(FZoomedFont).height();
}

void TDView::Invalidate() {
  viewport()->update();
}

// Pushes the state's extents and offset into the scroll bars. Changing a range or value can make
// Qt call scrollContentsBy, and without the flag a value clamped halfway through would be written
// back as the user's scrolling. Each range is set before its value because a scroll bar limits the
// value to the range it has at that moment.
void TDView::GeometryChanged() {
  FUpdatingBars = true;
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, MaxOffsetX());
  horizontal->setPageStep(std::max(ClientWidth(), 1));
  horizontal->setSingleStep(std::max(RowHeight(), 1));
  horizontal->setValue(OffsetX());
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, MaxOffsetY());
  vertical->setPageStep(RowsPerPage() * RowHeight());
  vertical->setSingleStep(std::max(RowHeight(), 1));
  vertical->setValue(OffsetY());
  FUpdatingBars = false;
  viewport()->update();
}

// Starts from the base font each time, so rounding does not add up over several zoom steps.
// QFontInfo supplies the real pixel size even for a font given in points, for which
// QFont::pixelSize() returns -1.
void TDView::ZoomChanged() {
  FZoomedFont = FBaseFont;
  FZoomedFont.setPixelSize(ZoomedFontHeight(QFontInfo(FBaseFont).pixelSize()));
}

// Silent while the grid lacks the keyboard focus; focusInEvent calls it again, so the current cell
// is announced on arrival.
void TDView::FocusMoved() {
  if (FAccessible && hasFocus()) FAccessible->NotifyFocus();
}

void TDView::SelectionChanged() {
  if (FAccessible) FAccessible->NotifySelection();
}

void TDView::StructureChanged() {
  if (FAccessible) FAccessible->NotifyStructure();
  UpdateFilterCount();
}

void TDView::ClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

// ---- Filter box ----

void TDView::ShowFilterBox() {
  // With the box already open, Ctrl+F only returns to the edit and selects its text.
  if (!FFilter->isVisible()) {
    FFilter->show();
    // The margin shrinks the viewport to free the strip, and PlaceFilterBox reads the shrunken
    // geometry. The box must be shown before that call, which does nothing for a hidden one.
    setViewportMargins(0, 0, 0, FFilter->sizeHint().height());
    PlaceFilterBox();
  }
  FFilter->Edit()->setFocus(Qt::ShortcutFocusReason);
  FFilter->Edit()->selectAll();
}

// Undoes ShowFilterBox: without the zero margins an empty strip would stay below the rows, and
// without setFocus the grid would not be sure to get the keyboard back.
void TDView::CloseFilterBox() {
  FFilter->Edit()->clear();
  FFilter->hide();
  setViewportMargins(0, 0, 0, 0);
  setFocus(Qt::OtherFocusReason);
}

void TDView::PlaceFilterBox() {
  if (!FFilter->isVisible()) return;
  const QRect area = viewport()->geometry();
  // bottom() is the last pixel row of the viewport, so the box starts one below it: top 1 and
  // height 300 give bottom 300 and a box at 301.
  FFilter->setGeometry(area.left(), area.bottom() + 1, area.width(), FFilter->sizeHint().height());
}

void TDView::UpdateFilterCount() {
  // FFilter is null until the constructor has created the box.
  if (FFilter) FFilter->SetCount(ShownRowCount(), RowCount());
}

// ---- Painting ----

void TDView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  // PaintRows and PaintHeader both report text widths through NoteDrawnWidth, so the reset has to
  // come before either of them.
  ResetFitWidths();
  PaintRows(painter);
  PaintFocus(painter);
  // The header comes last because its drop marker for a dragged column runs the full height of the
  // viewport and must lie over the rows.
  PaintHeader(painter);
}

void TDView::PaintRows(QPainter& painter) {
  const int width = viewport()->width();
  const int rowHeight = RowHeight();
  painter.save();
  // A partly scrolled first row reaches up under the header; the clip keeps it out of there.
  painter.setClipRect(0, rowHeight, width, std::max(viewport()->height() - rowHeight, 0));
  const QPalette& pal = palette();
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QColor lineColor = Blend(pal.color(QPalette::Base), pal.color(QPalette::Text), 0.12);
  const QColor hotColor = Blend(pal.color(QPalette::Base), pal.color(QPalette::Highlight), 0.12);
  const std::vector<std::int32_t> columns = ShownColumnPositions();
  // Row backgrounds end with the last column or the viewport, whichever comes first. ScrollWidth
  // 900 at offset 700 in a viewport 480 wide gives 200, and adjusting the row rectangle by 200 -
  // 480 leaves it 200 wide.
  const int rowsRight = std::min(ScrollWidth() - OffsetX(), width);

  const std::int32_t first = FirstVisiblePosition();
  const std::int32_t end = first + VisiblePositionCount();
  for (std::int32_t position = first; position < end; ++position) {
    const std::int32_t row = RowAt(position);
    const bool selected = IsSelected(row);
    const QRect rowRect(0, CellRect(0, position).Top, width, rowHeight);
    // Selection wins over the hot row, which wins over striping. Stripes go by display position,
    // not row number, so they stay regular in whatever order the rows are shown.
    if (selected) {
      painter.fillRect(rowRect.adjusted(0, 0, rowsRight - width, 0), pal.brush(group, QPalette::Highlight));
    } else if (position == HotPosition()) {
      painter.fillRect(rowRect.adjusted(0, 0, rowsRight - width, 0), hotColor);
    } else if (AlternatingRows && position % 2 == 1) {
      painter.fillRect(rowRect.adjusted(0, 0, rowsRight - width, 0),
                       pal.brush(group, QPalette::AlternateBase));
    }
    for (const std::int32_t columnPosition : columns) {
      const QRect cell = ToQRect(CellRect(columnPosition, position));
      // Columns scrolled out sideways are skipped before their text is fetched, so their cells add
      // nothing to the fit width.
      if (cell.right() < 0 || cell.left() >= width) continue;
      const std::int32_t column = ColumnAtPosition(columnPosition);
      const std::string text = PaintText(column, row, ToTRect(cell));
      // Owner-drawn cells report no text width; only the caption counts for such a column. The
      // save and restore keep the handler's pen, font and clip from leaking into the next cells.
      if (Column(column).OwnerDraw) {
        if (OnDrawCell) {
          painter.save();
          Guarded([&] { OnDrawCell(painter, cell, column, row, selected); });
          painter.restore();
        }
        continue;
      }
      if (text.empty()) continue;
      const QFont font = CellFont(CellFontStyle);
      const QFontMetrics metrics(font);
      const QString qtext = ToQString(text);
      const int textWidth = metrics.horizontalAdvance(qtext);
      // The full width is noted, not the shortened one, so that a column fitted to it can show the
      // whole text.
      NoteDrawnWidth(column, textWidth);
      const QRect textRect = cell.adjusted(TextMargin, 0, -TextMargin, 0);
      painter.setFont(font);
      painter.setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      // Only text that is too wide gets an ellipsis: a cell of 60 pixels leaves 54 between the
      // margins, so 54 still fits and 55 is cut.
      painter.drawText(
          textRect, AlignmentOf(Column(column).Alignment),
          textWidth > textRect.width() ? metrics.elidedText(qtext, Qt::ElideRight, textRect.width()) : qtext);
    }
  }
  // Column separators, light enough to guide the eye without boxing every cell.
  const int rowsBottom = std::min(CellRect(0, ShownRowCount()).Top, viewport()->height());
  // The position one past the last row gives the bottom edge of the rows, so the lines stop there
  // in a short list. The end point of drawLine is itself painted, hence rowsBottom - 1 below.
  painter.setPen(lineColor);
  for (const std::int32_t columnPosition : columns) {
    const int x = ToQRect(HeaderRect(columnPosition)).right();
    if (x >= 0 && x < width) painter.drawLine(x, rowHeight, x, rowsBottom - 1);
  }
  painter.restore();
}

void TDView::PaintFocus(QPainter& painter) {
  if (!hasFocus()) return;
  const std::int32_t position = PositionOf(FocusedRow());
  if (position < 0) return;
  // When the focused column is not shown, the frame goes around the whole row, so the focus stays
  // visible.
  QRect rect = IsShownPosition(FocusedColumn())
                   ? VisualRect(FocusedColumn(), position)
                   : QRect(0, CellRect(0, position).Top, ScrollWidth() - OffsetX(), RowHeight());
  // A thin frame in the colour that contrasts with the cell: the selection colour on a plain
  // cell, the selected text's colour on a selected one.
  painter.save();
  painter.setClipRect(0, RowHeight(), viewport()->width(), std::max(viewport()->height() - RowHeight(), 0));
  QColor color = palette().color(IsSelected(FocusedRow()) ? QPalette::HighlightedText : QPalette::Highlight);
  color.setAlphaF(0.85f);
  painter.setPen(QPen(color, 1));
  painter.setBrush(Qt::NoBrush);
  // A one pixel outline covers one pixel more than the rectangle's width. For a cell over pixels 0
  // to 99 this draws from 1 to 98, one pixel inside the cell on each side.
  painter.drawRect(rect.adjusted(1, 1, -2, -2));
  painter.restore();
}

void TDView::PaintHeader(QPainter& painter) {
  const int width = viewport()->width();
  const int rowHeight = RowHeight();
  const std::vector<std::int32_t> columns = ShownColumnPositions();
  const QFontMetrics metrics(FZoomedFont);
  const std::int32_t moveTarget = MoveTarget();
  // A paint event carries no mouse position, so the hover look is worked out from the cursor's
  // place at this moment.
  const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
  const bool mouseOnHeader = viewport()->rect().contains(mouse) && IsHeaderY(mouse.y());
  int right = -OffsetX();
  painter.setFont(FZoomedFont);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::int32_t position = columns[i];
    const std::int32_t column = ColumnAtPosition(position);
    const QRect rect = ToQRect(HeaderRect(position));
    right = rect.left() + rect.width();
    // The caption and the sort mark belong to the widest text of the column.
    const QString caption = ToQString(Column(column).Caption);
    // The rank counts from 1 for the first sort column. Its number is drawn only from 2 on, so a
    // single sort shows a bare arrow.
    const std::int32_t rank = SortRank(column);
    const int arrowSize = std::max(rowHeight / 3, 5);
    const QString rankText = rank >= 2 ? QString::number(rank) : QString();
    // With a row height of 24 the arrow takes 8 pixels and the mark 12; for rank 2 with a digit 7
    // wide it is 8 + 4 + 8 = 20.
    const int markWidth =
        rank > 0 ? arrowSize + 4 + (rankText.isEmpty() ? 0 : metrics.horizontalAdvance(rankText) + 1) : 0;
    // Noted before the visibility test below, so captions scrolled out sideways still count
    // towards the fit width.
    NoteDrawnWidth(column, metrics.horizontalAdvance(caption) + markWidth);
    if (rect.right() < 0 || rect.left() >= width) continue;

    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = rect;
    option.section = position;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal | QStyle::State_Raised;
    option.position = columns.size() == 1       ? QStyleOptionHeader::OnlyOneSection
                      : i == 0                  ? QStyleOptionHeader::Beginning
                      : i + 1 == columns.size() ? QStyleOptionHeader::End
                                                : QStyleOptionHeader::Middle;
    // Once the drag has a target the section no longer looks pressed; the drop marker takes over.
    if (PressedHeader() == position && moveTarget < 0) {
      option.state |= QStyle::State_Sunken;
    } else if (mouseOnHeader && rect.contains(mouse) && !Resizing()) {
      option.state |= QStyle::State_MouseOver;
    }
    if (rank > 0) option.state |= QStyle::State_On;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);

    QRect textRect = rect.adjusted(TextMargin + 1, 0, -TextMargin - 1, 0);
    if (rank > 0) {
      // right() is the last pixel inside, so the + 1 makes the mark end exactly at the text's
      // right edge.
      const QRect markRect(textRect.right() - markWidth + 1, 0, markWidth, rowHeight);
      QStyleOption arrow;
      arrow.initFrom(this);
      arrow.rect = QRect(markRect.left() + 2, (rowHeight - arrowSize) / 2, arrowSize, arrowSize);
      arrow.palette.setColor(QPalette::ButtonText, palette().color(QPalette::ButtonText));
      painter.save();
      // In a column narrower than its mark the arrow would otherwise run into the neighbouring
      // header.
      painter.setClipRect(rect);
      const bool descending = SortColumns()[static_cast<std::size_t>(rank - 1)].Descending;
      style()->drawPrimitive(descending ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp, &arrow,
                             &painter, this);
      if (!rankText.isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(
            QRect(arrow.rect.right() + 2, 0, markRect.right() - arrow.rect.right() - 1, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter, rankText);
      }
      painter.restore();
      // The caption gets what the mark leaves over. In a narrow column that can be less than
      // nothing, which is why the width is held at 0 or more for the elided text.
      textRect.setRight(markRect.left() - 2);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(textRect, AlignmentOf(Column(column).Alignment),
                     metrics.elidedText(caption, Qt::ElideRight, std::max(textRect.width(), 0)));
  }
  // Covers the header strip right of the last column, or all of it when there are no columns.
  if (right < width) {
    QStyleOptionHeader empty;
    empty.initFrom(this);
    empty.rect = QRect(std::max(right, 0), 0, width - std::max(right, 0), rowHeight);
    empty.orientation = Qt::Horizontal;
    empty.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_HeaderEmptyArea, &empty, &painter, this);
  }
  if (moveTarget >= 0) {
    // Where the dragged column will land: before the target when moving left, after it when right.
    const QRect target = ToQRect(HeaderRect(moveTarget));
    // The marker is 2 pixels wide, so starting at right() - 1 it covers the last two pixels of the
    // target.
    const int x = moveTarget < PressedHeader() ? target.left() : target.right() - 1;
    painter.fillRect(QRect(x, 0, 2, viewport()->height()), palette().color(QPalette::Highlight));
  }
}

// ---- Events ----

bool TDView::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride: {
    // The grid's own Ctrl keys win over the window's shortcuts while it has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    const TShiftState shift = ShiftOf(key->modifiers());
    const TKeyCode code = KeyCodeOf(key->key());
    // Ctrl must be the only modifier: Ctrl+Shift+C stays with the window. The zoom keys are
    // claimed only while zooming is enabled.
    if (shift == ssCtrl && (code == KeyOf('A') || code == KeyOf('C') || code == KeyOf('F') ||
                            (EnableZoom && (code == kcPlus || code == kcMinus || code == KeyOf('0'))))) {
      // Accepting the override makes Qt deliver the key as an ordinary key press instead of
      // triggering a shortcut.
      event->accept();
      return true;
    }
    break;
  }
  case QEvent::ContextMenu:
    // Some desktops follow the menu key with a context menu request of their own, placed at the
    // mouse; the key itself has opened the menu at the focused cell already.
    if (contextMenuPolicy() == Qt::CustomContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
      event->accept();
      return true;
    }
    break;
  case QEvent::KeyPress: {
    // Tab reaches the window's key handler before it moves the focus (list switchers use it).
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab has to be caught here, since QWidget's own event handling uses it to move the focus
    // before keyPressEvent sees it.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      if (KeyDown(kcTab, ShiftOf(key->modifiers()))) return true;
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        key->ignore(); // Ctrl+Tab and Alt+Tab belong to the windows around the grid
        return false;
      }
      // Moves forward for a plain Tab only; Backtab, or Tab with Shift, goes back.
      focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    break;
  }
  default:
    break;
  }
  return QAbstractScrollArea::event(event);
}

bool TDView::viewportEvent(QEvent* event) {
  switch (event->type()) {
  case QEvent::ToolTip: {
    auto* help = static_cast<QHelpEvent*>(event);
    // With nothing to show, a tip left from another cell is taken down.
    if (!ShowHint(help->pos(), help->globalPos())) {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  case QEvent::Leave:
    // A point outside the viewport, so the state does not go on seeing the mouse over the last
    // row.
    MouseMove(-1, -1);
    viewport()->unsetCursor();
    break;
  default:
    break;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// Shows a tip only for a caption or cell text that does not fit its column, and returns false
// otherwise. The widths are measured with the same fonts and margins as in painting.
bool TDView::ShowHint(const QPoint& position, const QPoint& globalPosition) {
  const std::int32_t column = ColumnAtX(position.x());
  if (column < 0) return false;
  QString text;
  QRect rect;
  int available = 0;
  int textWidth = 0;
  if (IsHeaderY(position.y())) {
    rect = ToQRect(HeaderRect(column));
    text = ToQString(Columns()[static_cast<std::size_t>(ColumnAtPosition(column))].Caption);
    available = rect.width() - 2 * (TextMargin + 1) -
                (SortRank(ColumnAtPosition(column)) > 0 ? RowHeight() / 3 + 4 : 0);
    textWidth = QFontMetrics(FZoomedFont).horizontalAdvance(text);
  } else {
    const std::int32_t position2 = PositionAtY(position.y());
    if (position2 < 0) return false;
    rect = VisualRect(column, position2);
    text = ToQString(PaintText(ColumnAtPosition(column), RowAt(position2), ToTRect(rect)));
    available = rect.width() - 2 * TextMargin;
    textWidth = QFontMetrics(CellFont(CellFontStyle)).horizontalAdvance(text);
  }
  if (text.isEmpty() || textWidth <= available) return false;
  // Given the rectangle, Qt hides the tip as soon as the mouse leaves that cell or header.
  QToolTip::showText(globalPosition, text, viewport(), rect);
  return true;
}

void TDView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The viewport's size is used, which leaves out the scroll bars, the frame and the filter strip.
  SetClientSize(viewport()->width(), viewport()->height());
  PlaceFilterBox();
}

void TDView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // The bars are being set from the state here, so their values carry no news.
  if (FUpdatingBars) return;
  SetOffset(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TDView::UpdateCursor(const QPoint& position) {
  // The split cursor stays for a whole resize wherever the mouse goes. Otherwise it needs a column
  // edge in the header with no header pressed, so it does not flicker while a column is dragged
  // across edges.
  if (Resizing() || (IsHeaderY(position.y()) && EdgeAtX(position.x()) >= 0 && PressedHeader() < 0)) {
    viewport()->setCursor(Qt::SplitHCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void TDView::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  MouseDown(position.x(), position.y(), ButtonOf(event->button()), ShiftOf(event->modifiers()));
  // Comes after MouseDown, because the press may have started a resize that decides the cursor.
  UpdateCursor(position);
  event->accept();
}

void TDView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  MouseMove(position.x(), position.y());
  UpdateCursor(position);
  if (IsHeaderY(position.y())) viewport()->update(0, 0, viewport()->width(), RowHeight()); // hover look
  event->accept();
}

void TDView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  MouseUp(position.x(), position.y(), ButtonOf(event->button()), ShiftOf(event->modifiers()));
  UpdateCursor(position);
  event->accept();
}

void TDView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // Qt sends a double click in place of the second press. For the other buttons it is passed on as
  // a press, so quick right clicks are not lost.
  if (event->button() == Qt::LeftButton) {
    DblClick(position.x(), position.y(), ShiftOf(event->modifiers()));
  } else {
    MouseDown(position.x(), position.y(), ButtonOf(event->button()), ShiftOf(event->modifiers()));
  }
  event->accept();
}

void TDView::wheelEvent(QWheelEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) && EnableZoom) {
    // One notch of a usual wheel is 120 units, while touchpads send smaller amounts, so the
    // remainder is kept. Three events of 50 make 150: one step, 30 left over. Division truncates
    // towards zero, so -150 likewise gives one step back and leaves -30.
    FWheelDelta += event->angleDelta().y();
    const int steps = FWheelDelta / 120;
    FWheelDelta -= steps * 120;
    if (steps != 0) ZoomSteps(steps);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void TDView::keyPressEvent(QKeyEvent* event) {
  // The menu key and Shift+F10 open a window's pop-up menu at the focused cell.
  if (contextMenuPolicy() == Qt::CustomContextMenu &&
      ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))) {
    event->accept();
    emit customContextMenuRequested(KeyboardMenuPoint());
    return;
  }
  const TShiftState shift = ShiftOf(event->modifiers());
  const TKeyCode key = KeyCodeOf(event->key());
  // KeyDown has the first say; typed text goes to KeyPress only if the key was not used and
  // neither Ctrl nor Alt is held.
  bool used = key != kcNone && KeyDown(key, shift);
  if (!used && (shift & (ssCtrl | ssAlt)) == 0 && !event->text().isEmpty())
    used = KeyPress(event->text().toStdString());
  if (used) {
    event->accept();
  } else {
    event->ignore(); // the window may want it (Esc closes a dialog)
  }
}

void TDView::keyReleaseEvent(QKeyEvent* event) {
  const TKeyCode key = KeyCodeOf(event->key());
  // A held key can produce repeated release events; only the real release reaches KeyUp.
  if (key != kcNone && !event->isAutoRepeat() && KeyUp(key, ShiftOf(event->modifiers()))) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TDView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The focus frame and the selection colours depend on hasFocus(), so gaining or losing the focus
  // needs a repaint.
  viewport()->update();
  FocusMoved();
}

void TDView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void TDView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // ZoomChanged rebuilds the zoomed font from the new base font, and must run before FontChanged
    // so that measurements use the new font.
    FBaseFont = font();
    ZoomChanged();
    FontChanged();
  }
}

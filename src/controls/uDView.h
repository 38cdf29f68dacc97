#pragma once
// The grid view's state and rules: a virtual grid that owns no cell data. A window gives it the
// column and row counts and answers OnGetData with the text of each cell; the grid keeps the
// column layout, the display order (filter and multi-column sort), the selection, the focus, the
// incremental search, the copy text, the zoom and the persisted layout. Everything here is plain
// C++ so the rules can be driven without a display; the desktop widget (gui/uDView.h) derives
// from TDViewState, paints it and forwards mouse and keyboard input to it.
//
// How a window uses the grid:
//   1. Columns: AddColumn (or SetColumnCount + SetColumn) when the window is created.
//   2. Data: OnGetData sets the text of one cell, given the column index and the row's data index
//      (never display positions). It may set CellFontStyle while the grid paints the cell.
//   3. Rows: SetRowCount(n) and DataChanged() after every change of the data behind the grid.
//   4. Sorting: without OnColumnClick the grid sorts by the cell texts itself; with it, the handler
//      reorders ShownOrder() ascending by CurrentSortColumn() and the grid reverses where needed.
//   5. Reactions: OnCellClick after every change of selection or focus, OnDblClick (also Enter),
//      OnKeyDown / OnKeyUp before the grid's own keys (set the key to kcNone to consume it).
//      SelectedRows() lists the selected data indices in display order.
//   6. Layout: ReadWriteLayout(options file, save) in the window's reader/writer routine.
// Errors raised by any handler are logged (LogException) and the grid goes on.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TDIniFile;

// A rectangle in the grid's drawing surface (viewport pixels); Right and Bottom are exclusive.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  std::int32_t Width() const { return Right - Left; }
  std::int32_t Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

// Modifier keys held during an input event (a bit set).
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssNone = 0;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// Font style of a cell while it is painted (a bit set).
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsNormal = 0;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Keys as the grid and its key events see them, independent of the toolkit. Letters and digits
// are their upper-case character codes ('A', '0').
enum TKeyCode : std::uint16_t {
  kcNone = 0,
  kcBack = 8,
  kcTab = 9,
  kcReturn = 13,
  kcShift = 16,
  kcControl = 17,
  kcMenu = 18,
  kcEscape = 27,
  kcSpace = 32,
  kcPrior = 33,
  kcNext = 34,
  kcEnd = 35,
  kcHome = 36,
  kcLeft = 37,
  kcUp = 38,
  kcRight = 39,
  kcDown = 40,
  kcInsert = 45,
  kcDelete = 46,
  kcPlus = 107,
  kcMinus = 109,
  kcF1 = 112,
  kcSortKey = 114, // F3: sorts by the focused column
  kcF12 = 123,
  kcScroll = 145,
};
constexpr TKeyCode KeyOf(char letterOrDigit) {
  return static_cast<TKeyCode>(letterOrDigit);
}

// Text alignment of a column.
inline constexpr std::uint8_t taLeftJustify = 0;
inline constexpr std::uint8_t taRightJustify = 1;
inline constexpr std::uint8_t taCenter = 2;

struct TColumn {
  std::string Caption = "<Empty>";
  std::int32_t Width = 64;    // at zoom 1; 0 = an equal share of the client width
  std::int32_t FitWidth = 0;  // widest text drawn in the column during the last paint + 6, at least 3
  std::int32_t RealWidth = 0; // Width (or the equal share) times the zoom, rounded
  std::uint8_t Alignment = taLeftJustify;
  bool Sortable = true;
  bool HasData = true; // shown; recomputed on every update
  bool OwnerDraw = false;
};
using TColumns = std::vector<TColumn>;

struct TSortColumn {
  std::int32_t Column = 0;
  bool Descending = false;
  bool operator==(const TSortColumn&) const = default;
};

class TDViewState {
public:
  // Events. The sender is the grid that fires them.
  using TOnGetRowCount = std::function<std::int32_t(TDViewState& sender)>;
  using TOnGetData = std::function<void(TDViewState& sender, std::string& data, std::int32_t colIndex,
                                        std::int32_t rowIndex, const TRect& rect)>;
  using TOnColumnClick = std::function<void(TDViewState& sender, const TColumn& column)>;
  using TOnCellClick = std::function<void(TDViewState& sender, std::int32_t columnIndex,
                                          std::int32_t rowIndex, TShiftState shift)>;
  using TOnNotify = std::function<void(TDViewState& sender)>;
  using TOnKey = std::function<void(TDViewState& sender, TKeyCode& key, TShiftState shift)>;

  TOnGetRowCount OnGetRowCount; // asked at every update, when assigned
  TOnGetData OnGetData;         // the text of one cell; Rect is empty unless the cell is painted
  TOnColumnClick OnColumnClick; // sorts ShownOrder() ascending by CurrentSortColumn()
  TOnCellClick OnCellClick;     // display positions (column, row) after a change of selection or focus
  TOnNotify OnDblClick;         // double click, and Enter on the focused cell
  TOnKey OnKeyDown;             // before the grid's own handling
  TOnKey OnKeyUp;
  TOnNotify OnOrderChanged;     // the display order was filtered and sorted again (every update)

  TDViewState();
  virtual ~TDViewState() = default;
  TDViewState(const TDViewState&) = delete;
  TDViewState& operator=(const TDViewState&) = delete;

  // ---- Columns ----
  void SetColumnCount(std::int32_t count);
  std::int32_t ColumnCount() const { return static_cast<std::int32_t>(FColumns.size()); }
  void SetColumn(std::int32_t index, std::string caption, bool ownerDraw, bool sortable,
                 std::uint8_t alignment, std::int32_t width);
  void AddColumn(std::string caption, std::int32_t width = 64, bool ownerDraw = false, bool sortable = true,
                 std::uint8_t alignment = taLeftJustify);
  void SetCaption(std::int32_t index, std::string caption);
  // The same, widening the column when the new caption (in another language, say) needs more room.
  void SetCaptionFitting(std::int32_t index, std::string caption);
  void SetColumnWidth(std::int32_t index, std::int32_t width);
  void SetAllSortable(bool sortable);
  // The width to give a column whose widest content looks like text: its width + 16, at least 3.
  std::int32_t MeasureWidth(std::string_view text) const;
  // The width a header needs for its caption and a sort mark beside it, so no caption is cut short.
  std::int32_t HeaderWidth(std::string_view caption) const;
  const TColumns& Columns() const { return FColumns; }
  const TColumn& Column(std::int32_t index) const { return FColumns.at(static_cast<std::size_t>(index)); }
  // The column shown at each display position (a permutation of the column indices).
  const std::vector<std::int32_t>& ColumnOrder() const { return FColumnOrder; }
  // Takes the order through the repair rule of the stored layout (clamp, then replace repeats).
  void SetColumnOrder(std::vector<std::int32_t> order);
  // Moves the column at display position from to display position to; those between shift by one.
  void MoveColumn(std::int32_t from, std::int32_t to);
  // Column index at a display position, -1 outside.
  std::int32_t ColumnAtPosition(std::int32_t position) const;
  std::int32_t PositionOfColumn(std::int32_t column) const;
  bool IsShownPosition(std::int32_t position) const;
  std::int32_t ShownColumnCount() const;
  // Display positions of the shown columns, in order.
  std::vector<std::int32_t> ShownColumnPositions() const;

  // ---- Rows ----
  void SetRowCount(std::int32_t count);
  std::int32_t RowCount() const { return FRowCount; }
  std::int32_t ShownRowCount() const { return FShownRowCount; }
  const std::vector<std::int32_t>& DisplayOrder() const { return FDisplayOrder; }
  // The shown part of the display order, for the OnColumnClick handler to reorder.
  std::span<std::int32_t> ShownOrder() {
    return {FDisplayOrder.data(), static_cast<std::size_t>(FShownRowCount)};
  }
  // Data index shown at a display position, -1 outside the shown rows.
  std::int32_t RowAt(std::int32_t position) const;
  // Display position of a data row, -1 when it is not shown.
  std::int32_t PositionOf(std::int32_t row) const;
  // Re-filter, re-sort, recompute the shown columns, lay out and repaint.
  void DataChanged();

  // ---- Cell texts ----
  // The text of a cell for sorting, filtering, searching and copying (handler errors give "").
  std::string CellText(std::int32_t column, std::int32_t row);
  // The text of a cell being painted at rect; CellFontStyle is normal before the call and holds
  // what the handler chose afterwards.
  std::string PaintText(std::int32_t column, std::int32_t row, const TRect& rect);
  TFontStyles CellFontStyle = fsNormal;
  // The drawing surface reports the texts it draws, so that a double click on a header edge can
  // fit the column: ResetFitWidths at the start of a paint, NoteDrawnWidth for every text.
  void ResetFitWidths();
  void NoteDrawnWidth(std::int32_t column, std::int32_t textWidth);

  // ---- Selection and focus ----
  bool IsSelected(std::int32_t row) const;
  void SetSelected(std::int32_t row, bool selected);
  std::int32_t SelectedCount() const;
  // Selected data rows in display order (shown rows only).
  std::vector<std::int32_t> SelectedRows() const;
  void ClearSelection();
  // Selects every shown row and fires OnCellClick(-1, -1).
  void SelectAll();
  // The core of every click and key: column and row are display positions.
  void Select(std::int32_t column, std::int32_t position, TShiftState shift);
  std::int32_t FocusedRow() const { return FFocusedRow; }       // data index, -1 for none
  std::int32_t FocusedColumn() const { return FFocusedColumn; } // display position, -1 for none
  std::int32_t Anchor() const { return FAnchor; }               // display position

  // ---- Sorting and filtering ----
  const std::vector<TSortColumn>& SortColumns() const { return FSortColumns; }
  // Replaces the sort list (entries naming no column or repeating one are dropped) and updates.
  void SetSortColumns(std::vector<TSortColumn> sortColumns);
  std::int32_t CurrentSortColumn() const { return FCurrentSortColumn; }
  // A click on a sortable column's header: without Ctrl the column becomes the only key (or flips
  // when it already is the first); with Ctrl it is appended or flips. Then DataChanged.
  void SortClick(std::int32_t column, bool ctrl);
  // The header's sort mark: "^" ascending, "\" descending, followed by the rank from the second
  // sort column on ("^2"); empty for a column that is not sorted.
  std::string SortMark(std::int32_t column) const;
  // 1-based rank of a column in the sort list, 0 when it is not sorted.
  std::int32_t SortRank(std::int32_t column) const;
  const std::string& FilterText() const { return FFilterText; }
  // Shows only the rows with a cell containing text (letter case ignored), re-sorts, repaints.
  void SetFilterText(std::string text);

  // ---- Keyboard and mouse ----
  // True when the grid used the key.
  bool KeyDown(TKeyCode key, TShiftState shift);
  bool KeyUp(TKeyCode key, TShiftState shift);
  // A typed printable character (UTF-8) for the incremental search; true when it was used.
  bool KeyPress(std::string_view character);
  const std::string& SearchText() const { return FSearchText; }
  // Positions in viewport pixels.
  void MouseDown(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift);
  void MouseMove(std::int32_t x, std::int32_t y);
  void MouseUp(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift);
  // A double click; on a header edge it fits the column, elsewhere on a header it is another press.
  void DblClick(std::int32_t x, std::int32_t y, TShiftState shift = ssNone);
  bool Resizing() const { return FDrag.Kind == TDrag::dkResize; }
  // The display position the pressed header would move to on release, -1 when not moving.
  std::int32_t MoveTarget() const;
  std::int32_t PressedHeader() const { return FDrag.Kind == TDrag::dkHeader ? FDrag.Position : -1; }
  // The cell under the mouse at its last move (display positions), -1 when none.
  std::int32_t HotColumn() const { return FHotColumn; }
  std::int32_t HotPosition() const { return FHotPosition; }

  // ---- Copy ----
  // Selected rows in display order, shown columns in display order, tab-separated, "\r\n" each.
  std::string CopyText();
  void CopyToClipboard();

  // ---- Zoom and layout ----
  bool EnableZoom = true;
  double Zoom() const { return FZoom; }
  void SetZoom(double zoom);
  // One wheel or key step in (positive) or out (negative).
  void ZoomSteps(std::int32_t steps);
  // The grid font's height at the current zoom, for a font of baseHeight pixels at zoom 1.
  std::int32_t ZoomedFontHeight(std::int32_t baseHeight) const;
  static constexpr double MinZoom = 0.25;
  static constexpr double MaxZoom = 8.0;

  std::int32_t RowHeight() const { return FRowHeight; }
  // Recomputes the row height from the font (after a zoom or font change) and lays out.
  void FontChanged();
  // Real widths, scroll extent and offsets; called by every change of columns, rows or size.
  void Layout();
  std::int32_t ScrollWidth() const { return FScrollWidth; }
  std::int32_t ScrollHeight() const { return FScrollHeight; }
  std::int32_t ClientWidth() const { return FClientWidth; }
  std::int32_t ClientHeight() const { return FClientHeight; }
  void SetClientSize(std::int32_t width, std::int32_t height);
  std::int32_t OffsetX() const { return FOffsetX; }
  std::int32_t OffsetY() const { return FOffsetY; }
  void SetOffset(std::int32_t x, std::int32_t y);
  std::int32_t MaxOffsetX() const;
  std::int32_t MaxOffsetY() const;
  // Number of rows that fit below the header, at least 1.
  std::int32_t RowsPerPage() const;
  // Left edge of a display position in scrollable pixels (shown columns only take room).
  std::int32_t ColumnLeft(std::int32_t position) const;
  // Display position of the shown column under viewport x, -1 when none.
  std::int32_t ColumnAtX(std::int32_t x) const;
  // Display position whose right edge is within 4 pixels of viewport x, -1 when none.
  std::int32_t EdgeAtX(std::int32_t x) const;
  bool IsHeaderY(std::int32_t y) const { return y >= 0 && y < FRowHeight; }
  // Display position of the shown row under viewport y, -1 when none (the header counts as none).
  std::int32_t PositionAtY(std::int32_t y) const;
  // Viewport rectangles of a header and of a cell (column and row are display positions).
  TRect HeaderRect(std::int32_t column) const;
  TRect CellRect(std::int32_t column, std::int32_t position) const;
  // The shown rows that touch the viewport: first position and count.
  std::int32_t FirstVisiblePosition() const;
  std::int32_t VisiblePositionCount() const;
  // Scrolls so that the focused cell is in view.
  void ScrollToFocus();

  // ---- Persistence ----
  // The grid's component name and its window's; the layout's section is "<window>.<grid>".
  std::string Name;
  std::string OwnerName;
  virtual std::string LayoutSection() const { return OwnerName + "." + Name; }
  void ReadWriteLayout(TDIniFile& ini, bool save);

  // The keyboard's Scroll Lock state, shared by every grid: while it is on, the movement keys
  // scroll the view instead of moving the focus. kcScroll toggles it.
  inline static bool ScrollLock = false;

protected:
  // What only a drawing surface knows. The defaults are fixed metrics (a 13-pixel font with
  // 7-pixel characters) so the rules can run without a display.
  virtual std::int32_t TextWidth(std::string_view text) const; // grid font at zoom 1, normal style
  virtual std::int32_t TextHeight() const;                     // height of "W" in the zoomed font
  // Notifications to the drawing surface.
  virtual void Invalidate() {}       // repaint
  virtual void GeometryChanged() {}  // scroll extent, offsets or row height changed
  virtual void ZoomChanged() {}      // the zoom changed: scale the font, then FontChanged runs
  virtual void FocusMoved() {}       // the focused cell changed
  virtual void SelectionChanged() {} // selection flags changed
  virtual void StructureChanged() {} // rows or columns were reordered, added or removed
  virtual void ClipboardText(const std::string& /*text*/) {}
  virtual void ShowFilterBox() {}

  // Runs a window's handler; an error it raises is logged and the grid goes on. False on error.
  template <class TCall> bool Guarded(TCall&& call) noexcept {
    try {
      call();
      return true;
    } catch (...) {
      LogHandlerError();
      return false;
    }
  }
  static void LogHandlerError() noexcept;

private:
  struct TDrag {
    enum TKind : std::uint8_t { dkNone, dkHeader, dkResize } Kind = dkNone;
    std::int32_t Position = -1; // display position of the pressed header or the resized column
    std::int32_t PressX = 0;
    std::int32_t OldWidth = 0;
    TMouseButton Button = mbLeft;
    bool Moved = false;
    std::int32_t LastX = 0;
  };

  void Update(bool full);
  void AdoptRowCount(std::int32_t count);
  void FilterRows();
  void SortRows();
  void SortPasses();
  void SortPass(const TSortColumn& entry, bool reverse, std::vector<std::string>& texts);
  void ComputeHasData();
  void RepairColumnOrder(std::vector<std::int32_t>& order) const;
  void DropInvalidSortColumns();
  bool Movement(TKeyCode key, TShiftState shift);
  void ScrollKey(TKeyCode key);
  void FocusColumnStep(std::int32_t step);
  std::int32_t NearestShownColumn(std::int32_t x) const;
  bool Search(std::string_view character);
  std::int32_t FindPrefix(std::string_view prefix, std::int32_t start);
  void FireCellClick(std::int32_t column, std::int32_t position, TShiftState shift);

  void SetWidthFromDrag(std::int32_t x);

  TColumns FColumns;
  std::vector<std::int32_t> FColumnOrder;
  std::vector<std::int32_t> FLefts; // per display position, scrollable pixels; one more at the end
  std::int32_t FRowCount = 0;
  std::vector<std::uint8_t> FSelected;
  std::vector<std::int32_t> FDisplayOrder;
  std::int32_t FShownRowCount = 0;
  std::int32_t FFocusedRow = -1;
  std::int32_t FFocusedColumn = -1;
  std::int32_t FAnchor = 0;
  std::vector<TSortColumn> FSortColumns;
  std::int32_t FCurrentSortColumn = -1;
  std::string FFilterText;
  std::string FSearchText;
  double FZoom = 1.0;
  std::int32_t FRowHeight = 18;
  std::int32_t FScrollWidth = 0;
  std::int32_t FScrollHeight = 0;
  std::int32_t FClientWidth = 0;
  std::int32_t FClientHeight = 0;
  std::int32_t FOffsetX = 0;
  std::int32_t FOffsetY = 0;
  std::int32_t FHotColumn = -1;
  std::int32_t FHotPosition = -1;
  TDrag FDrag;
};

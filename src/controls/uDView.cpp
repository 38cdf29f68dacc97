// The grid's data side: columns and their order, rows and the display order, the update that
// filters, sorts and finds the columns with data, the layout arithmetic and the stored layout.

#include "controls/uDView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>

#include "storage/uDIniFile.h"
#include "storage/uMsg.h"
#include "text/uSorts.h"
#include "text/uStrings.h"

namespace {

// The grid's class name in the log entries of handler errors.
constexpr std::string_view GridClassName = "TDView";

// A stored or typed width beyond this is a damaged value, not a layout.
constexpr std::int32_t MaxColumnWidth = 32767;

std::int32_t ToInt(std::size_t n) {
  return static_cast<std::int32_t>(n);
}
std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

// Saturates instead of overflowing: the range is tested on the double, because casting a value
// outside the int32 range is undefined. 2.5 gives 3 and -2.5 gives -3.
std::int32_t RoundToInt(double x) {
  const double r = std::round(x); // halves away from zero
  if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

} // namespace

TDViewState::TDViewState() = default;

// Must be called from inside a catch block: the bare throw raises the current exception again to
// find its type, and with none active it would end the program.
void TDViewState::LogHandlerError() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    LogException(e, GridClassName);
  } catch (...) {
    LogException("Unknown error", GridClassName);
  }
}

// ---- Columns ----

void TDViewState::SetColumnCount(std::int32_t count) {
  count = std::max(count, 0);
  const std::int32_t old = ColumnCount();
  if (count == old) return;
  FColumns.resize(Idx(count));
  if (count > old) {
    for (std::int32_t i = old; i < count; ++i) FColumnOrder.push_back(i);
  } else {
    // The first entries are kept; one naming a dropped column is repaired like a stored order.
    FColumnOrder.resize(Idx(count));
    // With three columns ordered 2, 0, 1 and a new count of 2, the kept entries are 2, 0; the
    // repair clamps 2 to 1 and the order becomes 1, 0.
    RepairColumnOrder(FColumnOrder);
    // FFocusedColumn is a display position, not a column index, so it is compared with the number
    // of positions.
    if (FFocusedColumn >= count) FFocusedColumn = -1;
    FDrag = {};
  }
  DropInvalidSortColumns();
  Layout();
  StructureChanged();
  Invalidate();
}

void TDViewState::SetColumn(std::int32_t index, std::string caption, bool ownerDraw, bool sortable,
                            std::uint8_t alignment, std::int32_t width) {
  if (index < 0 || index >= ColumnCount()) return;
  TColumn& column = FColumns[Idx(index)];
  column.Caption = std::move(caption);
  column.OwnerDraw = ownerDraw;
  column.Sortable = sortable;
  // A value above taCenter is no known alignment and falls back to left.
  column.Alignment = alignment <= taCenter ? alignment : taLeftJustify;
  // Zero is a legal width: Layout then gives the column an equal share of the client width.
  column.Width = std::clamp(width, 0, MaxColumnWidth);
  Layout();
  Invalidate();
}

void TDViewState::AddColumn(std::string caption, std::int32_t width, bool ownerDraw, bool sortable,
                            std::uint8_t alignment) {
  SetColumnCount(ColumnCount() + 1);
  SetColumn(ColumnCount() - 1, std::move(caption), ownerDraw, sortable, alignment, width);
}

void TDViewState::SetCaption(std::int32_t index, std::string caption) {
  if (index < 0 || index >= ColumnCount()) return;
  FColumns[Idx(index)].Caption = std::move(caption);
  Invalidate();
}

// Only ever widens the column. A width of 0 is left alone, since it stands for the automatic share
// and a fixed width would end that.
void TDViewState::SetCaptionFitting(std::int32_t index, std::string caption) {
  if (index < 0 || index >= ColumnCount()) return;
  // Measured before the caption is moved away below; a sortable column also needs room for its
  // sort mark.
  const std::int32_t needed =
      FColumns[Idx(index)].Sortable ? HeaderWidth(caption) : MeasureWidth(caption);
  SetCaption(index, std::move(caption));
  if (FColumns[Idx(index)].Width != 0 && FColumns[Idx(index)].Width < needed) SetColumnWidth(index, needed);
}

void TDViewState::SetColumnWidth(std::int32_t index, std::int32_t width) {
  if (index < 0 || index >= ColumnCount()) return;
  FColumns[Idx(index)].Width = std::clamp(width, 0, MaxColumnWidth);
  Layout();
  Invalidate();
}

void TDViewState::SetAllSortable(bool sortable) {
  for (TColumn& column : FColumns) column.Sortable = sortable;
}

std::int32_t TDViewState::MeasureWidth(std::string_view text) const {
  return std::max(TextWidth(text) + 16, 3);
}

// With this class's own text measures at zoom 1, the mark adds max(13 / 3, 5) + 7 + 8 = 20 to the
// width of the caption alone.
std::int32_t TDViewState::HeaderWidth(std::string_view caption) const {
  // The mark is an arrow of a third of the row height, with the rank of a second sort column.
  return MeasureWidth(caption) + std::max(TextHeight() / 3, 5) + TextWidth("2") + 8;
}

void TDViewState::SetColumnOrder(std::vector<std::int32_t> order) {
  RepairColumnOrder(order);
  FColumnOrder = std::move(order);
  Layout();
  StructureChanged();
  Invalidate();
}

// Turns any list into a permutation of the column indices, which Layout and the hit tests need
// because they index FColumns with its entries. With three columns, 5, 2 is first filled up to 5,
// 2, 2; then 5 is clamped to 2, the next 2 is taken and becomes 0, the last becomes 1, giving 2,
// 0, 1.
void TDViewState::RepairColumnOrder(std::vector<std::int32_t>& order) const {
  const std::int32_t count = ColumnCount();
  const auto oldSize = ToInt(order.size());
  order.resize(Idx(count));
  for (std::int32_t position = oldSize; position < count; ++position) order[Idx(position)] = position;
  std::vector<std::uint8_t> used(Idx(count), 0);
  for (std::int32_t& column : order) {
    column = std::clamp(column, 0, count - 1);
    // A free index is always found: there are as many entries as columns, and each earlier entry
    // has used up just one.
    if (used[Idx(column)]) column = ToInt(std::find(used.begin(), used.end(), 0) - used.begin());
    used[Idx(column)] = 1;
  }
}

// The target is the position the column has after the move: taking 0 to 2 in the order 0, 1, 2, 3
// gives 1, 2, 0, 3.
void TDViewState::MoveColumn(std::int32_t from, std::int32_t to) {
  const std::int32_t count = ColumnCount();
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  // The focus is stored as a position, which names another column once the order changes, so the
  // column itself is remembered and looked up again afterwards.
  const std::int32_t focused = ColumnAtPosition(FFocusedColumn);
  const std::int32_t column = FColumnOrder[Idx(from)];
  FColumnOrder.erase(FColumnOrder.begin() + from);
  FColumnOrder.insert(FColumnOrder.begin() + to, column);
  if (focused >= 0) FFocusedColumn = PositionOfColumn(focused);
  Layout();
  StructureChanged();
  FocusMoved();
  Invalidate();
}

std::int32_t TDViewState::ColumnAtPosition(std::int32_t position) const {
  return position >= 0 && position < ColumnCount() ? FColumnOrder[Idx(position)] : -1;
}

std::int32_t TDViewState::PositionOfColumn(std::int32_t column) const {
  const auto it = std::find(FColumnOrder.begin(), FColumnOrder.end(), column);
  return it == FColumnOrder.end() ? -1 : ToInt(it - FColumnOrder.begin());
}

// A position outside the grid gives column -1 and so counts as not shown, which lets callers pass
// an unset focus.
bool TDViewState::IsShownPosition(std::int32_t position) const {
  const std::int32_t column = ColumnAtPosition(position);
  return column >= 0 && FColumns[Idx(column)].HasData;
}

std::int32_t TDViewState::ShownColumnCount() const {
  return ToInt(std::count_if(FColumns.begin(), FColumns.end(), [](const TColumn& c) { return c.HasData; }));
}

std::vector<std::int32_t> TDViewState::ShownColumnPositions() const {
  std::vector<std::int32_t> positions;
  for (std::int32_t position = 0; position < ColumnCount(); ++position)
    if (IsShownPosition(position)) positions.push_back(position);
  return positions;
}

// ---- Rows ----

void TDViewState::AdoptRowCount(std::int32_t count) {
  count = std::max(count, 0);
  if (count > FRowCount) {
    FSelected.resize(Idx(count), 0);
    // Rows that are already there keep their sorted places, and new ones are appended in data
    // order until the next filter and sort.
    FDisplayOrder.resize(Idx(FRowCount));
    for (std::int32_t row = FRowCount; row < count; ++row) FDisplayOrder.push_back(row);
  } else if (count < FRowCount) {
    FSelected.resize(Idx(count));
    FDisplayOrder.resize(Idx(count));
    // A shortened order may still name dropped rows: 3, 0, 2, 1 cut to two entries would keep row
    // 3. It therefore starts again in data order.
    std::iota(FDisplayOrder.begin(), FDisplayOrder.end(), 0);
  }
  FRowCount = count;
  // All rows count as shown until FilterRows runs again.
  FShownRowCount = count;
  if (FFocusedRow >= count) FFocusedRow = -1;
  if (FAnchor >= count) FAnchor = std::max(count - 1, 0);
  FHotPosition = -1;
}

void TDViewState::SetRowCount(std::int32_t count) {
  // The partial update does not ask OnGetRowCount, whose answer would replace the count given
  // here, and it leaves the columns' HasData flags as they are.
  AdoptRowCount(count);
  Update(false);
}

std::int32_t TDViewState::RowAt(std::int32_t position) const {
  return position >= 0 && position < FShownRowCount ? FDisplayOrder[Idx(position)] : -1;
}

// Searches only the shown part of the display order, so a row hidden by the filter gives -1. The
// search is linear in the number of shown rows.
std::int32_t TDViewState::PositionOf(std::int32_t row) const {
  if (row < 0) return -1;
  const auto end = FDisplayOrder.begin() + FShownRowCount;
  const auto it = std::find(FDisplayOrder.begin(), end, row);
  return it == end ? -1 : ToInt(it - FDisplayOrder.begin());
}

void TDViewState::DataChanged() {
  Update(true);
}

void TDViewState::Update(bool full) {
  // The row count is taken before filtering and sorting, so that the display order always
  // covers exactly the rows that exist.
  if (full && OnGetRowCount) {
    std::int32_t count = FRowCount;
    // When the guarded call fails, the grid keeps the row count it had.
    if (Guarded([&] { count = OnGetRowCount(*this); })) AdoptRowCount(count);
  }
  // The order of these steps matters: sorting handles only the rows the filter left, and Layout
  // needs the shown row count and the HasData flags to place columns and limit the offsets.
  FilterRows();
  SortRows();
  if (full) ComputeHasData();
  Layout();
  StructureChanged();
  Invalidate();
}

std::string TDViewState::CellText(std::int32_t column, std::int32_t row) {
  std::string data;
  if (!OnGetData) return data;
  // A handler that fails may have left half a text behind, so it is discarded and the cell reads
  // as empty.
  if (!Guarded([&] { OnGetData(*this, data, column, row, TRect{}); })) data.clear();
  return data;
}

std::string TDViewState::PaintText(std::int32_t column, std::int32_t row, const TRect& rect) {
  // Reset for each cell, so that a style set while one cell's text was fetched does not carry over
  // to the next.
  CellFontStyle = fsNormal;
  std::string data;
  if (!OnGetData) return data;
  if (!Guarded([&] { OnGetData(*this, data, column, row, rect); })) data.clear();
  return data;
}

void TDViewState::ResetFitWidths() {
  for (TColumn& column : FColumns) column.FitWidth = 0;
}

// Keeps the widest text noted since ResetFitWidths, with 6 added as margin; narrower texts leave
// the value alone.
void TDViewState::NoteDrawnWidth(std::int32_t column, std::int32_t textWidth) {
  if (column < 0 || column >= ColumnCount()) return;
  std::int32_t& fit = FColumns[Idx(column)].FitWidth;
  fit = std::max({fit, textWidth + 6, 3});
}

// Keeps FDisplayOrder a permutation of all rows, the matching ones in front and the hidden ones
// behind. With four rows of which 1 and 3 match, it becomes 1, 3, 0, 2 with FShownRowCount 2. Both
// parts are in data order, so a sort must follow.
void TDViewState::FilterRows() {
  FDisplayOrder.resize(Idx(FRowCount));
  if (FFilterText.empty()) {
    std::iota(FDisplayOrder.begin(), FDisplayOrder.end(), 0);
    FShownRowCount = FRowCount;
    return;
  }
  const std::string needle = UpperCaseCP(FFilterText);
  std::vector<std::int32_t> hidden;
  std::int32_t shown = 0;
  for (std::int32_t row = 0; row < FRowCount; ++row) {
    bool match = false;
    // One matching column is enough, and columns without data are searched too; both sides are
    // upper-cased, so case does not matter.
    for (std::int32_t column = 0; column < ColumnCount() && !match; ++column)
      match = UpperCaseCP(CellText(column, row)).find(needle) != std::string::npos;
    if (match) {
      FDisplayOrder[Idx(shown++)] = row;
    } else {
      hidden.push_back(row);
    }
  }
  std::copy(hidden.begin(), hidden.end(), FDisplayOrder.begin() + shown);
  FShownRowCount = shown;
}

void TDViewState::SetFilterText(std::string text) {
  if (text == FFilterText) return;
  FFilterText = std::move(text);
  FilterRows();
  // A row the filter hides cannot stay selected: commands on the selection act on what is seen.
  bool deselected = false;
  // FilterRows has just put the hidden rows behind FShownRowCount, so this tail is exactly the set
  // to deselect.
  for (std::int32_t position = FShownRowCount; position < FRowCount; ++position) {
    std::uint8_t& flag = FSelected[Idx(FDisplayOrder[Idx(position)])];
    deselected = deselected || flag != 0;
    flag = 0;
  }
  SortRows();
  Layout();
  StructureChanged();
  // Reported only if a selected row was really hidden, and after the new order and layout are in
  // place.
  if (deselected) SelectionChanged();
  Invalidate();
}

// ---- Sorting ----

void TDViewState::DropInvalidSortColumns() {
  // The first entry for a column wins and the ranks stay in order: with four columns, entries for
  // 2, 9, 2, 1 become 2, 1.
  std::vector<TSortColumn> kept;
  for (const TSortColumn& entry : FSortColumns) {
    const bool known =
        std::any_of(kept.begin(), kept.end(), [&](const TSortColumn& k) { return k.Column == entry.Column; });
    if (entry.Column >= 0 && entry.Column < ColumnCount() && !known) kept.push_back(entry);
  }
  FSortColumns = std::move(kept);
}

void TDViewState::SetSortColumns(std::vector<TSortColumn> sortColumns) {
  FSortColumns = std::move(sortColumns);
  DropInvalidSortColumns();
  DataChanged();
}

// OnOrderChanged is called even if no pass ran, because the filter may have changed the order as
// well.
void TDViewState::SortRows() {
  SortPasses();
  if (OnOrderChanged) Guarded([&] { OnOrderChanged(*this); });
}

void TDViewState::SortPasses() {
  DropInvalidSortColumns();
  if (FShownRowCount < 2 || FSortColumns.empty()) return;
  // Each pass is a stable ascending sort, optionally reversed. A reversal also turns around the
  // ties left by the passes before it, so a pass reverses when its wanted direction differs
  // from the parity of the reversing passes in front of it in the list.
  std::vector<std::uint8_t> reverse(FSortColumns.size());
  bool parity = false;
  for (std::size_t k = 0; k < FSortColumns.size(); ++k) {
    // For a descending first and an ascending second column both passes reverse: the second column
    // is sorted and turned to descending, the first is sorted with those ties kept, and its
    // reversal makes the first descending and the ties ascending.
    reverse[k] = FSortColumns[k].Descending != parity;
    if (reverse[k]) parity = !parity;
  }
  std::vector<std::string> texts;
  // The least important column goes first, so that each later pass, being stable, keeps the
  // earlier order among its equal rows.
  for (std::size_t k = FSortColumns.size(); k-- > 0;) SortPass(FSortColumns[k], reverse[k] != 0, texts);
  FCurrentSortColumn = -1;
}

// Sorts the shown rows by one column, in place in FDisplayOrder: through the OnColumnClick handler
// if there is one, otherwise by the cell texts. Either way the result has to be ascending, as the
// reversal below builds on that.
void TDViewState::SortPass(const TSortColumn& entry, bool reverse, std::vector<std::string>& texts) {
  const std::span<std::int32_t> shown = ShownOrder();
  if (OnColumnClick) {
    FCurrentSortColumn = entry.Column;
    // This copy supplies the set of rows to check against and the order to go back to.
    const std::vector<std::int32_t> before(shown.begin(), shown.end());
    Guarded([&] { OnColumnClick(*this, FColumns[Idx(entry.Column)]); });
    // The handler must only reorder the shown rows; anything else would show rows twice or
    // index past the data, so its order is refused.
    std::vector<std::uint8_t> present(Idx(FRowCount), 0);
    for (const std::int32_t row : before) present[Idx(row)] = 1;
    const bool permutation = std::all_of(shown.begin(), shown.end(), [&](std::int32_t row) {
      if (row < 0 || row >= FRowCount || present[Idx(row)] == 0) return false;
      // Clearing the mark makes a second occurrence of the same row fail; as the length cannot
      // change, no duplicate also means no row is missing.
      present[Idx(row)] = 0;
      return true;
    });
    if (!permutation) {
      std::copy(before.begin(), before.end(), shown.begin());
      LogException("The sort handler left an invalid row order", GridClassName);
    }
  } else {
    // Indexed by row number, not by position, because the entries being sorted are row numbers.
    // The buffer is shared by the passes to spare allocations.
    texts.resize(Idx(FRowCount));
    for (const std::int32_t row : shown) texts[Idx(row)] = CellText(entry.Column, row);
    SortStrings(shown, texts, ToInt(shown.size()), false);
  }
  if (reverse) std::reverse(shown.begin(), shown.end());
}

// A plain click on the main sort column flips its direction and keeps the further columns; on
// another column it starts a new list, ascending. With ctrl, a listed column is flipped at its
// rank and a new one is added as the least important.
void TDViewState::SortClick(std::int32_t column, bool ctrl) {
  if (column < 0 || column >= ColumnCount() || !FColumns[Idx(column)].Sortable) return;
  const auto it = std::find_if(FSortColumns.begin(), FSortColumns.end(),
                               [&](const TSortColumn& entry) { return entry.Column == column; });
  if (!ctrl) {
    if (!FSortColumns.empty() && FSortColumns.front().Column == column) {
      FSortColumns.front().Descending = !FSortColumns.front().Descending;
    } else {
      FSortColumns = {{column, false}};
    }
  } else if (it != FSortColumns.end()) {
    it->Descending = !it->Descending;
  } else {
    FSortColumns.push_back({column, false});
  }
  DataChanged();
}

// Ranks count from 1 for the main sort column; 0 means the grid is not sorted by this column.
std::int32_t TDViewState::SortRank(std::int32_t column) const {
  for (std::size_t k = 0; k < FSortColumns.size(); ++k)
    if (FSortColumns[k].Column == column) return ToInt(k) + 1;
  return 0;
}

std::string TDViewState::SortMark(std::int32_t column) const {
  const std::int32_t rank = SortRank(column);
  if (rank == 0) return {};
  std::string mark = FSortColumns[Idx(rank - 1)].Descending ? "\\" : "^";
  // The main column's mark carries no number, so an ascending main column shows "^" and a
  // descending second one "\2".
  if (rank >= 2) mark += std::to_string(rank);
  return mark;
}

// ---- Columns with data ----

void TDViewState::ComputeHasData() {
  // Without a data handler or rows there is nothing to judge by, so all columns count as having
  // data and an empty grid keeps its headers.
  const bool ask = OnGetData && FRowCount > 0;
  for (std::int32_t column = 0; column < ColumnCount(); ++column) {
    bool hasData = !ask;
    // Looks at rows the filter hides as well, so filtering does not make columns vanish, and stops
    // at the first cell with text.
    for (std::int32_t row = 0; row < FRowCount && !hasData; ++row) hasData = !CellText(column, row).empty();
    FColumns[Idx(column)].HasData = hasData;
  }
}

// ---- Layout ----

std::int32_t TDViewState::TextWidth(std::string_view text) const {
  // Code points, not bytes: a UTF-8 letter is one character wide.
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return 7 * static_cast<std::int32_t>(characters);
}

std::int32_t TDViewState::TextHeight() const {
  return ZoomedFontHeight(13);
}

std::int32_t TDViewState::ZoomedFontHeight(std::int32_t baseHeight) const {
  return std::max(RoundToInt(baseHeight * FZoom), 1);
}

void TDViewState::FontChanged() {
  // The row height stays at 6 or more here, which matters because the position arithmetic divides
  // by it. A text height of 13 gives 18.
  FRowHeight = std::max(TextHeight(), 1) + 5;
  Layout();
  Invalidate();
}

// Derives the column positions and scroll range from widths, order, zoom and shown rows, so it has
// to run after a change to any of them. With client width 300, zoom 2 and widths 0, 50, 0, the
// real widths are 200, 100, 200 and FLefts is 0, 200, 300, 500.
void TDViewState::Layout() {
  const std::int32_t count = ColumnCount();
  const std::int32_t share = count > 0 ? FClientWidth / count : 0;
  // The extra last entry holds the total width, so the position just past the last column can be
  // asked for too.
  FLefts.assign(Idx(count) + 1, 0);
  // Summed in 64 bits, so that many wide columns stop at the int32 limit instead of overflowing.
  std::int64_t x = 0;
  for (std::int32_t position = 0; position < count; ++position) {
    TColumn& column = FColumns[Idx(FColumnOrder[Idx(position)])];
    column.RealWidth = std::max(RoundToInt((column.Width > 0 ? column.Width : share) * FZoom), 0);
    FLefts[Idx(position)] = static_cast<std::int32_t>(x);
    // A column without data takes no room: the next position starts at the same x.
    if (column.HasData)
      x = std::min<std::int64_t>(x + column.RealWidth, std::numeric_limits<std::int32_t>::max());
  }
  FLefts[Idx(count)] = static_cast<std::int32_t>(x);
  FScrollWidth = static_cast<std::int32_t>(x);
  // The added row is the header.
  FScrollHeight = static_cast<std::int32_t>(
      std::min<std::int64_t>((static_cast<std::int64_t>(FShownRowCount) + 1) * FRowHeight,
                             std::numeric_limits<std::int32_t>::max()));
  // A smaller scroll range may leave the old offsets too large; setting them again limits them.
  SetOffset(FOffsetX, FOffsetY);
  GeometryChanged();
}

void TDViewState::SetClientSize(std::int32_t width, std::int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FClientWidth && height == FClientHeight) return;
  FClientWidth = width;
  FClientHeight = height;
  Layout();
  Invalidate();
}

std::int32_t TDViewState::MaxOffsetX() const {
  return std::max(FScrollWidth - FClientWidth, 0);
}
std::int32_t TDViewState::MaxOffsetY() const {
  return std::max(FScrollHeight - FClientHeight, 0);
}

void TDViewState::SetOffset(std::int32_t x, std::int32_t y) {
  // Before the grid has a size (a layout read while the window is built) the offsets are kept
  // as they are, to be limited by the first real layout.
  if (FClientWidth > 0 || FClientHeight > 0) {
    x = std::clamp(x, 0, MaxOffsetX());
    y = std::clamp(y, 0, MaxOffsetY());
  } else {
    x = std::max(x, 0);
    y = std::max(y, 0);
  }
  if (x == FOffsetX && y == FOffsetY) return;
  FOffsetX = x;
  FOffsetY = y;
  GeometryChanged();
  Invalidate();
}

std::int32_t TDViewState::RowsPerPage() const {
  // The header takes one row height off the page: a height of 200 with rows of 18 gives 182 / 18 =
  // 10 full rows.
  return std::max((FClientHeight - FRowHeight) / FRowHeight, 1);
}

std::int32_t TDViewState::ColumnLeft(std::int32_t position) const {
  if (FLefts.empty()) return 0;
  return FLefts[Idx(std::clamp(position, 0, ColumnCount()))];
}

std::int32_t TDViewState::ColumnAtX(std::int32_t x) const {
  // FLefts is in unscrolled coordinates, so the offset is added first. Intervals are half open: a
  // point on a border belongs to the column on its right.
  const std::int64_t cx = static_cast<std::int64_t>(x) + FOffsetX;
  for (std::int32_t position = 0; position < ColumnCount(); ++position) {
    if (!IsShownPosition(position)) continue;
    const std::int32_t left = FLefts[Idx(position)];
    if (cx >= left && cx < left + FColumns[Idx(FColumnOrder[Idx(position)])].RealWidth) return position;
  }
  return -1;
}

// Finds the shown column whose right edge is nearest to x. The limit of 5 is compared strictly, so
// at most 4 pixels away counts, and of two equally near edges the one at the lower position wins.
std::int32_t TDViewState::EdgeAtX(std::int32_t x) const {
  std::int32_t best = -1;
  std::int64_t bestDistance = 5;
  for (std::int32_t position = 0; position < ColumnCount(); ++position) {
    if (!IsShownPosition(position)) continue;
    const std::int64_t right = static_cast<std::int64_t>(FLefts[Idx(position)]) +
                               FColumns[Idx(FColumnOrder[Idx(position)])].RealWidth - FOffsetX;
    const std::int64_t distance = std::abs(static_cast<std::int64_t>(x) - right);
    if (distance < bestDistance) {
      best = position;
      bestDistance = distance;
    }
  }
  return best;
}

std::int32_t TDViewState::PositionAtY(std::int32_t y) const {
  // The header does not scroll, so points on it hit no row whatever the offset. Below it, y = 40
  // with offset 36 and rows of 18 gives 76 / 18 - 1 = 3.
  if (y < FRowHeight) return -1;
  const std::int64_t position = (static_cast<std::int64_t>(y) + FOffsetY) / FRowHeight - 1;
  return position < FShownRowCount ? static_cast<std::int32_t>(position) : -1;
}

// The argument is a display position, despite its name, and so is that of CellRect. Outside the
// range the default rectangle comes back.
TRect TDViewState::HeaderRect(std::int32_t column) const {
  TRect rect;
  if (column < 0 || column >= ColumnCount()) return rect;
  rect.Left = FLefts[Idx(column)] - FOffsetX;
  rect.Right = rect.Left + (IsShownPosition(column) ? FColumns[Idx(FColumnOrder[Idx(column)])].RealWidth : 0);
  rect.Top = 0;
  rect.Bottom = FRowHeight;
  return rect;
}

TRect TDViewState::CellRect(std::int32_t column, std::int32_t position) const {
  TRect rect = HeaderRect(column);
  // One row is added for the header. Clamping to half the int32 range leaves room to add the row
  // height for the bottom without overflow.
  const std::int64_t top = (static_cast<std::int64_t>(position) + 1) * FRowHeight - FOffsetY;
  rect.Top = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      top, std::numeric_limits<std::int32_t>::min() / 2, std::numeric_limits<std::int32_t>::max() / 2));
  rect.Bottom = rect.Top + FRowHeight;
  return rect;
}

std::int32_t TDViewState::FirstVisiblePosition() const {
  return std::min(FOffsetY / FRowHeight, FShownRowCount);
}

std::int32_t TDViewState::VisiblePositionCount() const {
  // Row p shows while its top, (p + 1) * RowHeight - OffsetY, lies above the bottom of the view.
  const std::int64_t bottom = static_cast<std::int64_t>(FOffsetY) + FClientHeight;
  // Rounds up so that a row cut off at the bottom counts: height 200, offset 0 and rows of 18 give
  // 217 / 18 - 2 = 10, so positions 0 to 10 show, the last with its top at 198.
  const std::int64_t last = (bottom + FRowHeight - 1) / FRowHeight - 2;
  const std::int64_t end = std::min<std::int64_t>(last + 1, FShownRowCount);
  return static_cast<std::int32_t>(std::max<std::int64_t>(end - FirstVisiblePosition(), 0));
}

// Moves the view only as far as needed to bring the focused cell into sight, and leaves an axis
// alone if its focus is unset or not shown.
void TDViewState::ScrollToFocus() {
  std::int32_t x = FOffsetX;
  std::int32_t y = FOffsetY;
  const std::int32_t position = PositionOf(FFocusedRow);
  if (position >= 0) {
    const std::int64_t top = (static_cast<std::int64_t>(position) + 1) * FRowHeight;
    // The fixed header covers the first row height of the view, so a row is clear of it only if
    // its top lies at least that far below the offset.
    if (top - FRowHeight < y) {
      y = static_cast<std::int32_t>(top - FRowHeight);
    } else if (top + FRowHeight > static_cast<std::int64_t>(y) + FClientHeight) {
      // Puts the row's lower edge on the bottom of the view: position 20 with rows of 18 and
      // height 200 gives 378 + 18 - 200 = 196.
      y = static_cast<std::int32_t>(top + FRowHeight - FClientHeight);
    }
  }
  if (IsShownPosition(FFocusedColumn)) {
    const std::int32_t left = FLefts[Idx(FFocusedColumn)];
    const std::int32_t right = left + FColumns[Idx(FColumnOrder[Idx(FFocusedColumn)])].RealWidth;
    if (right > x + FClientWidth) x = right - FClientWidth;
    // Tested after the right edge, so a column wider than the view shows its start.
    if (left < x) x = left;
  }
  SetOffset(x, y);
}

// ---- Stored layout ----

void TDViewState::ReadWriteLayout(TDIniFile& ini, bool save) {
  const std::string section = LayoutSection();
  // Emptied before saving, so that no keys of a longer sort list or of more columns remain.
  if (save) ini.EraseSection(section);

  double zoom = FZoom;
  std::int32_t offsetX = FOffsetX;
  std::int32_t offsetY = FOffsetY;
  ini.RWNum(section, "Zoom", save, zoom);
  ini.RWNum(section, "OffsetX", save, offsetX);
  ini.RWNum(section, "OffsetY", save, offsetY);

  auto sortCount = ToInt(FSortColumns.size());
  ini.RWNum(section, "SortByCount", save, sortCount);
  // The stored count sets the size of the vector below, so a damaged value must not get through;
  // more entries than columns would be duplicates anyway.
  if (!save) sortCount = std::clamp(sortCount, 0, ColumnCount());
  std::vector<TSortColumn> sortColumns(Idx(sortCount));
  for (std::int32_t k = 0; k < sortCount; ++k) {
    // The first entry's keys have no number: SortBy, then SortBy1, SortBy2.
    const std::string suffix = k == 0 ? std::string() : std::to_string(k);
    TSortColumn& entry = sortColumns[Idx(k)];
    if (k < ToInt(FSortColumns.size())) entry = FSortColumns[Idx(k)];
    ini.RWNum(section, "SortBy" + suffix, save, entry.Column);
    ini.RWBool(section, "SortBySwap" + suffix, save, entry.Descending);
  }

  for (std::int32_t column = 0; column < ColumnCount(); ++column) {
    std::int32_t width = FColumns[Idx(column)].Width;
    ini.RWNum(section, "Width" + std::to_string(column), save, width);
    if (!save) FColumns[Idx(column)].Width = std::clamp(width, 0, MaxColumnWidth);
  }

  std::vector<std::int32_t> order(Idx(ColumnCount()));
  for (std::int32_t position = 0; position < ColumnCount(); ++position) {
    // A key that is not there keeps the order the grid has.
    std::int32_t column = Idx(position) < FColumnOrder.size() ? FColumnOrder[Idx(position)] : position;
    ini.RWNum(section, "Order" + std::to_string(position), save, column);
    order[Idx(position)] = column;
  }
  // Saving ends here; what follows puts the values read into the grid.
  if (save) return;

  // A stored order may hold duplicates or columns that no longer exist, and Layout indexes with
  // its entries, so it is repaired before use.
  RepairColumnOrder(order);
  FColumnOrder = std::move(order);
  FSortColumns = std::move(sortColumns);
  DropInvalidSortColumns();
  // An infinite or NaN zoom would spoil every width computed from it, so the current zoom stays.
  if (std::isfinite(zoom)) SetZoom(zoom);
  Update(true);
  // Comes last, because the limits for the offsets depend on the row count, widths and zoom that
  // the update has just applied.
  SetOffset(offsetX, offsetY);
}

// The grid's input side: the selection core that every click and key goes through, the keys,
// the mouse on cells and headers (sort clicks, moving and resizing columns), the incremental
// search, the copy text and the zoom.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/uDView.h"
#include "text/uStrings.h"

namespace {

std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

// A header press that moves less than this is a click.
constexpr std::int32_t ClickSlop = 3;

// One zoom step of the wheel or the keyboard.
constexpr double ZoomStep = 1.1;

bool IsPrintable(std::string_view character) {
  if (character.empty()) return false;
  const auto first = static_cast<unsigned char>(character.front());
  return first >= 0x20 && first != 0x7F;
}

} // namespace

// ---- Selection ----

bool TDViewState::IsSelected(std::int32_t row) const {
  return row >= 0 && row < FRowCount && FSelected[Idx(row)] != 0;
}

void TDViewState::SetSelected(std::int32_t row, bool selected) {
  if (row < 0 || row >= FRowCount || (FSelected[Idx(row)] != 0) == selected) return;
  FSelected[Idx(row)] = selected ? 1 : 0;
  SelectionChanged();
  Invalidate();
}

std::int32_t TDViewState::SelectedCount() const {
  return static_cast<std::int32_t>(
      std::count_if(FSelected.begin(), FSelected.end(), [](std::uint8_t f) { return f != 0; }));
}

std::vector<std::int32_t> TDViewState::SelectedRows() const {
  std::vector<std::int32_t> rows;
  for (std::int32_t position = 0; position < FShownRowCount; ++position) {
    const std::int32_t row = FDisplayOrder[Idx(position)];
    if (FSelected[Idx(row)] != 0) rows.push_back(row);
  }
  return rows;
}

void TDViewState::ClearSelection() {
  if (std::none_of(FSelected.begin(), FSelected.end(), [](std::uint8_t f) { return f != 0; })) return;
  std::fill(FSelected.begin(), FSelected.end(), 0);
  SelectionChanged();
  Invalidate();
}

void TDViewState::SelectAll() {
  for (std::int32_t position = 0; position < FShownRowCount; ++position)
    FSelected[Idx(FDisplayOrder[Idx(position)])] = 1;
  SelectionChanged();
  FireCellClick(-1, -1, ssNone);
  Invalidate();
}

void TDViewState::Select(std::int32_t column, std::int32_t position, TShiftState shift) {
  const bool isPosition = position >= 0 && position < FShownRowCount;
  if ((shift & ssCtrl) == 0) std::fill(FSelected.begin(), FSelected.end(), 0);
  if ((shift & ssShift) != 0 && FFocusedRow >= 0) {
    if (isPosition) {
      const std::int32_t anchor = std::clamp(FAnchor, 0, FShownRowCount - 1);
      for (std::int32_t p = std::min(anchor, position); p <= std::max(anchor, position); ++p)
        FSelected[Idx(FDisplayOrder[Idx(p)])] = 1;
    }
  } else if (isPosition) {
    FAnchor = position;
    std::uint8_t& flag = FSelected[Idx(FDisplayOrder[Idx(position)])];
    flag = flag != 0 ? 0 : 1;
  }
  FFocusedRow = isPosition ? FDisplayOrder[Idx(position)] : -1;
  FFocusedColumn = column;
  SelectionChanged();
  FocusMoved();
  FireCellClick(column, position, shift);
  ScrollToFocus();
  Invalidate();
}

void TDViewState::FireCellClick(std::int32_t column, std::int32_t position, TShiftState shift) {
  if (OnCellClick) Guarded([&] { OnCellClick(*this, column, position, shift); });
}

// ---- Keys ----

bool TDViewState::KeyDown(TKeyCode key, TShiftState shift) {
  if (OnKeyDown) Guarded([&] { OnKeyDown(*this, key, shift); });
  if (key == kcNone) return true;
  const bool ctrl = (shift & ssCtrl) != 0;
  const bool alt = (shift & ssAlt) != 0;
  if (ctrl && !alt) {
    switch (static_cast<std::uint16_t>(key)) {
    case 'A':
      SelectAll();
      return true;
    case 'C':
      CopyToClipboard();
      return true;
    case 'F':
      ShowFilterBox();
      return true;
    case kcPlus:
      ZoomSteps(1);
      return EnableZoom;
    case kcMinus:
      ZoomSteps(-1);
      return EnableZoom;
    case '0':
      SetZoom(1.0);
      return EnableZoom;
    default:
      break;
    }
  }
  switch (key) {
  case kcReturn:
    if (!OnDblClick) return false;
    Guarded([&] { OnDblClick(*this); });
    return true;
  case kcEscape: {
    const bool used = !FSearchText.empty() || Resizing();
    FSearchText.clear();
    if (Resizing()) {
      FColumns[Idx(FColumnOrder[Idx(FDrag.Position)])].Width = FDrag.OldWidth;
      FDrag = {};
      Layout();
      Invalidate();
    }
    return used;
  }
  case kcSpace: {
    const std::int32_t position = PositionOf(FFocusedRow);
    if (position < 0 || alt) return false;
    Select(FFocusedColumn, position, shift);
    return true;
  }
  case kcUp:
  case kcDown:
  case kcPrior:
  case kcNext:
  case kcHome:
  case kcEnd:
    if (alt) return false;
    if (ScrollLock) {
      ScrollKey(key);
    } else {
      Movement(key, shift);
    }
    return true;
  case kcLeft:
  case kcRight:
    // With Ctrl or Alt these belong to the window's commands.
    if (ctrl || alt) return false;
    if (ScrollLock) {
      ScrollKey(key);
    } else {
      FocusColumnStep(key == kcLeft ? -1 : 1);
    }
    return true;
  case kcScroll:
    ScrollLock = !ScrollLock;
    return true;
  case kcSortKey: {
    // The keyboard's header click on the focused column: F3 sorts by it (again: the other way
    // round), Ctrl+F3 adds it as a further key.
    const std::vector<std::int32_t> shown = ShownColumnPositions();
    const std::int32_t position = FFocusedColumn >= 0 || shown.empty() ? FFocusedColumn : shown.front();
    const std::int32_t column = ColumnAtPosition(position);
    if (column < 0 || alt || !FColumns[Idx(column)].Sortable) return false;
    SortClick(column, ctrl);
    return true;
  }
  default:
    return false;
  }
}

bool TDViewState::KeyUp(TKeyCode key, TShiftState shift) {
  if (OnKeyUp) Guarded([&] { OnKeyUp(*this, key, shift); });
  return key == kcNone;
}

bool TDViewState::Movement(TKeyCode key, TShiftState shift) {
  if (FShownRowCount == 0) return false;
  const std::int32_t position = PositionOf(FFocusedRow);
  const std::int32_t last = FShownRowCount - 1;
  std::int32_t target = 0;
  switch (key) {
  case kcUp:
    if (position < 0) return false;
    target = std::max(position - 1, 0);
    break;
  case kcDown:
    target = position < 0 ? 0 : std::min(position + 1, last);
    break;
  case kcPrior:
    target = position < 0 ? 0 : std::max(position - RowsPerPage(), 0);
    break;
  case kcNext:
    target = position < 0 ? 0 : std::min(position + RowsPerPage(), last);
    break;
  case kcHome:
    target = 0;
    break;
  case kcEnd:
    target = last;
    break;
  default:
    return false;
  }
  if (target == position) return false;
  // Keyboard users need a focused column for the search; the first shown one is the natural start.
  std::int32_t column = FFocusedColumn;
  if (!IsShownPosition(column)) {
    const std::vector<std::int32_t> shown = ShownColumnPositions();
    column = shown.empty() ? -1 : shown.front();
  }
  if ((shift & ssCtrl) != 0 && (shift & ssShift) == 0) {
    // Ctrl moves the focus and leaves the selection as it is.
    FFocusedRow = FDisplayOrder[Idx(target)];
    FFocusedColumn = column;
    FocusMoved();
    FireCellClick(column, target, shift);
    ScrollToFocus();
    Invalidate();
  } else {
    Select(column, target, shift);
  }
  return true;
}

void TDViewState::ScrollKey(TKeyCode key) {
  const std::int32_t page = RowsPerPage() * FRowHeight;
  switch (key) {
  case kcUp:
    SetOffset(FOffsetX, FOffsetY - FRowHeight);
    break;
  case kcDown:
    SetOffset(FOffsetX, FOffsetY + FRowHeight);
    break;
  case kcPrior:
    SetOffset(FOffsetX, FOffsetY - page);
    break;
  case kcNext:
    SetOffset(FOffsetX, FOffsetY + page);
    break;
  case kcHome:
    SetOffset(FOffsetX, 0);
    break;
  case kcEnd:
    SetOffset(FOffsetX, MaxOffsetY());
    break;
  case kcLeft:
    SetOffset(FOffsetX - FRowHeight, FOffsetY);
    break;
  case kcRight:
    SetOffset(FOffsetX + FRowHeight, FOffsetY);
    break;
  default:
    break;
  }
}

void TDViewState::FocusColumnStep(std::int32_t step) {
  const std::vector<std::int32_t> shown = ShownColumnPositions();
  if (shown.empty()) return;
  const auto it = std::find(shown.begin(), shown.end(), FFocusedColumn);
  std::int32_t index = 0;
  if (it != shown.end())
    index = std::clamp(static_cast<std::int32_t>(it - shown.begin()) + step, 0,
                       static_cast<std::int32_t>(shown.size()) - 1);
  if (shown[Idx(index)] == FFocusedColumn) return;
  FFocusedColumn = shown[Idx(index)];
  FocusMoved();
  FireCellClick(FFocusedColumn, PositionOf(FFocusedRow), ssNone);
  ScrollToFocus();
  Invalidate();
}

// ---- Incremental search ----

bool TDViewState::KeyPress(std::string_view character) {
  if (!IsPrintable(character) || !OnGetData || FShownRowCount == 0 || !IsShownPosition(FFocusedColumn))
    return false;
  return Search(character);
}

bool TDViewState::Search(std::string_view character) {
  const std::string typed = UpperCaseCP(character);
  const std::int32_t position = PositionOf(FFocusedRow);
  // Typing the same letter again walks through the rows starting with it, as long as the search
  // text is nothing but that letter; otherwise the letter extends the search text ("Matt").
  bool repeat = !FSearchText.empty();
  const std::string upper = UpperCaseCP(FSearchText);
  for (std::size_t i = 0; repeat && i < upper.size(); i += typed.size())
    repeat = upper.compare(i, typed.size(), typed) == 0;
  repeat = repeat && upper.size() % typed.size() == 0;

  std::int32_t target = -1;
  if (repeat) {
    target = FindPrefix(typed, position + 1);
  } else {
    const bool first = FSearchText.empty();
    FSearchText += character;
    // A new search starts after the focused row; a longer text may still match the focused row.
    target = FindPrefix(FSearchText, first ? position + 1 : std::max(position, 0));
    if (target < 0) FSearchText = std::string(character);
  }
  if (target >= 0 && target != position) Select(FFocusedColumn, target, ssNone);
  return true;
}

std::int32_t TDViewState::FindPrefix(std::string_view prefix, std::int32_t start) {
  const std::string wanted = UpperCaseCP(prefix);
  const std::int32_t column = ColumnAtPosition(FFocusedColumn);
  for (std::int32_t i = 0; i < FShownRowCount; ++i) {
    const std::int32_t position = ((start + i) % FShownRowCount + FShownRowCount) % FShownRowCount;
    if (UpperCaseCP(CellText(column, FDisplayOrder[Idx(position)])).starts_with(wanted)) return position;
  }
  return -1;
}

// ---- Mouse ----

std::int32_t TDViewState::NearestShownColumn(std::int32_t x) const {
  const std::vector<std::int32_t> shown = ShownColumnPositions();
  if (shown.empty()) return -1;
  return x + FOffsetX < ColumnLeft(shown.front()) ? shown.front() : shown.back();
}

void TDViewState::MouseDown(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift) {
  if (IsHeaderY(y)) {
    const std::int32_t edge = button == mbLeft ? EdgeAtX(x) : -1;
    if (edge >= 0) {
      const TColumn& column = FColumns[Idx(FColumnOrder[Idx(edge)])];
      FDrag = {TDrag::dkResize, edge, x, column.Width, button, false, x};
      return;
    }
    const std::int32_t position = ColumnAtX(x);
    if (position >= 0) {
      FDrag = {TDrag::dkHeader, position, x, 0, button, false, x};
      Invalidate();
    }
    return;
  }
  const std::int32_t position = PositionAtY(y);
  if (position >= 0) {
    std::int32_t column = ColumnAtX(x);
    if (column < 0) column = NearestShownColumn(x);
    if (button == mbRight && IsSelected(FDisplayOrder[Idx(position)])) return;
    Select(column, position, shift);
  } else if ((shift & (ssShift | ssCtrl)) == 0) {
    std::fill(FSelected.begin(), FSelected.end(), 0);
    SelectionChanged();
    FireCellClick(-1, -1, ssNone);
    Invalidate();
  }
}

void TDViewState::SetWidthFromDrag(std::int32_t x) {
  TColumn& column = FColumns[Idx(FColumnOrder[Idx(FDrag.Position)])];
  // The width at the press (an equal share counts as what it showed) plus the mouse's travel.
  const double start = FDrag.OldWidth > 0 ? FDrag.OldWidth : column.RealWidth / FZoom;
  column.Width =
      std::clamp(static_cast<std::int32_t>(std::lround(start + (x - FDrag.PressX) / FZoom)), 3, 32767);
  Layout();
  Invalidate();
}

void TDViewState::MouseMove(std::int32_t x, std::int32_t y) {
  const std::int32_t hotPosition = PositionAtY(y);
  const std::int32_t hotColumn = hotPosition >= 0 ? ColumnAtX(x) : -1;
  if (hotPosition != FHotPosition || hotColumn != FHotColumn) {
    FHotPosition = hotPosition;
    FHotColumn = hotColumn;
    Invalidate();
  }
  if (FDrag.Kind == TDrag::dkResize) {
    SetWidthFromDrag(x);
  } else if (FDrag.Kind == TDrag::dkHeader) {
    if (std::abs(x - FDrag.PressX) >= ClickSlop) FDrag.Moved = true;
    FDrag.LastX = x;
    Invalidate();
  }
}

std::int32_t TDViewState::MoveTarget() const {
  if (FDrag.Kind != TDrag::dkHeader || !FDrag.Moved) return -1;
  const std::int32_t target = ColumnAtX(FDrag.LastX);
  return target != FDrag.Position ? target : -1;
}

void TDViewState::MouseUp(std::int32_t x, std::int32_t /*y*/, TMouseButton button, TShiftState shift) {
  const TDrag drag = FDrag;
  FDrag = {};
  if (drag.Kind == TDrag::dkResize) return;
  if (drag.Kind != TDrag::dkHeader) return;
  const std::int32_t target = ColumnAtX(x);
  if (target == drag.Position && std::abs(x - drag.PressX) < ClickSlop && button == mbLeft &&
      drag.Button == mbLeft) {
    SortClick(ColumnAtPosition(drag.Position), (shift & ssCtrl) != 0);
  } else if (target >= 0 && target != drag.Position) {
    MoveColumn(drag.Position, target);
  }
  Invalidate();
}

void TDViewState::DblClick(std::int32_t x, std::int32_t y, TShiftState shift) {
  if (IsHeaderY(y)) {
    const std::int32_t edge = EdgeAtX(x);
    if (edge >= 0) {
      FDrag = {};
      TColumn& column = FColumns[Idx(FColumnOrder[Idx(edge)])];
      if (column.FitWidth > 0) {
        column.Width = std::clamp(static_cast<std::int32_t>(std::lround(column.FitWidth / FZoom)), 3, 32767);
        Layout();
        Invalidate();
      }
      return;
    }
    // A quick second click on a header is another sort click.
    MouseDown(x, y, mbLeft, shift);
    return;
  }
  if (OnDblClick) Guarded([&] { OnDblClick(*this); });
}

// ---- Copy ----

std::string TDViewState::CopyText() {
  std::string text;
  const std::vector<std::int32_t> columns = ShownColumnPositions();
  for (std::int32_t position = 0; position < FShownRowCount; ++position) {
    const std::int32_t row = FDisplayOrder[Idx(position)];
    if (FSelected[Idx(row)] == 0) continue;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) text += '\t';
      text += CellText(FColumnOrder[Idx(columns[i])], row);
    }
    text += "\r\n";
  }
  return text;
}

void TDViewState::CopyToClipboard() {
  const std::string text = CopyText();
  if (!text.empty()) ClipboardText(text);
}

// ---- Zoom ----

void TDViewState::SetZoom(double zoom) {
  if (!EnableZoom || !std::isfinite(zoom)) return;
  zoom = std::clamp(zoom, MinZoom, MaxZoom);
  if (zoom == FZoom) return;
  FZoom = zoom;
  ZoomChanged();
  FontChanged();
}

void TDViewState::ZoomSteps(std::int32_t steps) {
  // Rounded to hundredths, so that stepping in and out again comes back to the same zoom.
  SetZoom(std::round(FZoom * std::pow(ZoomStep, steps) * 100.0) / 100.0);
}

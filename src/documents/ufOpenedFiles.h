#pragma once
// The rules of the document switcher that Ctrl+Tab opens: the columns with the documents' file
// names and statistics, the cell texts and sort keys, and the task-switcher behaviour (Tab and
// Shift+Tab move the selection while Ctrl is held; releasing Ctrl activates the selected
// document, Escape leaves everything as it was). The window draws this over the grid view.

#include <array>
#include <cstdint>
#include <string>

class TOpenedFiles;

enum TSwitcherSortKey : std::uint8_t { skNone, skText, skNumber };

struct TSwitcherColumn {
  const char* Caption;
  TSwitcherSortKey SortKey;
};
inline constexpr int SwitcherColumnCount = 9;
// "#", "File name", "Path", "Last Write Time", "Save Count", "Modified", "Work Time",
// "Modification Time", "Save Time".
extern const std::array<TSwitcherColumn, SwitcherColumnCount> SwitcherColumns;

// "#" 32 pixels, "File name" an eighth and "Path" a third of the grid's width, the others the
// grid's default.
std::int32_t SwitcherColumnWidth(int column, std::int32_t gridWidth, std::int32_t defaultWidth);
// The text of a cell for the document of that row.
std::string SwitcherCell(const TOpenedFiles& files, std::int32_t row, int column);
// The numeric key of the date and number columns.
double SwitcherSortNumber(const TOpenedFiles& files, std::int32_t row, int column);
// The active document's row is drawn in bold.
bool SwitcherRowBold(const TOpenedFiles& files, std::int32_t row);

// Selection + step, round the documents: past the last row the first, before the first the last
// (-1, no document, only when there is none). "Modification Time" is the local time of the first
// change (empty while the document is unchanged), "Save Time" that of the open, the first change
// or the last backup.
std::int32_t SwitcherStep(std::int32_t selected, std::int32_t step, std::int32_t rowCount);

class TOpenedFilesSwitch {
public:
  explicit TOpenedFilesSwitch(TOpenedFiles& files) : Files(files) {}
  // Ctrl+Tab (+1) or Shift+Ctrl+Tab (-1) opened the switcher: it starts at the active document.
  void Show(std::int32_t step);
  void MoveSelection(std::int32_t step);
  void KeyTab(bool shift) { MoveSelection(shift ? -1 : 1); }
  // Releasing Ctrl activates the selected document (none for -1) and closes the switcher.
  void ControlReleased();
  // Closes without switching.
  void Escape() { Shown = false; }

  TOpenedFiles& Files;
  std::int32_t Selected = -1;
  bool Shown = false;
};

#include "documents/ufOpenedFiles.h"

#include "documents/uOpenedFiles.h"
#include "platform/uClock.h"
#include "storage/uFiles.h"
#include "text/uOutputFormat.h"

// The captions are shown translated.
const std::array<TSwitcherColumn, SwitcherColumnCount> SwitcherColumns = {{{"#", skNone},
                                                                           {"File name", skText},
                                                                           {"Path", skText},
                                                                           {"Last Write Time", skNumber},
                                                                           {"Save Count", skNumber},
                                                                           {"Modified", skNumber},
                                                                           {"Work Time", skNumber},
                                                                           {"Modification Time", skNumber},
                                                                           {"Save Time", skNumber}}};

std::int32_t SwitcherColumnWidth(int column, std::int32_t gridWidth, std::int32_t defaultWidth) {
  switch (column) {
  case 0:
    return 32;
  case 1:
    return gridWidth / 8;
  case 2:
    return gridWidth / 3;
  default:
    return defaultWidth;
  }
}

namespace {
std::string Duration(std::int64_t milliseconds) {
  return DurationText(milliseconds, ddSeconds, -3, false, ofDisplay);
}

// A tick of the wrapping millisecond counter as the local time it was taken.
double TickTime(std::uint32_t tick) {
  const auto age = static_cast<std::uint32_t>(static_cast<std::uint32_t>(Clock().TickCount()) - tick);
  return Clock().Now() - age / 86'400'000.0;
}

std::string TickTimeText(std::uint32_t tick) {
  return DateTimeText(TickTime(tick), 0, ofDisplay);
}
} // namespace

std::string SwitcherCell(const TOpenedFiles& files, std::int32_t row, int column) {
  const TOpenedFileItem* item = files.GetItem(row);
  if (item == nullptr) return {};
  switch (column) {
  case 0:
    return NumberToText(row + 1, ofDisplay);
  case 1:
    return ExtractFileName(item->FileName);
  case 2:
    return ExtractFilePath(DisplayPath(item->FileName));
  case 3:
    return item->LastWriteTime != 0 ? DateTimeText(FileTimeToDateTime(item->LastWriteTime), 0, ofDisplay)
                                    : "";
  case 4:
    return NumberToText(item->SaveCount, ofDisplay);
  case 5:
    return item->SaveTime != 0 ? DateTimeText(item->SaveTime, 0, ofDisplay) : "";
  case 6:
    return Duration(item->EditTime);
  case 7:
    return item->Modified ? TickTimeText(item->ModificationTick) : "";
  case 8:
    return TickTimeText(item->BackupTick);
  default:
    return {};
  }
}

double SwitcherSortNumber(const TOpenedFiles& files, std::int32_t row, int column) {
  const TOpenedFileItem* item = files.GetItem(row);
  if (item == nullptr) return 0;
  switch (column) {
  case 3:
    return static_cast<double>(item->LastWriteTime);
  case 4:
    return item->SaveCount;
  case 5:
    return item->SaveTime;
  case 6:
    return static_cast<double>(item->EditTime);
  case 7:
    return item->Modified ? TickTime(item->ModificationTick) : 0;
  case 8:
    return TickTime(item->BackupTick);
  default:
    return 0;
  }
}

bool SwitcherRowBold(const TOpenedFiles& files, std::int32_t row) {
  return row == files.ActiveIndex();
}

std::int32_t SwitcherStep(std::int32_t selected, std::int32_t step, std::int32_t rowCount) {
  if (rowCount <= 0) return -1;
  const std::int32_t row = selected + step;
  if (row >= rowCount) return 0;
  if (row < 0) return rowCount - 1;
  return row;
}

void TOpenedFilesSwitch::Show(std::int32_t step) {
  Selected = Files.ActiveIndex();
  Shown = true;
  MoveSelection(step);
}

void TOpenedFilesSwitch::MoveSelection(std::int32_t step) {
  Selected = SwitcherStep(Selected, step, Files.Count());
}

void TOpenedFilesSwitch::ControlReleased() {
  if (!Shown) return;
  Shown = false;
  Files.SetActive(Selected);
  Files.Changed();
}

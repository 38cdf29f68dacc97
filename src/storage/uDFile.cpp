/*
 * Ties a timer and a file watch to RWFile: a tick saves with the watch lifted, an outside change
 * reloads the file.
 */
#include "storage/uDFile.h"

#include "storage/uWatch.h"

TDFile::TDFile(std::string fileName) : TRWFile(std::move(fileName)) {
  Timer = TimerService().StartTimer(static_cast<std::uint32_t>(SaveInterval), [this] { AutoSave(); });
}

TDFile::~TDFile() { StopAutoSave(); }

void TDFile::StopAutoSave() {
  Timer.reset();
  if (Watched) {
    UnwatchFile(WatchedName, this);
    Watched = false;
  }
}

void TDFile::AutoSave() {
  if (Watched) {
    UnwatchFile(WatchedName, this);
    Watched = false;
  }
  try {
    RWFile(true);
  } catch (...) {
    WatchedName = FileName;
    WatchFile(WatchedName, [this](const std::string&) { RWFile(false); }, this);
    Watched = true;
    throw;
  }
  // FileName may have changed since the last tick, so the watched name is kept separately for
  // UnwatchFile.
  WatchedName = FileName;
  WatchFile(WatchedName, [this](const std::string&) { RWFile(false); }, this);
  Watched = true;
}

#pragma once
// A settings file that saves itself once a minute and reloads after another program changed it.
// The automatic save takes the file off the change watch while writing, so the program's own write
// is not reported as an outside change.

#include <cstdint>
#include <memory>

#include "platform/uTimers.h"
#include "storage/uRWFile.h"

class TDFile : public TRWFile {
public:
  explicit TDFile(std::string fileName = {});
  ~TDFile() override;

  // One tick of the timer: write everything and save, watching the file again afterwards.
  void AutoSave();

  std::int32_t SaveInterval = 60000;

protected:
  // Stops the timer and takes the file off the watch (called by destructors of derived classes
  // before they save for the last time).
  void StopAutoSave();

private:
  std::unique_ptr<TTimerHandle> Timer;
  bool Watched = false;
  std::string WatchedName;
};

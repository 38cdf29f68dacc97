#pragma once
// The port for repeating timers on the user-interface thread (the options file's minute autosave,
// backups). Headless: a manual service whose Tick runs the due callbacks, for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Keeps a timer running; destroying it stops the timer.
class TTimerHandle {
public:
  virtual ~TTimerHandle() = default;
};

class TTimerService {
public:
  virtual ~TTimerService() = default;
  virtual std::unique_ptr<TTimerHandle> StartTimer(std::uint32_t intervalMs, std::function<void()> onTick) = 0;
};

class TManualTimerService : public TTimerService {
public:
  std::unique_ptr<TTimerHandle> StartTimer(std::uint32_t intervalMs, std::function<void()> onTick) override;
  // Advances manual time; every timer whose interval elapsed fires (once per elapsed interval).
  void Advance(std::uint32_t milliseconds);
  std::size_t ActiveCount() const;

private:
  struct TEntry {
    std::uint32_t Interval;
    std::uint64_t Elapsed;
    std::function<void()> OnTick;
    bool Active;
  };
  class THandle;
  std::vector<std::shared_ptr<TEntry>> Entries;
};

TTimerService& TimerService();
void SetTimerService(TTimerService* service); // nullptr restores the manual service

#pragma once
// The desktop program's side of two ports: opening files and addresses with the desktop's default
// programs, and repeating timers on the user-interface thread.

#include "platform/uShellServices.h"
#include "platform/uTimers.h"

class TQtShellServices : public TShellServices {
public:
  // Environment variables written as %NAME% are expanded; a name without a scheme is a local file.
  bool OpenWithDefaultProgram(const std::string& fileOrAddress) override;
};

class TQtTimerService : public TTimerService {
public:
  std::unique_ptr<TTimerHandle> StartTimer(std::uint32_t intervalMs, std::function<void()> onTick) override;
};

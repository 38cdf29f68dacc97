#pragma once
// The timer port on Qt's event loop: each timer is a QTimer that lives as long as its handle, so
// the callbacks run on the user-interface thread between events.

#include "platform/uTimers.h"

class TQtTimerService : public TTimerService {
public:
  std::unique_ptr<TTimerHandle> StartTimer(std::uint32_t intervalMs, std::function<void()> onTick) override;
};

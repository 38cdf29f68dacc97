#include "gui/uQtTimers.h"

#include <QTimer>

#include <exception>

#include "storage/uMsg.h"

namespace {
class TQtTimerHandle : public TTimerHandle {
public:
  TQtTimerHandle(std::uint32_t intervalMs, std::function<void()> onTick) {
    Timer.setTimerType(Qt::CoarseTimer);
    // No exception may cross the event loop: a failing tick is logged and the timer goes on.
    QObject::connect(&Timer, &QTimer::timeout, &Timer, [callback = std::move(onTick)] {
      try {
        callback();
      } catch (const std::exception& e) {
        LogException(e, "TQtTimerService");
      }
    });
    Timer.start(static_cast<int>(std::min<std::uint32_t>(std::max<std::uint32_t>(intervalMs, 1), INT32_MAX)));
  }

private:
  QTimer Timer;
};
} // namespace

std::unique_ptr<TTimerHandle> TQtTimerService::StartTimer(std::uint32_t intervalMs,
                                                          std::function<void()> onTick) {
  return std::make_unique<TQtTimerHandle>(intervalMs, std::move(onTick));
}

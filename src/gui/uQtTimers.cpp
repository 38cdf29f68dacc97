#include "gui/uQtTimers.h"

#include <QTimer>

namespace {
class TQtTimerHandle : public TTimerHandle {
public:
  TQtTimerHandle(std::uint32_t intervalMs, std::function<void()> onTick) {
    Timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&Timer, &QTimer::timeout, &Timer, std::move(onTick));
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

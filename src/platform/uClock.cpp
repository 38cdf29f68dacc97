#include "platform/uClock.h"

#include <chrono>
#include <ctime>

namespace {
TClock* installed = nullptr;
constexpr double UnixEpochDays = 25569.0; // 1970-01-01 counted from 1899-12-30
} // namespace

std::uint64_t TSystemClock::TickCount() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

double TSystemClock::Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double localMs = static_cast<double>(ms) + static_cast<double>(local.tm_gmtoff) * 1000.0;
  return UnixEpochDays + localMs / 86'400'000.0;
}

TClock& Clock() {
  static TSystemClock system;
  return installed ? *installed : system;
}

void SetClock(TClock* clock) { installed = clock; }

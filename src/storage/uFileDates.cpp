#include "storage/uFileDates.h"

namespace {
constexpr double EpochOffsetDays = 25569; // 1970-01-01 counted from 1899-12-30
} // namespace

double UnixToDateTime(std::time_t seconds, long nanoseconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff) +
                              static_cast<double>(nanoseconds) / 1e9;
  return EpochOffsetDays + localSeconds / 86400.0;
}

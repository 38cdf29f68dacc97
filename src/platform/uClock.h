#pragma once
// The port for time: a millisecond tick counter and the local date-time
// (days since 1899-12-30, the time of day as the fraction). Tests install a fake.

#include <cstdint>

class TClock {
public:
  virtual ~TClock() = default;
  virtual std::uint64_t TickCount() = 0; // milliseconds from an arbitrary start, never going back
  virtual double Now() = 0;              // local date-time
};

class TSystemClock : public TClock {
public:
  std::uint64_t TickCount() override;
  double Now() override;
};

class TFakeClock : public TClock {
public:
  std::uint64_t TickCount() override { return Ticks; }
  double Now() override { return NowValue; }
  void Advance(std::uint64_t milliseconds) {
    Ticks += milliseconds;
    NowValue += static_cast<double>(milliseconds) / 86'400'000.0;
  }
  std::uint64_t Ticks = 0;
  double NowValue = 0;
};

TClock& Clock();
void SetClock(TClock* clock); // nullptr restores the system clock; the caller keeps ownership

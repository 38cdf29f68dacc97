#include "platform/uEventPump.h"

namespace {
TEventPump* installed = nullptr;
}

TEventPump& EventPump() {
  static TEventPump headless;
  return installed ? *installed : headless;
}

void SetEventPump(TEventPump* pump) { installed = pump; }

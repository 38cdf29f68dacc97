#include "platform/uShellServices.h"

namespace {
TShellServices* installed = nullptr;
}

TShellServices& ShellServices() {
  static TRecordingShellServices recording;
  return installed ? *installed : recording;
}

void SetShellServices(TShellServices* services) { installed = services; }

#pragma once
// The desktop program's side of the shell-services port: opening files and addresses with the
// desktop's default programs. (The timer port's Qt side is gui/uQtTimers.)

#include "platform/uShellServices.h"

class TQtShellServices : public TShellServices {
public:
  // Environment variables written as %NAME% are expanded; a name without a scheme is a local file.
  bool OpenWithDefaultProgram(const std::string& fileOrAddress) override;
};

#pragma once
// The abstract logger: one entry is a line of text at a level, stamped with the local time.

#include <string>
#include <string_view>

#include "text/uTypes.h"

class TLogger {
public:
  virtual ~TLogger() = default;
  // Stamps the entry with the current local date-time.
  virtual void Add(std::string_view line, TMessageLevel level);
  virtual void Add(std::string_view line, TMessageLevel level, double time) = 0;
};

// Level names as shown and parsed: "Confirmation", "Debug", ..., "Fatal Error", "None".
std::string LevelName(TMessageLevel level);

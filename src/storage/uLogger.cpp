#include "storage/uLogger.h"

#include <array>

#include "platform/uClock.h"

void TLogger::Add(std::string_view line, TMessageLevel level) { Add(line, level, Clock().Now()); }

std::string LevelName(TMessageLevel level) {
  // Shown translated in the logging-level menu.
  static constexpr std::array<const char*, 7> Names = {"Confirmation", "Debug",       "Information", "Warning",
                                                       "Error",        "Fatal Error", "None"};
  return level < Names.size() ? Names[level] : "";
}

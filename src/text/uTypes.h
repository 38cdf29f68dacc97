#pragma once
// Small types shared by every layer: message levels, name/value pairs and text arrays.

#include <cstdint>
#include <string>
#include <vector>

enum TMessageLevel : std::uint8_t {
  mlConfirmation,
  mlDebug,
  mlInformation,
  mlWarning,
  mlError,
  mlFatalError,
  mlNone
};

struct TStringPair {
  std::string Name;
  std::string Value;
  bool operator==(const TStringPair&) const = default;
};

using TArrayOfString = std::vector<std::string>;

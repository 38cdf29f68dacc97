#pragma once
// The program's own version information, compiled in.

#include "uProjectVersion.h"

inline constexpr const char* ProductName = "Zendrik";
inline constexpr const char* InternalName = "zendrik";
inline constexpr const char* CompanyName = "Zendrik Developers";
inline constexpr const char* ProductVersion = ZENDRIK_VERSION;
inline constexpr const char* WebAddress = ZENDRIK_WEB_ADDRESS;

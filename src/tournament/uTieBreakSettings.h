#pragma once
// The tie-break list of a tournament in its settings file: the list's codes and the choices the
// regulations leave open, each written only when it differs from the default, so the file of a
// tournament that keeps the program's order reads as it always did.

#include <string_view>

#include "engine/uTieBreaks.h"

class TDIniFile;

// Reads or writes the list in the section. Reading: a missing key keeps the default; a list or
// value that cannot be read is reported like any other settings value, and the default is used.
void RWTieBreaks(TDIniFile& ini, std::string_view section, TTieBreakList& list, bool save);

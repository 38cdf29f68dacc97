#pragma once
// A tournament report file read into a new tournament file set. The player records give the
// players and, cell by cell, the rounds: every game becomes a desk, the pairing's bye ("U") a round
// without a desk, and a bye or absence ("H", "F", "Z") a round without a desk too, with the
// requested bye, withdrawal or late entry it tells of (uTrfAbsences.cpp). Players are listed in start-rank
// order and their lots are their start ranks, unless the program's own records say otherwise;
// those records also give back the settings, desk order, comments and round descriptions of a file
// the program wrote. What the program has no place for is dropped and named in one message; a
// malformed file is reported at its lines and columns and creates nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/uTour.h"

class TParserMessages;

// Reads a report file's text into tour, which should be new. Problems go to messages at their line
// and column; with any, the result is false and tour is not to be used. dropped lists what the
// program had no place for, or the players whose points in the file differ from the points counted
// here ("" when nothing).
bool ReadTrf(std::string_view text, TTour& tour, TParserMessages& messages, std::string& dropped);

enum TTrfImportOutcome : std::uint8_t {
  tiImported,
  tiRefused,   // a file of the set exists already, or the set could not be written
  tiUnreadable // the report file could not be read or is malformed
};

// "Import from TRF...": the report file becomes the new tournament file set of tinFileName (its
// base name with ".tin", ".tpl", ".tro", ".trd"). Refuses when any file of that set exists; a set
// that could not be written completely is removed again. Every problem is reported through the
// message functions, and what was dropped is shown in one message.
TTrfImportOutcome ImportFromTrf(const std::string& trfFileName, const std::string& tinFileName);

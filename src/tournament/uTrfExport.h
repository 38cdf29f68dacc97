#pragma once
// A tournament written as a tournament report file: the header records the program can fill, one
// player record per player in start-rank order (the lot order) with points and rank over all
// rounds and every round's opponent, colour and result, and the program's own records for what
// the format has no column for (settings, the list order, lots, full names, clubs, the order and
// comments of the desks, round descriptions).

#include <string>
#include <string_view>

#include "engine/uTour.h"

// What the export could not write as the tournament has it, for the message after it.
struct TTrfExportNotes {
  std::int32_t RoundsWritten = 0;
  std::int32_t RoundsLeftOut = 0;   // the rounds from the first one with a result missing or unknown
  std::int32_t PointsDiffer = 0;    // players whose points other programs count otherwise
  std::int32_t RecordsLeftOut = 0;  // imported records naming players whose start ranks changed
  bool TooManyPlayers = false;      // start ranks beyond the format's four digits
  // The message of the notes; "" when there is nothing to say.
  std::string Text() const;
};

// The file's text: the finished rounds only, up to the first round with a result missing or
// unknown (no reader takes a blank result), with the points and ranks of those rounds. The
// standings of the shown round are counted again at the end, as the web page export does.
std::string TrfText(TTour& tour, TTrfExportNotes* notes = nullptr);

// "Export to TRF...": writes the text to the file (UTF-8 without byte-order mark, replacing the
// file only once it is complete) and shows the notes as one warning. A name with one of the
// tournament file set's extensions is refused, so the export can never overwrite a tournament's
// own files. False when nothing was written; every failure was reported.
bool ExportToTrf(TTour& tour, const std::string& trfFileName);
// The same for the active tournament; false without one.
bool ExportToTrf(const std::string& trfFileName);

// The report file proposed for a tournament: its base name with ".trf".
std::string TrfFileName(std::string_view tournamentFileName);
// The file dialogs' filter: report files (*.trf, *.txt), text files, all files.
std::string TrfFileFilter();

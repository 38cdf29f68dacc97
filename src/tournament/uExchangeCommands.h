#pragma once
// The File menu's commands that take a tournament to other programs and to paper: the report file
// export and import and the PDF export. Each asks for its file through the file-dialog port and
// then hands over to the unit that writes or reads the file, so the desktop program only wires
// menu items to them.

#include <optional>
#include <string>

#include "engine/uTour.h"

// "Export to TRF...": asks for the report file's name (beside the tournament, named after it) and
// writes it. The file written; none when cancelled or when nothing was written (the failure was
// reported).
std::optional<std::string> ExportToTrfCommand(TTour& tour, const std::string& tournamentFileName);

// "Import from TRF...": asks for a report file, then for the name of the new tournament (beside
// the report file, named after it), and makes the new file set. The new tournament's file name
// when it was made (the caller opens it); nothing when cancelled or refused (reported).
std::optional<std::string> ImportFromTrfCommand(const std::string& startFolder);

// "Export to PDF...": asks for the PDF file's name, beside the tournament and named after it.
std::optional<std::string> AskPdfFileName(const std::string& tournamentFileName);

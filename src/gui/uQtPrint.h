#pragma once
// Paper and PDF for the print tables of a tournament: every page carries the tournament's name,
// site and round, the table's title and its header row, and its page number; tables wider than
// the page are scaled down to fit, tables longer than a page go on over the next ones.

#include <string>
#include <vector>

#include "tournament/uPrintPages.h"

class QPagedPaintDevice;
class QWidget;

// Paints the pages on a printer or PDF writer; false when the device could not be painted on.
bool PaintPrintPages(QPagedPaintDevice& device, const TPrintHeading& heading, const std::vector<TPrintTable>& tables);
// The number of pages the tables take on the device (for tests and the preview's status).
int PrintPageCount(QPagedPaintDevice& device, const std::vector<TPrintTable>& tables);

// The print preview (page setup and printing from its tool bar); modal.
void ShowPrintPreview(QWidget* parent, const TPrintHeading& heading, const std::vector<TPrintTable>& tables);
// Writes the pages into a PDF file, replacing it only when the whole file was written. False after
// an error message.
bool WritePdf(const std::string& fileName, const TPrintHeading& heading, const std::vector<TPrintTable>& tables);

// The main window's File items for the report file exchange, the print preview and the PDF
// export. The rules (which file, which tables) live in the tournament layer; these only pass the
// active tournament and the table window's cross-table choice on.

#include "gui/uMain.h"

#include <QAction>
#include <QMenu>
#include <filesystem>

#include "gui/uQtPrint.h"
#include "gui/ufTable.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "tournament/uActiveTour.h"
#include "tournament/uExchangeCommands.h"
#include "tournament/uMainCommands.h"
#include "tournament/uPrintPages.h"
#include "tournament/uTable.h"

namespace {

// The cross table is printed as the table window shows it.
TTableOptions CrossTableOptions(const TfTable* table) {
  return table != nullptr && table->Table ? table->Table->Options : TTableOptions{};
}

} // namespace

void TfMain::CreateExchangeCommands() {
  // Two sub-menus: the document commands above them take nearly every letter of the File menu.
  QMenu* trf = File1->addMenu("To&urnament Report File");
  trf->setObjectName("TournamentReportFile1");
  ExportToTRF1 = AddCommand(trf, MainMenuItemIndex("ExportToTRF1"), &TfMain::ExportToTRF1Click);
  ImportFromTRF1 = AddCommand(trf, MainMenuItemIndex("ImportFromTRF1"), &TfMain::ImportFromTRF1Click);
  QMenu* printing = File1->addMenu("Printin&g");
  printing->setObjectName("Printing1");
  PrintPairings1 = AddCommand(printing, MainMenuItemIndex("PrintPairings1"), &TfMain::PrintPairings1Click);
  PrintStandings1 = AddCommand(printing, MainMenuItemIndex("PrintStandings1"), &TfMain::PrintStandings1Click);
  PrintCrossTable1 =
      AddCommand(printing, MainMenuItemIndex("PrintCrossTable1"), &TfMain::PrintCrossTable1Click);
  printing->addSeparator();
  ExportToPDF1 = AddCommand(printing, MainMenuItemIndex("ExportToPDF1"), &TfMain::ExportToPDF1Click);
}

std::string TfMain::ActiveFileName() const {
  const TOpenedFileItem* item = OpenedFiles.ActiveItem();
  return item != nullptr ? item->FileName : std::string();
}

void TfMain::ExportToTRF1Click() {
  if (ActiveTour == nullptr || PairingRunning) return;
  if (const auto written = ExportToTrfCommand(*ActiveTour, ActiveFileName()))
    Information(Translate("The report file %1 was written."), {*written});
}

void TfMain::ImportFromTRF1Click() {
  if (PairingRunning) return;
  const std::string active = ActiveFileName();
  const std::string folder =
      active.empty() ? std::string() : std::filesystem::path(active).parent_path().string();
  if (const auto made = ImportFromTrfCommand(folder)) OpenedFiles.OpenFile(*made, false);
}

void TfMain::ExportToPDF1Click() {
  if (ActiveTour == nullptr || PairingRunning) return;
  if (const auto name = AskPdfFileName(ActiveFileName()))
    if (WritePdf(*name, PrintHeading(*ActiveTour), PrintTables(*ActiveTour, pcAll, CrossTableOptions(fTable))))
      Information(Translate("The PDF file %1 was written."), {*name});
}

void TfMain::PrintPairings1Click() {
  if (ActiveTour != nullptr && !PairingRunning)
    ShowPrintPreview(this, PrintHeading(*ActiveTour), PrintTables(*ActiveTour, pcPairings, {}));
}

void TfMain::PrintStandings1Click() {
  if (ActiveTour != nullptr && !PairingRunning)
    ShowPrintPreview(this, PrintHeading(*ActiveTour), PrintTables(*ActiveTour, pcStandings, {}));
}

void TfMain::PrintCrossTable1Click() {
  if (ActiveTour != nullptr && !PairingRunning)
    ShowPrintPreview(this, PrintHeading(*ActiveTour),
                     PrintTables(*ActiveTour, pcCrossTable, CrossTableOptions(fTable)));
}

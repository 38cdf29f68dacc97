#include "gui/ufTable.h"

#include "gui/uMain.h"

TfTable::TfTable(TfMain& main) : TViewWindow(main, "fTable", main.Table1) {
  setWindowTitle("Table");
  ReadOptions();
}

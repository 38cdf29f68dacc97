/*
 * Links the window to its menu item and restores its placement.
 */
#include "gui/ufDesk.h"

#include "gui/uMain.h"

TfDesk::TfDesk(TfMain& main) : TViewWindow(main, "fDesk", main.DeskResults1) {
  setWindowTitle("Desks");
  ReadOptions();
}

/*
 * Ties a window's visibility to its menu check mark, its refresh and its settings. Showing it
 * refreshes the contents and hiding it saves; events that come from the window system are passed
 * over.
 */
#include "gui/uViewWindow.h"

#include <QAction>
#include <QHideEvent>
#include <QShowEvent>

#include "gui/uMain.h"
#include "gui/uRWWidgets.h"
#include "shell/uCommon.h"

TViewWindow::TViewWindow(TfMain& main, const char* formName, QAction* viewItem)
    : QWidget(&main, Qt::Window), Main(main), FViewItem(viewItem) {
  setObjectName(formName);
}

void TViewWindow::ViewRefresh() {
  // Skipping a hidden window loses nothing, since showEvent refreshes it when it is shown again.
  if (isVisible()) DoRefresh();
}

void TViewWindow::RWOptions(TDIniFile& ini, bool save) {
  RWFormPos(ini, this, save);
}

void TViewWindow::ReadOptions() {
  // Without an options file the window keeps its built-in placement.
  if (TDIniFile* ini = MainIni()) RWOptions(*ini, false);
}

void TViewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return; // restored from minimised: nothing changed
  if (FViewItem != nullptr) FViewItem->setChecked(true);
  DoRefresh();
}

void TViewWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return; // minimised with the desktop: still a shown view
  if (FViewItem != nullptr) FViewItem->setChecked(false);
  if (TDIniFile* ini = MainIni()) RWOptions(*ini, true);
}

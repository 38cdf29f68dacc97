#pragma once
// What the table and desks windows share: each is a top-level window of its own beside the main
// window, made once at start and kept until the program ends. Showing it checks its "View" item in
// the main window and refreshes it; hiding it clears the check mark and writes its settings (its
// placement and whatever the window adds, such as its grid's layout) to the main options file.

#include <QWidget>

class QAction;
class TDIniFile;
class TfMain;

class TViewWindow : public QWidget {
  Q_OBJECT
public:
  // formName: the window's objectName, also the section of its settings ("fTable", "fDesk");
  // viewItem: the main window's item whose check mark follows the window ("View Table").
  TViewWindow(TfMain& main, const char* formName, QAction* viewItem);

  // Brings the window up to date with the active tournament; does nothing while it is hidden.
  void ViewRefresh();

protected:
  // The window's own refresh, called only while it is shown.
  virtual void DoRefresh() = 0;
  // Reads (save false) or writes (save true) the window's settings; the base keeps the placement.
  virtual void RWOptions(TDIniFile& ini, bool save);
  // Reads the settings once the derived window has made its widgets (call at the end of its
  // constructor).
  void ReadOptions();

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  TfMain& Main;

private:
  QAction* FViewItem = nullptr;
};

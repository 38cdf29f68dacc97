#pragma once
// Keeps a part of a QMenu in step with a plain menu model: the entries become QActions (named
// after their component, with caption, short cut, state, radio group and sub-menus), a click goes
// back to the model by name, and Sync brings the actions up to date, rebuilding them only when the
// entries themselves changed.

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "documents/uMenuModel.h"

class QAction;
class QMenu;

// The Qt key sequences of a portable short cut text, the one shown first. Shift+Tab arrives as
// Backtab, so "Shift+Ctrl+Tab" also answers to Shift+Ctrl+Backtab.
QList<QKeySequence> MenuShortCuts(const std::string& shortCut);

class QMenuBar;
// The short cuts of a main menu answer in every window of the program (the desks and table windows,
// where results are typed, among them), not only in the window that holds the menu. A modal
// dialog still keeps them to itself.
void ShareShortCuts(const QMenuBar& menu);

class TMenuBinder : public QObject {
  Q_OBJECT
public:
  using TSource = std::function<std::vector<TMenuEntry>()>;
  using TClick = std::function<void(const std::string& name)>;

  // The model's entries go before the menu's first action when atTop, otherwise after its last.
  TMenuBinder(QMenu* menu, TSource source, TClick click, bool atTop, QObject* parent = nullptr);
  void Sync();

private:
  struct TBound {
    QAction* Action = nullptr;
    std::vector<TBound> Items; // of a sub-menu
  };
  void Build(QMenu* menu, QAction* before, const std::vector<TMenuEntry>& entries,
             std::vector<TBound>& bound);
  void Update(const std::vector<TMenuEntry>& entries, std::vector<TBound>& bound);
  static void Clear(QMenu* menu, std::vector<TBound>& bound);
  static bool SameShape(const std::vector<TMenuEntry>& a, const std::vector<TMenuEntry>& b);

  QMenu* Menu;
  QAction* Anchor = nullptr;
  TSource Source;
  TClick Click;
  std::vector<TMenuEntry> Shown;
  std::vector<TBound> Bound;
};

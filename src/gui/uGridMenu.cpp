#include "gui/uGridMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>

#include "gui/uDView.h"

namespace {

class TGridMenuKeys : public QObject {
public:
  TGridMenuKeys(TDView* grid, QMenu* menu) : QObject(grid), Grid(grid), Menu(menu) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != Grid || Menu == nullptr) return false;
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Menu ||
          (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
        PopupGridMenuAtFocus(Grid, Menu);
        return true;
      }
    } else if (event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
      // The desktop may report the menu key as a context-menu request as well: one menu, at the focus.
      if (!Menu->isVisible()) PopupGridMenuAtFocus(Grid, Menu);
      return true;
    }
    return false;
  }

private:
  TDView* Grid;
  QPointer<QMenu> Menu;
};

} // namespace

void BindGridMenu(TDView* grid, QMenu* menu) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu](const QPoint& position) {
    menu->popup(grid->viewport()->mapToGlobal(position));
  });
  grid->installEventFilter(new TGridMenuKeys(grid, menu));
}

void PopupGridMenuAtFocus(TDView* grid, QMenu* menu) {
  QPoint point(0, grid->RowHeight());
  const std::int32_t position = grid->PositionOf(grid->FocusedRow());
  if (position >= 0) {
    grid->ScrollToFocus();
    point = grid->VisualRect(std::max(grid->FocusedColumn(), 0), position).bottomLeft();
  }
  menu->popup(grid->viewport()->mapToGlobal(point));
}

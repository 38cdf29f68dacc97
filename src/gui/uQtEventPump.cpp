#include "gui/uQtEventPump.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

void TQtEventPump::ProcessMessages() {
  if (Last.isValid() && Last.elapsed() < IntervalMs) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  Last.start();
}

TPairingGuard::TPairingGuard(QAction* cancel, QWidget* menuBar) : Cancel(cancel), MenuBar(menuBar) {
  qApp->installEventFilter(this);
}

TPairingGuard::~TPairingGuard() {
  qApp->removeEventFilter(this);
}

bool TPairingGuard::Reachable(QObject* watched) const {
  // A window hands its input on to one of its widgets, which is asked then.
  if (!watched->isWidgetType()) return true;
  auto* widget = static_cast<QWidget*>(watched);
  if (qobject_cast<QMenu*>(widget) != nullptr) return true;
  return MenuBar != nullptr && (widget == MenuBar || MenuBar->isAncestorOf(widget));
}

bool TPairingGuard::Drop(QEvent* event) {
  event->ignore();
  ++Dropped;
  return true;
}

bool TPairingGuard::eventFilter(QObject* watched, QEvent* event) {
  // A message or question shown meanwhile (the search's own "Pairing canceled." among them) is
  // answered as usual; the windows behind it are blocked by its modality anyway.
  if (const QWidget* modal = QApplication::activeModalWidget();
      modal != nullptr && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == modal)
    return false;
  switch (event->type()) {
  case QEvent::Shortcut:
    return watched != Cancel && Drop(event);
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    // In an open menu the keys move among its items; only the cancel item is enabled there.
    if (qobject_cast<QMenu*>(watched) != nullptr || !watched->isWidgetType()) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        Cancel != nullptr)
      Cancel->trigger();
    return Drop(event);
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TabletPress:
  case QEvent::TabletRelease:
  case QEvent::TabletMove:
    return !Reachable(watched) && Drop(event);
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
    return watched->isWidgetType() && Drop(event);
  case QEvent::Close:
    // A click beside an open menu closes it; any other window stays.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->windowType() == Qt::Popup) return false;
    return Drop(event);
  default:
    return false;
  }
}

#pragma once
// The desktop side of the event pump. The pairing search runs on the user-interface thread and
// asks the pump, again and again, to let pending window events through, so that the windows
// repaint and "Cancel Pairing" (its item or Esc) reaches the search. While the search runs the
// tournament holds a half-seated round, so TPairingGuard keeps everything else the user does away
// from the program: nothing may change, close, reload or replace the tournament until the search
// has returned.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include "platform/uEventPump.h"

class QAction;
class QWidget;

class TQtEventPump : public TEventPump {
public:
  // Lets the pending events run, at most once per IntervalMs: the search asks far more often than
  // a user can click. A second program start handing its files over waits until the search ends.
  void ProcessMessages() override;
  int IntervalMs = 30;

private:
  QElapsedTimer Last;
};

// Installed on the application for the time of one pairing. It lets through what draws the
// windows and moves them, the mouse in the main window's menu bar and its open menus (where only
// "Cancel Pairing" is enabled then), the cancel item's short cut and a modal message or question
// shown meanwhile; Esc anywhere else cancels. Every other key, click, short cut, drop and window
// close is dropped.
class TPairingGuard : public QObject {
  Q_OBJECT
public:
  TPairingGuard(QAction* cancel, QWidget* menuBar);
  ~TPairingGuard() override;
  TPairingGuard(const TPairingGuard&) = delete;
  TPairingGuard& operator=(const TPairingGuard&) = delete;

  // The user input dropped so far (for the tests and the log).
  int Dropped = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Reachable(QObject* watched) const;
  bool Drop(QEvent* event);

  QPointer<QAction> Cancel;
  QPointer<QWidget> MenuBar;
};

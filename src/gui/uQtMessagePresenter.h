#pragma once
// The message window of the desktop program: a modal dialog over the message history with the
// level's icon and title, the text, when it was created, browsing through every message since start,
// a countdown after which it closes without an answer, "Use Answer for All" / "Never Show" and
// "Close Program" / "Terminate". The rules live in TMessageWindow; the dialog draws that state and
// forwards what the user does. The countdown runs on the timer port, so tests tick it by hand.

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

#include "platform/uMessagePresenter.h"
#include "platform/uTimers.h"
#include "storage/uMsgDlg.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QHBoxLayout;

class TfMsgDlg : public QDialog {
  Q_OBJECT
public:
  TfMsgDlg(TMessageWindow& window, QWidget* parent = nullptr);
  ~TfMsgDlg() override;

  TMessageWindow& Window() { return FWindow; }
  // Set when the dialog closed through "Close Program" or "Terminate".
  std::optional<TCloseAction> CloseAction() const { return FCloseAction; }
  // The answer buttons of the shown record, in the order of its captions.
  const QList<QPushButton*>& AnswerButtons() const { return FAnswers; }

  // Esc and the close box: closed without an answer.
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Refresh();
  void RefreshCountdown();
  void RebuildAnswers();
  void SetShift(bool held);
  void Tick();
  void Answer(int button);
  void CloseProgram();
  void FinishIfClosed();
  bool Owns(QObject* object) const;

  TMessageWindow& FWindow;
  std::unique_ptr<TTimerHandle> FTimer;
  std::size_t FAnswersFor = static_cast<std::size_t>(-1);
  QLabel* FIcon = nullptr;
  QLabel* FText = nullptr;
  QLabel* FCreated = nullptr;
  QToolButton* FPrevious = nullptr;
  QToolButton* FNext = nullptr;
  QSpinBox* FIndexField = nullptr;
  QLabel* FCount = nullptr;
  QPushButton* FTimeLeft = nullptr;
  QPushButton* FRemember = nullptr;
  QPushButton* FClose = nullptr;
  QHBoxLayout* FAnswerRow = nullptr;
  QList<QPushButton*> FAnswers;
  std::optional<TCloseAction> FCloseAction;
};

class TQtMessagePresenter : public TMessagePresenter {
public:
  TQtMessagePresenter();
  TMessageAnswer Present(const TMessageRequest& request) override;

  // Replaces the level's sound (tests); unset, the shell's sound setting of the level plays.
  std::function<void(TMessageSound)> PlaySound;
  // "Close Program": closes the main window (every visible top-level main window) once the dialog
  // is gone. "Terminate": ends the process at once.
  std::function<void()> CloseMainWindow;
  std::function<void()> Terminate;
};

#include "gui/uQtMessagePresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

TMessageAnswer TQtMessagePresenter::Present(const TMessageRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(request.Title));
  box.setText(QString::fromStdString(request.Text));
  switch (request.Level) {
  case mlConfirmation:
    box.setIcon(QMessageBox::Question);
    break;
  case mlWarning:
    box.setIcon(QMessageBox::Warning);
    break;
  case mlError:
  case mlFatalError:
    box.setIcon(QMessageBox::Critical);
    break;
  default:
    box.setIcon(QMessageBox::Information);
    break;
  }
  std::vector<QPushButton*> buttons;
  for (const auto& caption : request.Buttons)
    buttons.push_back(box.addButton(QString::fromStdString(caption), QMessageBox::AcceptRole));
  QTimer countdown;
  if (request.TimeLeft > 0) {
    countdown.setSingleShot(true);
    QObject::connect(&countdown, &QTimer::timeout, &box, [&box] { box.done(-1); });
    countdown.start(request.TimeLeft * 1000);
  }
  box.exec();
  TMessageAnswer answer;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) answer.Button = static_cast<int>(i);
  return answer;
}

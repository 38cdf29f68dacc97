// The desktop program: starts the main window and runs the event loop.

#include <QApplication>
#include <QTimer>

#include <cstring>

#include "gui/uMain.h"
#include "gui/uQtMessagePresenter.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zendrik");

  TQtMessagePresenter presenter;
  SetMessagePresenter(&presenter);

  bool exitAfterStart = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if ((arg[0] == '-' || arg[0] == '/') && strcasecmp(arg + 1, "Exit") == 0) exitAfterStart = true;
  }

  TfMain main;
  main.show();
  if (exitAfterStart) QTimer::singleShot(0, &app, &QApplication::quit);
  const int code = QApplication::exec();
  SetMessagePresenter(nullptr);
  return code;
}

// The desktop program: starts the main window and runs the event loop.

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "gui/uMain.h"
#include "engine/uEloFunctions.h"
#include "gui/uQtFileDialogs.h"
#include "gui/uQtInputDialogs.h"
#include "gui/uQtMessagePresenter.h"
#include "gui/uQtTimers.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "text/uOutputFormat.h"

int main(int argc, char* argv[]) {
  const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (noDisplay) {
    std::fprintf(stderr, "Zendrik needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are empty).\n"
                         "Run it on a desktop, under a virtual display (xvfb-run -a zendrik), or without any window\n"
                         "with QT_QPA_PLATFORM=offscreen.\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zendrik");

  ReadLocaleFormats();
  RegisterChessFunctions();

  TQtTimerService timers;
  SetTimerService(&timers);
  TQtMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  TQtInputDialogs inputDialogs;
  SetInputDialogs(&inputDialogs);
  TQtFileDialogs fileDialogs;
  SetFileDialogs(&fileDialogs);
  TDIniFile options(MainIniFileName());

  bool exitAfterStart = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if ((arg[0] == '-' || arg[0] == '/') && strcasecmp(arg + 1, "Exit") == 0) exitAfterStart = true;
  }

  int code = 0;
  {
    TfMain main(&options);
    main.show();
    if (exitAfterStart) QTimer::singleShot(0, &app, &QApplication::quit);
    code = QApplication::exec();
  }
  SetFileDialogs(nullptr);
  SetInputDialogs(nullptr);
  SetMessagePresenter(nullptr);
  SetTimerService(nullptr);
  return code;
}

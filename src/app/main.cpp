// The desktop program: the ports of the desktop, then the shell's entry sequence around the main
// window.

#include <QApplication>

#include <cstdio>

#include "engine/uEloFunctions.h"
#include "gui/uMain.h"
#include "gui/uQtEventPump.h"
#include "gui/uQtFileDialogs.h"
#include "gui/uQtInputDialogs.h"
#include "gui/uQtMessagePresenter.h"
#include "gui/uQtPorts.h"
#include "gui/uQtTimers.h"
#include "gui/uShell.h"
#include "gui/ufFileExt.h"
#include "platform/uProjectInfo.h"
#include "shell/uCommon.h"
#include "shell/uStartOptions.h"
#include "storage/uFiles.h"
#include "text/uOutputFormat.h"

int main(int argc, char* argv[]) {
  // The help, the version and a mistyped option are answered in the terminal, with no display.
  const TStartRequest request = ReadStartRequest(std::vector<std::string>(argv + 1, argv + argc));
  if (request.Kind != srRun) {
    std::fputs(request.Text.c_str(), request.Kind == srUsageError ? stderr : stdout);
    return request.ExitCode;
  }
  const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (noDisplay) {
    std::fprintf(
        stderr,
        "Zendrik needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are empty).\n"
        "Run it on a desktop, under a virtual display (xvfb-run -a zendrik), or without any window\n"
        "with QT_QPA_PLATFORM=offscreen.\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(ProductName);
  QApplication::setApplicationVersion(ProductVersion);
  QApplication::setDesktopFileName(InternalName);

  ReadLocaleFormats();
  RegisterChessFunctions();

  TQtMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  TQtShellServices shellServices;
  SetShellServices(&shellServices);
  TQtTimerService timers;
  SetTimerService(&timers);
  TQtInputDialogs inputDialogs;
  SetInputDialogs(&inputDialogs);
  TQtFileDialogs fileDialogs;
  SetFileDialogs(&fileDialogs);
  TQtEventPump eventPump;
  SetEventPump(&eventPump);

  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments()) arguments.push_back(argument.toStdString());
  int code = 1;
  {
    TQtShell shell([] {
      auto main = std::make_unique<TfMain>(MainIni());
      main->OnFileExtensions = &ShowFileTypes;
      return main;
    });
    code = RunProgram(shell, CommandLineFromArguments(arguments, StartDir()));
  }
  SetEventPump(nullptr);
  SetFileDialogs(nullptr);
  SetInputDialogs(nullptr);
  SetTimerService(nullptr);
  SetShellServices(nullptr);
  SetMessagePresenter(nullptr);
  return code;
}

#pragma once
// The desktop program's part of the entry sequence: the one-instance hand-over, the splash, the
// main window, the shell's menu items and their commands, the update check and the reaction to
// changed global options. The order of the steps is the plain RunProgram's.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "gui/uSingleInstance.h"
#include "gui/ufShellWindows.h"
#include "shell/uCommon.h"

class QAction;
class QMainWindow;
class QMenu;

class TQtShell : public QObject, public TShellHost {
  Q_OBJECT
public:
  // makeMainWindow builds the program's main window.
  explicit TQtShell(std::function<std::unique_ptr<QMainWindow>()> makeMainWindow);
  ~TQtShell() override;

  bool SingleInstance(const std::string& commandLine) override;
  void ShowSplash() override;
  void StartQuietUpdateCheck() override;
  void CreateMainWindow() override;
  void Minimize() override;
  void Exit() override;
  // Adds the shell's items to the main window's menus "File1", "Options1" and "Help1".
  void AddShellMenu() override;
  void TranslateMainWindow() override;
  // The first run's question: the global options with a word on what stays off until chosen.
  void ShowGlobalOptions() override;
  void OpenGlobalOptions(bool firstStart);
  void ReleaseSplash() override;
  int RunEventLoop() override;
  void FreeMainWindow() override;

  QMainWindow* MainWindow() const { return Main.get(); }
  TfSplash* Splash() const { return FSplash.data(); }
  // A command line handed over by a later start: the window comes to the front, the files open.
  void HandOver(const QString& commandLine);
  // The update check on a worker thread; verbose when the user asked for it.
  void CheckForUpdate(bool verbose);
  // What a changed global option does to the desktop and the open windows.
  void OptionChanged(int option);
  int UpdateTimeoutMs = 15000;
  // Set by the "Exit" option: the program ends as soon as its start is complete.
  bool ExitRequested = false;
  // Runs after an update check has shown its answer (tests wait for it).
  std::function<void()> OnUpdateCheckDone;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<std::unique_ptr<QMainWindow>()> MakeMainWindow;
  std::unique_ptr<QMainWindow> Main;
  QPointer<TfSplash> FSplash;
  TSingleInstance Instance;
  // The items enabled and disabled later: the update check and the logging level.
  QAction* CheckForUpdate1 = nullptr;
  QMenu* LoggingLevel1 = nullptr;
};

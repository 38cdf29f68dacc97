#include "gui/uShell.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "gui/uTranslateForm.h"
#include "gui/uVersionFetch.h"
#include "gui/ufShellWindows.h"
#include "platform/uClock.h"
#include "platform/uProjectInfo.h"
#include "platform/uShellServices.h"
#include "shell/uOptions.h"
#include "shell/uUpdateCheck.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "storage/uParams.h"
#include "text/uDictionary.h"
#include "text/uStrings.h"
#include "tournament/uMainCommands.h"

namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> action) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] {
    try {
      action();
    } catch (const std::exception& e) {
      LogException(e, "TQtShell");
    }
  });
  return item;
}

void OpenFile(const std::string& name) {
  ShellServices().OpenWithDefaultProgram(name);
}

} // namespace

TQtShell::TQtShell(std::function<std::unique_ptr<QMainWindow>()> makeMainWindow)
    : MakeMainWindow(std::move(makeMainWindow)) {
  Instance.OnCommandLine = [this](const QString& text) { HandOver(text); };
}

TQtShell::~TQtShell() {
  if (FSplash) FSplash->close();
}

bool TQtShell::SingleInstance(const std::string& commandLine) {
  return Instance.Start(QString::fromStdString(commandLine));
}

void TQtShell::ShowSplash() {
  auto* splash = new TfSplash;
  splash->setAttribute(Qt::WA_DeleteOnClose);
  FSplash = splash;
  splash->show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQtShell::StartQuietUpdateCheck() {
  CheckForUpdate(false);
}

void TQtShell::CreateMainWindow() {
  Main = MakeMainWindow();
  Main->setWindowIcon(ProgramIcon());
}

void TQtShell::Minimize() {
  if (Main) Main->setWindowState(Main->windowState() | Qt::WindowMinimized);
}

void TQtShell::Exit() {
  ExitRequested = true;
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TQtShell::AddShellMenu() {
  QMainWindow* window = Main.get();
  if (!window) return;
  QMenu* file = window->findChild<QMenu*>("File1");
  QMenu* options = window->findChild<QMenu*>("Options1");
  QMenu* help = window->findChild<QMenu*>("Help1");
  if (file) {
    QAction* exit = window->findChild<QAction*>("Exit1");
    if (!exit) {
      exit = AddItem(file, "Exit1", "Exit", [window] { window->close(); });
    }
    QList<QKeySequence> keys = exit->shortcuts();
    if (!keys.contains(QKeySequence(Qt::ALT | Qt::Key_F4))) keys << QKeySequence(Qt::ALT | Qt::Key_F4);
    exit->setShortcuts(keys);
  }
  if (options) {
    AddLanguageMenu(options);
    AddItem(options, "GlobalOptions1", "Global Options...", [this] { OpenGlobalOptions(false); });
    AddItem(options, "Sounds1", "Sounds...", [window] {
      TfSounds dialog(window);
      dialog.exec();
    });
    AddItem(options, "ViewIniFile1", "View Options File", [] {
      if (TDIniFile* ini = MainIni()) ini->RWFile(true); // what is shown is what is in force
      OpenFile(MainIniFileName());
    });
    QMenu* log = options->addMenu("Log");
    log->setObjectName("Log1");
    AddItem(log, "ViewLogFile1", "View Log File", [] {
      const TLog* current = MainLog();
      OpenFile(current ? current->FileName() : LogFileName());
    });
    AddItem(log, "ViewAllLogFiles1", "View All Log Files", [] {
      const TLog* current = MainLog();
      OpenFile(ExtractFilePath(current ? current->FileName() : LogFileName()));
    });
    LoggingLevel1 = log->addMenu("Logging Level");
    LoggingLevel1->setObjectName("LoggingLevel1");
    auto* levels = new QActionGroup(LoggingLevel1);
    for (int level = mlConfirmation; level <= mlNone; ++level) {
      const auto typed = static_cast<TMessageLevel>(level);
      QAction* item = LoggingLevel1->addAction(QString::fromStdString(LevelName(typed)));
      item->setObjectName(QString::fromStdString(DelChar(LevelName(typed), ' ') + "21"));
      item->setCheckable(true);
      item->setChecked(MainLog() && MainLog()->LoggingLevel == typed);
      levels->addAction(item);
      connect(item, &QAction::triggered, item, [typed] {
        if (TLog* current = MainLog()) current->LoggingLevel = typed;
      });
    }
    connect(LoggingLevel1, &QMenu::aboutToShow, LoggingLevel1, [levels] {
      const TLog* current = MainLog();
      for (QAction* item : levels->actions()) item->setEnabled(current != nullptr);
      if (current) levels->actions().at(current->LoggingLevel)->setChecked(true);
    });
  }
  if (help) {
    if (!help->actions().isEmpty()) help->addSeparator();
    AddItem(help, "WebHomepage1", "Web Homepage", [] { OpenFile(ProgramWebAddress()); });
    const std::string readMe = WorkDir() + "ReadMe/index.html";
    if (QFileInfo::exists(QString::fromStdString(readMe)))
      AddItem(help, "LocalHomepage1", "Local Homepage", [readMe] { OpenFile(readMe); });
    // The message window of the dialogs browses the history; until then the newest entry is shown.
    AddItem(help, "Messages1", "View Messages...", [] { ShowMessageHistory(); });
    AddItem(help, "Parameters1", "View Parameters...", [] { ShowParamsHelp(); });
    help->addSeparator();
    CheckForUpdate1 = AddItem(help, "CheckForUpdate1", "Check For Update...", [this] {
      if (TGlobalOptions* global = GlobalOptions()) global->LastUpdate = Clock().Now();
      CheckForUpdate(true);
    });
    AddItem(help, "About", "About...", [window] {
      TfAbout about(window);
      about.exec();
    });
  }
}

void TQtShell::TranslateMainWindow() {
  if (Main) TranslateForm(Main.get());
}

void TQtShell::ShowGlobalOptions() {
  OpenGlobalOptions(true);
}

void TQtShell::OpenGlobalOptions(bool firstStart) {
  if (ExitRequested) return;
  if (Main && !Main->isVisible()) Main->show();
  TfGlobalOptions dialog([this](int option) { OptionChanged(option); }, Main.get(), firstStart);
  dialog.exec();
}

void TQtShell::ReleaseSplash() {
  if (FSplash) FSplash->Release();
}

int TQtShell::RunEventLoop() {
  if (!Main) return 1;
  // The icons are SVG pictures: without Qt's SVG support the windows go without them, which the
  // log says, since nothing else would.
  if (Main->windowIcon().pixmap(32, 32).isNull())
    MainLogAdd("The program's icon cannot be drawn: Qt's SVG support (libqt6svg6) is missing.", mlWarning);
  else
    MainLogAdd("The program's icon is drawn.", mlDebug);
  if (ExitRequested) return 0;
  // For the start-up measurement: the moment of the first paint of the main window, then the end.
  if (qEnvironmentVariableIsSet("ZENDRIK_FIRST_PAINT_EXIT")) Main->installEventFilter(this);
  Main->show();
  if (FSplash) FSplash->raise();
  return QApplication::exec();
}

void TQtShell::FreeMainWindow() {
  AbandonFetches();
  Main.reset();
}

bool TQtShell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Main.get() && event->type() == QEvent::Paint) {
    Main->removeEventFilter(this);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first-paint %lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stdout);
    Exit();
  }
  return QObject::eventFilter(watched, event);
}

void TQtShell::HandOver(const QString& commandLine) {
  // Files opened now would replace the tournament a running pairing works on: they wait for it.
  if (PairingRunning) {
    QTimer::singleShot(200, this, [this, commandLine] { HandOver(commandLine); });
    return;
  }
  if (Main) {
    if (Main->isMinimized()) Main->showNormal();
    Main->raise();
    Main->activateWindow();
  }
  try {
    ParseCommandLine(commandLine.toStdString());
  } catch (const std::exception& e) {
    LogException(e, "TQtShell");
  }
}

void TQtShell::CheckForUpdate(bool verbose) {
  if (CheckForUpdate1) CheckForUpdate1->setEnabled(false);
  const std::string web = ProgramWebAddress();
  const std::string url = VersionFileUrl(web);
  MainLogAdd("Download file \"" + url + "\"", mlInformation);
  FetchText(QString::fromStdString(url), UpdateTimeoutMs, this,
            [this, web, verbose](const TFetchResult& result) {
              if (CheckForUpdate1) CheckForUpdate1->setEnabled(true);
              const TUpdateAnswer answer = UpdateAnswer(result.Ok, result.Text.toStdString(), ProductVersion,
                                                        web, result.Error.toStdString(), verbose);
              switch (answer.Outcome) {
              case uoFailed:
                // Asked for: the user hears of it; started on its own: only the log does.
                if (verbose)
                  Warning(answer.Text, answer.Params);
                else
                  MainLogAdd(ReplaceParams(Translate(answer.Text), answer.Params), mlWarning);
                break;
              case uoNewerOnWeb:
                if (Confirmation(answer.Text, mbYesNo) == mbYes) OpenFile(answer.DownloadUrl);
                break;
              default:
                if (!answer.Text.empty()) Information(answer.Text);
              }
              if (OnUpdateCheckDone) OnUpdateCheckDone();
            });
}

void TQtShell::OptionChanged(int option) {
  ApplyGlobalOption(static_cast<std::uint8_t>(option));
  switch (option) {
  case goShowSplashScreenWhenApplicationStarts:
    if (FSplash && GlobalOptions() && !GlobalOptions()->Flag(goShowSplashScreenWhenApplicationStarts))
      FSplash->close();
    break;
  case goWindowBackgroundTexture:
  case goWindowBackgroundColor:
    for (QWidget* window : QApplication::topLevelWidgets()) window->update();
    break;
  default:
    break;
  }
}

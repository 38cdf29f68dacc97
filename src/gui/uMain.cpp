#include "gui/uMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QUrl>

#include "gui/ufDesk.h"
#include "gui/ufShellWindows.h"
#include "gui/ufTable.h"
#include "gui/uMenuBinder.h"
#include "gui/ufOpenedFiles.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uMainCommands.h"

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(Translate(text));
}
} // namespace

TfMain::TfMain(TDIniFile* options, QWidget* parent) : QMainWindow(parent), FOptions(options) {
  setObjectName("fMain");
  setWindowTitle(Tr("Zendrik"));
  resize(800, 560);
  setAcceptDrops(true);

  auto addMenu = [this](const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(Tr(caption));
    menu->setObjectName(name);
    return menu;
  };
  File1 = addMenu("File1", "&File");
  Tournament1 = addMenu("Tournament1", "&Tournament");
  View1 = addMenu("View1", "&View");
  Options1 = addMenu("Options1", "&Options");
  Window1 = addMenu("Window1", "&Window");
  Help1 = addMenu("Help1", "&Help");

  ExportToHTML1 = File1->addAction(Tr("Export to HTML"));
  ExportToHTML1->setObjectName("ExportToHTML1");
  ExportToHTML1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
  connect(ExportToHTML1, &QAction::triggered, this, [this] {
    if (ActiveTour != nullptr) ExportToHtml(*Documents);
  });
  // The view windows follow their items' check marks (the windows set them when shown or hidden).
  auto addView = [this](const char* name, const char* caption, Qt::Key key, auto window) {
    QAction* item = View1->addAction(Tr(caption));
    item->setObjectName(name);
    item->setCheckable(true);
    item->setChecked(true);
    item->setShortcut(QKeySequence(Qt::CTRL | key));
    connect(item, &QAction::triggered, this, [this, window] {
      QWidget* view = this->*window;
      if (view == nullptr) return;
      view->setVisible(!view->isVisible());
      Refresh();
    });
    return item;
  };
  Table1 = addView("Table1", "View Table", Qt::Key_T, &TfMain::fTable);
  DeskResults1 = addView("DeskResults1", "View Desks", Qt::Key_D, &TfMain::fDesk);

  File1->addSeparator();
  Exit1 = File1->addAction(Tr("E&xit"));
  Exit1->setObjectName("Exit1");
  Exit1->setShortcut(QKeySequence::Quit);
  connect(Exit1, &QAction::triggered, this, &QWidget::close);

  // The document manager: the active tournament as its data slot, the tournament file set as its
  // answers, its commands at the top of "File" and at the end of "Window".
  Documents = std::make_unique<TTourDocuments>(OpenedFiles);
  Documents->OnRefresh = [this] { Refresh(); };
  OpenedFiles.OptionsFile = options;
  OpenedFiles.OpenDialog = TournamentOpenDialog();
  OpenedFiles.SaveDialog = TournamentSaveDialog();
  OpenedFiles.ControlHeld = [] {
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  };
  OpenedFiles.OnUpdateUI = [this] { UpdateDocumentUI(); };
  OpenedFiles.OnShowSwitcher = [this](std::int32_t step) {
    if (fOpenedFiles == nullptr) fOpenedFiles = new TfOpenedFiles(OpenedFiles, FOptions, this);
    fOpenedFiles->Popup(step);
  };
  auto click = [this](const std::string& name) { OpenedFiles.Click(name); };
  FileCommands = new TMenuBinder(
      File1, [this] { return OpenedFiles.FileMenu(); }, click, true, this);
  WindowCommands = new TMenuBinder(
      Window1, [this] { return OpenedFiles.WindowMenu(); }, click, false, this);
  OpenedFiles.CreateMenu();
  UpdateDocumentUI();

  // Files changed by another program are noticed when the user comes back to the program.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) ApplicationActivated();
  });
}

TfMain::~TfMain() {
  delete fTable;
  fTable = nullptr;
  delete fDesk;
  fDesk = nullptr;
  // The documents go while the window that answers their events still exists.
  OpenedFiles.OnUpdateUI = nullptr;
  OpenedFiles.OnShowSwitcher = nullptr;
  delete fOpenedFiles;
  fOpenedFiles = nullptr;
  Documents.reset();
}

void TfMain::UpdateDocumentUI() {
  FileCommands->Sync();
  WindowCommands->Sync();
  setWindowTitle(QString::fromStdString(OpenedFiles.FormCaption()));
  ExportToHTML1->setEnabled(ActiveTour != nullptr);
}

void TfMain::Refresh() {
  if (ActiveTour != nullptr) RefreshStandings(*ActiveTour);
  if (fTable != nullptr) fTable->ViewRefresh();
  if (fDesk != nullptr) fDesk->ViewRefresh();
  SetTournamentName(ActiveTour != nullptr ? QString::fromStdString(ActiveTour->Name) : QString());
  UpdateDocumentUI();
}

void TfMain::MarkModified() {
  OpenedFiles.Modified();
}

void TfMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (fTable != nullptr) return;
  // The view windows are made once, the first time the main window appears, and shown as their
  // items were checked when the program last ended.
  OpenedFiles.Changed();
  const bool showTable = Table1->isChecked();
  const bool showDesks = DeskResults1->isChecked();
  fTable = new TfTable(*this);
  fDesk = new TfDesk(*this);
  fTable->setVisible(showTable);
  fDesk->setVisible(showDesks);
}

void TfMain::SetTournamentName(const QString& name) {
  FTournamentName = name;
  update();
}

void TfMain::closeEvent(QCloseEvent* event) {
  // Every modified tournament is saved or given up by the user first; Cancel keeps the window.
  if (OpenedFiles.CanClose())
    event->accept();
  else
    event->ignore();
}

void TfMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
}

void TfMain::dropEvent(QDropEvent* event) {
  std::vector<std::string> names;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
  if (names.empty()) return;
  event->acceptProposedAction();
  OpenedFiles.DropFiles(names);
}

void TfMain::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  QPainter painter(this);
  QRect area = rect();
  area.setTop(menuBar()->geometry().bottom() + 1);
  PaintWindowBackground(painter, area, palette());
  if (FTournamentName.isEmpty()) return;
  QFont font("Times New Roman", 16);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::HighlightedText));
  painter.setBrush(Qt::NoBrush);
  painter.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   FTournamentName);
}

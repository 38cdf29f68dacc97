#include "gui/uMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <cstdlib>
#include <exception>

#include "documents/uMenuModel.h"
#include "gui/uMenuBinder.h"
#include "gui/uQtEventPump.h"
#include "gui/uRWWidgets.h"
#include "gui/uToolBar.h"
#include "gui/ufDesk.h"
#include "gui/ufOpenedFiles.h"
#include "gui/ufShellWindows.h"
#include "gui/ufTable.h"
#include "gui/ufTournamentOptions.h"
#include "shell/uFileExt.h"
#include "shell/uOptions.h"
#include "storage/uDIniFile.h"
#include "storage/uMsg.h"
#include "storage/uWatch.h"
#include "text/uDictionary.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uMainCommands.h"
#include "tournament/uPlayerImport.h"
#include "tournament/uUndo.h"

namespace {

constexpr const char* OptionsSection = "Options";
constexpr const char* SelectRoundPrefix = "SelectRound";

// A command's failure ends it with a message; it never leaves the slot that ran it.
template <class F> void Guarded(F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    LogException(e, "TfMain");
    Error(e.what());
  }
}

// The window manager's frame around a window: known once the window was shown and framed.
QMargins FrameOf(const QWidget* window) {
  const QRect frame = window->frameGeometry(), client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Puts a window's frame on the bounds (the client area goes inside the frame), so that no title bar
// leaves the screen or hides under another window.
void Place(QWidget* window, const TScreenRect& bounds, const QMargins& frame) {
  window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  window->setGeometry(bounds.Left + frame.left(), bounds.Top + frame.top(),
                      std::max(bounds.Width - frame.left() - frame.right(), 1),
                      std::max(bounds.Height - frame.top() - frame.bottom(), 1));
}

// The name is drawn in the highlight's text colour as long as it stands out from the background the
// user chose; on a light background that colour would vanish, so the highlight itself is used.
QColor NameColor(const QColor& background, const QPalette& palette) {
  const auto contrasts = [&background](const QColor& c) {
    return std::abs(c.lightness() - background.lightness()) >= 96;
  };
  for (QPalette::ColorRole role : {QPalette::HighlightedText, QPalette::Highlight})
    if (contrasts(palette.color(role))) return palette.color(role);
  return palette.color(QPalette::WindowText);
}

} // namespace

TfMain::TfMain(TDIniFile* options, QWidget* parent)
    : QMainWindow(parent), PlayerFileName(DefaultPlayerFileName), FOptions(options) {
  setObjectName("fMain");
  setWindowTitle("Zendrik");
  resize(800, 560);
  AddTournamentFileTypes();
  CreateMenus();

  // The document manager: the active tournament as its data slot, the tournament file set as its
  // answers, its commands at the top of "File" and at the end of "Window".
  Documents = std::make_unique<TTourDocuments>(OpenedFiles);
  Documents->OnRefresh = [this] { Refresh(); };
  Documents->OptionsDialog = [this](TTour& tour) { ShowTournamentOptions(tour); };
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

  if (FOptions != nullptr) RWOptions(*FOptions, false);
  // The first starts show the program at work on the sample tournament.
  const TGlobalOptions* global = GlobalOptions();
  FirstStart = global != nullptr && OpensSampleAtStart(global->Statistics.RunCount);
  if (FirstStart) {
    const std::string sample = SampleTournament();
    if (!sample.empty()) OpenedFiles.OpenFile(sample, false);
  }
  setAcceptDrops(true);
  UpdateDocumentUI();

  // Files changed by another program are noticed when the user comes back to the program; while a
  // pairing runs the question waits for its end.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    if (PairingRunning)
      ActivatedWhilePairing = true;
    else
      ApplicationActivated();
  });
  TranslateForm(this);
}

TfMain::~TfMain() {
  Guard.reset();
  delete fTournamentOptions;
  fTournamentOptions = nullptr;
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

QAction* TfMain::AddCommand(QMenu* menu, int item, void (TfMain::*click)()) {
  const TMainMenuItem& entry = MainMenuItems[item];
  QAction* action = menu->addAction(entry.Caption);
  action->setObjectName(entry.Name);
  action->setShortcuts(MenuShortCuts(entry.ShortCut));
  if (click != nullptr)
    connect(action, &QAction::triggered, this, [this, click] { Guarded([&] { (this->*click)(); }); });
  return action;
}

void TfMain::CreateMenus() {
  auto addMenu = [this](const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
  };
  File1 = addMenu("File1", "&File");
  Edit1 = addMenu("Edit1", "&Edit");
  Tournament1 = addMenu("Tournament1", "&Tournament");
  View1 = addMenu("View1", "&View");
  Options1 = addMenu("Options1", "&Options");
  Window1 = addMenu("Window1", "&Window");
  Help1 = addMenu("Help1", "&Help");
  PanelTool = new QToolBar("Tool Bar", this);
  PanelTool->setObjectName("PanelTool");
  PanelTool->setMovable(false);
  PanelTool->setFloatable(false);
  PanelTool->toggleViewAction()->setEnabled(false); // no context menu that could hide it for good
  addToolBar(Qt::TopToolBarArea, PanelTool);

  ExportToHTML1 = AddCommand(File1, MainMenuItemIndex("ExportToHTML1"), nullptr);
  connect(ExportToHTML1, &QAction::triggered, this, [this] {
    if (ActiveTour != nullptr && !PairingRunning) Guarded([this] { ExportToHtml(*Documents); });
  });
  CreateExchangeCommands();
  FileExtensions1 = AddCommand(File1, MainMenuItemIndex("FileExtensions1"), nullptr);
  connect(FileExtensions1, &QAction::triggered, this, [this] {
    if (OnFileExtensions && !PairingRunning) OnFileExtensions(this);
  });
  File1->addSeparator();
  Exit1 = File1->addAction("E&xit");
  Exit1->setObjectName("Exit1");
  Exit1->setShortcut(QKeySequence::Quit);
  connect(Exit1, &QAction::triggered, this, &QWidget::close);

  // Undo and redo work in every window of the program: the view windows take the items too.
  Undo1 = Edit1->addAction("&Undo");
  Undo1->setObjectName("Undo1");
  Undo1->setShortcut(QKeySequence("Ctrl+Z"));
  connect(Undo1, &QAction::triggered, this, [this] { Guarded([this] { Undo1Click(); }); });
  Redo1 = Edit1->addAction("&Redo");
  Redo1->setObjectName("Redo1");
  Redo1->setShortcut(QKeySequence("Ctrl+Shift+Z"));
  connect(Redo1, &QAction::triggered, this, [this] { Guarded([this] { Redo1Click(); }); });
  for (QAction* item : {Undo1, Redo1}) item->setProperty("noTranslate", true);

  // The search lets events through while it runs: the pairing starts from the event loop, not
  // from inside the menu's own handling of the click.
  CreatePairing1 = AddCommand(Tournament1, MainMenuItemIndex("CreatePairing1"), nullptr);
  connect(
      CreatePairing1, &QAction::triggered, this, [this] { Guarded([this] { CreatePairing1Click(); }); },
      Qt::QueuedConnection);
  CancelPairing1 = AddCommand(Tournament1, MainMenuItemIndex("CancelPairing1"), &TfMain::CancelPairing1Click);
  CancelPairing1->setEnabled(false);
  Tournament1->addSeparator();
  DeleteRounds1 = AddCommand(Tournament1, MainMenuItemIndex("DeleteRounds1"), &TfMain::DeleteRounds1Click);
  // The check pairs every round again and lets events through like the pairing.
  CheckPairings1 = AddCommand(Tournament1, MainMenuItemIndex("CheckPairings1"), nullptr);
  connect(
      CheckPairings1, &QAction::triggered, this, [this] { Guarded([this] { CheckPairings1Click(); }); },
      Qt::QueuedConnection);
  Tournament1->addSeparator();
  TournamentOptions1 =
      AddCommand(Tournament1, MainMenuItemIndex("TournamentOptions1"), &TfMain::TournamentOptions1Click);

  const TMainCommandHost host{[this] { MarkModified(); }, [this] { Refresh(); }, {}};
  Previous1 = AddCommand(View1, MainMenuItemIndex("Previous1"), nullptr);
  connect(Previous1, &QAction::triggered, this, [this, host] {
    if (ActiveTour != nullptr && !PairingRunning) PreviousRound(*ActiveTour, host);
  });
  Next1 = AddCommand(View1, MainMenuItemIndex("Next1"), nullptr);
  connect(Next1, &QAction::triggered, this, [this, host] {
    if (ActiveTour != nullptr && !PairingRunning) NextRound(*ActiveTour, host);
  });
  Select1 = View1->addMenu(MainMenuItems[MainMenuItemIndex("Select1")].Caption);
  Select1->setObjectName("Select1");
  SelectRounds = new TMenuBinder(
      Select1,
      [] {
        std::vector<TMenuEntry> entries;
        for (const TSelectRoundItem& round : MainMenuState(ActiveTour).SelectRounds) {
          TMenuEntry entry;
          entry.Name = SelectRoundPrefix + std::to_string(round.Tag + 1);
          entry.Caption = round.Caption;
          entry.ShortCut = round.ShortCut;
          entry.Checked = round.Checked;
          entry.RadioGroup = 1;
          entry.Tag = round.Tag;
          entries.push_back(std::move(entry));
        }
        return entries;
      },
      [host](const std::string& name) {
        const std::int32_t number = MenuItemNumber(name, SelectRoundPrefix);
        if (ActiveTour != nullptr && number >= 0 && !PairingRunning)
          SelectRound(*ActiveTour, number - 1, host);
      },
      false, this);
  View1->addSeparator();

  // The view windows follow their items' check marks (the windows set them when shown or hidden).
  auto addView = [this](const char* name, auto window) {
    QAction* item = AddCommand(View1, MainMenuItemIndex(name), nullptr);
    item->setCheckable(true);
    item->setChecked(true);
    connect(item, &QAction::triggered, this, [this, window] {
      QWidget* view = this->*window;
      if (view == nullptr || PairingRunning) return;
      view->setVisible(!view->isVisible());
      Refresh();
    });
    return item;
  };
  Table1 = addView("Table1", &TfMain::fTable);
  DeskResults1 = addView("DeskResults1", &TfMain::fDesk);
  View1->addSeparator();
  ArangeWindows1 = AddCommand(View1, MainMenuItemIndex("ArangeWindows1"), &TfMain::ArangeWindows1Click);
}

void TfMain::UpdateDocumentUI() {
  // A document that is not modified is as it was loaded or saved: that is where undoing returns to.
  const TOpenedFileItem* item = OpenedFiles.ActiveItem();
  if (ActiveTour != nullptr && item != nullptr && !item->Modified) TUndoHistory::Of(*ActiveTour).MarkSaved();
  FileCommands->Sync();
  WindowCommands->Sync();
  // The document commands' items may have been made again: they get their images and their place on the bar.
  GiveMenuImages(this);
  BuildToolBar(*PanelTool, *menuBar());
  setWindowTitle(QString::fromStdString(OpenedFiles.FormCaption()));
  UpdateMenus();
}

void TfMain::UpdateMenus() {
  const TMainMenuState state = MainMenuState(ActiveTour);
  for (QAction* item :
       {ExportToHTML1, ExportToTRF1, ImportFromTRF1, PrintPairings1, PrintStandings1, PrintCrossTable1,
        ExportToPDF1, FileExtensions1, CreatePairing1, CancelPairing1, DeleteRounds1, CheckPairings1, TournamentOptions1,
        Previous1, Next1, Table1, DeskResults1, ArangeWindows1})
    item->setEnabled(state.Enabled(item->objectName().toStdString()));
  FileExtensions1->setVisible(static_cast<bool>(OnFileExtensions));
  Select1->menuAction()->setEnabled(state.Select);
  for (QMenu* menu : {File1, Edit1, View1, Options1, Window1, Help1})
    menu->menuAction()->setEnabled(state.OtherMenus);
  // The captions name the step ("Undo Result"); they are made in the current language.
  const TUndoHistory* history = ActiveTour != nullptr ? &TUndoHistory::Of(*ActiveTour) : nullptr;
  std::vector<TMenuEntry> undoItems(2);
  undoItems[0].Caption = MenuText(history ? history->UndoCaption() : Translate("Undo"));
  undoItems[1].Caption = MenuText(history ? history->RedoCaption() : Translate("Redo"));
  AutoHotkeys(undoItems); // each item keeps a key of its own whatever the language
  Undo1->setText(QString::fromStdString(undoItems[0].Caption));
  Redo1->setText(QString::fromStdString(undoItems[1].Caption));
  Undo1->setEnabled(history != nullptr && history->CanUndo() && !PairingRunning);
  Redo1->setEnabled(history != nullptr && history->CanRedo() && !PairingRunning);
  SelectRounds->Sync();
  // The round items are data: their captions were made in the current language already.
  for (QAction* item : Select1->actions()) item->setProperty("noTranslate", true);
  ShareShortCuts(*menuBar());
}

void TfMain::TranslateTexts(const std::function<QString(const QString&)>&) {
  UpdateMenus();
}

void TfMain::Refresh() {
  if (ActiveTour != nullptr) RefreshStandings(*ActiveTour);
  RecordChange();
  if (fTable != nullptr) fTable->ViewRefresh();
  if (fDesk != nullptr) fDesk->ViewRefresh();
  SetTournamentName(ActiveTour != nullptr ? QString::fromStdString(ActiveTour->Name) : QString());
  UpdateDocumentUI();
}

void TfMain::MarkModified() {
  OpenedFiles.Modified();
  // A change that is not followed by a refresh (a comment) is recorded once its command is done.
  QTimer::singleShot(0, this, [this] {
    RecordChange();
    UpdateMenus();
  });
}

void TfMain::RecordChange() {
  // A running search holds a half-seated round: its end records the round.
  if (ActiveTour != nullptr && !PairingRunning) TUndoHistory::Of(*ActiveTour).Record(*ActiveTour);
}

void TfMain::Undo1Click() {
  if (ActiveTour != nullptr && !PairingRunning) AfterUndo(TUndoHistory::Of(*ActiveTour).Undo(*ActiveTour));
}

void TfMain::Redo1Click() {
  if (ActiveTour != nullptr && !PairingRunning) AfterUndo(TUndoHistory::Of(*ActiveTour).Redo(*ActiveTour));
}

void TfMain::AfterUndo(bool changed) {
  if (!changed) return;
  if (TUndoHistory::Of(*ActiveTour).AtSaved())
    OpenedFiles.ResetModified();
  else
    OpenedFiles.Modified();
  Refresh();
  update();
}

void TfMain::PairingStateChanged() {
  if (PairingRunning) {
    Guard = std::make_unique<TPairingGuard>(CancelPairing1, menuBar());
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    Guard.reset();
    QApplication::restoreOverrideCursor();
  }
  UpdateMenus();
  if (!PairingRunning && ActivatedWhilePairing) {
    ActivatedWhilePairing = false;
    QTimer::singleShot(0, this, [] { ApplicationActivated(); });
  }
}

void TfMain::CreatePairing1Click() {
  if (ActiveTour == nullptr || !MainMenuState(ActiveTour).CreatePairing) return;
  CreatePairing(*ActiveTour,
                {[this] { MarkModified(); }, [this] { Refresh(); }, [this] { PairingStateChanged(); }});
}

void TfMain::CancelPairing1Click() {
  if (PairingRunning) CancelPairing();
}

void TfMain::DeleteRounds1Click() {
  if (ActiveTour == nullptr || !MainMenuState(ActiveTour).DeleteRounds) return;
  DeleteRounds(*ActiveTour, {[this] { MarkModified(); }, [this] { Refresh(); }, {}});
}

void TfMain::CheckPairings1Click() {
  if (ActiveTour == nullptr || !MainMenuState(ActiveTour).CheckPairings) return;
  CheckPairings(*ActiveTour, {{}, {}, [this] { PairingStateChanged(); }});
}

void TfMain::TournamentOptions1Click() {
  if (ActiveTour != nullptr && !PairingRunning) ShowTournamentOptions(*ActiveTour);
}

void TfMain::ShowTournamentOptions(TTour& tour) {
  if (fTournamentOptions == nullptr) {
    fTournamentOptions = new TfTournamentOptions(this);
    fTournamentOptions->OnChanged = [this] {
      MarkModified();
      Refresh();
      update();
    };
  }
  fTournamentOptions->Execute(tour);
}

void TfMain::ArangeWindows1Click() {
  if (fTable == nullptr || fDesk == nullptr) return;
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // A window not framed yet is framed like the others.
  QMargins frame;
  for (const QWidget* window : {static_cast<const QWidget*>(this), static_cast<const QWidget*>(fDesk),
                                static_cast<const QWidget*>(fTable)})
    if (!FrameOf(window).isNull()) frame = FrameOf(window);
  const QRect desk = fDesk->geometry().marginsAdded(frame);
  const std::int32_t menuWidth = menuBar()->sizeHint().width() + frame.left() + frame.right();
  const TArrangedWindows w =
      ArrangeWindows({area.x(), area.y(), area.width(), area.height()}, desk.width(), desk.height(), menuWidth);
  Place(this, w.Main, frame);
  Place(fDesk, w.Desk, frame);
  Place(fTable, w.Table, frame);
}

void TfMain::ArrangeWhenFramed(int triesLeft) {
  // The frames are the window manager's: they exist a moment after the windows were shown. Without
  // a window manager (or offscreen) there are none to wait for.
  const bool framed = !FrameOf(this).isNull() && (!fTable->isVisible() || !FrameOf(fTable).isNull()) &&
                      (!fDesk->isVisible() || !FrameOf(fDesk).isNull());
  if (framed || triesLeft <= 0 || QGuiApplication::platformName() != "xcb") {
    ArangeWindows1Click();
    return;
  }
  QTimer::singleShot(50, this, [this, triesLeft] { ArrangeWhenFramed(triesLeft - 1); });
}

void TfMain::RWOptions(TDIniFile& ini, bool save) {
  ini.RWString(OptionsSection, "PlayerFileName", save, PlayerFileName);
  RWMenuItem(ini, OptionsSection, Table1, save);
  RWMenuItem(ini, OptionsSection, DeskResults1, save);
  RWFormPos(ini, this, save);
}

void TfMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The tool bar's images are fitted to the palette.
  if (event->type() == QEvent::PaletteChange && PanelTool != nullptr) GiveMenuImages(this);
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
  if (FirstStart) {
    ArangeWindows1Click();
    ArrangeWhenFramed(40);
  }
}

void TfMain::SetTournamentName(const QString& name) {
  if (name == FTournamentName) return;
  FTournamentName = name;
  // The painted name is read out as the window's description.
  setAccessibleDescription(name);
  update();
}

void TfMain::closeEvent(QCloseEvent* event) {
  // The search works on the tournament until it returns; every modified tournament is saved or
  // given up by the user first, and Cancel keeps the window.
  if (PairingRunning || !OpenedFiles.CanClose()) {
    event->ignore();
    return;
  }
  if (FOptions != nullptr) RWOptions(*FOptions, true);
  event->accept();
}

void TfMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls() || PairingRunning) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
}

void TfMain::dropEvent(QDropEvent* event) {
  if (PairingRunning) return;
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
  area.setTop(
      std::max(menuBar()->geometry().bottom(), PanelTool->isHidden() ? 0 : PanelTool->geometry().bottom()) +
      1);
  PaintWindowBackground(painter, area, palette());
  if (FTournamentName.isEmpty()) return;
  QFont font("Times New Roman", 16);
  font.setStyleHint(QFont::Serif);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(NameColor(WindowBackgroundColor(palette()), palette()));
  painter.setBrush(Qt::NoBrush);
  painter.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   FTournamentName);
}

#include "gui/uMain.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>

#include "gui/ufShellWindows.h"
#include "text/uDictionary.h"

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(Translate(text));
}
} // namespace

TfMain::TfMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("fMain");
  setWindowTitle(Tr("Zendrik"));
  resize(800, 560);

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

  Exit1 = File1->addAction(Tr("E&xit"));
  Exit1->setObjectName("Exit1");
  Exit1->setShortcut(QKeySequence::Quit);
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
}

void TfMain::SetTournamentName(const QString& name) {
  FTournamentName = name;
  update();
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

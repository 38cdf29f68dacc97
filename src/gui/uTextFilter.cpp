#include "gui/uTextFilter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "text/uDictionary.h"

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(Translate(text));
}
} // namespace

TTextFilter::TTextFilter(QWidget* parent) : QFrame(parent) {
  setObjectName("TextFilter");
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);

  auto* label = new QLabel(Tr("&Filter:"), this);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName("EditFilter");
  FEdit->setClearButtonEnabled(true);
  FEdit->setPlaceholderText(Tr("Text in any column"));
  FEdit->setAccessibleName(Tr("Filter"));
  FEdit->installEventFilter(this);
  label->setBuddy(FEdit);
  FCount = new QLabel(this);
  FCount->setObjectName("LabelFilterCount");
  FCount->setForegroundRole(QPalette::PlaceholderText);
  FClose = new QToolButton(this);
  FClose->setObjectName("ButtonCloseFilter");
  FClose->setAutoRaise(true);
  FClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  FClose->setToolTip(Tr("Close the filter (Esc)"));
  FClose->setAccessibleName(Tr("Close the filter"));
  FClose->setFocusPolicy(Qt::NoFocus);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 3, 2, 3);
  layout->setSpacing(6);
  layout->addWidget(label);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FCount);
  layout->addWidget(FClose);

  connect(FEdit, &QLineEdit::textChanged, this, &TTextFilter::TextChanged);
  connect(FClose, &QToolButton::clicked, this, &TTextFilter::CloseRequested);
}

QString TTextFilter::Text() const {
  return FEdit->text();
}

void TTextFilter::SetCount(int shown, int total) {
  FCount->setText(FEdit->text().isEmpty() ? QString() : QStringLiteral("%1 / %2").arg(shown).arg(total));
}

bool TTextFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      emit CloseRequested();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
      emit ReturnToList();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

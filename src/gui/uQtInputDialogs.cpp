#include "gui/uQtInputDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "text/uDictionary.h"

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(Translate(text));
}
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
} // namespace

TfInputDialog::TfInputDialog(const QString& caption, const QString& prompt, const QString& value,
                             QWidget* parent)
    : QDialog(parent) {
  Build(caption, prompt, value);
}

TfInputDialog::TfInputDialog(const QString& caption, const QString& prompt, std::int32_t value,
                             std::int32_t min, std::int32_t max, QWidget* parent)
    : QDialog(parent), FInteger(true), FValue(value), FMin(min), FMax(max) {
  Build(caption, prompt, QString::number(value));
  FEdit->installEventFilter(this);
  FEdit->setToolTip(
      Tr("From %1 to %2; Up and Down change the number").arg(QString::number(min), QString::number(max)));
}

void TfInputDialog::Build(const QString& caption, const QString& prompt, const QString& value) {
  setObjectName("fInputDialog");
  setWindowTitle(caption);
  FPrompt = new QLabel(prompt, this);
  FPrompt->setObjectName("LabelPrompt");
  FPrompt->setWordWrap(true);
  FEdit = new QLineEdit(value, this);
  FEdit->setObjectName("EditValue");
  FEdit->setAccessibleName(QString(prompt).remove('&'));
  FEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  FEdit->selectAll();
  FPrompt->setBuddy(FEdit);
  FError = new QLabel(this);
  FError->setObjectName("LabelError");
  FError->setWordWrap(true);
  FError->setTextFormat(Qt::PlainText);
  FError->hide();
  QPalette errorPalette = FError->palette();
  // A red that stays readable on light and on dark window backgrounds.
  const bool dark = errorPalette.color(QPalette::Window).lightness() < 128;
  errorPalette.setColor(QPalette::WindowText, dark ? QColor(255, 120, 120) : QColor(176, 0, 32));
  FError->setPalette(errorPalette);
  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = FButtons->button(QDialogButtonBox::Ok);
  ok->setObjectName("ButtonOK");
  ok->setText(Tr("OK"));
  ok->setDefault(true);
  QPushButton* cancel = FButtons->button(QDialogButtonBox::Cancel);
  cancel->setObjectName("ButtonCancel");
  cancel->setText(Tr("Cancel"));
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPrompt);
  layout->addWidget(FEdit);
  layout->addWidget(FError);
  layout->addSpacing(6);
  layout->addWidget(FButtons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setTabOrder(FEdit, ok);
  setTabOrder(ok, cancel);
  FEdit->setFocus();
}

QString TfInputDialog::Text() const {
  return FEdit->text();
}

void TfInputDialog::ShowError(const QString& text) {
  FError->setText(text);
  FError->setVisible(!text.isEmpty());
  FEdit->setAccessibleDescription(text);
}

void TfInputDialog::accept() {
  if (FInteger) {
    const TIntegerInput input = ReadIntegerInput(FEdit->text().toStdString(), FValue, FMin, FMax);
    if (!input.Ok) {
      ShowError(Q(input.Error));
      FEdit->setFocus();
      FEdit->selectAll();
      return;
    }
    FValue = input.Value;
  }
  QDialog::accept();
}

bool TfInputDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const TIntegerInput input = ReadIntegerInput(FEdit->text().toStdString(), FValue, FMin, FMax);
      if (input.Ok) {
        const std::int64_t stepped = std::int64_t{input.Value} + (key == Qt::Key_Up ? 1 : -1);
        FEdit->setText(QString::number(std::clamp<std::int64_t>(stepped, FMin, FMax)));
        ShowError({});
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<std::string> TQtInputDialogs::InputText(const std::string& caption, const std::string& prompt,
                                                      const std::string& value) {
  TfInputDialog dialog(Q(caption), Q(prompt), Q(value), QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text().toStdString();
}

std::optional<std::int32_t> TQtInputDialogs::InputInteger(const std::string& caption,
                                                          const std::string& prompt, std::int32_t value,
                                                          std::int32_t min, std::int32_t max) {
  TfInputDialog dialog(Q(caption), Q(prompt), value, min, max, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

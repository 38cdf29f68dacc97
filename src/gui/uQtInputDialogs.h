#pragma once
// The input dialogs of the desktop program: a caption, a prompt and one line to type in, with OK
// (Enter) and Cancel (Esc). The integer prompt reads the line as the program reads every number and
// keeps the dialog open with the reason when it cannot take it; Up and Down step the number.

#include <QDialog>

#include <cstdint>
#include <optional>

#include "platform/uInputDialogs.h"

class QLabel;
class QLineEdit;
class QDialogButtonBox;

class TfInputDialog : public QDialog {
  Q_OBJECT
public:
  // A text prompt.
  TfInputDialog(const QString& caption, const QString& prompt, const QString& value,
                QWidget* parent = nullptr);
  // An integer prompt.
  TfInputDialog(const QString& caption, const QString& prompt, std::int32_t value, std::int32_t min,
                std::int32_t max, QWidget* parent = nullptr);

  QString Text() const;
  // The accepted integer of an integer prompt.
  std::int32_t Value() const { return FValue; }

  void accept() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build(const QString& caption, const QString& prompt, const QString& value);
  void ShowError(const QString& text);

  bool FInteger = false;
  std::int32_t FValue = 0, FMin = 0, FMax = 0;
  QLabel* FPrompt = nullptr;
  QLineEdit* FEdit = nullptr;
  QLabel* FError = nullptr;
  QDialogButtonBox* FButtons = nullptr;
};

class TQtInputDialogs : public TInputDialogs {
public:
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& value) override;
  std::optional<std::int32_t> InputInteger(const std::string& caption, const std::string& prompt,
                                           std::int32_t value, std::int32_t min, std::int32_t max) override;
};

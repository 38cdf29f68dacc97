#pragma once
// The tie-break dialog, opened from the tournament options dialog: the ordered list of tie-breaks
// (add from the catalogue with a modifier, remove, move, a ready-made list) and the choices the
// regulations leave open. It edits a copy; the options dialog stores it with its own OK. The rules
// are engine/uTieBreakOptions.

#include <QDialog>

#include "engine/uTieBreaks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TfTieBreaks : public QDialog {
  Q_OBJECT
public:
  explicit TfTieBreaks(QWidget* parent = nullptr);

  // Shows the list modally; on OK the edited list is in list and the result is Accepted.
  int Execute(TTieBreakList& list);
  const TTieBreakList& List() const { return FList; }

  QListWidget* ListBoxTieBreaks = nullptr;
  QPushButton* ButtonUp = nullptr;
  QPushButton* ButtonDown = nullptr;
  QPushButton* ButtonRemove = nullptr;
  QComboBox* ComboBoxTieBreak = nullptr;
  QComboBox* ComboBoxModifier = nullptr;
  QSpinBox* SpinEditLimit = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QComboBox* ComboBoxPreset = nullptr;
  QPushButton* ButtonPreset = nullptr;
  QLabel* LabelDefault = nullptr;
  QCheckBox* CheckBoxForfeits = nullptr;
  QComboBox* ComboBoxUnrated = nullptr;
  QLineEdit* EditUnratedRating = nullptr;
  QComboBox* ComboBoxUnplayed = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // The handlers, also reached by the widgets.
  void ButtonAddClick();
  void ButtonRemoveClick();
  void MoveClick(int direction);
  void ButtonPresetClick();
  void ComboBoxTieBreakChange();
  void ComboBoxUnratedChange();
  void ButtonOkClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

private:
  // The list's lines again, the given row selected; the buttons that apply enabled.
  void ShowList(int row);
  void UpdateButtons();

  TTieBreakList FList;
};

#include "gui/ufAbsence.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "gui/uDialogButtons.h"
#include "gui/uTranslateForm.h"

TfAbsence::TfAbsence(TMainCommandHost host, QWidget* parent) : QDialog(parent), FHost(std::move(host)) {
  setObjectName("fAbsence");
  setWindowTitle("Byes and Withdrawals");

  ComboBoxAbsence = new QComboBox(this);
  ComboBoxAbsence->setObjectName("ComboBoxAbsence");
  ComboBoxRounds = new QComboBox(this);
  ComboBoxRounds->setObjectName("ComboBoxRounds");
  ComboBoxRounds->setEditable(true);
  ComboBoxRounds->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxRounds->lineEdit()->setObjectName("ComboBoxRoundsEdit");
  ComboBoxRounds->setToolTip("A round (4) or several rounds (4-6)");

  auto* form = new QFormLayout;
  auto* kind = new QLabel("&Kind", this);
  kind->setBuddy(ComboBoxAbsence);
  form->addRow(kind, ComboBoxAbsence);
  auto* rounds = new QLabel("&Rounds", this);
  rounds->setBuddy(ComboBoxRounds);
  form->addRow(rounds, ComboBoxRounds);

  QDialogButtonBox* buttons = OkCancelButtons(this, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TfAbsence::ButtonOKClick);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  TranslateForm(this);
}

TAbsenceFields TfAbsence::Fields() const {
  TAbsenceFields fields;
  fields.Choice = ComboBoxAbsence->currentIndex();
  fields.Rounds = ComboBoxRounds->currentText().toStdString();
  return fields;
}

bool TfAbsence::Execute(TTour& tour, const std::vector<std::int32_t>& players) {
  FTour = &tour;
  FPlayers = players;
  setWindowTitle(QString::fromStdString(AbsenceDialogCaption(tour, players)));
  // The choices are made in the language of the moment; they are data, not captions to translate.
  ComboBoxAbsence->clear();
  for (const std::string& choice : AbsenceChoices()) ComboBoxAbsence->addItem(QString::fromStdString(choice));
  ComboBoxAbsence->setProperty("noTranslate", true);
  const TAbsenceFields fields = AbsenceFieldsFor(tour);
  ComboBoxAbsence->setCurrentIndex(fields.Choice);
  ComboBoxRounds->clear();
  ComboBoxRounds->setEditText(QString::fromStdString(fields.Rounds));
  ComboBoxAbsence->setFocus(Qt::OtherFocusReason);
  const bool stored = exec() == QDialog::Accepted;
  FTour = nullptr;
  return stored;
}

void TfAbsence::ButtonOKClick() {
  if (FTour == nullptr || !AbsenceButtonOk(*FTour, FPlayers, Fields())) return;
  if (FHost.MarkModified) FHost.MarkModified();
  if (FHost.Refresh) FHost.Refresh();
  accept();
}

#include "gui/ufPlayer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "documents/uMenuModel.h"
#include "engine/uTexts.h"
#include "gui/uDialogButtons.h"
#include "gui/uTranslateForm.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uInputFormat.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QComboBox* Field(QWidget* parent, const char* name, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(editable);
  combo->setMinimumContentsLength(24);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (editable) {
    // Typed text stays in the field; it never becomes a list item of its own.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setObjectName(QString(name) + "Edit");
  }
  return combo;
}

// Sets the list and the text of an editable field.
void Fill(QComboBox* combo, const std::vector<std::string>& items, const std::string& text) {
  combo->clear();
  for (const std::string& item : items) combo->addItem(Q(item));
  combo->setEditText(Q(text));
}

} // namespace

TfPlayer::TfPlayer(TMainCommandHost host, QWidget* parent) : QDialog(parent), FHost(std::move(host)) {
  setObjectName("fPlayer");
  setWindowTitle("Player");

  ComboBoxLot = Field(this, "ComboBoxLot", true);
  ComboBoxName = Field(this, "ComboBoxName", true);
  ComboBoxDate = Field(this, "ComboBoxDate", true);
  ComboBoxFIDETitle = Field(this, "ComboBoxFIDETitle", false);
  ComboBoxRating = Field(this, "ComboBoxRating", true);
  ComboBoxClub = Field(this, "ComboBoxClub", true);
  ComboBoxFederation = Field(this, "ComboBoxFederation", true);
  ComboBoxFideId = Field(this, "ComboBoxFideId", true);
  ComboBoxSex = Field(this, "ComboBoxSex", false);
  // Each item carries its title's value; the list shows them as FIDE lists them.
  for (TFIDETitle title : FIDETitleListOrder) ComboBoxFIDETitle->addItem(FIDETitleNames[title], int(title));
  ComboBoxFIDETitle->setProperty("noTranslate", true);
  for (const char* sex : SexNames) ComboBoxSex->addItem(sex);
  ComboBoxSex->setProperty("noTranslate", true);
  ComboBoxMissed = Field(this, "ComboBoxMissed", false);
  ComboBoxMissed->setProperty("noTranslate", true);

  // The labels are the translated captions of the caption table, each with a key of its own that
  // moves the focus to its field.
  QComboBox* const fields[] = {ComboBoxLot,    ComboBoxName,       ComboBoxDate,   ComboBoxFIDETitle, ComboBoxRating,
                               ComboBoxClub,   ComboBoxFederation, ComboBoxFideId, ComboBoxSex};
  auto* form = new QFormLayout;
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    QComboBox* field = fields[i];
    auto* label = new QLabel(this);
    label->setObjectName(QString("Label") + field->objectName().mid(8));
    label->setProperty("noTranslate", true);
    label->setBuddy(field);
    form->addRow(label, field);
    Labels[i] = label;
  }
  LabelMissed = new QLabel(this);
  LabelMissed->setObjectName("LabelMissed");
  LabelMissed->setProperty("noTranslate", true);
  LabelMissed->setBuddy(ComboBoxMissed);
  form->addRow(LabelMissed, ComboBoxMissed);
  SetLabels();

  QDialogButtonBox* buttons = OkCancelButtons(this, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TfPlayer::ButtonOKClick);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  TranslateForm(this);
}

void TfPlayer::SetLabels() {
  // The forms the date field takes: the user's own and the files' ISO form.
  const QString hint = Q(DateFieldHint(false));
  ComboBoxDate->lineEdit()->setPlaceholderText(hint);
  ComboBoxDate->setMinimumWidth(ComboBoxDate->fontMetrics().horizontalAdvance(hint) + 48);
  ComboBoxDate->setToolTip(hint);
  ComboBoxDate->setProperty("noTranslate", true);
  static constexpr TCaptionIndex captions[] = {ciLot,  ciPlayerName, ciBornDate, ciFIDETitle, ciRating,
                                               ciClub, ciFederation, ciFideId,   ciSex};
  std::vector<TMenuEntry> entries;
  for (const TCaptionIndex caption : captions) {
    TMenuEntry entry;
    entry.Caption = MenuText(Caption(caption));
    entries.push_back(std::move(entry));
  }
  TMenuEntry missed;
  missed.Caption = MenuText(Translate("Missed Rounds"));
  entries.push_back(std::move(missed));
  AutoHotkeys(entries, "oc"); // the buttons' keys
  for (std::size_t i = 0; i < Labels.size(); ++i) Labels[i]->setText(Q(entries[i].Caption));
  if (LabelMissed != nullptr) LabelMissed->setText(Q(entries.back().Caption));
}

void TfPlayer::TranslateTexts(const std::function<QString(const QString&)>&) {
  SetLabels();
}

TPlayerFields TfPlayer::Fields() const {
  TPlayerFields fields;
  fields.Lot = ComboBoxLot->currentText().toStdString();
  fields.Name = ComboBoxName->currentText().toStdString();
  fields.Date = ComboBoxDate->currentText().toStdString();
  fields.Title = ComboBoxFIDETitle->currentData().toInt();
  fields.Rating = ComboBoxRating->currentText().toStdString();
  fields.Club = ComboBoxClub->currentText().toStdString();
  fields.Federation = ComboBoxFederation->currentText().toStdString();
  fields.FideId = ComboBoxFideId->currentText().toStdString();
  fields.Sex = ComboBoxSex->currentIndex();
  if (ComboBoxMissed->currentIndex() >= 0) fields.Missed = static_cast<TMissedPoints>(ComboBoxMissed->currentIndex());
  return fields;
}

bool TfPlayer::Execute(TTour& tour, std::int32_t target) {
  FTour = &tour;
  FTarget = target;
  const TPlayerFields fields = PlayerFieldsFor(tour, target);
  setWindowTitle(Q(PlayerDialogCaption(tour, target)));
  Fill(ComboBoxLot, {}, fields.Lot);
  Fill(ComboBoxName, {}, fields.Name);
  Fill(ComboBoxDate, {}, fields.Date);
  ComboBoxFIDETitle->setCurrentIndex(std::max(ComboBoxFIDETitle->findData(fields.Title), 0));
  Fill(ComboBoxRating, {}, fields.Rating);
  Fill(ComboBoxClub, PlayerClubs(tour), fields.Club);
  Fill(ComboBoxFederation, PlayerFederations(tour), fields.Federation);
  Fill(ComboBoxFideId, {}, fields.FideId);
  ComboBoxSex->setCurrentIndex(fields.Sex);
  ComboBoxMissed->clear();
  for (const std::string& choice : MissedPointsChoices()) ComboBoxMissed->addItem(Q(choice));
  ComboBoxMissed->setCurrentIndex(fields.Missed);
  const bool late = MissedPointsOffered(tour, target);
  LabelMissed->setVisible(late);
  ComboBoxMissed->setVisible(late);
  const bool stored = exec() == QDialog::Accepted;
  FTour = nullptr;
  return stored;
}

void TfPlayer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ComboBoxName->setFocus(Qt::OtherFocusReason);
  ComboBoxName->lineEdit()->selectAll();
}

void TfPlayer::ButtonOKClick() {
  if (FTour == nullptr) return;
  try {
    if (!PlayerButtonOK(*FTour, FTarget, Fields())) return; // warned; the dialog stays as typed
  } catch (const std::exception& e) {
    // A lot that is no number: its error, with the dialog still open.
    Error(e.what());
    return;
  }
  if (FHost.MarkModified) FHost.MarkModified();
  if (FHost.Refresh) FHost.Refresh();
  accept();
}

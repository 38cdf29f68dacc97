#include "gui/ufTournamentOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/uTour.h"
#include "engine/uTieBreakOptions.h"
#include "engine/ufTournamentOptions.h"
#include "gui/uRWWidgets.h"
#include "gui/uTranslateForm.h"
#include "gui/ufTieBreaks.h"
#include "shell/uCommon.h"
#include "storage/uMsg.h"
#include "text/uInputFormat.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QComboBox* Combo(QWidget* parent, const char* name, bool editable, int chars) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(editable);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumWidth(combo->fontMetrics().averageCharWidth() * chars);
  return combo;
}

QLineEdit* ReadOnly(QWidget* parent, const char* name, int chars) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * chars + 16);
  return edit;
}

// The free-text fields list what they hold, so the arrow offers the value back after an edit.
void SetChoice(QComboBox* combo, const std::string& text) {
  combo->clear();
  if (!text.empty()) combo->addItem(Q(text));
  combo->setEditText(Q(text));
}

std::string Text(const QComboBox* combo) {
  return combo->currentText().toStdString();
}

} // namespace

TfTournamentOptions::TfTournamentOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("fTournamentOptions");
  setWindowTitle("Tournament Options");

  ComboBoxTitle = Combo(this, "ComboBoxTitle", true, 40);
  ComboBoxSite = Combo(this, "ComboBoxSite", true, 40);
  // Room for a date and time in any language's form.
  ComboBoxStart = Combo(this, "ComboBoxStart", true, 30);
  ComboBoxType = Combo(this, "ComboBoxType", false, 22);
  for (const char* name : TourTypeNames) ComboBoxType->addItem(name);
  ComboBoxPairing = Combo(this, "ComboBoxPairing", false, 22);
  for (const char* name : PairingTypeNames) ComboBoxPairing->addItem(name);
  ComboBoxMaxLoses = Combo(this, "ComboBoxMaxLoses", true, 8);
  ComboBoxMaxLoses->addItems({"1", "2", "3"});
  ComboBoxRounds = Combo(this, "ComboBoxRounds", true, 8);
  EditRoundIndex = ReadOnly(this, "EditRoundIndex", 6);
  EditRoundCount = ReadOnly(this, "EditRoundCount", 6);
  EditAvgRating = ReadOnly(this, "EditAvgRating", 8);

  auto* general = new QFormLayout;
  general->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  auto row = [this](QFormLayout* form, const char* caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
  };
  row(general, "&Title", ComboBoxTitle);
  row(general, "&Site", ComboBoxSite);
  row(general, "Start &Date", ComboBoxStart);
  row(general, "S&ystem", ComboBoxType);
  row(general, "&Pairing", ComboBoxPairing);
  row(general, "&Max Loses", ComboBoxMaxLoses);
  row(general, "Ro&unds", ComboBoxRounds);
  auto* round = new QHBoxLayout;
  round->addWidget(EditRoundIndex);
  round->addWidget(new QLabel("/", this));
  round->addWidget(EditRoundCount);
  round->addStretch();
  auto* roundLabel = new QLabel("Round", this);
  roundLabel->setBuddy(EditRoundIndex);
  general->addRow(roundLabel, round);
  // Read by a screen reader as "Round" and "Rounds": the position and the count.
  EditRoundCount->setAccessibleName("Rounds");
  row(general, "Average Rating", EditAvgRating);
  EditTieBreaks = new QLineEdit(this);
  EditTieBreaks->setObjectName("EditTieBreaks");
  EditTieBreaks->setReadOnly(true);
  EditTieBreaks->setMinimumWidth(EditTieBreaks->fontMetrics().averageCharWidth() * 32);
  ButtonTieBreaks = new QPushButton("Tie-&Breaks...", this);
  ButtonTieBreaks->setObjectName("ButtonTieBreaks");
  ButtonTieBreaks->setAutoDefault(false);
  auto* tieBreaks = new QHBoxLayout;
  tieBreaks->addWidget(EditTieBreaks, 1);
  tieBreaks->addWidget(ButtonTieBreaks);
  auto* tieBreaksLabel = new QLabel("Tie-Breaks", this);
  tieBreaksLabel->setBuddy(EditTieBreaks);
  general->addRow(tieBreaksLabel, tieBreaks);

  auto* score = new QGroupBox("Score", this);
  score->setObjectName("GroupBoxScore");
  auto* points = new QFormLayout(score);
  const std::vector<std::string> choices = ScoreChoices();
  auto pointsRow = [&](const char* name, const char* caption) {
    QComboBox* combo = Combo(score, name, true, 8);
    for (const std::string& choice : choices) combo->addItem(Q(choice));
    auto* label = new QLabel(caption, score);
    label->setBuddy(combo);
    points->addRow(label, combo);
    return combo;
  };
  ComboBoxWinScore = pointsRow("ComboBoxWinScore", "&Win");
  ComboBoxDrawScore = pointsRow("ComboBoxDrawScore", "D&raw");
  ComboBoxLoseScore = pointsRow("ComboBoxLoseScore", "&Lose");
  ComboBoxFreeRoundScore = pointsRow("ComboBoxFreeRoundScore", "&Free");
  ComboBoxAbortScore = pointsRow("ComboBoxAbortScore", "&Aborted");

  // Who must not be paired with whom.
  auto* apart = new QGroupBox("Players Who Must Not Meet", this);
  apart->setObjectName("GroupBoxMustNotMeet");
  auto* apartLayout = new QGridLayout(apart);
  ComboBoxAvoidSameClub = Combo(apart, "ComboBoxAvoidSameClub", true, 6);
  for (const char* rounds : {"0", "1", "2", "3", "4", "5"}) ComboBoxAvoidSameClub->addItem(rounds);
  auto* sameClub = new QLabel("Avoid players of the same clu&b in rounds 1 to", apart);
  sameClub->setBuddy(ComboBoxAvoidSameClub);
  ListBoxMustNotMeet = new QListWidget(apart);
  ListBoxMustNotMeet->setObjectName("ListBoxMustNotMeet");
  ListBoxMustNotMeet->setMinimumHeight(ListBoxMustNotMeet->fontMetrics().height() * 5);
  auto* listLabel = new QLabel("Pairs kept apart (&no pairing between them)", apart);
  listLabel->setBuddy(ListBoxMustNotMeet);
  ComboBoxPairFirst = Combo(apart, "ComboBoxPairFirst", false, 22);
  ComboBoxPairSecond = Combo(apart, "ComboBoxPairSecond", false, 22);
  auto* first = new QLabel("&Keep apart", apart);
  first->setBuddy(ComboBoxPairFirst);
  auto* second = new QLabel("wit&h", apart);
  second->setBuddy(ComboBoxPairSecond);
  ButtonAddPair = new QPushButton("Add Pa&ir", apart);
  ButtonAddPair->setObjectName("ButtonAddPair");
  ButtonAddPair->setAutoDefault(false);
  ButtonRemovePair = new QPushButton("Remo&ve Pair", apart);
  ButtonRemovePair->setObjectName("ButtonRemovePair");
  ButtonRemovePair->setAutoDefault(false);
  ComboBoxAvoidSameClub->setMaximumWidth(ComboBoxAvoidSameClub->fontMetrics().averageCharWidth() * 6 + 40);
  ComboBoxAvoidSameClub->setToolTip("0: players of the same club may meet in every round");
  ListBoxMustNotMeet->setMaximumHeight(ListBoxMustNotMeet->fontMetrics().height() * 7);
  // The option, the list with its removal, and the line that adds a pair: "Keep apart A with B".
  apartLayout->addWidget(sameClub, 0, 0, 1, 4);
  apartLayout->addWidget(ComboBoxAvoidSameClub, 0, 4);
  apartLayout->addWidget(listLabel, 1, 0, 1, 5);
  apartLayout->addWidget(ListBoxMustNotMeet, 2, 0, 1, 4);
  apartLayout->addWidget(ButtonRemovePair, 2, 4, Qt::AlignTop);
  apartLayout->addWidget(first, 3, 0);
  apartLayout->addWidget(ComboBoxPairFirst, 3, 1);
  apartLayout->addWidget(second, 3, 2);
  apartLayout->addWidget(ComboBoxPairSecond, 3, 3);
  apartLayout->addWidget(ButtonAddPair, 3, 4);
  apartLayout->setColumnStretch(1, 1);
  apartLayout->setColumnStretch(3, 1);
  connect(ButtonAddPair, &QPushButton::clicked, this, &TfTournamentOptions::ButtonAddPairClick);
  connect(ButtonRemovePair, &QPushButton::clicked, this, &TfTournamentOptions::ButtonRemovePairClick);
  GroupBoxDutch = new QGroupBox("FIDE Dutch System", this);
  GroupBoxDutch->setObjectName("GroupBoxDutch");
  auto* dutch = new QFormLayout(GroupBoxDutch);
  ComboBoxFirstColour = Combo(GroupBoxDutch, "ComboBoxFirstColour", false, 12);
  for (const char* name : FirstColourNames) ComboBoxFirstColour->addItem(name);
  auto* firstLabel = new QLabel("First Colo&ur", GroupBoxDutch);
  firstLabel->setBuddy(ComboBoxFirstColour);
  dutch->addRow(firstLabel, ComboBoxFirstColour);
  CheckBoxAccelerated = new QCheckBox("Accelerated Pairings (&Baku)", GroupBoxDutch);
  CheckBoxAccelerated->setObjectName("CheckBoxAccelerated");
  dutch->addRow(CheckBoxAccelerated);
  ComboBoxAcceleratedRounds = Combo(GroupBoxDutch, "ComboBoxAcceleratedRounds", true, 8);
  ComboBoxAcceleratedRounds->addItems({"1", "2", "3", "4", "5", "6"});
  auto* roundsLabel = new QLabel("Accelerated Rou&nds", GroupBoxDutch);
  roundsLabel->setBuddy(ComboBoxAcceleratedRounds);
  dutch->addRow(roundsLabel, ComboBoxAcceleratedRounds);
  connect(ComboBoxPairing, &QComboBox::currentIndexChanged, this, &TfTournamentOptions::ComboBoxPairingChange);
  connect(CheckBoxAccelerated, &QCheckBox::toggled, this, &TfTournamentOptions::ComboBoxPairingChange);

  auto* buttons = new QDialogButtonBox(this);
  ButtonOK = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  ButtonCancel->setObjectName("ButtonCancel");
  connect(ButtonOK, &QPushButton::clicked, this, &TfTournamentOptions::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ComboBoxType, &QComboBox::currentIndexChanged, this, &TfTournamentOptions::ComboBoxTypeChange);
  connect(ButtonTieBreaks, &QPushButton::clicked, this, &TfTournamentOptions::ButtonTieBreaksClick);

  auto* fields = new QHBoxLayout;
  fields->addLayout(general, 1);
  fields->addSpacing(12);
  auto* side = new QVBoxLayout;
  side->addWidget(score);
  side->addWidget(GroupBoxDutch);
  side->addStretch();
  fields->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(apart);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  TranslateForm(this);
}

int TfTournamentOptions::Execute(TTour& tour) {
  Tour = &tour;
  FormShow();
  if (TDIniFile* ini = MainIni()) RWFormPos(*ini, this, false);
  ComboBoxTitle->setFocus();
  ComboBoxTitle->lineEdit()->selectAll();
  const int result = exec();
  Tour = nullptr;
  return result;
}

void TfTournamentOptions::FormShow() {
  if (Tour == nullptr) return;
  const TTourOptionsFields f = TourOptionsFields(*Tour);
  SetChoice(ComboBoxTitle, f.Title);
  SetChoice(ComboBoxSite, f.Site);
  SetChoice(ComboBoxStart, f.Start);
  // The forms the start takes: the user's own and the files' ISO form.
  ComboBoxStart->lineEdit()->setPlaceholderText(Q(DateFieldHint(true)));
  ComboBoxStart->setToolTip(Q(DateFieldHint(true)));
  ComboBoxStart->setProperty("noTranslate", true);
  {
    const QSignalBlocker silent(ComboBoxType);
    ComboBoxType->setCurrentIndex(f.TourType);
  }
  ComboBoxPairing->setCurrentIndex(f.PairingType);
  ComboBoxMaxLoses->setEditText(Q(f.MaxLoses));
  // The choices: the number the field gives, which is also what an empty field stands for.
  ComboBoxRounds->clear();
  ComboBoxRounds->addItem(Q(f.RoundsDefault));
  ComboBoxRounds->setEditText(Q(f.Rounds));
  ComboBoxRounds->lineEdit()->setPlaceholderText(Q(f.RoundsDefault));
  EditRoundIndex->setText(Q(f.RoundIndex));
  EditRoundCount->setText(Q(f.RoundCount));
  EditAvgRating->setText(Q(f.AvgRating));
  ComboBoxWinScore->setEditText(Q(f.Win));
  ComboBoxDrawScore->setEditText(Q(f.Draw));
  ComboBoxLoseScore->setEditText(Q(f.Lose));
  ComboBoxFreeRoundScore->setEditText(Q(f.Free));
  ComboBoxAbortScore->setEditText(Q(f.Aborted));
  TieBreaks = f.TieBreaks;
  ShowTieBreaks();
  ComboBoxAvoidSameClub->setEditText(Q(f.AvoidSameClub.value_or("0")));
  Pairs = f.ForbiddenPairs.value_or(std::vector<TForbiddenPair>{});
  ComboBoxPairFirst->clear();
  ComboBoxPairSecond->clear();
  for (const std::string& player : PairPlayerChoices(*Tour)) {
    ComboBoxPairFirst->addItem(Q(player));
    ComboBoxPairSecond->addItem(Q(player));
  }
  for (QComboBox* combo : {ComboBoxPairFirst, ComboBoxPairSecond}) combo->setProperty("noTranslate", true);
  FillPairs();
  ComboBoxFirstColour->setCurrentIndex(f.FirstColour);
  {
    const QSignalBlocker silent(CheckBoxAccelerated);
    CheckBoxAccelerated->setChecked(f.Accelerated);
  }
  ComboBoxAcceleratedRounds->setEditText(Q(f.AcceleratedRounds));
  ComboBoxTypeChange();
}

void TfTournamentOptions::ButtonTieBreaksClick() {
  if (fTieBreaks == nullptr) fTieBreaks = new TfTieBreaks(this);
  if (fTieBreaks->Execute(TieBreaks) == QDialog::Accepted) ShowTieBreaks();
}

void TfTournamentOptions::ShowTieBreaks() {
  // A list longer than the field is read from its start; the whole of it is the tool tip.
  EditTieBreaks->setText(Q(TieBreakSummary(TieBreaks)));
  EditTieBreaks->setCursorPosition(0);
  EditTieBreaks->setToolTip(EditTieBreaks->text());
}

void TfTournamentOptions::FillPairs() {
  ListBoxMustNotMeet->clear();
  for (const TForbiddenPair& pair : Pairs) ListBoxMustNotMeet->addItem(Q(ForbiddenPairText(*Tour, pair)));
  ListBoxMustNotMeet->setProperty("noTranslate", true);
  ButtonRemovePair->setEnabled(!Pairs.empty());
  ButtonAddPair->setEnabled(Tour->PlayerCount >= 2);
}

void TfTournamentOptions::ButtonAddPairClick() {
  if (Tour == nullptr) return;
  const std::string refusal =
      AddForbiddenPair(*Tour, Pairs, ComboBoxPairFirst->currentIndex(), ComboBoxPairSecond->currentIndex());
  if (!refusal.empty()) {
    Warning(refusal);
    return;
  }
  FillPairs();
}

void TfTournamentOptions::ButtonRemovePairClick() {
  const int row = ListBoxMustNotMeet->currentRow();
  if (Tour == nullptr || row < 0 || static_cast<std::size_t>(row) >= Pairs.size()) return;
  Pairs.erase(Pairs.begin() + row);
  FillPairs();
  ListBoxMustNotMeet->setCurrentRow(std::min(row, ListBoxMustNotMeet->count() - 1));
}

void TfTournamentOptions::ComboBoxTypeChange() {
  const int type = ComboBoxType->currentIndex();
  ComboBoxPairing->setEnabled(PairingEnabled(type));
  ComboBoxMaxLoses->setEnabled(MaxLosesEnabled(type));
  ComboBoxRounds->setEnabled(RoundsEnabled(type));
  ComboBoxPairingChange();
}

void TfTournamentOptions::ComboBoxPairingChange() {
  const bool dutch = DutchOptionsEnabled(ComboBoxType->currentIndex(), ComboBoxPairing->currentIndex(),
                                         Tour != nullptr ? Tour->RoundCount : 0);
  ComboBoxFirstColour->setEnabled(dutch);
  CheckBoxAccelerated->setEnabled(dutch);
  ComboBoxAcceleratedRounds->setEnabled(dutch && CheckBoxAccelerated->isChecked());
}

void TfTournamentOptions::ButtonOkClick() {
  if (Tour == nullptr) return;
  TTourOptionsFields f;
  f.Title = Text(ComboBoxTitle);
  f.Site = Text(ComboBoxSite);
  f.Start = Text(ComboBoxStart);
  f.TourType = ComboBoxType->currentIndex();
  f.PairingType = ComboBoxPairing->currentIndex();
  f.MaxLoses = Text(ComboBoxMaxLoses);
  f.Rounds = Text(ComboBoxRounds);
  f.Win = Text(ComboBoxWinScore);
  f.Draw = Text(ComboBoxDrawScore);
  f.Lose = Text(ComboBoxLoseScore);
  f.Free = Text(ComboBoxFreeRoundScore);
  f.Aborted = Text(ComboBoxAbortScore);
  f.TieBreaks = TieBreaks;
  f.AvoidSameClub = Text(ComboBoxAvoidSameClub);
  f.ForbiddenPairs = Pairs;
  f.FirstColour = ComboBoxFirstColour->currentIndex();
  f.Accelerated = CheckBoxAccelerated->isChecked();
  f.AcceleratedRounds = Text(ComboBoxAcceleratedRounds);
  const TTourOptionsOutcome outcome = TourOptionsButtonOk(*Tour, f);
  if (outcome == toRefused) return;
  if (OnChanged) OnChanged();
  if (outcome == toStored) accept();
}

void TfTournamentOptions::done(int result) {
  if (TDIniFile* ini = MainIni()) RWFormPos(*ini, this, true);
  QDialog::done(result);
}

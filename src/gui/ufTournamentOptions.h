#pragma once
// The tournament options dialog: name, site, start, game system, pairing method, the loss limit of
// single elimination, the planned number of rounds and the points of each result, with the round
// position and the average rating for reference; for the FIDE Dutch System the first board's
// colour in round 1 and the acceleration. The rules (the texts shown, which fields are enabled,
// the refusals and the order of storing) are engine/ufTournamentOptions; the dialog binds its
// fields to them.

#include <QDialog>

#include <functional>
#include <vector>

#include "engine/uMustNotMeet.h"
#include "engine/uTieBreaks.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TTour;
class TfTieBreaks;

class TfTournamentOptions : public QDialog {
  Q_OBJECT
public:
  explicit TfTournamentOptions(QWidget* parent = nullptr);

  // Fills the fields from the tournament and shows the dialog modally; OK stores into it.
  int Execute(TTour& tour);
  // Runs after OK stored the values, also when an input error stopped it part way: the caller
  // marks the document changed and refreshes.
  std::function<void()> OnChanged;

  QComboBox* ComboBoxTitle = nullptr;
  QComboBox* ComboBoxSite = nullptr;
  QComboBox* ComboBoxStart = nullptr;
  QComboBox* ComboBoxType = nullptr;
  QComboBox* ComboBoxPairing = nullptr;
  QComboBox* ComboBoxMaxLoses = nullptr;
  QComboBox* ComboBoxRounds = nullptr; // empty: the number the field size gives, shown greyed
  QLineEdit* EditRoundIndex = nullptr;
  QLineEdit* EditRoundCount = nullptr;
  QLineEdit* EditAvgRating = nullptr;
  QComboBox* ComboBoxWinScore = nullptr;
  QComboBox* ComboBoxDrawScore = nullptr;
  QComboBox* ComboBoxLoseScore = nullptr;
  QComboBox* ComboBoxFreeRoundScore = nullptr;
  QComboBox* ComboBoxAbortScore = nullptr;
  QLineEdit* EditTieBreaks = nullptr; // the list in one line
  QPushButton* ButtonTieBreaks = nullptr;
  TfTieBreaks* fTieBreaks = nullptr;
  // Players who must not meet: the same-club option and the list of pairs kept apart.
  QComboBox* ComboBoxAvoidSameClub = nullptr;
  QListWidget* ListBoxMustNotMeet = nullptr;
  QComboBox* ComboBoxPairFirst = nullptr;
  QComboBox* ComboBoxPairSecond = nullptr;
  QPushButton* ButtonAddPair = nullptr;
  QPushButton* ButtonRemovePair = nullptr;
  QGroupBox* GroupBoxDutch = nullptr;
  QComboBox* ComboBoxFirstColour = nullptr;
  QCheckBox* CheckBoxAccelerated = nullptr;
  QComboBox* ComboBoxAcceleratedRounds = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // The handlers, also reached by the widgets.
  void FormShow();
  void ComboBoxTypeChange();
  // The pairing method, the acceleration: which of the Dutch system's options are enabled.
  void ComboBoxPairingChange();
  void ButtonOkClick();
  void ButtonTieBreaksClick();
  void ButtonAddPairClick();
  void ButtonRemovePairClick();

protected:
  void done(int result) override;

private:
  void ShowTieBreaks();
  void FillPairs();

  TTour* Tour = nullptr;
  TTieBreakList TieBreaks; // as the tie-break dialog left it, stored on OK
  // The pairs as the dialog shows them; stored by OK.
  std::vector<TForbiddenPair> Pairs;
};

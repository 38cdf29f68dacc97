#pragma once
// The player dialog: lot, name, birth date (or year), title, rating, club, federation, FIDE ID
// and sex of one player, new or existing.
// Its rules (what it shows, the checks and the storing of OK) are engine/uPlayer.h; a refused value
// leaves the dialog open with everything as typed.

#include <QDialog>

#include <cstdint>

#include <array>

#include "engine/uPlayer.h"
#include "gui/uTranslateForm.h"
#include "tournament/uMainCommands.h"

class QComboBox;
class QLabel;
class QPushButton;

class TfPlayer : public QDialog, public TTranslatable {
  Q_OBJECT
public:
  // host: what a stored player reports (the document's change, then the refresh).
  explicit TfPlayer(TMainCommandHost host, QWidget* parent = nullptr);

  // Shows the dialog modally for the target index (PlayerCount: a new player, appended on OK);
  // true when the player was stored.
  bool Execute(TTour& tour, std::int32_t target);
  // The fields as typed.
  TPlayerFields Fields() const;
  // The labels are the caption table's: made again in a new language.
  void TranslateTexts(const std::function<QString(const QString&)>& translate) override;

  QComboBox* ComboBoxLot = nullptr;
  QComboBox* ComboBoxName = nullptr;
  QComboBox* ComboBoxDate = nullptr;
  QComboBox* ComboBoxFIDETitle = nullptr;
  QComboBox* ComboBoxRating = nullptr;
  QComboBox* ComboBoxClub = nullptr;
  QComboBox* ComboBoxFederation = nullptr;
  QComboBox* ComboBoxFideId = nullptr;
  QComboBox* ComboBoxSex = nullptr;
  // A late entry's points for the rounds missed; shown only when the dialog offers them.
  QComboBox* ComboBoxMissed = nullptr;
  QLabel* LabelMissed = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ButtonOKClick();
  void SetLabels();

  std::array<QLabel*, 9> Labels{};
  TMainCommandHost FHost;
  TTour* FTour = nullptr;
  std::int32_t FTarget = 0;
};

#pragma once
// The byes and withdrawals dialog of the table window: for the chosen players, a kind (a requested
// bye with its points, a withdrawal, or playing again) and the rounds it is for. Its rules are
// engine/ufAbsence.h; a refused value leaves the dialog open with everything as typed.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "engine/ufAbsence.h"
#include "tournament/uMainCommands.h"

class QComboBox;
class QPushButton;

class TfAbsence : public QDialog {
  Q_OBJECT
public:
  explicit TfAbsence(TMainCommandHost host, QWidget* parent = nullptr);

  // Shows the dialog modally for the players; true when something was stored.
  bool Execute(TTour& tour, const std::vector<std::int32_t>& players);
  TAbsenceFields Fields() const;

  QComboBox* ComboBoxAbsence = nullptr;
  QComboBox* ComboBoxRounds = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void ButtonOKClick();

  TMainCommandHost FHost;
  TTour* FTour = nullptr;
  std::vector<std::int32_t> FPlayers;
};

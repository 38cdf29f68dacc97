#pragma once
// The main window: the program's frame with its menus and the name of the active tournament.

#include <QMainWindow>
#include <QString>

class QMenu;
class QAction;

class TfMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TfMain(QWidget* parent = nullptr);

  // The name painted in the client area; empty while no tournament is active.
  void SetTournamentName(const QString& name);
  QString TournamentName() const { return FTournamentName; }

  QMenu* File1 = nullptr;
  QMenu* Tournament1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Options1 = nullptr;
  QMenu* Window1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Exit1 = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString FTournamentName;
};

#pragma once
// The "File Extensions" window: the program's file types in a grid, which of them the desktop knows
// as the program's (an unregistered type's extension is struck through), and a pop-up menu that
// registers and unregisters them for the user. The rules and the registration are shell/uFileExt.h.

#include <QDialog>

#include <array>

class QLabel;
class QMenu;
class QPushButton;
class TDView;

class TfFileExt : public QDialog {
  Q_OBJECT
public:
  explicit TfFileExt(QWidget* parent = nullptr);

  // Tests every type again and shows the result in the rows and the caption, with what the
  // desktop's tools reported after a change (showReport).
  void Renew(bool showReport);

  TDView* DViewFileExtensions = nullptr;
  QMenu* PopupMenuFE = nullptr;
  QLabel* LabelReport = nullptr;
  // The menu's four commands as buttons, by their tag.
  std::array<QPushButton*, 4> Buttons{};

protected:
  void done(int result) override;

private:
  void UpdateButtons();
};

// What the "File Extensions..." item does: shows the window (made once, with the program's four
// tournament types when nobody listed any) modally over parent.
void ShowFileTypes(QWidget* parent);

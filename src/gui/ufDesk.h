#pragma once
// The desks window: the desks of the shown round, two grid rows each (white, then black), and the
// place where results are entered. The pop-up menu sets a result, the rating-expected result, swaps
// the colours of a desk or asks for its comment; every item also has keys of its own while the
// grid has the focus, and a result moves the focus on to the next desk, so a whole round is typed
// in a row. The rules are those of engine/uDesk.h.

#include <array>

#include "engine/uDesk.h"
#include "gui/uTranslateForm.h"
#include "gui/uViewWindow.h"

class QAction;
class QActionGroup;
class QMenu;
class TDView;

class TfDesk : public TViewWindow, public TTranslatable {
  Q_OBJECT
public:
  explicit TfDesk(TfMain& main);

  TDView* DViewDesk = nullptr;
  QMenu* PopupMenuDesks = nullptr;
  // The menu's items top to bottom as engine/uDesk.h lists them: nine results, then
  // "Expected Result", "Swap Players" and "Comment...".
  std::array<QAction*, DeskMenuItemCount> Items{};
  QAction* RatingExpected1 = nullptr;
  QAction* SwapPlayers1 = nullptr;
  QAction* Comment1 = nullptr;

  // The column captions, the grid's name and the caption in a new language.
  void TranslateTexts(const std::function<QString(const QString&)>& translate) override;

protected:
  void DoRefresh() override;
  void RWOptions(TDIniFile& ini, bool save) override;

private:
  void PopupMenuDesksPopup();
  void ItemClick(int tag);
  void SetResult1Click(int tag);
  void SwapPlayers1Click();
  void Comment1Click();
  void HandPairingClick(int tag);
  void UpdateEnabled();
  void SetTexts();
  std::vector<std::int32_t> CommandRows() const;

  QActionGroup* Results = nullptr;
  // The players at no desk of the shown round, listed below the desks (made again at each refresh).
  std::vector<std::int32_t> Unseated;
};

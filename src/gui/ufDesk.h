#pragma once
// PLACEHOLDER: the Desk window; built by its own task.

#include "gui/uViewWindow.h"

class TfDesk : public TViewWindow {
  Q_OBJECT
public:
  explicit TfDesk(TfMain& main);

protected:
  void DoRefresh() override {}
};

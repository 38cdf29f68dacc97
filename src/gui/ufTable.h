#pragma once
// PLACEHOLDER: the Table window; built by its own task.

#include "gui/uViewWindow.h"

class TfTable : public TViewWindow {
  Q_OBJECT
public:
  explicit TfTable(TfMain& main);

protected:
  void DoRefresh() override {}
};

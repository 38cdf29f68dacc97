#pragma once
// The message presenter of the desktop program: a modal dialog with the level's title, the text,
// the buttons in order and a countdown after which it closes without an answer.

#include "platform/uMessagePresenter.h"

class TQtMessagePresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& request) override;
};

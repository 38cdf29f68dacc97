#pragma once
// A presenter for fuzz targets: answers nothing and keeps nothing, so memory stays flat over millions
// of inputs.

#include "platform/uMessagePresenter.h"
#include "storage/uMsg.h"

class TSilentPresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest&) override { return {}; }
};

inline void InstallSilentPresenter() {
  static TSilentPresenter presenter;
  SetMessagePresenter(&presenter);
  ResetMessageHistory();
}

#pragma once
// A presenter for fuzz targets: answers nothing and keeps nothing, so memory stays flat over millions
// of inputs. Installing it also keeps every file the target writes in its scratch folder.

#include "platform/uMessagePresenter.h"
#include "scratch_folder.h"
#include "storage/uMsg.h"

class TSilentPresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest&) override { return {}; }
};

inline void InstallSilentPresenter() {
  (void)FuzzScratch::Folder();
  static TSilentPresenter presenter;
  SetMessagePresenter(&presenter);
  ResetMessageHistory();
}

#include "platform/uMessagePresenter.h"

#include <algorithm>

namespace {
THeadlessMessagePresenter& DefaultPresenter() {
  static THeadlessMessagePresenter presenter;
  return presenter;
}
TMessagePresenter* installed = nullptr;
} // namespace

TMessagePresenter& MessagePresenter() { return installed ? *installed : DefaultPresenter(); }

void SetMessagePresenter(TMessagePresenter* presenter) { installed = presenter; }

void THeadlessMessagePresenter::AnswerCaption(std::string caption, std::uint8_t remember) {
  Script.push_back({-1, remember, std::move(caption)});
}

TMessageAnswer THeadlessMessagePresenter::Present(const TMessageRequest& request) {
  Shown.push_back(request);
  if (Script.empty()) return DefaultAnswer;
  TScripted next = Script.front();
  Script.pop_front();
  if (!next.Caption.empty()) {
    auto it = std::find(request.Buttons.begin(), request.Buttons.end(), next.Caption);
    next.Button = it == request.Buttons.end() ? -1 : static_cast<int>(it - request.Buttons.begin());
  }
  return {next.Button, next.Remember};
}

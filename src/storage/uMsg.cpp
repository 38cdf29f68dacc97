#include "storage/uMsg.h"

#include <array>

#include "text/uDictionary.h"

namespace {

constexpr std::array<const char*, 11> ButtonCaptions = {
    "OK", "&Yes", "Yes to &All", "&Retry", "&Ignore", "&Abort", "&Delete", "Delete All", "&No", "N&o to All", "Cancel"};

constexpr std::array<const char*, 7> LevelTitles = {"Confirm", "Debug", "Information", "Warning",
                                                    "Error",   "Fatal Error", ""};

int Present(TMessageLevel level, std::string text, std::vector<TDlgButton>& order, TDlgButtons buttons) {
  TMessageRequest request;
  request.Level = level;
  request.Title = Translate(LevelTitles[level]);
  request.Text = std::move(text);
  request.TimeLeft = 15;
  for (unsigned i = 0; i < ButtonCaptions.size(); ++i)
    if (buttons & (1u << i)) {
      order.push_back(static_cast<TDlgButton>(i));
      request.Buttons.push_back(Translate(ButtonCaptions[i]));
    }
  return MessagePresenter().Present(request).Button;
}

} // namespace

std::string ReplaceParams(std::string_view text, const std::vector<std::string>& params) {
  std::string result(text);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::string key = "%" + std::to_string(i + 1);
    const std::string value = "'" + params[i] + "'";
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = result.find(key, pos)) != std::string::npos; pos = hit + key.size())
      out.append(result, pos, hit - pos).append(value);
    out.append(result, pos);
    result = std::move(out);
  }
  return result;
}

void ShowMessage(TMessageLevel level, std::string_view text, const std::vector<std::string>& params) {
  std::vector<TDlgButton> order;
  Present(level, ReplaceParams(Translate(text), params), order, ButtonBit(mbOK));
}

void Information(std::string_view text, const std::vector<std::string>& params) {
  ShowMessage(mlInformation, text, params);
}
void Warning(std::string_view text, const std::vector<std::string>& params) { ShowMessage(mlWarning, text, params); }
void Error(std::string_view text, const std::vector<std::string>& params) { ShowMessage(mlError, text, params); }

TDlgButton Confirmation(std::string_view text, TDlgButtons buttons) {
  std::vector<TDlgButton> order;
  const int chosen = Present(mlConfirmation, Translate(text), order, buttons);
  return chosen < 0 || chosen >= static_cast<int>(order.size()) ? mbCancel : order[static_cast<std::size_t>(chosen)];
}

bool ErrorRetry(std::string_view text) {
  std::vector<TDlgButton> order;
  const int chosen = Present(mlError, Translate(text), order, mbRetryIgnore);
  return !(chosen >= 0 && chosen < static_cast<int>(order.size()) && order[static_cast<std::size_t>(chosen)] == mbIgnore);
}

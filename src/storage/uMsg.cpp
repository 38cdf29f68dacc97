#include "storage/uMsg.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/uClock.h"
#include "storage/uLog.h"
#include "text/uDictionary.h"
#include "storage/uFiles.h"

namespace {

// Button captions and level titles are shown translated.
constexpr std::array<const char*, 11> ButtonCaptions = {
    "OK", "&Yes", "Yes to &All", "&Retry", "&Ignore", "&Abort", "&Delete", "Delete All", "&No", "N&o to All", "Cancel"};

// Shown translated as the dialog titles.
constexpr std::array<const char*, 7> LevelTitles = {"Confirm", "Debug",       "Information", "Warning",
                                                    "Error",   "Fatal Error", ""};

struct TMessageState {
  std::vector<TIgnore> History;
  std::uint8_t Mode = 0;
  bool Showing = false;
};

TMessageState& State() {
  static TMessageState state;
  return state;
}

TMessageAnswer PresentRecord(std::size_t index) {
  TMessageState& state = State();
  const TMessageRequest request = MessageRecordRequest(index);
  state.Showing = true;
  TMessageAnswer answer;
  try {
    answer = MessagePresenter().Present(request);
  } catch (...) {
    state.Showing = false;
    throw;
  }
  state.Showing = false;
  if (answer.Button < 0 || answer.Button >= static_cast<int>(state.History[index].Buttons.size())) {
    answer.Button = -1;
    return answer;
  }
  AnswerMessage(index, answer.Button, answer.Remember);
  return answer;
}

// Shows a record; after an answer the dialog moves on to the messages that arrived while it was
// open and are still unanswered, instead of closing. A presenter that browses the history moves on
// by itself.
int ShowRecord(std::size_t index) {
  TMessageState& state = State();
  const std::size_t firstNew = state.History.size();
  const TMessageAnswer answer = PresentRecord(index);
  if (answer.Button < 0 || answer.MovedOn) return answer.Button;
  for (int next; state.Mode != 2 && (next = NextUnansweredMessage(index, firstNew)) >= 0;)
    if (PresentRecord(static_cast<std::size_t>(next)).Button < 0) break;
  return answer.Button;
}

std::vector<std::string> Captions(TDlgButtons buttons, std::vector<TDlgButton>& order) {
  std::vector<std::string> captions;
  for (unsigned i = 0; i < ButtonCaptions.size(); ++i)
    if (buttons & (1u << i)) {
      order.push_back(static_cast<TDlgButton>(i));
      captions.push_back(Translate(ButtonCaptions[i]));
    }
  return captions;
}

int Ask(TMessageLevel level, std::string_view text, const std::vector<std::string>& params, TDlgButtons buttons,
        std::vector<TDlgButton>& order) {
  const auto captions = Captions(buttons, order);
  return MessageDialog(text, params, MessageTimeLeft, captions, level, false);
}

TDlgButton Chosen(int index, const std::vector<TDlgButton>& order, TDlgButton none) {
  return index < 0 || index >= static_cast<int>(order.size()) ? none : order[static_cast<std::size_t>(index)];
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

std::string LevelTitle(TMessageLevel level) { return level < LevelTitles.size() ? LevelTitles[level] : ""; }

const char* ButtonCaption(TDlgButton button) { return button < ButtonCaptions.size() ? ButtonCaptions[button] : ""; }

int MessageDialog(std::string_view text, const std::vector<std::string>& params, int timeLeft,
                  const std::vector<std::string>& buttons, TMessageLevel level, bool customButtons) {
  TMessageState& state = State();
  if (level > mlNone) level = mlNone;
  int answer = -1;
  bool found = false;
  if (state.Mode == 1) {
    for (auto it = state.History.rbegin(); it != state.History.rend(); ++it)
      if (it->Remember != 0 && it->CustomButtons == customButtons && it->Level == level && it->Text == text) {
        answer = it->Result;
        found = true;
        break;
      }
  }
  TIgnore record;
  record.Level = level;
  record.CustomButtons = customButtons;
  record.Text = std::string(text);
  record.Params = params;
  record.Buttons = buttons;
  record.Created = Clock().Now();
  record.TimeLeft = timeLeft;
  state.History.push_back(std::move(record));
  if (state.Mode == 2 || found || state.Showing) return answer;
  return ShowRecord(state.History.size() - 1);
}

void ShowMessage(TMessageLevel level, std::string_view text, const std::vector<std::string>& params) {
  const std::string translated = Translate(text);
  MainLogAdd(ReplaceParams(translated, params), level);
  std::vector<TDlgButton> order;
  Ask(level, translated, params, ButtonBit(mbOK), order);
}

void Information(std::string_view text, const std::vector<std::string>& params) {
  ShowMessage(mlInformation, text, params);
}
void Warning(std::string_view text, const std::vector<std::string>& params) { ShowMessage(mlWarning, text, params); }
void Error(std::string_view text, const std::vector<std::string>& params) { ShowMessage(mlError, text, params); }

TDlgButton Confirmation(std::string_view text, TDlgButtons buttons) { return Confirmation(text, {}, buttons); }

TDlgButton Confirmation(std::string_view text, const std::vector<std::string>& params, TDlgButtons buttons) {
  std::vector<TDlgButton> order;
  return Chosen(Ask(mlConfirmation, Translate(text), params, buttons, order), order, mbCancel);
}

int ErrorRetryAnswer(std::string_view text) {
  const std::string translated = Translate(text);
  MainLogAdd(translated, mlError);
  std::vector<TDlgButton> order;
  const int index = Ask(mlError, translated, {}, mbRetryIgnore, order);
  return index < 0 ? -1 : Chosen(index, order, mbRetry);
}

bool ErrorRetry(std::string_view text) { return ErrorRetryAnswer(text) != mbIgnore; }

std::string ErrorCodeText(int code) {
  std::string message;
  char buffer[512];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  message = text ? text : "";
  if (message.size() > 260) message.resize(260);
  const auto first = message.find_first_not_of(" \t\r\n");
  const auto last = message.find_last_not_of(" \t\r\n");
  message = first == std::string::npos ? std::string() : message.substr(first, last - first + 1);
  return Translate("Error Code") + " " + std::to_string(code) + " - " + message;
}

void ShowErrorCode(int code) {
  if (code != 0) Error(ErrorCodeText(code));
}

void IOErrorMessage(std::string_view fileName, int code) {
  const std::string codeText = ErrorCodeText(code);
  MainLogAdd(codeText + ": " + std::string(fileName), mlError);
  std::vector<TDlgButton> order;
  Ask(mlError, codeText + "\n%1", {DisplayPath(fileName)}, ButtonBit(mbOK), order);
}

bool IOError(std::string_view fileName, int code) {
  const std::string codeText = ErrorCodeText(code);
  MainLogAdd(codeText + ": " + std::string(fileName), mlError);
  std::vector<TDlgButton> order;
  return Chosen(Ask(mlError, codeText + "\n%1", {DisplayPath(fileName)}, mbRetryIgnore, order), order, mbIgnore) ==
         mbRetry;
}

void LogException(std::string_view message, std::string_view className) {
  std::string line(message);
  if (!className.empty()) line += ReplaceParams(" in class %1", {std::string(className)});
  MainLogAdd(line, mlFatalError);
}

void LogException(const std::exception& e, std::string_view className) { LogException(e.what(), className); }

void ShowMessageHistory() {
  TMessageState& state = State();
  if (state.Showing) return;
  if (state.History.empty()) {
    TIgnore record;
    record.Level = mlInformation;
    record.Text = Translate("No message found.");
    record.Buttons = {Translate("OK")};
    record.Created = Clock().Now();
    state.History.push_back(std::move(record));
  }
  ShowRecord(state.History.size() - 1);
}

std::vector<TIgnore>& MessageHistory() { return State().History; }

TMessageRequest MessageRecordRequest(std::size_t index) {
  const TMessageState& state = State();
  const TIgnore& record = state.History.at(index);
  TMessageRequest request;
  request.Level = record.Level;
  request.Title = Translate(LevelTitle(record.Level));
  request.Text = ReplaceParams(record.Text, record.Params);
  request.Buttons = record.Buttons;
  request.TimeLeft = record.TimeLeft;
  request.Created = record.Created;
  request.RecordIndex = static_cast<int>(index);
  request.RecordCount = static_cast<int>(state.History.size());
  return request;
}

void AnswerMessage(std::size_t index, int button, std::uint8_t remember) {
  TMessageState& state = State();
  TIgnore& record = state.History.at(index);
  if (button < 0 || button >= static_cast<int>(record.Buttons.size())) return;
  record.Result = button;
  if (remember != 0) {
    record.Remember = std::min<std::uint8_t>(remember, 2);
    state.Mode = std::max(state.Mode, record.Remember);
  }
}

int NextUnansweredMessage(std::size_t opened, std::size_t firstNew) {
  const auto& history = State().History;
  if (opened < history.size() && opened < firstNew && history[opened].Result < 0)
    return static_cast<int>(opened);
  for (std::size_t i = firstNew; i < history.size(); ++i)
    if (history[i].Result < 0) return static_cast<int>(i);
  return -1;
}

std::uint8_t AnswerMode() { return State().Mode; }

void ResetMessageHistory() {
  State().History.clear();
  State().Mode = 0;
  State().Showing = false;
}

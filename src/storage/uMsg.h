#pragma once
// Every message shown to the user: information, warnings, errors, questions and system errors.
// Messages are logged at their level and shown through the message presenter port. A history of
// every message since start lets the user reuse an answer for identical questions or silence all
// further dialogs; the dialog itself only browses that history.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uMessagePresenter.h"
#include "text/uTypes.h"

using TDlgButtons = unsigned; // bit set over TDlgButton indexes

constexpr TDlgButtons ButtonBit(TDlgButton b) { return 1u << b; }
inline constexpr TDlgButtons mbYesNo = ButtonBit(mbYes) | ButtonBit(mbNo);
inline constexpr TDlgButtons mbYesNoCancel = mbYesNo | ButtonBit(mbCancel);
inline constexpr TDlgButtons mbYesYesToAllNoNoToAll = mbYesNo | ButtonBit(mbYesToAll) | ButtonBit(mbNoToAll);
inline constexpr TDlgButtons mbRetryIgnore = ButtonBit(mbRetry) | ButtonBit(mbIgnore);

// Seconds until a dialog closes itself without an answer.
inline constexpr int MessageTimeLeft = 15;

// One record per message since start.
struct TIgnore {
  TMessageLevel Level = mlInformation;
  bool CustomButtons = false;
  std::uint8_t Remember = 0; // 0 = no; 1 = use this answer for identical messages; 2 = never show
  std::string Text;          // with %1 ... placeholders
  std::vector<std::string> Params;
  int Result = -1; // index of the chosen button; -1 = no answer yet
  std::vector<std::string> Buttons;
  double Created = 0;
  int TimeLeft = MessageTimeLeft;
};

// "%1", "%2", ... replaced by the parameters in apostrophes.
std::string ReplaceParams(std::string_view text, const std::vector<std::string>& params);

// Dialog caption of a level ("Confirm", "Warning", ...; empty for mlNone).
std::string LevelTitle(TMessageLevel level);
// Caption of a button ("&Yes", ...), untranslated.
const char* ButtonCaption(TDlgButton button);

// Records the message and shows it unless the answer mode or an earlier answer decides it;
// the index of the chosen button in `buttons` or -1.
int MessageDialog(std::string_view text, const std::vector<std::string>& params, int timeLeft,
                  const std::vector<std::string>& buttons, TMessageLevel level, bool customButtons);

void ShowMessage(TMessageLevel level, std::string_view text, const std::vector<std::string>& params = {});
void Information(std::string_view text, const std::vector<std::string>& params = {});
void Warning(std::string_view text, const std::vector<std::string>& params = {});
void Error(std::string_view text, const std::vector<std::string>& params = {});
// Asks; the chosen button, mbCancel when none was chosen.
TDlgButton Confirmation(std::string_view text, TDlgButtons buttons);
// The same with %1, %2 ... filled in after the translation.
TDlgButton Confirmation(std::string_view text, const std::vector<std::string>& params, TDlgButtons buttons);
// Asks "Retry" or "Ignore"; true unless "Ignore" was chosen.
bool ErrorRetry(std::string_view text);
// The same question; the chosen button, or -1 when the dialog closed without an answer. File
// operations use it to stop retrying on their own when nobody answers.
int ErrorRetryAnswer(std::string_view text);

// "Error Code <n> - <system text>".
std::string ErrorCodeText(int code);
void ShowErrorCode(int code);
// A failed file operation: shown with an OK button.
void IOErrorMessage(std::string_view fileName, int code);
// A failed file operation with "Retry"/"Ignore"; true only when "Retry" was chosen.
bool IOError(std::string_view fileName, int code);
// Logs an exception at fatal level; className, when given, names the object that caught it.
void LogException(const std::exception& e, std::string_view className = {});
void LogException(std::string_view message, std::string_view className = {});

// Shows the dialog on the newest record of the history (the "View Messages..." command).
void ShowMessageHistory();

// The process-wide history and answer mode, for the dialog that browses them.
std::vector<TIgnore>& MessageHistory();
// What the dialog shows of a record: title by level, text with its parameters, place in the history.
TMessageRequest MessageRecordRequest(std::size_t index);
// Records the chosen button of a record (ignored when out of range); a remembered answer raises the
// answer mode, which never goes back.
void AnswerMessage(std::size_t index, int button, std::uint8_t remember);
// Where an open dialog goes after an answer: the record it opened on while that is unanswered, else
// the first unanswered record that arrived while it was open (from firstNew on); -1 when none.
int NextUnansweredMessage(std::size_t opened, std::size_t firstNew);
std::uint8_t AnswerMode(); // 0 = ask; 1 = answer identical messages from the history; 2 = show nothing
// Tests only: forgets the history and returns to asking.
void ResetMessageHistory();

/*
 * Keeps the state of a message dialog as plain values: the history record shown, the seconds left
 * and whether it has closed. Browsing, and an answer that leads on to another record, go through
 * Show, which restarts the countdown from that record's own time. Answers go to AnswerMessage in
 * the shared history, and OpenedAnswer reads the result back for whoever opened the window.
 */
#include "storage/uMsgDlg.h"

#include <algorithm>

#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

TMessageSound LevelSound(TMessageLevel level) {
  switch (level) {
  case mlConfirmation:
    return msConfirmation;
  case mlError:
  case mlFatalError:
    return msError;
  default:
    return msInformation;
  }
}

TMessageWindow::TMessageWindow(std::size_t record) {
  const std::size_t count = Count();
  FFirstNew = count;
  // An index past the end falls back to the newest record: 9 with three records opens 2.
  FOpened = record < count || count == 0 ? record : count - 1;
  if (count == 0) {
    FClosed = true; // nothing to show
    return;
  }
  Show(FOpened);
}

void TMessageWindow::Show(std::size_t index) {
  FIndex = index;
  const int timeLeft = Record().TimeLeft;
  // FStopped outlives the record, so a countdown the user stopped does not start again on the next
  // one.
  FRunning = !FStopped && timeLeft > 0;
  FSecondsLeft = FRunning ? timeLeft : 0;
}

std::string TMessageWindow::CreatedText() const {
  return Translate("Created:") + " " + DateTimeText(Record().Created, 0, ofDisplay);
}

int TMessageWindow::DefaultButton() const {
  const TIgnore& record = Record();
  if (record.Result >= 0 && record.Result < static_cast<int>(record.Buttons.size())) return record.Result;
  return record.Buttons.empty() ? -1 : 0;
}

void TMessageWindow::Browse(int delta) {
  if (FClosed) return;
  // Signed arithmetic lets a step below zero be clamped instead of wrapping: index 1 with delta -5
  // gives 0.
  const auto last = static_cast<std::int64_t>(Count()) - 1;
  Show(
      static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(FIndex) + delta, 0, last)));
}

void TMessageWindow::GoTo(std::int64_t number) {
  if (FClosed) return;
  Show(static_cast<std::size_t>(std::clamp<std::int64_t>(number, 1, static_cast<std::int64_t>(Count())) - 1));
}

std::string TMessageWindow::CountdownText() const {
  return Translate("Time to Close:") + " " + std::to_string(FSecondsLeft);
}

bool TMessageWindow::Tick() {
  if (FClosed || !FRunning) return false;
  // A countdown of 15 closes the window on the 15th tick without recording an answer.
  if (--FSecondsLeft > 0) return false;
  FRunning = false;
  FClosed = true;
  return true;
}

void TMessageWindow::UserActive() {
  if (FRunning) FSecondsLeft = Record().TimeLeft;
}

void TMessageWindow::StopCountdown() {
  FStopped = true;
  FRunning = false;
  FSecondsLeft = 0;
}

std::string TMessageWindow::RememberCaption() const {
  return Translate(FShift ? "Never Show" : "&Use Answer for All");
}

std::string TMessageWindow::CloseCaption() const {
  return Translate(FShift ? "Terminate" : "&Close Program");
}

TCloseAction TMessageWindow::CloseProgram() {
  FClosed = true;
  return FShift ? caTerminate : caCloseMainWindow;
}

bool TMessageWindow::Answer(int button) {
  if (FClosed) return false;
  if (button < 0 || button >= static_cast<int>(Buttons().size())) return true;
  const std::uint8_t remember = RememberDown ? (FShift ? 2 : 1) : 0;
  AnswerMessage(FIndex, button, remember);
  RememberDown = false; // each record decides for itself
  // The mode is read after AnswerMessage, which may just have raised it to 2. If the user browsed
  // from record 4 to 2 and answered that, an unanswered 4 comes next.
  const int next = AnswerMode() == 2 ? -1 : NextUnansweredMessage(FOpened, FFirstNew);
  if (next < 0) {
    FClosed = true;
    return false;
  }
  Show(static_cast<std::size_t>(next));
  return true;
}

TMessageAnswer TMessageWindow::OpenedAnswer() const {
  TMessageAnswer answer;
  // Answer has already walked through the waiting records, so ShowRecord must not do it again.
  answer.MovedOn = true;
  if (FOpened >= Count()) return answer;
  const TIgnore& record = MessageHistory()[FOpened];
  answer.Button = record.Result;
  answer.Remember = record.Remember;
  return answer;
}

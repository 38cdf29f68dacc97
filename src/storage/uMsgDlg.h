#pragma once
// The message window's rules, without the window: which record of the message history it shows,
// browsing, the countdown after which it closes itself, what Shift turns its two special buttons
// into, and where it goes after an answer. The desktop dialog draws this state and forwards clicks,
// keys, mouse movement and the one-second ticks of a timer to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/uMsg.h"

// The shell's sound list has one sound per group of levels.
enum TMessageSound : std::uint8_t { msConfirmation, msInformation, msError };
TMessageSound LevelSound(TMessageLevel level);

// What "Close Program" asks for: closing the main window, or (with Shift) ending the process at once.
enum TCloseAction : std::uint8_t { caCloseMainWindow, caTerminate };

class TMessageWindow {
public:
  // Opens on a record of the history (the newest one when out of range); records added from now on
  // are the ones the window moves on to after an answer.
  explicit TMessageWindow(std::size_t record);

  // ---- the shown record and browsing ----
  std::size_t Index() const { return FIndex; }
  std::size_t Count() const { return MessageHistory().size(); }
  const TIgnore& Record() const { return MessageHistory()[FIndex]; }
  TMessageRequest Shown() const { return MessageRecordRequest(FIndex); }
  // "Created: " and the record's local date and time.
  std::string CreatedText() const;
  // The captions of the record's buttons; the recorded answer, if any, is the default one.
  const std::vector<std::string>& Buttons() const { return Record().Buttons; }
  int DefaultButton() const;
  bool CanGoBack() const { return FIndex > 0; }
  bool CanGoForward() const { return FIndex + 1 < Count(); }
  void Browse(int delta);
  // The index field: numbers count from 1 and are clamped to the history.
  void GoTo(std::int64_t number);

  // ---- countdown ----
  // Seconds until the window closes without an answer; 0 with no countdown (stopped, or the record
  // has none).
  int SecondsLeft() const { return FSecondsLeft; }
  bool CountdownRunning() const { return FRunning; }
  std::string CountdownText() const; // "Time to Close: 12"
  // One second passed; true when the countdown ran out and the window has closed.
  bool Tick();
  // The user moved the mouse over the window (or typed in it): the countdown starts again.
  void UserActive();
  // A click on the countdown stops it for as long as the window is open.
  void StopCountdown();

  // ---- Shift and the two special buttons ----
  void SetShift(bool held) { FShift = held; }
  bool Shift() const { return FShift; }
  bool RememberDown = false;           // the "Use Answer for All" toggle
  std::string RememberCaption() const; // "&Use Answer for All", with Shift "Never Show"
  std::string CloseCaption() const;    // "&Close Program", with Shift "Terminate"
  // Closes the window; the caller then closes the main window or ends the process.
  TCloseAction CloseProgram();

  // ---- answers ----
  // Records the button for the shown record (remembered when the toggle is down, "Never Show" with
  // Shift), then moves on to an unanswered record or closes. True while the window stays open.
  bool Answer(int button);
  // Esc, the window's close box: no answer.
  void Close() { FClosed = true; }
  bool Closed() const { return FClosed; }
  // The answer of the record the window opened on, as the caller that opened it sees it.
  TMessageAnswer OpenedAnswer() const;

private:
  void Show(std::size_t index);

  std::size_t FOpened = 0;
  std::size_t FFirstNew = 0;
  std::size_t FIndex = 0;
  int FSecondsLeft = 0;
  bool FRunning = false;
  bool FStopped = false;
  bool FShift = false;
  bool FClosed = false;
};

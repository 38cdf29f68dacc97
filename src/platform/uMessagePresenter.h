#pragma once
// The port through which plain code shows a modal message and gets the user's answer.
// The desktop program installs a dialog; tests script answers; the terminal front end prints.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "text/uTypes.h"

enum TDlgButton : std::uint8_t {
  mbOK,
  mbYes,
  mbYesToAll,
  mbRetry,
  mbIgnore,
  mbAbort,
  mbDelete,
  mbDeleteAll,
  mbNo,
  mbNoToAll,
  mbCancel
};

struct TMessageRequest {
  TMessageLevel Level = mlInformation;
  std::string Title;                // caption of the dialog, by level
  std::string Text;                 // parameters already inserted
  std::vector<std::string> Buttons; // captions, in order
  int TimeLeft = 0;                 // seconds until the dialog closes itself; 0 = never
  double Created = 0;               // local date-time the message was made
  int RecordIndex = -1;             // place of the message in the history (uMsg's MessageHistory), 0-based
  int RecordCount = 0;              // length of the history when shown
};

struct TMessageAnswer {
  int Button = -1;            // index into Buttons; -1 = closed without an answer (or timed out)
  std::uint8_t Remember = 0;  // 0 = no; 1 = use this answer for identical messages; 2 = never show
  bool MovedOn = false;       // the dialog browsed the history and moved on to unanswered records itself
};

class TMessagePresenter {
public:
  virtual ~TMessagePresenter() = default;
  virtual TMessageAnswer Present(const TMessageRequest& request) = 0;
};

// The installed presenter; a silent headless one until SetMessagePresenter is called.
TMessagePresenter& MessagePresenter();
// Installs a presenter (nullptr restores the default). The caller keeps ownership.
void SetMessagePresenter(TMessagePresenter* presenter);

// Answers from a script, then DefaultAnswer; keeps every request so tests can read them back.
class THeadlessMessagePresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& request) override;

  void Answer(int button, std::uint8_t remember = 0) { Script.push_back({button, remember, {}}); }
  // Answers with the button of this caption when the request offers it, else -1.
  void AnswerCaption(std::string caption, std::uint8_t remember = 0);

  std::vector<TMessageRequest> Shown;
  TMessageAnswer DefaultAnswer;

private:
  struct TScripted {
    int Button = -1;
    std::uint8_t Remember = 0;
    std::string Caption;
  };
  std::deque<TScripted> Script;
};

// Installs a presenter for the lifetime of a scope (tests).
class TScopedMessagePresenter {
public:
  explicit TScopedMessagePresenter(TMessagePresenter& presenter) { SetMessagePresenter(&presenter); }
  ~TScopedMessagePresenter() { SetMessagePresenter(nullptr); }
  TScopedMessagePresenter(const TScopedMessagePresenter&) = delete;
  TScopedMessagePresenter& operator=(const TScopedMessagePresenter&) = delete;
};

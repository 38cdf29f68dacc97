// The terminal's message presenter; see uCliPresenter.h.

#include "cli/uCliPresenter.h"

#include <algorithm>
#include <initializer_list>

#include "storage/uMsg.h"

// Turns each message into one line on the error stream and answers its question without a person.
// Present counts the message, has Choose pick a button, then prints level, text and answer. Choose
// compares captions through PlainCaption, and the counts and past retries are kept for the
// presenter's lifetime.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Skips the second half of "\r\n", so "a\r\nb" gives "a | b" with a single separator.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += " | ";
    } else {
      line += text[i];
    }
  }
  return line;
}

std::string PlainCaption(const std::string& caption) {
  std::string plain;
  for (char ch : caption)
    if (ch != '&') plain += ch;
  return plain;
}

int TCliMessagePresenter::Choose(const TMessageRequest& request) {
  // The order of the wanted captions decides, not the order of the buttons: the first caption that
  // matches a button exactly wins, and -1 means none did.
  auto find = [&](std::initializer_list<const char*> wanted) {
    for (const char* w : wanted)
      for (std::size_t i = 0; i < request.Buttons.size(); ++i)
        if (PlainCaption(request.Buttons[i]) == w) return static_cast<int>(i);
    return -1;
  };
  if (request.Buttons.size() <= 1) return request.Buttons.empty() ? -1 : 0;
  if (Yes) {
    const int retry = find({"Retry"});
    if (retry >= 0) {
      // One more try may find the file freed; a second failure of the same question gives up.
      if (Retried[request.Text]++ == 0) return retry;
      return find({"Ignore", "Cancel", "Abort"});
    }
    return find({"Yes", "Yes to All", "OK"});
  }
  return find({"Ignore", "No", "No to All", "Cancel", "Abort"});
}

TMessageAnswer TCliMessagePresenter::Present(const TMessageRequest& request) {
  ++Count;
  if (request.Level >= mlWarning && request.Level <= mlFatalError) ++Problems;
  TMessageAnswer answer;
  answer.Button = Choose(request);
  std::string line = LevelTitle(request.Level) + ": " + OneLine(request.Text);
  if (request.Buttons.size() > 1)
    line += " [" + (answer.Button >= 0 ? PlainCaption(request.Buttons[static_cast<std::size_t>(answer.Button)])
                                       : std::string("no answer")) +
            "]";
  Err << line << "\n";
  Err.flush();
  return answer;
}

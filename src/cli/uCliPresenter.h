#pragma once
// The message presenter of zendrik-cli: every message becomes one line "<Level>: <text>" on the
// error stream, and questions are answered without a person. Without --yes a question takes the
// answer that changes nothing (Ignore, No, Cancel); with --yes it takes Yes, or Retry once per
// question text and Ignore after that, so a failing file operation can never ask forever.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "platform/uMessagePresenter.h"

class TCliMessagePresenter : public TMessagePresenter {
public:
  TCliMessagePresenter(std::ostream& err, bool yes) : Err(err), Yes(yes) {}
  TMessageAnswer Present(const TMessageRequest& request) override;

  // Messages shown so far at warning level or above.
  int Problems = 0;
  int Count = 0;

private:
  int Choose(const TMessageRequest& request);
  std::ostream& Err;
  bool Yes;
  std::map<std::string, int> Retried;
};

// A message text on one line: line breaks become " | ".
std::string OneLine(const std::string& text);
// The caption without its accelerator "&": "&Yes" gives "Yes".
std::string PlainCaption(const std::string& caption);

#include "platform/uInputDialogs.h"

#include "evaluator/uParserMsg.h"
#include "text/uInputFormat.h"

namespace {
TInputDialogs* installed = nullptr;
} // namespace

TInputDialogs& InputDialogs() {
  static THeadlessInputDialogs headless;
  return installed ? *installed : headless;
}

void SetInputDialogs(TInputDialogs* dialogs) {
  installed = dialogs;
}

TIntegerInput ReadIntegerInput(std::string_view text, std::int32_t value, std::int32_t min,
                               std::int32_t max) {
  TParserMessages messages;
  TIntegerInput input;
  input.Value = TextToInt(text, true, min, value, max, 1, &messages);
  input.Ok = messages.Count() == 0;
  if (!input.Ok) input.Error = messages[0].Text;
  return input;
}

std::optional<std::string> THeadlessInputDialogs::Next() {
  if (Script.empty()) return std::nullopt;
  auto next = std::move(Script.front());
  Script.pop_front();
  return next;
}

std::optional<std::string> THeadlessInputDialogs::InputText(const std::string& caption,
                                                            const std::string& prompt,
                                                            const std::string& value) {
  Shown.push_back({caption, prompt, value});
  return Next();
}

std::optional<std::int32_t> THeadlessInputDialogs::InputInteger(const std::string& caption,
                                                                const std::string& prompt, std::int32_t value,
                                                                std::int32_t min, std::int32_t max) {
  Shown.push_back({caption, prompt, std::to_string(value)});
  while (const auto typed = Next()) {
    const TIntegerInput input = ReadIntegerInput(*typed, value, min, max);
    if (input.Ok) return input.Value;
    Refusals.push_back(input.Error);
  }
  return std::nullopt;
}

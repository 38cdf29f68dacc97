#pragma once
// The port for the small prompts a window needs: a line of text or an integer typed by the user.
// The desktop program shows a dialog; tests script what the user types. An integer is typed like
// every number of the program, as an expression («12», «3+1», "MAX"), and the prompt refuses a text
// that is no number or out of range instead of bending it, so the caller only ever gets a value it
// allowed or no value at all.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TInputDialogs {
public:
  virtual ~TInputDialogs() = default;
  // The edited text; nullopt when the user cancelled.
  virtual std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                               const std::string& value) = 0;
  // An integer from min to max, starting with value; nullopt when the user cancelled.
  virtual std::optional<std::int32_t> InputInteger(const std::string& caption, const std::string& prompt,
                                                   std::int32_t value, std::int32_t min,
                                                   std::int32_t max) = 0;
};

// The installed dialogs; a headless one that cancels every prompt until SetInputDialogs is called.
TInputDialogs& InputDialogs();
// Installs an implementation (nullptr restores the default). The caller keeps ownership.
void SetInputDialogs(TInputDialogs* dialogs);

// What an integer prompt makes of a typed text: the value, or why it is refused. An empty text keeps
// the value the prompt started with.
struct TIntegerInput {
  bool Ok = false;
  std::int32_t Value = 0;
  std::string Error;
};
TIntegerInput ReadIntegerInput(std::string_view text, std::int32_t value, std::int32_t min, std::int32_t max);

// Prompts answered from a script of typed texts and cancels, then cancels; every prompt is kept so
// tests can read it back. An integer prompt reads each typed text as the dialog does and takes the
// next scripted line after a refused one, as a user would type again.
class THeadlessInputDialogs : public TInputDialogs {
public:
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& value) override;
  std::optional<std::int32_t> InputInteger(const std::string& caption, const std::string& prompt,
                                           std::int32_t value, std::int32_t min, std::int32_t max) override;

  void Type(std::string text) { Script.emplace_back(std::move(text)); }
  void Cancel() { Script.emplace_back(std::nullopt); }

  struct TPrompt {
    std::string Caption;
    std::string Prompt;
    std::string Value; // the text the field started with
  };
  std::vector<TPrompt> Shown;
  std::vector<std::string> Refusals; // the errors shown for refused integer texts

private:
  std::optional<std::string> Next();
  std::deque<std::optional<std::string>> Script;
};

// Installs dialogs for the lifetime of a scope (tests).
class TScopedInputDialogs {
public:
  explicit TScopedInputDialogs(TInputDialogs& dialogs) { SetInputDialogs(&dialogs); }
  ~TScopedInputDialogs() { SetInputDialogs(nullptr); }
  TScopedInputDialogs(const TScopedInputDialogs&) = delete;
  TScopedInputDialogs& operator=(const TScopedInputDialogs&) = delete;
};

/*
 * Keeps the registered options in one process-wide list and hands command-line arguments to their
 * handlers. A line is split into tokens, and each token is compared with the option names in
 * registration order; the first match gets the rest of the token as its value. Unmatched tokens
 * without a dash may still go to the file or number handler, and otherwise a warning appears.
 * Options have to be registered before parsing, because nothing is kept for later.
 */
#include "storage/uParams.h"

#include <algorithm>
#include <exception>

#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "text/uStrings.h"

namespace {

struct TParam {
  std::string Name;
  std::string Description;
  TParamHandler Handler;
};

struct TParams {
  std::vector<TParam> List;
  // Both are positions in List, -1 while no such option is registered.
  int FileIndex = -1;
  int NumberIndex = -1;
};

TParams& Params() {
  static TParams params;
  return params;
}

// Strips each end independently; a lone quote becomes empty, hence the second emptiness test.
std::string_view Unquote(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// Exceptions end here in the log, so a failing handler does not stop the remaining arguments.
void Call(int index, const std::string& value) {
  const TParam& param = Params().List[static_cast<std::size_t>(index)];
  if (!param.Handler) return;
  try {
    param.Handler(value, index);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    LogException("Unknown exception");
  }
}

} // namespace

void RegisterParam(std::string_view name, std::string_view description, TParamHandler handler) {
  std::string key(name);
  std::erase(key, ' ');
  TParams& params = Params();
  // The size before push_back is the position the new entry will get.
  if (key == "--file") params.FileIndex = static_cast<int>(params.List.size());
  if (key == "--number") params.NumberIndex = static_cast<int>(params.List.size());
  params.List.push_back({std::move(key), std::string(description), std::move(handler)});
}

// Quotes stay in the tokens, so a quoted "a b" remains one token until ProcessParam strips them.
std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false;
  bool first = true;
  const auto finish = [&] {
    if (first)
      first = false;
    else if (token.size() > 1)
      tokens.push_back(token);
    token.clear();
  };
  for (const char c : commandLine) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted)
      finish();
    else
      token.push_back(c);
  }
  // No blank follows the last token, so it is finished here, even inside an unclosed quote.
  finish();
  return tokens;
}

void ParseCommandLine(std::string_view commandLine) {
  MainLogAdd("Reading command line: " + std::string(commandLine), mlInformation);
  for (const auto& token : SplitCommandLine(commandLine)) ProcessParam(token);
}

void ProcessParam(std::string_view argument) {
  std::string_view arg = Unquote(argument);
  if (arg.empty()) return;
  const TParams& params = Params();
  bool bareFile = params.FileIndex >= 0;
  bool bareNumber = params.NumberIndex >= 0;
  // Options start with "-"; a name starting with "/" is an absolute file name.
  if (arg.front() == '-') {
    arg.remove_prefix(1);
    if (arg.empty()) return;
    // An unknown dashed argument must end in the warning, not be taken for a file.
    bareFile = bareNumber = false;
  }
  const std::string upper = AsciiUpperCase(arg);
  for (std::size_t i = 0; i < params.List.size(); ++i) {
    const std::string name = AsciiUpperCase(params.List[i].Name);
    // This is a prefix test: with "ab" registered before "abc", the argument "abc" calls "ab" with
    // value "c".
    if (name.empty() || upper.compare(0, name.size(), name) != 0) continue;
    // Cut from arg rather than upper, so the value keeps its case; "size=5" and "size5" both give
    // "5" for "size".
    std::string_view value = arg.substr(name.size());
    if (!value.empty() && value.front() == '=') value.remove_prefix(1);
    Call(static_cast<int>(i), std::string(Unquote(value)));
    return;
  }
  const std::string text(arg);
  if (bareFile) {
    const std::string full = FullPath(text);
    if (FileOrDirExists(full) || FileOrDirExists(full + "/"))
      Call(params.FileIndex, text);
    else
      Warning("Command line file %1 not found.", {DisplayPath(full)});
  } else if (bareNumber && arg.front() >= '0' && arg.front() <= '9') {
    // Reached only without a registered file option; just the first character is checked, so "12x"
    // arrives whole.
    Call(params.NumberIndex, text);
  } else {
    Warning("Illegal %1 command line parameter.", {text});
  }
}

std::string ParamsHelpText() {
  std::string text = "Parameter\tDescription\n" + std::string(78, '-') + "\n";
  for (const auto& param : Params().List) text += param.Name + "\t\t" + param.Description + "\n";
  return text + ".";
}

void ShowParamsHelp() {
  Information(ParamsHelpText());
}

void ClearParams() {
  // Replacing the whole struct resets the two positions together with the list they point into.
  Params() = TParams{};
}

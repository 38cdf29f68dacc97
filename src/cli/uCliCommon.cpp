// Shared plumbing of the terminal commands; see uCliCommon.h.

#include "cli/uCliCommon.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "storage/uMsg.h"
#include "tournament/uTournamentFiles.h"

std::optional<std::string> TCliArgs::Get(const std::string& name) const {
  auto it = Options.find(name);
  if (it == Options.end()) return std::nullopt;
  return it->second;
}

int TCliContext::Usage(const std::string& text) const {
  Err << "Error: " << OneLine(text) << "\n";
  return ExitUsage;
}

int TCliContext::Refuse(const std::string& text) const {
  Err << "Error: " << OneLine(text) << "\n";
  return ExitRefused;
}

bool ParseCliArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags, TCliArgs& parsed, std::ostream& err) {
  auto known = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  bool onlyPositional = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyPositional || a.size() < 3 || a.compare(0, 2, "--") != 0) {
      if (a == "--") {
        onlyPositional = true;
        continue;
      }
      parsed.Positional.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    const auto eq = name.find('=');
    const bool inlineValue = eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (known(flags, name) && !inlineValue) {
      parsed.Options[name] = "";
    } else if (known(valued, name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          err << "Error: option --" << name << " needs a value.\n";
          return false;
        }
        value = args[++i];
      }
      parsed.Options[name] = value;
    } else {
      err << "Error: unknown option '" << a << "'.\n";
      return false;
    }
  }
  return true;
}

std::string CliPath(const std::string& fileName) {
  if (fileName.empty()) return fileName;
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(fileName, ec);
  return ec ? fileName : path.lexically_normal().string();
}

std::string CliTournamentPath(const std::string& fileName) {
  return TournamentDocumentName(CliPath(fileName));
}

std::optional<std::int64_t> CliInteger(const std::string& text) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::unique_ptr<TTour> CliLoad(TCliContext& context, const std::string& fileName, TCliAccess access,
                               int& exitCode) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    // The core would take a missing settings file for defaults; a script wants to hear of its typo.
    context.Err << "Error: no tournament '" << fileName << "'.\n";
    exitCode = ExitUsage;
    return nullptr;
  }
  TFileLock lock;
  if (!LockTournament(lock, fileName, access == caChange ? lmExclusive : lmShared)) {
    exitCode = ExitRefused;
    return nullptr;
  }
  if (lock.Held()) context.Locks.push_back(std::move(lock));
  const int problems = context.Presenter.Problems;
  auto tour = std::make_unique<TTour>();
  bool loaded = false;
  try {
    loaded = LoadTournament(*tour, fileName);
  } catch (const std::exception& e) {
    // A number in the player list that is no number within range ends the load.
    LogException(e);
    context.Err << "Error: " << OneLine(e.what()) << "\n";
  }
  if (!loaded) {
    context.Err << "Error: cannot read the tournament '" << fileName << "'.\n";
    exitCode = ExitUsage;
    return nullptr;
  }
  if (access == caChange && context.Presenter.Problems > problems) {
    exitCode = context.Refuse("the tournament '" + fileName +
                              "' has problems (above); nothing was changed. 'zendrik-cli check' lists them.");
    return nullptr;
  }
  return tour;
}

bool CliSave(TCliContext& context, TTour& tour, const std::string& fileName) {
  if (SaveTournament(tour, fileName)) return true;
  context.Err << "Error: the tournament '" << fileName
              << "' could not be saved; its files are as they were.\n";
  return false;
}

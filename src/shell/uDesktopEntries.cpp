#include "shell/uDesktopEntries.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/uProjectInfo.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uStrings.h"

extern char** environ;

namespace {

std::string shortcutProgram;

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? WithSlash(home) : std::string("/tmp/");
}

std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return WithSlash(value);
  return Home() + fallback;
}

bool Exists(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

std::string FindInPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/bin:/bin";
  std::size_t pos = 1;
  while (pos <= folders.size()) {
    const std::string folder = ReadToChar(folders, pos, ':');
    if (folder.empty()) continue;
    const std::string candidate = WithSlash(folder) + tool;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

} // namespace

std::string XdgDataHome() {
  return XdgFolder("XDG_DATA_HOME", ".local/share/");
}

std::string XdgConfigHome() {
  return XdgFolder("XDG_CONFIG_HOME", ".config/");
}

std::string UserDesktopDir() {
  std::string text;
  const std::string settings = XdgConfigHome() + "user-dirs.dirs";
  if (FileExistsEx(settings) && ReadStringFromFile(settings, text)) {
    std::size_t pos = 1;
    while (pos <= text.size()) {
      const std::string line = Trim(ReadToNewLine(text, pos));
      if (!StartStr("XDG_DESKTOP_DIR=", line)) continue;
      std::string value = RemoveQuotes(line.substr(16));
      if (StartStr("$HOME/", value))
        value = Home() + value.substr(6);
      else if (value == "$HOME")
        value = Home();
      // Pointing the desktop at the home folder itself switches the desktop folder off.
      if (!value.empty() && value[0] == '/' && WithSlash(value) != Home()) return WithSlash(value);
    }
  }
  return Home() + "Desktop/";
}

std::string ShortcutFileName(TShortcut shortcut) {
  const std::string name = std::string(InternalName) + ".desktop";
  switch (shortcut) {
  case scStartMenu:
    return XdgDataHome() + "applications/" + InternalName + "-user.desktop";
  case scDesktop:
    return UserDesktopDir() + name;
  case scAutostart:
    return XdgConfigHome() + "autostart/" + name;
  default:
    return {};
  }
}

bool ShortcutExists(TShortcut shortcut) {
  const std::string name = ShortcutFileName(shortcut);
  return !name.empty() && Exists(name);
}

std::string SystemMenuEntry() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string folders = value && *value ? value : "/usr/local/share/:/usr/share/";
  char* real = ::realpath(ShortcutProgram().c_str(), nullptr);
  const std::string program = real ? real : ShortcutProgram();
  std::free(real);
  std::size_t pos = 1;
  while (pos <= folders.size()) {
    const std::string folder = ReadToChar(folders, pos, ':');
    if (folder.empty() || folder[0] != '/') continue;
    const std::string entry = WithSlash(folder) + "applications/" + InternalName + ".desktop";
    // "/usr/share/" installs the programs below "/usr/".
    const std::string prefix = ExtractFilePath(WithSlash(folder).substr(0, WithSlash(folder).size() - 1));
    if (Exists(entry) && prefix.size() > 1 && StartStr(prefix, program)) return entry;
  }
  return {};
}

bool MenuEntryInstalled() {
  return !ShortcutExists(scStartMenu) && !SystemMenuEntry().empty();
}

void RetireMenuEntryOfInstalledName() {
  const std::string old = XdgDataHome() + "applications/" + InternalName + ".desktop";
  std::string text;
  if (!Exists(old) || !ReadStringFromFile(old, text)) return;
  bool absoluteExec = false, ours = false;
  std::size_t pos = 1;
  while (pos <= text.size()) {
    const std::string line = Trim(ReadToNewLine(text, pos));
    if (StartStr("Exec=/", line) || StartStr("Exec=\"/", line)) absoluteExec = true;
    if (line == std::string("StartupWMClass=") + InternalName) ours = true;
  }
  if (!absoluteExec || !ours || !DeleteFileEx(old)) return;
  MainLogAdd("Menu entry " + old + " renamed to " + ShortcutFileName(scStartMenu), mlInformation);
  if (SystemMenuEntry().empty()) CreateShortcut(scStartMenu);
}

std::string ShortcutProgram() {
  return shortcutProgram.empty() ? ExeFileName() : shortcutProgram;
}

void SetShortcutProgram(std::string program) {
  shortcutProgram = std::move(program);
}

std::string ProgramIconFile() {
  return GraphDir() + "Icons/" + InternalName + ".svg";
}

std::string TryExecLine(std::string_view program) {
  // Once the program is gone (its package removed, its build folder deleted) the desktop passes
  // over the entry instead of offering a program that no longer starts.
  if (DesktopExecArgument(program).empty()) return "\n";
  return "\nTryExec=" + ReplaceAllCopy(program, "\\", "\\\\") + "\n";
}

std::string DesktopExecArgument(std::string_view argument) {
  static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string quoted;
  bool needsQuotes = argument.empty();
  for (const char c : argument) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return {};
    if (reserved.find(c) != std::string_view::npos) needsQuotes = true;
  }
  for (const char c : argument) {
    if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted.push_back('\\');
    quoted.push_back(c);
    if (c == '%') quoted.push_back('%');
  }
  if (needsQuotes) quoted = "\"" + quoted + "\"";
  // The key's value is a string: a backslash is written doubled.
  return ReplaceAllCopy(quoted, "\\", "\\\\");
}

std::string ApplicationEntryText(std::string_view execArguments, bool hidden, std::string_view mimeTypes,
                                 std::string_view name) {
  std::string text = "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Version=1.4\n"
                     "Name=" +
                     std::string(name.empty() ? std::string_view(ProductName) : name) +
                     "\n"
                     "GenericName=Chess Tournament Manager\n"
                     "Comment=Pairings, results and standings of chess tournaments\n"
                     "Exec=" +
                     DesktopExecArgument(ShortcutProgram());
  if (!execArguments.empty()) text += " " + std::string(execArguments);
  text += TryExecLine(ShortcutProgram());
  text += "Icon=" + ProgramIconFile() +
          "\n"
          "Terminal=false\n"
          "Categories=Game;BoardGame;\n"
          "StartupWMClass=" +
          std::string(InternalName) + "\n";
  if (!mimeTypes.empty()) text += "MimeType=" + std::string(mimeTypes) + "\n";
  if (hidden) text += "NoDisplay=true\n";
  return text;
}

bool CreateShortcut(TShortcut shortcut) {
  const std::string fileName = ShortcutFileName(shortcut);
  if (fileName.empty()) return false;
  const std::string folder = ExtractFilePath(fileName);
  if (shortcut == scDesktop) {
    if (!DirectoryExistsEx(folder)) {
      Warning("The desktop folder %1 does not exist.", {folder});
      return false;
    }
  } else if (!CreateDirEx(folder)) {
    return false;
  }
  const std::string text = ApplicationEntryText(shortcut == scAutostart ? "-Minimized" : "%F");
  if (!WriteStringToFile(fileName, text, false, 0)) return false;
  // Desktops start only entries on the desktop that are marked executable.
  if (shortcut == scDesktop) ::chmod(fileName.c_str(), 0755);
  return true;
}

bool DeleteShortcut(TShortcut shortcut) {
  const std::string fileName = ShortcutFileName(shortcut);
  if (fileName.empty() || !Exists(fileName)) return true;
  return DeleteFileEx(fileName);
}

std::string RunDesktopTool(const std::string& tool, const std::vector<std::string>& arguments) {
  const std::string program = FindInPath(tool);
  if (program.empty())
    return ReplaceParams(
        Translate("%1 is not installed: the desktop takes the change over when it starts next."), {tool});
  std::vector<char*> argv;
  std::vector<std::string> storage;
  storage.push_back(program);
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  for (auto& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int code = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) return ReplaceParams(Translate("%1 could not be started: %2"), {tool, std::strerror(code)});
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return ReplaceParams(Translate("%1 failed with exit code %2."),
                       {tool, std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)});
}

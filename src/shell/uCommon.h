#pragma once
// The program's entry sequence as plain rules: the order of start-up and shutdown, the shared
// services created before the main window and freed after it (log, main options file, global
// options, dictionary), the command line as one text, and the names of the one-instance lock and
// socket. The desktop program supplies the steps that need windows through TShellHost.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDIniFile;
class TDictionary;
class TGlobalOptions;

// The steps of the entry sequence that belong to the desktop program, in the order they are called.
class TShellHost {
public:
  virtual ~TShellHost() = default;
  // True when this is the first instance; otherwise the command line was handed over.
  virtual bool SingleInstance(const std::string& commandLine) = 0;
  virtual void ShowSplash() = 0;
  virtual void StartQuietUpdateCheck() = 0;
  virtual void CreateMainWindow() = 0;
  // The handlers of the shell's command-line options "Minimized" and "Exit".
  virtual void Minimize() = 0;
  virtual void Exit() = 0;
  // Adds the shell's menu items to the main window's menu.
  virtual void AddShellMenu() = 0;
  virtual void TranslateMainWindow() = 0;
  virtual void ShowGlobalOptions() = 0;
  virtual void ReleaseSplash() = 0;
  virtual int RunEventLoop() = 0;
  virtual void FreeMainWindow() = 0;
};

// Runs the whole program: start-up, event loop, shutdown. Exit code 1 for a second instance.
int RunProgram(TShellHost& host, const std::string& commandLine);

// The shared services of a run; they exist between start-up and shutdown.
TDIniFile* MainIni();
// Creates the log, the main options file with the global options and the dictionary, in this order.
void StartShellServices();
// The first step of the shutdown: the global options and the language setting are written and
// unregistered, the file types forgotten; the main window is freed after it.
void UnregisterShellOptions();
// Writes and frees the services in the reverse order of their dependencies.
void StopShellServices();

// Whether the start-up shows the splash window for this command line.
bool SplashWanted(std::string_view commandLine);
// Whether the start-up checks for a newer version now.
bool QuietUpdateCheckDue(double now);
// Reads the shortcut options back from the desktop files (the installed menu entry counts for the
// menu entry); an own entry of the installed entry's name is renamed first.
void ReadShortcutOptions();
// Applies a changed global option to the desktop files; the window part is the caller's.
void ApplyGlobalOption(std::uint8_t option);

// The command line of this process as one text: the program, then each argument; relative names
// of files are made absolute against currentDir (the receiver of a handed-over command line runs
// elsewhere), and arguments holding blanks are quoted.
std::string CommandLineFromArguments(const std::vector<std::string>& arguments, std::string_view currentDir);

// The folder of the one-instance lock and socket: a private folder of this user in the runtime
// folder ($XDG_RUNTIME_DIR), or in the program's temporary folder without one. Empty when no
// private folder could be made.
std::string InstanceFolder();
// The base name of the lock and socket of one executable: "zendrik-" + a hash of its real path.
std::string InstanceName(std::string_view executable);

#include "shell/uCommon.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/uTexts.h"
#include "platform/uClock.h"
#include "platform/uProjectInfo.h"
#include "shell/uDesktopEntries.h"
#include "shell/uFileExt.h"
#include "shell/uOptions.h"
#include "shell/uStartOptions.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uParams.h"
#include "text/uDictionary.h"

namespace {

struct TServices {
  std::unique_ptr<TDIniFile> Ini;
  std::unique_ptr<TGlobalOptions> Options;
  std::unique_ptr<TDictionary> Dictionary;
};

TServices& Services() {
  static TServices services;
  return services;
}

bool PrivateFolder(const std::string& folder) {
  // Without its trailing "/", so that a link in its place is seen as the link it is.
  const std::string name = folder.substr(0, folder.find_last_not_of('/') + 1);
  ::mkdir(name.c_str(), 0700);
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return (info.st_mode & 077) == 0 || ::chmod(name.c_str(), 0700) == 0;
}

} // namespace

TDIniFile* MainIni() {
  return Services().Ini.get();
}

void StartShellServices() {
  TServices& services = Services();
  StartMainLog();
  services.Ini = std::make_unique<TDIniFile>(MainIniFileName());
  services.Options = std::make_unique<TGlobalOptions>();
  SetGlobalOptions(services.Options.get());
  services.Options->Attach(*services.Ini);
  services.Dictionary = std::make_unique<TDictionary>();
  SetDictionary(services.Dictionary.get());
  services.Dictionary->Attach(*services.Ini);
}

void UnregisterShellOptions() {
  TServices& services = Services();
  if (services.Options) services.Options->Detach();
  if (services.Dictionary) services.Dictionary->Detach();
  FreeFileTypes();
}

void StopShellServices() {
  TServices& services = Services();
  UnregisterShellOptions(); // nothing left to do when the shutdown did it already
  SetDictionary(nullptr);
  services.Dictionary.reset();
  if (services.Ini) services.Ini->Save();
  services.Ini.reset();
  SetGlobalOptions(nullptr);
  services.Options.reset();
  SetMainLog(nullptr);
}

bool SplashWanted(std::string_view commandLine) {
  const TGlobalOptions* options = GlobalOptions();
  return options && options->Flag(goShowSplashScreenWhenApplicationStarts) &&
         commandLine.find("-Minimized") == std::string_view::npos;
}

bool QuietUpdateCheckDue(double now) {
  const TGlobalOptions* options = GlobalOptions();
  return options && options->Flag(goAutomaticallyCheckForUpdate) &&
         UpdateCheckDue(now, options->LastUpdate, options->Value(goCheckForUpdateDaysPeriod));
}

void ReadShortcutOptions() {
  TGlobalOptions* options = GlobalOptions();
  if (!options) return;
  // Nothing is put on the desktop unasked: the first run asks in the global options instead.
  RetireMenuEntryOfInstalledName();
  options->SetValue(goStartMenuIcon, ShortcutExists(scStartMenu) || MenuEntryInstalled());
  options->SetValue(goDesktopIcon, ShortcutExists(scDesktop));
  // No quick-launch bar here: the option keeps its stored value and changes nothing.
  options->SetValue(goRunAfterStartUp, ShortcutExists(scAutostart));
}

void ApplyGlobalOption(std::uint8_t option) {
  const TGlobalOptions* options = GlobalOptions();
  if (!options) return;
  const bool set = options->Flag(static_cast<TGlobalOption>(option));
  TShortcut shortcut;
  switch (option) {
  case goStartMenuIcon:
    // The installed entry serves every user; an own one would be the same entry twice.
    if (set && MenuEntryInstalled()) return;
    shortcut = scStartMenu;
    break;
  case goDesktopIcon:
    shortcut = scDesktop;
    break;
  case goRunAfterStartUp:
    shortcut = scAutostart;
    break;
  default:
    return;
  }
  if (set)
    CreateShortcut(shortcut);
  else
    DeleteShortcut(shortcut);
}

int RunProgram(TShellHost& host, const std::string& commandLine) {
  if (!host.SingleInstance(commandLine)) return 1;
  StartShellServices();
  if (SplashWanted(commandLine)) host.ShowSplash();
  if (QuietUpdateCheckDue(Clock().Now())) {
    GlobalOptions()->LastUpdate = Clock().Now();
    host.StartQuietUpdateCheck();
  }
  host.CreateMainWindow();
  // The program's own "-Help" was answered in the terminal before the start; here it is the dialog.
  RegisterParam("Help", StartOptionDescription("Help"), [](const std::string&, int) { ShowParamsHelp(); });
  RegisterParam("Minimized", StartOptionDescription("Minimized"),
                [&host](const std::string&, int) { host.Minimize(); });
  RegisterParam("Exit", StartOptionDescription("Exit"), [&host](const std::string&, int) { host.Exit(); });
  ParseCommandLine(commandLine);
  host.AddShellMenu();
  ReadShortcutOptions();
  host.TranslateMainWindow();
  if (!NotFirstRun()) host.ShowGlobalOptions();
  host.ReleaseSplash();
  TranslateCaptions();
  const int code = host.RunEventLoop();
  UnregisterShellOptions();
  host.FreeMainWindow();
  StopShellServices();
  ClearParams(); // the handlers refer to the host
  return code;
}

std::string CommandLineFromArguments(const std::vector<std::string>& arguments, std::string_view currentDir) {
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    if (i > 0 && !argument.empty() && argument[0] != '-' && argument[0] != '/' && argument.size() > 1) {
      std::string folder(currentDir);
      if (!folder.empty() && folder.back() != '/') folder.push_back('/');
      argument = folder + argument;
    }
    if (argument.find(' ') != std::string::npos || argument.empty()) argument = "\"" + argument + "\"";
    if (!text.empty()) text.push_back(' ');
    text += argument;
  }
  return text;
}

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime && *runtime == '/' ? std::string(runtime) : std::string();
  if (!base.empty() && base.back() != '/') base.push_back('/');
  struct stat info {};
  // Without a runtime folder the program's temporary folder, private already, takes its place.
  if (base.empty() || ::stat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return AppTempDir();
  const std::string folder = base + InternalName + "/";
  return PrivateFolder(folder) ? folder : std::string();
}

std::string InstanceName(std::string_view executable) {
  std::uint64_t hash = 14695981039346656037ull; // FNV-1a
  for (const char c : executable) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string text = std::string(InternalName) + "-";
  for (int shift = 60; shift >= 0; shift -= 4) text.push_back(digits[(hash >> shift) & 15]);
  return text;
}

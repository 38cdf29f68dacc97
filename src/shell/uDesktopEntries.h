#pragma once
// The program's places on the desktop: desktop entries in the user's applications menu, on the
// user's desktop folder and in the autostart folder (started minimised), written and removed when
// the matching global option changes and read back at start from whether the file exists. The
// quick-launch bar of other systems has no counterpart here. Also the helpers every desktop file of
// the program shares: the folders of the desktop's base-directory rules, quoting of the Exec key and
// the start of the desktop's cache tools.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TShortcut : std::uint8_t { scStartMenu, scDesktop, scQuickLaunch, scAutostart };

// $XDG_DATA_HOME (default ~/.local/share) and $XDG_CONFIG_HOME (default ~/.config), with "/".
std::string XdgDataHome();
std::string XdgConfigHome();
// The user's desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
std::string UserDesktopDir();

// The file of a shortcut; empty for the quick-launch bar, which has no place on this desktop. The
// user's menu entry is "zendrik-user.desktop", never the name of the entry a package installs for
// every user, which it would hide.
std::string ShortcutFileName(TShortcut shortcut);
// The menu entry installed with the program for every user ("zendrik.desktop" in a folder of
// $XDG_DATA_DIRS) when it starts this very program (the program lies below the same prefix);
// empty otherwise.
std::string SystemMenuEntry();
// True when the installed entry puts the program in the menu and the user has no own entry: the
// menu entry option then stands for the installed one, which the program neither writes nor removes.
bool MenuEntryInstalled();
// An own menu entry of earlier versions took the installed entry's name: it is removed, and made
// again under the user's name when no installed entry takes its place. A file of that name that the
// user made (its Exec is no absolute path of the program) stays.
void RetireMenuEntryOfInstalledName();
bool ShortcutExists(TShortcut shortcut);
// Writes the desktop entry (folders are created, except the desktop folder itself); false with a
// warning when that failed.
bool CreateShortcut(TShortcut shortcut);
bool DeleteShortcut(TShortcut shortcut);

// The program that the entries start (the running executable unless set) and its icon file.
std::string ShortcutProgram();
void SetShortcutProgram(std::string program);
std::string ProgramIconFile();

// One argument of an Exec key, quoted where the desktop-entry rules ask for it, with "%" doubled
// and the string escaping of the file applied. Empty when the argument cannot be written (a line
// break or a control character).
std::string DesktopExecArgument(std::string_view argument);
// "\nTryExec=<program>\n" ("\n" alone for a name an entry cannot hold), ending an Exec line.
std::string TryExecLine(std::string_view program);
// The text of an application entry for the program with extra Exec arguments.
std::string ApplicationEntryText(std::string_view execArguments, bool hidden = false,
                                 std::string_view mimeTypes = {}, std::string_view name = {});

// Runs a desktop tool (found through PATH) with the given arguments and waits for it. Returns an
// empty text on success, else what happened in words for the user.
std::string RunDesktopTool(const std::string& tool, const std::vector<std::string>& arguments);

#include "ShellFixture.h"

#include "shell/uCommon.h"
#include "shell/uDesktopEntries.h"
#include "shell/uFileExt.h"
#include "shell/uOptions.h"
#include "storage/uDIniFile.h"
#include "storage/uParams.h"

TEST(DesktopEntries, ExecArgumentsAreQuotedByTheRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/usr/bin/zendrik", "/usr/bin/zendrik"},
      {"/home/a b/zendrik", "\"/home/a b/zendrik\""},
      {"/x/100%", "/x/100%%"},
      {"/x/$HOME", "\"/x/\\\\$HOME\""}, // quoted, "\$" and the backslash doubled by the string rule
      {"/x/a\"b", "\"/x/a\\\\\"b\""},
      {"", "\"\""},
      {"/x/line\nbreak", ""}};
  for (const auto& [argument, expected] : cases)
    EXPECT_EQ(DesktopExecArgument(argument), expected) << argument;
}

TEST_F(ShellTest, ShortcutsFollowTheirOptionsAndAreReadBack) {
  SetShortcutProgram("/opt/zen drik/zendrik");
  TDIniFile ini(Dir + "o.ini");
  TGlobalOptions options;
  SetGlobalOptions(&options);
  options.Attach(ini);
  // The desktop folder named in the user's folder settings, which does not exist yet.
  std::filesystem::create_directories(Config());
  Put(Config() + "user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(UserDesktopDir(), Home() + "Schreibtisch/");

  options.SetValue(goDesktopIcon, 1);
  ApplyGlobalOption(goDesktopIcon);
  ASSERT_EQ(Presenter.Shown.size(), 1u); // no desktop folder: said, not created
  EXPECT_EQ(Presenter.Shown[0].Text, "The desktop folder '" + Home() + "Schreibtisch/' does not exist.");
  std::filesystem::create_directories(Home() + "Schreibtisch");
  ApplyGlobalOption(goDesktopIcon);
  options.SetValue(goRunAfterStartUp, 1);
  ApplyGlobalOption(goRunAfterStartUp);

  const std::string autostart = Slurp(Config() + "autostart/zendrik.desktop");
  EXPECT_NE(autostart.find("Exec=\"/opt/zen drik/zendrik\" -Minimized\nTryExec=/opt/zen drik/zendrik\n"),
            std::string::npos)
      << autostart;
  const std::string desktop = Home() + "Schreibtisch/zendrik.desktop";
  EXPECT_NE(Slurp(desktop).find("Exec=\"/opt/zen drik/zendrik\" %F\n"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(desktop).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::owner_exec);

  // Read back at start from whether the files exist; a first run writes nothing by itself.
  std::filesystem::remove(desktop);
  ResetFolders(Work());
  std::filesystem::remove_all(Config() + "Zendrik");
  ResetFolders(Work()); // the per-user folder did not exist: a first run
  ASSERT_FALSE(NotFirstRun());
  ReadShortcutOptions();
  EXPECT_FALSE(Exists(Data() + "applications"));
  EXPECT_EQ(options.Value(goStartMenuIcon), 0);
  EXPECT_EQ(options.Value(goDesktopIcon), 0);
  EXPECT_EQ(options.Value(goRunAfterStartUp), 1);

  // The user's menu entry never takes the name of the entry a package installs.
  options.SetValue(goStartMenuIcon, 1);
  ApplyGlobalOption(goStartMenuIcon);
  EXPECT_EQ(ShortcutFileName(scStartMenu), Data() + "applications/zendrik-user.desktop");
  EXPECT_TRUE(Exists(Data() + "applications/zendrik-user.desktop"));
  EXPECT_FALSE(Exists(Data() + "applications/zendrik.desktop"));
  options.SetValue(goRunAfterStartUp, 0);
  ApplyGlobalOption(goRunAfterStartUp);
  options.SetValue(goStartMenuIcon, 0);
  ApplyGlobalOption(goStartMenuIcon);
  EXPECT_FALSE(Exists(Config() + "autostart/zendrik.desktop"));
  EXPECT_FALSE(Exists(Data() + "applications/zendrik-user.desktop"));
  EXPECT_EQ(ShortcutFileName(scQuickLaunch), "");
  options.Detach();
  SetGlobalOptions(nullptr);
  SetShortcutProgram({});
}

// Installed from a package, the package's entry is the program's menu entry: the user's own one is
// never written beside it, and an own entry of earlier versions under the package's name (which
// hid the package's entry and outlived it) goes; a file of that name the user made stays.
TEST_F(ShellTest, TheInstalledMenuEntryIsNeverShadowed) {
  const std::string prefix = Dir + "usr/";
  std::filesystem::create_directories(prefix + "share/applications");
  std::filesystem::create_directories(prefix + "lib/zendrik");
  Put(prefix + "share/applications/zendrik.desktop", "[Desktop Entry]\nExec=zendrik %F\n");
  const auto savedDirs = Get("XDG_DATA_DIRS");
  ::setenv("XDG_DATA_DIRS", (Dir + "none/:" + prefix + "share").c_str(), 1);
  TDIniFile ini(Dir + "o.ini");
  TGlobalOptions options;
  SetGlobalOptions(&options);
  options.Attach(ini);

  // A program of another prefix (a build folder) is no installed one.
  SetShortcutProgram(Dir + "build/zendrik");
  EXPECT_EQ(SystemMenuEntry(), "");
  SetShortcutProgram(prefix + "lib/zendrik/zendrik");
  EXPECT_EQ(SystemMenuEntry(), prefix + "share/applications/zendrik.desktop");

  const std::string old = Data() + "applications/zendrik.desktop";
  std::filesystem::create_directories(Data() + "applications");
  Put(old, ApplicationEntryText("%F"));
  ASSERT_TRUE(Exists(old));
  ReadShortcutOptions();
  EXPECT_FALSE(Exists(old));
  EXPECT_FALSE(Exists(ShortcutFileName(scStartMenu)));
  EXPECT_EQ(options.Value(goStartMenuIcon), 1); // the installed entry
  EXPECT_TRUE(MenuEntryInstalled());
  options.SetValue(goStartMenuIcon, 1);
  ApplyGlobalOption(goStartMenuIcon);
  EXPECT_FALSE(Exists(ShortcutFileName(scStartMenu)));

  // Without an installed entry the old own entry moves to the user's name; the user's own file of
  // that name is no entry of the program's.
  SetShortcutProgram(Dir + "build/zendrik");
  Put(old, ApplicationEntryText("%F"));
  ReadShortcutOptions();
  EXPECT_FALSE(Exists(old));
  EXPECT_TRUE(Exists(ShortcutFileName(scStartMenu)));
  EXPECT_EQ(options.Value(goStartMenuIcon), 1);
  const std::string users = "[Desktop Entry]\nName=My Zendrik\nExec=zendrik -NoOpen\nStartupWMClass=zendrik\n";
  Put(old, users);
  ReadShortcutOptions();
  EXPECT_EQ(Slurp(old), users);

  options.Detach();
  SetGlobalOptions(nullptr);
  SetShortcutProgram({});
  Restore("XDG_DATA_DIRS", savedDirs);
}

TEST_F(ShellTest, FileTypesRegisterTestAndUnregisterOnlyTheirOwnPieces) {
  ::setenv("PATH", (Dir + "no-tools").c_str(), 1); // the desktop's cache tools are missing
  SetShortcutProgram("/usr/lib/zendrik/zendrik");
  std::filesystem::create_directories(Work() + "Graphics/Icons");
  Put(Work() + "Graphics/Icons/tin.svg", "<svg/>");
  std::filesystem::create_directories(Config());
  Put(Config() + "mimeapps.list",
      "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
      "text/html=firefox.desktop\n");
  FreeFileTypes();
  AddTournamentFileTypes();
  ASSERT_EQ(FileTypes().size(), 4u);
  TFileType& tin = FileTypes()[0];
  EXPECT_EQ(tin.Icon, Work() + "Graphics/Icons/tin.svg,0");
  EXPECT_EQ(TestFileTypes(), 0);
  EXPECT_EQ(FileTypesCaption(), "File Extensions 0 / 4");

  EXPECT_TRUE(FileTypeAction(faRegister, tin));
  EXPECT_NE(FileTypeToolReport().find("'update-mime-database' is not installed"), std::string::npos);
  const std::string package = Slurp(Data() + "mime/packages/zendrik-tin.xml");
  EXPECT_NE(package.find("<comment>Tournament Info</comment>"), std::string::npos);
  EXPECT_NE(package.find("<glob pattern=\"*.tin\"/>"), std::string::npos);
  EXPECT_NE(
      Slurp(Data() + "applications/zendrik-open-tin.desktop").find("Exec=/usr/lib/zendrik/zendrik %f\nTryExec=/usr/lib/zendrik/zendrik\n"),
      std::string::npos);
  EXPECT_EQ(Slurp(Data() + "icons/hicolor/scalable/mimetypes/application-x-zendrik-tin.svg"), "<svg/>");
  EXPECT_EQ(Slurp(Config() + "mimeapps.list"),
            "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
            "application/x-zendrik-tin=zendrik-open-tin.desktop\ntext/html=firefox.desktop\n");
  EXPECT_EQ(TestFileTypes(), 1);
  EXPECT_EQ(FileTypesCaption(), "File Extensions 1 / 4");

  EXPECT_FALSE(FileTypeAction(faUnregister, tin));
  EXPECT_FALSE(Exists(Data() + "mime/packages/zendrik-tin.xml"));
  EXPECT_FALSE(Exists(Data() + "applications/zendrik-open-tin.desktop"));
  EXPECT_EQ(Slurp(Config() + "mimeapps.list"), "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                                               "[Default Applications]\ntext/html=firefox.desktop\n");
  EXPECT_TRUE(Presenter.Shown.empty());

  // Bad entries are refused before anything is written.
  TFileType bad{"../x", "Escape", "", false, {"Open"}, {"x %1"}};
  EXPECT_FALSE(FileTypeAction(faRegister, bad));
  TFileType uneven{"abc", "Uneven", "", false, {"Open", "Print"}, {"x %1"}};
  EXPECT_FALSE(FileTypeAction(faRegister, uneven));
  TFileType folder{"Folder", "", "", false, {}, {}};
  EXPECT_TRUE(FileTypeAction(faTest, folder));
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Illegal file extension.");
  EXPECT_EQ(Presenter.Shown[1].Text, "Illegal filetype parameters.");
  EXPECT_FALSE(Exists(Data() + "mime/packages/zendrik-abc.xml"));
  FreeFileTypes();
  SetShortcutProgram({});
}

TEST(CommandLine, ArgumentsBecomeOneTextWithAbsoluteNames) {
  EXPECT_EQ(CommandLineFromArguments(
                {"/usr/bin/zendrik", "a.tin", "My Files/t.tin", "-Log=Debug", "/abs/x.tin"}, "/home/u"),
            "/usr/bin/zendrik /home/u/a.tin \"/home/u/My Files/t.tin\" -Log=Debug /abs/x.tin");
  EXPECT_EQ(SplitCommandLine(CommandLineFromArguments({"z", "a b.tin"}, "/w/")),
            (TArrayOfString{"\"/w/a b.tin\""}));
}

namespace {
// Records the steps the entry sequence asks of the desktop program.
class TRecordingHost : public TShellHost {
public:
  bool SingleInstance(const std::string&) override {
    Step("instance");
    return First;
  }
  void ShowSplash() override { Step("splash"); }
  void StartQuietUpdateCheck() override { Step("update"); }
  void CreateMainWindow() override { Step("main"); }
  void Minimize() override { Step("minimize"); }
  void Exit() override { Step("exit"); }
  void AddShellMenu() override { Step("menu"); }
  void TranslateMainWindow() override { Step("translate"); }
  void ShowGlobalOptions() override { Step("options"); }
  void ReleaseSplash() override { Step("release"); }
  int RunEventLoop() override {
    Step("loop");
    return 0;
  }
  void FreeMainWindow() override { Step("free"); }
  void Step(const std::string& name) { Steps.push_back(name); }
  bool First = true;
  TArrayOfString Steps;
};
} // namespace

TEST_F(ShellTest, TheEntrySequenceKeepsItsOrder) {
  TRecordingHost second;
  second.First = false;
  EXPECT_EQ(RunProgram(second, "zendrik x.tin"), 1);
  EXPECT_EQ(second.Steps, TArrayOfString{"instance"});
  EXPECT_EQ(MainIni(), nullptr);

  // A first run with the options' defaults: the splash and the options dialog, which asks before
  // anything reaches beyond the program, so no update check.
  std::filesystem::remove_all(Config() + "Zendrik");
  ResetFolders(Work());
  TRecordingHost first;
  EXPECT_EQ(RunProgram(first, "zendrik -Exit"), 0);
  EXPECT_EQ(first.Steps, (TArrayOfString{"instance", "splash", "main", "exit", "menu", "translate", "options",
                                         "release", "loop", "free"}));
  EXPECT_FALSE(Exists(Data() + "applications"));
  // The options were written at shutdown: the next start is no first run and checks no update.
  const std::string ini = Slurp(Config() + "Zendrik/zendrik.ini");
  EXPECT_NE(ini.find("RunCount=1"), std::string::npos) << ini;
  ResetFolders(Work());
  TRecordingHost next;
  EXPECT_EQ(RunProgram(next, "zendrik -Minimized"), 0);
  EXPECT_EQ(next.Steps,
            (TArrayOfString{"instance", "main", "minimize", "menu", "translate", "release", "loop", "free"}));
}

TEST_F(ShellTest, TheInstanceFolderIsPrivateToTheUser) {
  EXPECT_EQ(InstanceFolder(), AppTempDir()); // no runtime folder
  std::filesystem::create_directories(Dir + "run");
  const std::string folder = InstanceFolder();
  ASSERT_EQ(folder, Dir + "run/zendrik/");
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_NE(InstanceName("/usr/lib/zendrik/zendrik"), InstanceName("/opt/zendrik/zendrik")); // per executable
  // A folder of that name that belongs to someone else is never used.
  if (::geteuid() != 0) GTEST_SKIP() << "changing a folder's owner needs root";
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(InstanceFolder(), "");
  const std::string link = folder.substr(0, folder.size() - 1);
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(Dir + "home", link); // nor a link to elsewhere
  EXPECT_EQ(InstanceFolder(), "");
}

/*
 * Exercises the shell around the main window: the single running instance, terminal options,
 * update check, language switch, access keys and global options. The fixture points the home and
 * XDG variables at a scratch folder, so both the child processes and the code run in this process
 * work on files that vanish afterwards. Tests of the first kind start the built program and look
 * at its exit code, output and log. The others bracket their work with StartShellServices() and
 * StopShellServices(), and free a main window they made before stopping the services. The picture
 * tests skip themselves unless a folder for pictures is named.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "documents/uMenuModel.h"
#include "engine/uTexts.h"
#include "gui/uDView.h"
#include "gui/shots.h"
#include "gui/uMain.h"
#include "gui/uShell.h"
#include "gui/uTranslateForm.h"
#include "gui/ufDesk.h"
#include "gui/ufFileExt.h"
#include "gui/ufAbsence.h"
#include "gui/ufPlayer.h"
#include "gui/ufShellWindows.h"
#include "gui/ufTable.h"
#include "gui/ufTieBreaks.h"
#include "gui/ufTournamentOptions.h"
#include "platform/uMessagePresenter.h"
#include "platform/uProjectInfo.h"
#include "shell/uCommon.h"
#include "shell/uDesktopEntries.h"
#include "shell/uOptions.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uStrings.h"
#include "tournament/uTable.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing log or options file shows up as
// a failed search in the caller.
std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are made first, because an ofstream creates the file but not the folders
// leading to it.
void Put(const std::string& name, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(name).parent_path());
  std::ofstream(name, std::ios::binary) << content;
}

// Whether a caption has a letter or digit that no other item of its menu has as its key (else it
// may go without a key of its own).
bool FreeLetter(const QString& caption, const QList<QAction*>& items) {
  // Collects the keys already taken by the items, the caption's own included. The search below
  // lowers the caption's letters, so it relies on MenuAccelerator() giving lower-case keys. With
  // "a" and "b" taken, "AB" has nothing free and "ABC" still has "c"; letters beyond ASCII are
  // passed over.
  std::string used;
  for (QAction* item : items)
    if (const int key = MenuAccelerator(item->text().toStdString()); key >= 0) used += static_cast<char>(key);
  for (const QChar c : caption)
    if (c.unicode() < 128 && c.isLetterOrNumber() && used.find(static_cast<char>(c.toLower().unicode())) == std::string::npos)
      return true;
  return false;
}

// Polls the condition while keeping this thread's event loop running, so that timers, sockets and
// the test's own server can make progress. The condition is tested before the clock, so one that
// already holds succeeds whatever the limit; the limit can be overrun by the last round of events
// and sleep.
bool WaitFor(const std::function<bool()>& condition, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

// A scratch home with the program's options: no splash, no automatic update check, no first run.
class ShellGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp() writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zendrik-shell-gui-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = std::string(pattern) + "/";
    for (const char* variable : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                 "LANG", "LC_ALL", "LC_MESSAGES"}) {
      const char* value = std::getenv(variable);
      // Saved before the setenv() calls below replace the values. An empty optional means the
      // variable was not set, which TearDown() must tell apart from one set to an empty string.
      Saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const char* folder : {"home", "tmp", "config", "data", "run", "work"})
      std::filesystem::create_directories(Dir + folder);
    ::setenv("HOME", (Dir + "home").c_str(), 1);
    ::setenv("TMPDIR", (Dir + "tmp").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Dir + "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Dir + "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Dir + "run").c_str(), 1);
    ::setenv("LANG", "C", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    Put(Dir + "config/Zendrik/zendrik.ini", "[Global Options]\r\nShowSplashScreenWhenApplicationStarts=0\r\n"
                                            "AutomaticallyCheckForUpdate=0\r\n");
    // The program's folder with the shipped languages.
    std::filesystem::copy(ZENDRIK_SOURCE_DIR "/data/Languages", Dir + "work/Languages");
    ResetFolders(Dir + "work");
    ResetMessageHistory();
    SetMessagePresenter(&Presenter);
  }
  // The presenter is a member of the fixture, so it is unregistered before it is destroyed.
  // Variables that did not exist before are removed again, not left empty, and the scratch folder
  // goes last.
  void TearDown() override {
    SetMessagePresenter(nullptr);
    for (const auto& [name, value] : Saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    ResetFolders();
    std::filesystem::remove_all(Dir);
  }
  // Copies the environment of this process as it is now, so a child inherits the scratch folders
  // that SetUp() has set.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
  }
  // Works out where an instance of the program listens: below the scratch XDG_RUNTIME_DIR, under a
  // name derived from the executable's path with symbolic links resolved. realpath() allocates its
  // result with malloc(), hence the free().
  std::string SocketFile() const {
    char* real = ::realpath(ZENDRIK_APP_PATH, nullptr);
    const std::string name = Dir + "run/zendrik/" + InstanceName(real) + ".socket";
    std::free(real);
    return name;
  }

  std::string Dir;
  std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
  THeadlessMessagePresenter Presenter;
};

} // namespace

TEST_F(ShellGuiTest, SecondStartHandsItsCommandLineOverAndExitsWithOne) {
  QProcess first;
  first.setProcessEnvironment(Environment());
  first.start(ZENDRIK_APP_PATH, {"-Log=Debug"});
  ASSERT_TRUE(first.waitForStarted(10000));
  // A started process is not yet a listening one. Without this wait the second start could come
  // before there is a socket to hand its command line to.
  ASSERT_TRUE(WaitFor([this] { return std::filesystem::exists(SocketFile()); }, 30000)) << "no socket";
  QProcess second;
  second.setProcessEnvironment(Environment());
  // The second program runs in another folder than the first, so the relative file name only makes
  // sense once the sender has resolved it: "My File.tin" has to arrive as the full path below
  // "home". The space in it also shows that an argument stays in one piece.
  second.setWorkingDirectory(QString::fromStdString(Dir + "home"));
  second.start(ZENDRIK_APP_PATH, {"-Exit", "My File.tin"});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 1);
  // The first instance took "-Exit" over and ends by itself.
  ASSERT_TRUE(first.waitForFinished(30000));
  // Checked before the exit code, which means nothing after a crash.
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  const std::string log = Slurp(Dir + "config/Zendrik/Log/zendrik.log");
  EXPECT_NE(log.find("Reading command line: "), std::string::npos) << log;
  EXPECT_NE(log.find(Dir + "home/My File.tin"), std::string::npos) << log; // made absolute by the sender
}

// The terminal's questions are answered without a display and without starting the program.
TEST_F(ShellGuiTest, HelpVersionAndUnknownOptionsAnswerInTheTerminal) {
  // With neither a display nor the offscreen platform named, a start of the graphical part would
  // have nothing to draw on, so a correct answer shows that the options are dealt with before
  // that.
  QProcessEnvironment environment = Environment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(variable);
  const auto run = [&environment](const QStringList& arguments) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(ZENDRIK_APP_PATH, arguments);
    // A fatal ASSERT_TRUE would not compile here: it returns without a value, and this lambda
    // returns a tuple.
    EXPECT_TRUE(program.waitForFinished(30000));
    return std::tuple(program.exitCode(), program.readAllStandardOutput().toStdString(),
                      program.readAllStandardError().toStdString());
  };
  for (const char* help : {"--help", "-h", "-Help"}) {
    const auto [code, out, err] = run({help});
    EXPECT_EQ(code, 0) << help;
    // rfind() with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(out.rfind("Usage: zendrik ", 0), 0u) << out;
    EXPECT_EQ(err, "");
  }
  const auto [code, out, err] = run({"--version"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, std::string("zendrik ") + ProductVersion + "\n");
  // The valid file name in front must not rescue the command line: one unknown option refuses all
  // of it with exit code 2, and the message goes to the error stream only.
  const auto [badCode, badOut, badErr] = run({"My.tin", "--minimised"});
  EXPECT_EQ(badCode, 2);
  EXPECT_EQ(badOut, "");
  EXPECT_EQ(badErr, "zendrik: unknown option '--minimised'\nTry 'zendrik --help' for the options.\n");
  // A program that really starts writes its log here, as the test of the second start relies on,
  // so the missing folder is the evidence that it stopped earlier.
  EXPECT_FALSE(std::filesystem::exists(Dir + "config/Zendrik/Log")) << "the program started";
}

TEST_F(ShellGuiTest, StaleSocketNeverBlocksAStart) {
  const std::string socketFile = SocketFile();
  // No instance has run in this scratch home yet, so the socket's folder has to be made by hand,
  // open to its owner only.
  std::filesystem::create_directories(Dir + "run/zendrik");
  std::filesystem::permissions(Dir + "run/zendrik", std::filesystem::perms::owner_all);
  // A socket file whose program is gone, as a crash leaves it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy is bounded by the small fixed size of sun_path. A path cut short would be bound under
  // another name, and the check for the file below would fail.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketFile.c_str());
  // bind() creates the socket file and close() does not remove it. What remains is a file that
  // exists but refuses connections, as nobody listens behind it.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(std::filesystem::exists(socketFile));
  QProcess program;
  program.setProcessEnvironment(Environment());
  program.start(ZENDRIK_APP_PATH, {"-Exit"});
  ASSERT_TRUE(program.waitForFinished(30000));
  // Exit code 1 would mean that the command line was handed to another instance; 0 shows that this
  // one took over the stale name, started and obeyed "-Exit".
  EXPECT_EQ(program.exitCode(), 0);
}

namespace {
// A loopback web server for the update check: each path answers in its own way.
class TVersionServer : public QTcpServer {
public:
  TVersionServer() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied each time.
      // The socket is the context of its own handlers, which end with it when it deletes itself
      // after disconnecting.
      while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    // No port is given, so the system picks a free one and parallel runs do not collide; Address()
    // asks for it afterwards.
    listen(QHostAddress::LocalHost);
  }
  QString Address(const QString& path) const {
    return QString("http://127.0.0.1:%1/%2/").arg(serverPort()).arg(path);
  }

private:
  void Answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    // The request line reads "GET /newer/version.txt HTTP/1.1", so the second word is the path.
    // value() gives an empty path if there is no second word, and that falls through to the 404
    // reply.
    const QByteArray path = request.split(' ').value(1);
    auto reply = [socket](const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
      socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" +
                    headers + "Connection: close\r\n\r\n" + body);
      socket->disconnectFromHost();
    };
    if (path == "/newer/version.txt")
      reply("200 OK", "", "99.0.0.0\n");
    else if (path == "/older/version.txt")
      reply("200 OK", "", "0.0.0.1");
    else if (path == "/equal/version.txt")
      reply("200 OK", "", ProductVersion);
    else if (path == "/moved/version.txt")
      reply("302 Found", "Location: /newer/version.txt\r\n", "");
    else if (path == "/slow/version.txt")
      return; // never answers
    else
      reply("404 Not Found", "", "missing");
  }
};
} // namespace

TEST_F(ShellGuiTest, UpdateCheckAgainstALoopbackServer) {
  TVersionServer server;
  ASSERT_TRUE(server.isListening());
  StartShellServices();
  TQtShell shell([] { return std::make_unique<TfMain>(); });
  shell.CreateMainWindow();
  shell.AddShellMenu();
  // Short, because both "slow" cases have to sit out the whole time limit, and still far below the
  // 20 seconds that WaitFor() allows.
  shell.UpdateTimeoutMs = 800;
  bool done = false;
  shell.OnUpdateCheckDone = [&done] { done = true; };
  QAction* item = shell.MainWindow()->findChild<QAction*>("CheckForUpdate1");
  ASSERT_NE(item, nullptr);
  struct TCase {
    const char* Path;
    bool Verbose;
    std::string Expected; // the start of the message, empty for none
  };
  // Since only the start of a message is compared, "missing" pins down just the opening quote.
  // "moved" redirects to the path of "newer" and so passes only if the redirect is followed.
  // "equal" and "slow" run twice, because the same outcome must be shown when the user asked and
  // stay silent otherwise.
  const std::vector<TCase> cases = {
      {"newer", true, "New version 99.0.0.0 is available. Your version is " + std::string(ProductVersion)},
      {"moved", true, "New version 99.0.0.0 is available."},
      {"older", true, "You are using newer version " + std::string(ProductVersion) + " that version 0.0.0.1"},
      {"equal", true, "You are using the latest version"},
      {"equal", false, ""},
      {"missing", true, "'"},
      {"slow", true, "'No answer in time', can not receive project version from"},
      {"slow", false, ""}, // asked for by nobody: only logged
  };
  for (const auto& test : cases) {
    // Changed between the checks on the same shell, so each check has to read the address afresh.
    MainIni()->WriteString("Options", "WebAddress", server.Address(test.Path).toStdString());
    Presenter.Shown.clear();
    Presenter.AnswerCaption("&No");
    // Must be cleared before the check starts, or the flag left by the previous case would end the
    // wait at once.
    done = false;
    shell.CheckForUpdate(test.Verbose);
    // This does not race with the reply: the server lives in this thread and cannot answer before
    // WaitFor() processes events.
    EXPECT_FALSE(item->isEnabled());
    ASSERT_TRUE(WaitFor([&done] { return done; }, 20000)) << test.Path;
    EXPECT_TRUE(item->isEnabled());
    if (test.Expected.empty()) {
      EXPECT_TRUE(Presenter.Shown.empty()) << test.Path;
    } else {
      ASSERT_EQ(Presenter.Shown.size(), 1u) << test.Path;
      EXPECT_EQ(Presenter.Shown[0].Text.rfind(test.Expected, 0), 0u)
          << test.Path << ": " << Presenter.Shown[0].Text;
    }
  }
  shell.FreeMainWindow();
  StopShellServices();
}

TEST_F(ShellGuiTest, LanguageSwitchesAtRunTimeThroughTheMainWindow) {
  StartShellServices();
  // -1 stands for the built-in English. SetUp() sets LANG to "C" and writes no language into the
  // options file, so the language of the tester's system must not show through here.
  ASSERT_EQ(Dictionary()->LanguageIndex, -1);
  TQtShell shell([] { return std::make_unique<TfMain>(); });
  shell.CreateMainWindow();
  shell.AddShellMenu();
  shell.TranslateMainWindow();
  TranslateCaptions();
  QMainWindow* window = shell.MainWindow();
  auto* file = window->findChild<QMenu*>("File1");
  auto* options = window->findChild<QAction*>("GlobalOptions1");
  auto* language = window->findChild<QMenu*>("Language1");
  ASSERT_TRUE(file && options && language);
  EXPECT_EQ(file->title(), "&File");
  QAction* german = nullptr;
  QAction* english = nullptr;
  // Each language by its own name.
  for (QAction* action : language->actions()) {
    if (RemoveAccelerators(action->text().toStdString()) == "Deutsch") german = action;
    if (RemoveAccelerators(action->text().toStdString()) == "English (Default)") english = action;
  }
  ASSERT_TRUE(german && english);
  // trigger() runs the connected code before it returns, so the captions can be compared right
  // away without waiting for events.
  german->trigger();
  EXPECT_EQ(file->title(), "&Datei");
  EXPECT_EQ(options->text(), "&Globale Optionen...");
  EXPECT_EQ(Caption(ciRank), "Rang");
  // Looked up again instead of reusing the pointer found earlier: the switch changes the entry's
  // text from "English (Default)" to "English (Standard)", and the menu's actions may have been
  // replaced.
  english = nullptr;
  for (QAction* action : language->actions())
    if (QString::fromStdString(RemoveAccelerators(action->text().toStdString())).startsWith("English"))
      english = action;
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(RemoveAccelerators(english->text().toStdString()), "English (Standard)");
  english->trigger();
  EXPECT_EQ(file->title(), "&File");
  EXPECT_EQ(options->text(), "&Global Options...");
  EXPECT_EQ(Caption(ciRank), "Rank");
  shell.FreeMainWindow();
  // Stopped before the options file is read, so whatever is written at shutdown is already in it.
  StopShellServices();
  // The choice is kept for the next start.
  EXPECT_NE(Slurp(Dir + "config/Zendrik/zendrik.ini").find("Language=English"), std::string::npos);
}

// The texts that windows get from code, not from a literal in a call, are translated as well.
TEST_F(ShellGuiTest, LanguageFilesCoverTheShellWindows) {
  StartShellServices();
  TQtShell shell([] { return std::make_unique<TfMain>(); });
  shell.CreateMainWindow();
  shell.AddShellMenu();
  TfGlobalOptions optionsDialog([](int) {}, nullptr, true);
  TfAbout about;
  TfSounds sounds;
  TfTournamentOptions tournamentOptions;
  // A window of the main window's own goes with it: made on the heap, freed by the main window.
  auto* desks = new TfDesk(*static_cast<TfMain*>(shell.MainWindow()));
  TfFileExt fileExtensions;
  QStringList texts;
  auto* table = new TfTable(*static_cast<TfMain*>(shell.MainWindow()));
  TfPlayer player({});
  TfTieBreaks tieBreaks;
  TfAbsence absence({});
  // The texts are gathered while no language is selected, so they are the English originals that
  // the dictionaries below have to know.
  for (QWidget* window : std::initializer_list<QWidget*>{shell.MainWindow(), &optionsDialog, &about, &sounds,
                                                         &tournamentOptions, desks, &fileExtensions, table, &player,
                                                         &absence, &tieBreaks})
    texts << FormTexts(window);
  // Texts the table window builds when they are shown.
  texts << "Delete 1 player?"
        << "Delete 2 players?"
        << "Add Player 4"
        << "Edit Player 2";
  // Keeps the loops below from passing on next to nothing, should FormTexts() stop finding the
  // windows' texts.
  EXPECT_GT(texts.size(), 30);
  for (const char* name : {"Czech", "German"}) {
    TDictionary dictionary(Dir + "work/Languages/");
    for (std::int32_t i = 0; i < dictionary.LanguageCount; ++i)
      if (dictionary.LanguageNames[static_cast<std::size_t>(i)] == name) dictionary.SelectLanguage(i);
    for (const QString& text : texts) {
      // Any letter left over after translation counts as a gap. For "Delete 2 players?" a rest of
      // digits and punctuation passes, while one that still holds "players" fails. The cast is
      // needed because isalpha() is undefined for negative values, which bytes of UTF-8 text can
      // have as plain char.
      const std::string rest = dictionary.UntranslatedRest(text.toStdString());
      const bool english = std::any_of(rest.begin(), rest.end(),
                                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
      EXPECT_FALSE(english) << name << " misses \"" << text.toStdString() << "\"";
    }
  }
  shell.FreeMainWindow();
  StopShellServices();
}

namespace {

// The windows made from now on in this language ("English": none).
void UseLanguage(TDictionary& dictionary, const char* name) {
  // Callers pass a local dictionary and set it back to nullptr before it goes out of scope, so
  // that no pointer to a dead object stays registered.
  SetDictionary(std::string(name) == "English" ? nullptr : &dictionary);
  for (std::int32_t i = 0; i < dictionary.LanguageCount; ++i)
    if (dictionary.LanguageNames[static_cast<std::size_t>(i)] == name) dictionary.SelectLanguage(i);
}

} // namespace

// Every language keeps the access keys: each item of every menu and each labelled field and button
// of every dialog has one, none repeats within its menu or window, and a switch of language
// reaches every open window at once (grid headers and names, the player dialog's labels).
TEST_F(ShellGuiTest, EveryLanguageKeepsTheAccessKeys) {
  StartShellServices();
  TQtShell shell([] { return std::make_unique<TfMain>(); });
  shell.CreateMainWindow();
  shell.AddShellMenu();
  shell.TranslateMainWindow();
  auto* main = static_cast<TfMain*>(shell.MainWindow());
  TfGlobalOptions optionsDialog([](int) {});
  TfTournamentOptions tournamentOptions;
  auto* desks = new TfDesk(*main);
  auto* table = new TfTable(*main);
  TfPlayer* player = table->PlayerDialog();
  TfFileExt fileExtensions;
  // These windows are built once and stay alive through all the switches below, so the checks show
  // that existing windows are retranslated and not merely that new ones come out right.
  const std::vector<QWidget*> windows = {main, &optionsDialog, &tournamentOptions, desks, table, player,
                                         &fileExtensions};
  auto keyOf = [](const QString& text) { return MenuAccelerator(text.toStdString()); };
  auto checkKeys = [&](const std::string& language) {
    for (QWidget* window : windows) {
      for (QWidget* owner : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QMenu*>(owner) && !qobject_cast<QMenuBar*>(owner)) continue;
        // A menu can opt out through this dynamic property; where it was not set, the invalid
        // value converts to false and the menu is checked.
        if (owner->property("noAccessKeys").toBool()) continue;
        // A fresh set for each menu, because a key has to be unique only among the items shown
        // together.
        std::set<int> keys;
        for (QAction* action : owner->actions()) {
          if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) continue;
          const int key = keyOf(action->text());
          EXPECT_TRUE(key >= 0 || !FreeLetter(action->text(), owner->actions()))
              << language << ": " << action->text().toStdString() << " in " << owner->objectName().toStdString();
          // Items without a key skip the insertion, otherwise two of them would count as a repeat.
          // For "&Save" and "&Sort" the key is the same, so the second insert() reports false and
          // the test fails.
          EXPECT_TRUE(key < 0 || keys.insert(key).second)
              << language << ": the key of " << action->text().toStdString() << " repeats in "
              << owner->objectName().toStdString() << " " << owner->metaObject()->className() << " of "
              << window->objectName().toStdString();
        }
      }
      std::set<int> keys;
      // A QMenu that is never shown serves as the container, since FreeLetter() takes actions; it
      // owns those that addAction() makes, and deleting it below frees them.
      auto* fields = new QMenu; // the window's labelled fields and buttons as the items of one list
      for (QWidget* child : window->findChildren<QWidget*>()) {
        // Widgets of a dialog nested below this window belong to that dialog's own key set.
        // isVisibleTo() asks whether the child would show if the window did, so it works although
        // the windows are not open, where isVisible() would be false throughout.
        if (child->window() != window || !child->isVisibleTo(window)) continue;
        QString text;
        // Only a label with a buddy can pass the focus on when its key is pressed; a label without
        // one needs no key.
        if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy()) text = label->text();
        if (auto* button = qobject_cast<QPushButton*>(child)) text = button->text();
        if (auto* box = qobject_cast<QCheckBox*>(child)) text = box->text();
        if (!text.isEmpty()) fields->addAction(text);
      }
      for (QAction* field : fields->actions()) {
        const int key = keyOf(field->text());
        EXPECT_TRUE(key >= 0 || !FreeLetter(field->text(), fields->actions()))
            << language << ": " << field->text().toStdString() << " in " << window->objectName().toStdString();
        EXPECT_TRUE(key < 0 || keys.insert(key).second) << language << ": the key of " << field->text().toStdString()
                                                        << " repeats in " << window->objectName().toStdString();
      }
      delete fields;
    }
  };
  checkKeys("English");
  TDictionary* dictionary = Dictionary();
  ASSERT_GE(dictionary->LanguageCount, 2);
  for (std::int32_t i = 0; i < dictionary->LanguageCount; ++i) {
    const std::string language = dictionary->LanguageName(i);
    dictionary->SelectLanguage(i);
    // Selecting a language changes what is looked up from now on; this call carries it into the
    // windows that already exist.
    RetranslateAll();
    checkKeys(language);
    // Everything follows at once, without a restart or a refresh.
    const QString lot = QString::fromStdString(Caption(ciLot));
    // Guards the comparisons that follow: if the caption were still English, they would agree with
    // windows that had not changed at all.
    EXPECT_NE(lot, "Lot") << language;
    EXPECT_EQ(desks->DViewDesk->Column(2).Caption, lot.toStdString()) << language;
    EXPECT_EQ(desks->DViewDesk->accessibleName().toStdString(), Translate("Desks")) << language;
    EXPECT_EQ(table->DViewTable->Column(tcLot).Caption, lot.toStdString()) << language;
    auto* label = player->findChild<QLabel*>("LabelLot");
    ASSERT_NE(label, nullptr);
    // The label carries an access key mark and the caption from the dictionary does not, so the
    // mark is taken out before comparing.
    EXPECT_EQ(QString::fromStdString(RemoveAccelerators(label->text().toStdString())), lot) << language;
  }
  // Going back to the built-in texts is a switch as well, and the keys must come out unique again
  // after passing through the other languages.
  dictionary->SelectLanguage(-1);
  RetranslateAll();
  checkKeys("English again");
  shell.FreeMainWindow();
  StopShellServices();
}

TEST_F(ShellGuiTest, FirstStartPictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  StartShellServices();
  for (const char* name : {"English", "German", "Czech"}) {
    TDictionary dictionary(Dir + "work/Languages/");
    UseLanguage(dictionary, name);
    TfGlobalOptions first([](int) {}, nullptr, true);
    first.show();
    shots::Save(first, std::string("first-start-") + name);
    // Done inside the loop, because the dictionary of this round is destroyed at its end.
    SetDictionary(nullptr);
  }
  StopShellServices();
}

TEST_F(ShellGuiTest, TournamentOptionsPictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  StartShellServices();
  for (const char* name : {"English", "German", "Czech"}) {
    TDictionary dictionary(Dir + "work/Languages/");
    UseLanguage(dictionary, name);
    TTour tour;
    tour.TourType = ttSwiss;
    tour.PairingType = ptDutch;
    tour.FirstColour = fcDrawn;
    tour.AcceleratedRounds = 3;
    TfTournamentOptions dialog;
    // Queued before Execute(), which holds the test until the dialog closes. The timer fires
    // inside the dialog's own event loop, takes the picture and rejects the dialog; without that,
    // Execute() would wait for an answer for ever.
    QTimer::singleShot(0, [&] {
      shots::Save(dialog, std::string("tournament-options-") + name);
      dialog.reject();
    });
    dialog.Execute(tour);
    SetDictionary(nullptr);
  }
  StopShellServices();
}

TEST_F(ShellGuiTest, GlobalOptionsDialogAppliesEachChangeAtOnce) {
  StartShellServices();
  TQtShell shell([] { return std::make_unique<TfMain>(); });
  shell.CreateMainWindow();
  {
    // The first start's question: everything that reaches beyond the program is off until chosen.
    TfGlobalOptions first([](int) {}, nullptr, true);
    EXPECT_NE(first.findChild<QLabel*>("LabelFirstStart"), nullptr);
    for (const char* name : {"CheckBoxStartMenuIcon", "CheckBoxDesktopIcon", "CheckBoxRunAfterStartUp",
                             "CheckBoxAutomaticallyCheckForUpdate"}) {
      auto* box = first.findChild<QCheckBox*>(name);
      ASSERT_NE(box, nullptr) << name;
      EXPECT_FALSE(box->isChecked()) << name;
      EXPECT_TRUE(box->isEnabled()) << name; // no package installed this program
    }
  }
  // The callback passes each changed option on to the shell, so ticking a box takes effect without
  // any confirming button. The first-start dialog above got an empty callback and could not reach
  // the shell.
  TfGlobalOptions dialog([&shell](int option) { shell.OptionChanged(option); });
  EXPECT_EQ(dialog.findChild<QLabel*>("LabelFirstStart"), nullptr);
  EXPECT_EQ(dialog.findChild<QCheckBox*>("CheckBoxQuickLaunchIcon"), nullptr); // no such bar here
  auto* autostart = dialog.findChild<QCheckBox*>("CheckBoxRunAfterStartUp");
  ASSERT_NE(autostart, nullptr);
  // A change from code emits the same toggled signal as a click. The desktop entry must appear
  // below the scratch XDG_CONFIG_HOME and be gone once the box is cleared, so the tester's own
  // autostart folder is not touched.
  autostart->setChecked(true);
  EXPECT_TRUE(std::filesystem::exists(Dir + "config/autostart/zendrik.desktop"));
  autostart->setChecked(false);
  EXPECT_FALSE(std::filesystem::exists(Dir + "config/autostart/zendrik.desktop"));
  shell.FreeMainWindow();
  StopShellServices();
}

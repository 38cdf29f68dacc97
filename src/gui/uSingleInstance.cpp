#include "gui/uSingleInstance.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include "shell/uCommon.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"

namespace {
constexpr qint64 MaxCommandLine = 256 * 1024;
constexpr int HandOverMs = 5000;
} // namespace

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance() {
  if (Server) Server->close();
  if (LockHandle >= 0) ::close(LockHandle);
}

bool TSingleInstance::Start(const QString& commandLine) {
  const std::string folder = InstanceFolder();
  if (folder.empty()) {
    // Without a private folder the program runs without the one-instance rule rather than not at all.
    std::fprintf(stderr,
                 "Zendrik: no private runtime folder; a second start will not be passed to this one.\n");
    return true;
  }
  const std::string base = folder + InstanceName(ExeFileName());
  FSocketName = QString::fromStdString(base + ".socket");
  const std::string lockName = base + ".lock";
  LockHandle = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (LockHandle < 0) {
    ShowErrorCode(errno);
    return true;
  }
  if (::flock(LockHandle, LOCK_EX | LOCK_NB) == 0) {
    QLocalServer::removeServer(FSocketName); // left by a process that is gone
    Server = new QLocalServer(this);
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    if (!Server->listen(FSocketName))
      MainLogAdd("Single instance: " + Server->errorString().toStdString(), mlWarning);
    return true;
  }
  ::close(LockHandle);
  LockHandle = -1;
  // The first instance may still be starting: it takes the lock before it listens.
  QElapsedTimer clock;
  clock.start();
  const QByteArray data = commandLine.toUtf8();
  while (clock.elapsed() < HandOverMs) {
    QLocalSocket socket;
    socket.connectToServer(FSocketName);
    if (socket.waitForConnected(1000)) {
      socket.write(data);
      socket.waitForBytesWritten(HandOverMs);
      socket.disconnectFromServer();
      if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(HandOverMs);
      return false;
    }
    QThread::msleep(100);
  }
  std::fprintf(stderr, "Zendrik is already running, but did not take the command line over.\n");
  return false;
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    auto received = std::make_shared<QByteArray>();
    const auto read = [socket, received] {
      received->append(socket->readAll());
      if (received->size() > MaxCommandLine) socket->abort();
    };
    const auto finish = [this, socket, received, read] {
      read();
      const QString text = received->size() <= MaxCommandLine ? QString::fromUtf8(*received) : QString();
      received->clear();
      socket->deleteLater();
      if (!text.isEmpty() && OnCommandLine) OnCommandLine(text);
    };
    connect(socket, &QLocalSocket::readyRead, socket, read);
    connect(socket, &QLocalSocket::disconnected, this, finish);
    if (socket->state() == QLocalSocket::UnconnectedState) finish();
  }
}

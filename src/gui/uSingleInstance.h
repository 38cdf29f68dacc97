#pragma once
// One running program per user and executable. The first start holds a lock file and listens on a
// local socket beside it, in a folder of the user's own; a later start finds the lock taken, hands
// its whole command line over through the socket and ends. The lock dies with its process, so a
// socket left by a crash never blocks a start, and another user's folder is never looked at.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  explicit TSingleInstance(QObject* parent = nullptr);
  ~TSingleInstance() override;

  // True for the first instance (it now listens); false when the command line was handed over.
  bool Start(const QString& commandLine);
  // Called on the user-interface thread with a command line handed over by a later start.
  std::function<void(const QString&)> OnCommandLine;
  QString SocketName() const { return FSocketName; }

private:
  void Accept();
  int LockHandle = -1;
  QLocalServer* Server = nullptr;
  QString FSocketName;
};

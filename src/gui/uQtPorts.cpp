#include "gui/uQtPorts.h"

#include <QDesktopServices>
#include <QUrl>

#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"

bool TQtShellServices::OpenWithDefaultProgram(const std::string& fileOrAddress) {
  MainLogAdd("ShellExecute " + fileOrAddress, mlDebug);
  const std::string expanded = ExpandEnvVars(fileOrAddress);
  const QString text = QString::fromStdString(expanded);
  const QUrl url =
      text.contains("://") ? QUrl(text) : QUrl::fromLocalFile(QString::fromStdString(FullPath(expanded)));
  // The desktop starts the program on its own; a refusal is asked about until the user gives up.
  while (!QDesktopServices::openUrl(url))
    if (!IOError(fileOrAddress, ENOENT)) return false;
  return true;
}

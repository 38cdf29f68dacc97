#include "gui/uQtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "gui/ufFileProperties.h"
#include "text/uDictionary.h"

namespace {

QString Tr(const std::string& text) {
  return QString::fromStdString(Translate(text));
}

// "Tournament Info (*.tin);;All Files (*)" from the program's filter form.
QString QtFilter(const std::string& filter) {
  QStringList entries;
  for (const TFilterEntry& entry : ParseDialogFilter(filter)) {
    QStringList patterns;
    for (const std::string& pattern : entry.Patterns) patterns << QString::fromStdString(pattern);
    entries << Tr(entry.Description) + " (" + patterns.join(' ') + ")";
  }
  return entries.join(";;");
}

QString Start(const std::string& folder, const std::string& name) {
  return QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(name));
}

} // namespace

bool TQtFileDialogs::Open(const TFileDialogSettings& settings, const std::string& folder,
                          const std::string& name, std::vector<std::string>& fileNames, bool& readOnly) {
  QStringList chosen;
  if (settings.MultiSelect) {
    chosen = QFileDialog::getOpenFileNames(QApplication::activeWindow(), Tr(settings.Title),
                                           Start(folder, name), QtFilter(settings.Filter));
  } else {
    const QString one = QFileDialog::getOpenFileName(QApplication::activeWindow(), Tr(settings.Title),
                                                     Start(folder, name), QtFilter(settings.Filter));
    if (!one.isEmpty()) chosen << one;
  }
  if (chosen.isEmpty()) return false;
  fileNames.clear();
  for (const QString& file : chosen) fileNames.push_back(file.toStdString());
  // The platform's dialogs have no read-only choice.
  readOnly = false;
  return true;
}

bool TQtFileDialogs::Save(const TFileDialogSettings& settings, const std::string& folder,
                          const std::string& name, std::string& fileName) {
  QFileDialog::Options options;
  if (!settings.OverwritePrompt) options |= QFileDialog::DontConfirmOverwrite;
  QString selectedFilter;
  const QString chosen =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), Tr(settings.Title), Start(folder, name),
                                   QtFilter(settings.Filter), &selectedFilter, options);
  if (chosen.isEmpty()) return false;
  fileName = chosen.toStdString();
  return true;
}

bool TQtFileDialogs::BrowseFolder(const std::string& title, const std::string& start, std::string& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Tr(title),
                                                           QString::fromStdString(start));
  if (chosen.isEmpty()) return false;
  folder = chosen.toStdString();
  if (folder.back() != '/') folder += '/';
  return true;
}

void TQtFileDialogs::ShowProperties(const std::vector<std::string>& fileNames) {
  TfFileProperties window(fileNames, QApplication::activeWindow());
  window.exec();
}

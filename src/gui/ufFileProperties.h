#pragma once
// "Properties...": a small window listing a document's files with their folder, size, times,
// permissions and owner.

#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;

class TfFileProperties : public QDialog {
  Q_OBJECT
public:
  explicit TfFileProperties(const std::vector<std::string>& fileNames, QWidget* parent = nullptr);

  QTableWidget* TableFiles = nullptr;
};

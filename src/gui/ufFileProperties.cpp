/*
 * Fills a read-only table with one row per file and one column per property, then sizes the dialog
 * to fit it. The rows are read once in the constructor, so later changes to the files do not show
 * until a new dialog is made.
 */
#include "gui/ufFileProperties.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "documents/uFileProperties.h"
#include "text/uDictionary.h"

TfFileProperties::TfFileProperties(const std::vector<std::string>& fileNames, QWidget* parent)
    : QDialog(parent) {
  setObjectName("fFileProperties");
  setWindowTitle(QString::fromStdString(Translate("Properties")));
  const std::vector<TFilePropertyRow> rows = FilePropertyRows(fileNames);

  TableFiles = new QTableWidget(static_cast<int>(rows.size()), FilePropertyColumnCount, this);
  TableFiles->setObjectName("TableFiles");
  TableFiles->setAccessibleName(windowTitle());
  QStringList headers;
  for (const char* caption : FilePropertyCaptions) headers << QString::fromStdString(Translate(caption));
  TableFiles->setHorizontalHeaderLabels(headers);
  TableFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TableFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  TableFiles->verticalHeader()->hide();
  // The table takes ownership of each item, so none is deleted here.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < FilePropertyColumnCount; ++c)
      TableFiles->setItem(r, c,
                          new QTableWidgetItem(QString::fromStdString(
                              FilePropertyCell(rows[static_cast<std::size_t>(r)], c))));
  // The columns must be fitted before the header's length is used for the dialog's width. The
  // height grows with the rows: three files give 110 + 90 = 200 pixels.
  TableFiles->resizeColumnsToContents();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("ButtonClose");
  // Close has the reject role, so the box emits rejected for it.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TableFiles);
  layout->addWidget(buttons);
  // Wide enough for every column, as far as the screen allows.
  resize(std::min(TableFiles->horizontalHeader()->length() + 48, 1200),
         110 + 30 * static_cast<int>(rows.size()));
}

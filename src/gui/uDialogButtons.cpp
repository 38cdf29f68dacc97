/*
 * Builds a dialog's row of closing buttons, owned through the dialog, and returns the box for the
 * caller to lay out.
 */
#include "gui/uDialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  ok = new QPushButton("&OK", dialog);
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  cancel = new QPushButton("&Cancel", dialog);
  cancel->setObjectName("ButtonCancel");
  auto* buttons = new QDialogButtonBox(dialog);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  // Only Cancel is wired here; a click on OK closes nothing until the caller connects it.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return buttons;
}

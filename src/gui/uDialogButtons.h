#pragma once
// The "&OK" (default) and "&Cancel" buttons of a dialog, in the desktop's order; Cancel rejects.

class QDialog;
class QDialogButtonBox;
class QPushButton;

QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

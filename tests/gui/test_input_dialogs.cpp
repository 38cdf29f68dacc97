/*
 * Drives the input dialog by keyboard in its text and integer forms, first shown directly and then
 * through the port that runs it modally. The direct tests send keys only after Open has made the
 * dialog active, since they check which widget has the focus. In the modal test a zero timer
 * queued beforehand does the typing, because the port's call returns only once the dialog is
 * closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/uQtInputDialogs.h"

namespace {

// Shows the dialog as the user gets it: active, with the field focused.
void Open(TfInputDialog& dialog) {
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // A fatal assertion here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

QLineEdit* Edit(TfInputDialog& dialog) {
  return dialog.findChild<QLineEdit*>("EditValue");
}

TEST(InputDialog, TextByKeyboardWithEnterEscAndTab) {
  TfInputDialog dialog("Rename", "&Name:", "Open");
  Open(dialog);
  QLineEdit* edit = Edit(dialog);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Rename");
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(edit->selectedText(), "Open"); // typing replaces the old text
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>("ButtonOK"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>("ButtonCancel"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QTest::keyClicks(edit, "Spring Open");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Text(), "Spring Open");

  TfInputDialog cancelled("Rename", "&Name:", "Open");
  Open(cancelled);
  QTest::keyClicks(Edit(cancelled), "x");
  QTest::keyClick(Edit(cancelled), Qt::Key_Escape);
  EXPECT_FALSE(cancelled.isVisible());
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(InputDialog, IntegerRefusesWhatItCannotTakeAndStepsWithTheArrows) {
  TfInputDialog dialog("Select Round", "&Round:", 3, 1, 9);
  Open(dialog);
  QLineEdit* edit = Edit(dialog);
  auto* error = dialog.findChild<QLabel*>("LabelError");
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(error->isVisible());
  QTest::keyClicks(edit, "12");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible()); // refused, with the reason
  EXPECT_TRUE(error->isVisible());
  EXPECT_TRUE(error->text().contains("out of range")) << error->text().toStdString();
  EXPECT_EQ(edit->selectedText(), "12");
  // The refused 12 is still selected, so 8 replaces it. The first Up gives 9 and the second leaves
  // it there.
  QTest::keyClicks(edit, "8");
  QTest::keyClick(edit, Qt::Key_Up);
  QTest::keyClick(edit, Qt::Key_Up); // stops at the maximum
  EXPECT_EQ(edit->text(), "9");
  EXPECT_FALSE(error->isVisible());
  QTest::keyClick(edit, Qt::Key_Down);
  // Down has brought the field back to 8. Moving to the end without selecting makes the next keys
  // append, so the field takes a small sum and not just a number.
  edit->end(false);
  QTest::keyClicks(edit, "-2");
  QTest::keyClick(edit, Qt::Key_Enter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Value(), 6); // «8-2»
}

TEST(InputDialog, ThePortShowsTheDialogModally) {
  TQtInputDialogs dialogs;
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TfInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(Edit(*dialog), "4");
    QTest::keyClick(Edit(*dialog), Qt::Key_Return);
  });
  EXPECT_EQ(dialogs.InputInteger("Select Round", "&Round:", 1, 1, 9), 4);
  // Closing the window counts as cancelling: the port answers nullopt, not the old text.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(dialogs.InputText("Rename", "&Name:", "x"), std::nullopt);
}

} // namespace

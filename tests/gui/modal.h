#pragma once
// Answering modal dialogs in window tests: a step runs on the dialog as soon as it is up, and
// typing replaces what a field holds.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace modal {

// Runs `step` on the modal dialog of type D as soon as it is up (the caller then opens it).
template <class D> void WhenModal(std::function<void(D&)> step) {
  QTimer::singleShot(0, [step = std::move(step)] {
    QElapsedTimer clock;
    clock.start();
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    while (dialog == nullptr && clock.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    }
    ASSERT_NE(dialog, nullptr);
    step(*dialog);
    if (dialog->isVisible()) dialog->reject(); // a failed step must not hang the test
  });
}

inline void Type(QComboBox* field, const QString& text) {
  field->lineEdit()->selectAll();
  QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
  QTest::keyClicks(field->lineEdit(), text);
}

} // namespace modal

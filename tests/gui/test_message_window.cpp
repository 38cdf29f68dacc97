#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "engine/tour_fixtures.h"
#include "engine/uTexts.h"
#include "gui/shots.h"
#include "gui/uQtMessagePresenter.h"
#include "gui/ufShellWindows.h"
#include "platform/uTimers.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "tournament/uPlayerStatistics.h"

namespace {

// The real presenter on a hand-driven timer; the bell, closing the main window and ending the
// process are recorded instead.
class MessageWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessageHistory();
    SetTimerService(&Timers);
    Presenter.PlaySound = [this](TMessageSound sound) { Sounds.push_back(sound); };
    Presenter.CloseMainWindow = [this] { ++MainWindowClosed; };
    Presenter.Terminate = [this] { ++Terminated; };
    SetMessagePresenter(&Presenter);
    // A dialog that no test step expects would wait in its modal loop for ever.
    QObject::connect(&Guard, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<TfMsgDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr || Expecting) return;
      ADD_FAILURE() << "unexpected dialog: " << dialog->Window().Shown().Text;
      dialog->reject();
    });
    Guard.start(100);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetTimerService(nullptr);
    ResetMessageHistory();
  }

  // Runs `act` on the dialog once it is showing; whatever happens, the dialog is gone afterwards, so
  // a failed expectation cannot leave the test waiting in the modal loop.
  void WhenShown(std::function<void(TfMsgDlg&)> act) {
    Expecting = true;
    QTimer::singleShot(0, [this, act = std::move(act)] {
      auto* dialog = qobject_cast<TfMsgDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        Expecting = false;
        FAIL() << "no message dialog";
      }
      QApplication::setActiveWindow(dialog); // keyboard shortcuts need the active window
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      act(*dialog);
      Expecting = false;
      if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
        ADD_FAILURE() << "the dialog was still open";
        dialog->reject();
      }
    });
  }

  template <class T = QWidget> static T* Find(TfMsgDlg& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QString Text(TfMsgDlg& dialog) { return Find<QLabel>(dialog, "LabelMessage")->text(); }
  // Alt+key: a button's shortcut clicks it with a short animation, so wait for that to end.
  static void Alt(TfMsgDlg& dialog, Qt::Key key) {
    QTest::keyClick(&dialog, key, Qt::AltModifier);
    QTest::qWait(150);
  }

  TManualTimerService Timers;
  TQtMessagePresenter Presenter;
  QTimer Guard;
  bool Expecting = false;
  std::vector<TMessageSound> Sounds;
  int MainWindowClosed = 0;
  int Terminated = 0;
};

TEST_F(MessageWindow, ShowsTheRecordAndClosesWhenTheCountdownRunsOut) {
  WhenShown([this](TfMsgDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Warning");
    EXPECT_EQ(Text(dialog), "Disk 'C' is full.");
    EXPECT_TRUE(Find<QLabel>(dialog, "LabelCreated")->text().startsWith("Created: "));
    EXPECT_EQ(Find<QSpinBox>(dialog, "EditIndex")->value(), 1);
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCount")->text(), "of 1");
    auto* countdown = Find<QPushButton>(dialog, "ButtonTimeLeft");
    EXPECT_EQ(countdown->text(), "Time to Close: 15");
    Timers.Advance(14'000);
    EXPECT_EQ(countdown->text(), "Time to Close: 1");
    QTest::mouseMove(Find(dialog, "LabelMessage"), QPoint(5, 5));
    EXPECT_EQ(countdown->text(), "Time to Close: 15"); // restarted by the mouse
    Timers.Advance(14'000);
    EXPECT_TRUE(dialog.isVisible());
    Timers.Advance(1'000);
    EXPECT_FALSE(dialog.isVisible());
  });
  Warning("Disk %1 is full.", {"C"});
  EXPECT_EQ(MessageHistory()[0].Result, -1);
  EXPECT_EQ(Sounds, std::vector<TMessageSound>{msInformation});
}

TEST_F(MessageWindow, ClickOnTheCountdownKeepsTheDialogOpen) {
  WhenShown([this](TfMsgDlg& dialog) {
    auto* countdown = Find<QPushButton>(dialog, "ButtonTimeLeft");
    QTest::mouseClick(countdown, Qt::LeftButton);
    EXPECT_FALSE(countdown->isVisible());
    Timers.Advance(60'000);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return); // the default button answers
  });
  EXPECT_EQ(Confirmation("Reload %1?", mbYesNo), mbYes);
}

TEST_F(MessageWindow, NeverShowWithShiftSilencesEveryLaterMessage) {
  WhenShown([](TfMsgDlg& dialog) {
    auto* toggle = Find<QPushButton>(dialog, "ButtonRemember");
    auto* close = Find<QPushButton>(dialog, "ButtonClose");
    EXPECT_EQ(toggle->text(), "&Use Answer for All");
    QTest::keyPress(&dialog, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(toggle->text(), "Never Show");
    EXPECT_EQ(close->text(), "Terminate");
    QTest::keyRelease(&dialog, Qt::Key_Shift);
    EXPECT_EQ(toggle->text(), "&Use Answer for All");
    EXPECT_EQ(close->text(), "&Close Program");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    QTest::mouseClick(Find<QPushButton>(dialog, "ButtonNo"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(Confirmation("Save %1?", mbYesNoCancel), mbNo);
  EXPECT_EQ(MessageHistory()[0].Remember, 2);
  EXPECT_EQ(AnswerMode(), 2);
  Error("Not shown"); // a dialog here would wait for an answer that never comes
  EXPECT_TRUE(ErrorRetry("Not shown either"));
  EXPECT_EQ(Sounds.size(), 1u);
  EXPECT_EQ(MessageHistory().size(), 3u);
}

TEST_F(MessageWindow, UseAnswerForAllFromTheKeyboardAnswersIdenticalQuestions) {
  WhenShown([](TfMsgDlg& dialog) {
    Alt(dialog, Qt::Key_U);
    EXPECT_TRUE(Find<QPushButton>(dialog, "ButtonRemember")->isChecked());
    Alt(dialog, Qt::Key_N); // "&No"
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(Confirmation("Reload %1?", mbYesNo), mbNo);
  EXPECT_EQ(AnswerMode(), 1);
  EXPECT_EQ(Confirmation("Reload %1?", mbYesNo), mbNo); // answered from the history
  EXPECT_EQ(Sounds.size(), 1u);
  WhenShown([](TfMsgDlg& dialog) { Alt(dialog, Qt::Key_Y); });
  EXPECT_EQ(Confirmation("Delete %1?", mbYesNo), mbYes); // another text is asked
  EXPECT_EQ(Sounds, (std::vector<TMessageSound>{msConfirmation, msConfirmation}));
}

TEST_F(MessageWindow, BrowsesTheHistoryWithArrowsAndTheIndexField) {
  for (const char* text : {"First", "Second", "Third"}) {
    TIgnore record;
    record.Text = text;
    record.Buttons = {"OK"};
    record.Result = 0;
    MessageHistory().push_back(record);
  }
  WhenShown([](TfMsgDlg& dialog) {
    EXPECT_EQ(Text(dialog), "Third");
    EXPECT_FALSE(Find(dialog, "ButtonNext")->isEnabled());
    Alt(dialog, Qt::Key_Left);
    EXPECT_EQ(Text(dialog), "Second");
    QTest::mouseClick(Find(dialog, "ButtonPrevious"), Qt::LeftButton);
    EXPECT_EQ(Text(dialog), "First");
    EXPECT_FALSE(Find(dialog, "ButtonPrevious")->isEnabled());
    auto* index = Find<QSpinBox>(dialog, "EditIndex");
    EXPECT_EQ(index->value(), 1);
    index->setFocus();
    index->selectAll();
    QTest::keyClicks(index, "3");
    QTest::keyClick(index, Qt::Key_Return); // browses; must not answer through the default button
    EXPECT_EQ(Text(dialog), "Third");
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  });
  ShowMessageHistory();
  EXPECT_EQ(MessageHistory().size(), 3u);
}

TEST_F(MessageWindow, MovesOnToAMessageThatArrivedWhileItWasOpen) {
  WhenShown([this](TfMsgDlg& dialog) {
    Warning("Backup failed"); // only recorded: the dialog is already showing
    Timers.Advance(1'000);
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCount")->text(), "of 2");
    QTest::mouseClick(Find<QPushButton>(dialog, "ButtonYes"), Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(Text(dialog), "Backup failed");
    EXPECT_EQ(dialog.windowTitle(), "Warning");
    EXPECT_EQ(dialog.AnswerButtons().size(), 1);
    EXPECT_EQ(Find<QSpinBox>(dialog, "EditIndex")->value(), 2);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(Confirmation("Save?", mbYesNo), mbYes);
  EXPECT_EQ(MessageHistory()[1].Result, 0);
  EXPECT_EQ(Sounds.size(), 1u); // one dialog
}

TEST_F(MessageWindow, CloseProgramClosesTheMainWindowAndTerminateEndsTheProcess) {
  for (bool shift : {false, true}) {
    WhenShown([shift](TfMsgDlg& dialog) {
      QTest::mouseClick(Find<QPushButton>(dialog, "ButtonClose"), Qt::LeftButton,
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
    });
    Information("Done");
  }
  EXPECT_EQ(MainWindowClosed, 1);
  EXPECT_EQ(Terminated, 1);
  EXPECT_EQ(MessageHistory()[0].Result, -1);
}

// The statistics of a tournament with a list of its own, in the three languages.
TEST_F(MessageWindow, StatisticsPictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TTour t = fixtures::FivePlayersThreeRounds();
  std::string message;
  ASSERT_TRUE(ParseTieBreakList("BH/C1,BH,DE,WIN,ARO/C1", t.TieBreaks, message));
  t.Recompute(false);
  for (const char* language : {"English", "German", "Czech"}) {
    TDictionary dictionary(std::string(ZENDRIK_SOURCE_DIR) + "/data/Languages/");
    shots::UseLanguage(dictionary, language);
    WhenShown([&](TfMsgDlg& dialog) {
      shots::Save(dialog, std::string("statistics-") + language);
      dialog.reject();
    });
    ShowPlayerStatistics(t);
  }
  SetDictionary(nullptr);
  TranslateCaptions();
}

} // namespace

TEST_F(MessageWindow, ASplashScreenClosingMeanwhileTakesNoDialogWithIt) {
  // At the start the splash screen is the active window when a message comes, and it deletes
  // itself when it closes, which its timer may do while the dialog waits for an answer.
  auto* splash = new TfSplash;
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->show();
  QApplication::setActiveWindow(splash);
  QPointer<TfSplash> watched(splash);
  Expecting = true;
  QTimer::singleShot(0, [this, splash] {
    QPointer<TfMsgDlg> dialog = qobject_cast<TfMsgDlg*>(QApplication::activeModalWidget());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_NE(dialog->parentWidget(), splash);
    splash->close();
    QTimer::singleShot(50, [this, dialog] {
      Expecting = false;
      if (dialog) dialog->reject();
    });
  });
  Warning("The options file cannot be read.");
  EXPECT_TRUE(watched.isNull()); // the splash screen is gone, the dialog closed normally
}

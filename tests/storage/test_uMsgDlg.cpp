#include "StorageFixture.h"

#include "storage/uMsgDlg.h"

namespace {

class MessageWindowTest : public StorageTest {
protected:
  // A record as MessageDialog leaves it, without showing anything.
  static std::size_t Add(const std::string& text, std::vector<std::string> buttons = {"OK"},
                         int timeLeft = 15, TMessageLevel level = mlWarning) {
    TIgnore record;
    record.Level = level;
    record.Text = text;
    record.Buttons = std::move(buttons);
    record.TimeLeft = timeLeft;
    MessageHistory().push_back(record);
    return MessageHistory().size() - 1;
  }
};

TEST_F(MessageWindowTest, CountdownRunsOutRestartsOnMovementAndStopsOnClick) {
  Add("Disk full");
  TMessageWindow window(0);
  EXPECT_TRUE(window.CountdownRunning());
  EXPECT_EQ(window.CountdownText(), "Time to Close: 15");
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(window.Tick());
  EXPECT_EQ(window.SecondsLeft(), 1);
  window.UserActive(); // the mouse moved: a full 15 seconds again
  EXPECT_EQ(window.SecondsLeft(), 15);
  for (int i = 0; i < 14; ++i) window.Tick();
  EXPECT_TRUE(window.Tick());
  EXPECT_TRUE(window.Closed());
  EXPECT_EQ(window.OpenedAnswer().Button, -1); // timed out: no answer
  EXPECT_EQ(MessageHistory()[0].Result, -1);

  TMessageWindow stopped(0);
  stopped.StopCountdown();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(stopped.Tick());
  stopped.UserActive();
  Add("Another");
  stopped.Browse(1); // stays stopped for as long as the window is open
  EXPECT_FALSE(stopped.CountdownRunning());
  EXPECT_FALSE(stopped.Closed());

  Add("Never closes by itself", {"OK"}, 0);
  TMessageWindow untimed(2);
  EXPECT_FALSE(untimed.CountdownRunning());
  EXPECT_FALSE(untimed.Tick());
}

TEST_F(MessageWindowTest, ShiftTurnsTheToggleIntoNeverShow) {
  struct Case {
    bool Down, Shift;
    std::uint8_t Remember, Mode;
  };
  const Case cases[] = {{false, false, 0, 0}, {false, true, 0, 0}, {true, false, 1, 1}, {true, true, 2, 2}};
  for (const Case& c : cases) {
    ResetMessageHistory();
    Add("Reload?", {"&Yes", "&No"});
    TMessageWindow window(0);
    window.SetShift(c.Shift);
    EXPECT_EQ(window.RememberCaption(), c.Shift ? "Never Show" : "&Use Answer for All");
    EXPECT_EQ(window.CloseCaption(), c.Shift ? "Terminate" : "&Close Program");
    window.RememberDown = c.Down;
    EXPECT_FALSE(window.Answer(1));
    EXPECT_EQ(MessageHistory()[0].Result, 1);
    EXPECT_EQ(MessageHistory()[0].Remember, c.Remember) << c.Down << c.Shift;
    EXPECT_EQ(AnswerMode(), c.Mode) << c.Down << c.Shift;
    EXPECT_EQ(window.OpenedAnswer().Button, 1);
  }
}

TEST_F(MessageWindowTest, AfterAnAnswerMovesOnToUnansweredMessagesThatCameMeanwhile) {
  Add("Old, timed out");
  const std::size_t opened = Add("Save?", {"&Yes", "&No", "Cancel"});
  TMessageWindow window(opened);
  EXPECT_EQ(window.Count(), 2u);
  Add("Came meanwhile 1");
  Add("Came meanwhile 2");
  EXPECT_EQ(window.Count(), 4u);
  window.Browse(2); // the user looks at the newest one first and answers it
  EXPECT_EQ(window.Index(), 3u);
  EXPECT_TRUE(window.Answer(0));
  EXPECT_EQ(window.Index(), opened); // the question the window was opened for is still open
  window.RememberDown = true;
  EXPECT_TRUE(window.Answer(1));
  EXPECT_FALSE(window.RememberDown); // each message decides for itself
  EXPECT_EQ(window.Index(), 2u);
  EXPECT_FALSE(window.Answer(0)); // nothing unanswered left (the old one was seen before)
  EXPECT_TRUE(window.Closed());
  EXPECT_EQ(MessageHistory()[0].Result, -1);
  const TMessageAnswer answer = window.OpenedAnswer();
  EXPECT_EQ(answer.Button, 1);
  EXPECT_EQ(answer.Remember, 1);
  EXPECT_TRUE(answer.MovedOn);
}

TEST_F(MessageWindowTest, NeverShowClosesAtOnceAndCloseProgramFollowsShift) {
  Add("First", {"OK"});
  TMessageWindow window(0);
  Add("Meanwhile", {"OK"});
  window.RememberDown = true;
  window.SetShift(true);
  EXPECT_FALSE(window.Answer(0)); // no further dialogs, not even the waiting one
  EXPECT_EQ(AnswerMode(), 2);

  TMessageWindow plain(0);
  EXPECT_EQ(plain.CloseProgram(), caCloseMainWindow);
  EXPECT_TRUE(plain.Closed());
  TMessageWindow shifted(0);
  shifted.SetShift(true);
  EXPECT_EQ(shifted.CloseProgram(), caTerminate);
}

TEST_F(MessageWindowTest, BrowsingIsClampedToTheHistory) {
  for (const char* text : {"a", "b", "c"}) Add(text, {"&Yes", "&No"});
  MessageHistory()[0].Result = 1;
  TMessageWindow window(1);
  EXPECT_EQ(window.Shown().Text, "b");
  EXPECT_EQ(window.Shown().Title, "Warning");
  EXPECT_EQ(window.CreatedText().rfind("Created: ", 0), 0u);
  window.Browse(-5);
  EXPECT_EQ(window.Index(), 0u);
  EXPECT_FALSE(window.CanGoBack());
  EXPECT_EQ(window.DefaultButton(), 1); // an answered record shows its answer as the default
  window.GoTo(99);
  EXPECT_EQ(window.Index(), 2u);
  EXPECT_FALSE(window.CanGoForward());
  EXPECT_EQ(window.DefaultButton(), 0);
  window.GoTo(0);
  EXPECT_EQ(window.Index(), 0u);
  EXPECT_EQ(TMessageWindow(7).Index(), 2u); // out of range opens on the newest
  ResetMessageHistory();
  EXPECT_TRUE(TMessageWindow(0).Closed()); // nothing to show
}

TEST(MessageSound, OneSoundPerGroupOfLevels) {
  EXPECT_EQ(LevelSound(mlConfirmation), msConfirmation);
  for (TMessageLevel level : {mlDebug, mlInformation, mlWarning}) EXPECT_EQ(LevelSound(level), msInformation);
  for (TMessageLevel level : {mlError, mlFatalError}) EXPECT_EQ(LevelSound(level), msError);
}

// A dialog that browses the history moves on by itself; the message functions then show nothing more.
class TBrowsingPresenter : public THeadlessMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& request) override {
    MessageDialog("Nested", {}, 15, {"OK"}, mlWarning, false);
    TMessageAnswer answer = THeadlessMessagePresenter::Present(request);
    answer.MovedOn = true;
    return answer;
  }
};

TEST_F(MessageWindowTest, ABrowsingPresenterIsNotAskedAgainForWaitingMessages) {
  TBrowsingPresenter browsing;
  SetMessagePresenter(&browsing);
  browsing.Answer(0);
  Warning("Outer");
  EXPECT_EQ(browsing.Shown.size(), 1u);
  EXPECT_EQ(MessageHistory()[0].Result, 0);
  SetMessagePresenter(&Presenter);
}

} // namespace

#include "StorageFixture.h"

#include <stdexcept>

using MsgTest = StorageTest;

TEST(ReplaceParams, PlaceholdersInOrder) {
  struct Case {
    const char* Text;
    std::vector<std::string> Params;
    const char* Expected;
  };
  const Case cases[] = {
      {"Cannot again close file %1.", {"x"}, "Cannot again close file 'x'."},
      {"No placeholders", {"x"}, "No placeholders"},
      {"%2 then %1, %1", {"a", "b"}, "'b' then 'a', 'a'"},
      {"%10", {"a"}, "'a'0"}, // "%1" also matches the start of "%10"
      {"%1 stays", {}, "%1 stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceParams(c.Text, c.Params), c.Expected) << c.Text;
}

TEST_F(MsgTest, ErrorCodeTextNamesTheSystemError) {
  EXPECT_EQ(ErrorCodeText(5).rfind("Error Code 5 - ", 0), 0u);
  EXPECT_EQ(ErrorCodeText(ENOENT), "Error Code 2 - No such file or directory");
  ShowErrorCode(0);
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(MsgTest, NeverShowSilencesEveryLaterDialog) {
  Presenter.Answer(0, 2); // "OK" with "Never Show" down
  Warning("First");
  EXPECT_EQ(AnswerMode(), 2);
  EXPECT_TRUE(ErrorRetry("Disk gone")); // no answer means retry
  EXPECT_FALSE(IOError("a.tin", EACCES)); // no answer means ignore
  EXPECT_EQ(Confirmation("Save?", mbYesNoCancel), mbCancel);
  EXPECT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(MessageHistory().size(), 4u); // recorded, to be browsed, but not shown
}

TEST_F(MsgTest, UseAnswerForAllAnswersIdenticalMessagesOnly) {
  Presenter.AnswerCaption("&No", 1);
  EXPECT_EQ(Confirmation("Reload %1?", mbYesNo), mbNo);
  EXPECT_EQ(Confirmation("Reload %1?", mbYesNo), mbNo); // from the history, not shown
  EXPECT_EQ(Presenter.Shown.size(), 1u);
  Presenter.AnswerCaption("&Yes");
  EXPECT_EQ(Confirmation("Delete %1?", mbYesNo), mbYes); // another text is asked
  EXPECT_EQ(Presenter.Shown.size(), 2u);
  Warning("Reload %1?"); // same text at another level is asked too
  EXPECT_EQ(Presenter.Shown.size(), 3u);
}

TEST_F(MsgTest, EveryMessageIsLoggedAtItsLevelBeforeItIsShown) {
  SetMainLog(std::make_unique<TLog>(Work() + "t.log", mlDebug));
  Error("Broken %1", {"x"});
  Information("Done");
  IOErrorMessage("/a/b.tin", ENOENT);
  Presenter.AnswerCaption("&Retry");
  Presenter.AnswerCaption("&Ignore");
  EXPECT_TRUE(IOError("/a/b.tin", EACCES));
  EXPECT_FALSE(ErrorRetry("Again?"));
  Confirmation("Sure?", mbYesNo);
  LogException(std::runtime_error("boom"), "TOb");
  SetMainLog(nullptr);
  const std::string log = Slurp(Work() + "t.log");
  EXPECT_NE(log.find("\tE\tBroken 'x'\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tI\tDone\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tE\tError Code 2 - No such file or directory: /a/b.tin\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tE\tError Code 13 - Permission denied: /a/b.tin\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tE\tAgain?\r\n"), std::string::npos);
  EXPECT_EQ(log.find("Sure?"), std::string::npos); // questions are not logged
  EXPECT_NE(log.find("\tF\tboom in class 'TOb'\r\n"), std::string::npos);
  ASSERT_EQ(Presenter.Shown.size(), 6u); // the exception is only logged
  EXPECT_EQ(Presenter.Shown[2].Text, "Error Code 2 - No such file or directory\n'/a/b.tin'");
  EXPECT_EQ(Presenter.Shown[2].Buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(Presenter.Shown[3].Buttons, (std::vector<std::string>{"&Retry", "&Ignore"}));
  EXPECT_EQ(Presenter.Shown[3].Title, "Error");
  EXPECT_EQ(Presenter.Shown[3].TimeLeft, 15);
}

TEST_F(MsgTest, HistoryRecordsEveryMessageWithItsAnswer) {
  ShowMessageHistory();
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "No message found.");
  EXPECT_EQ(Presenter.Shown[0].Level, mlInformation);
  Presenter.AnswerCaption("&Yes");
  Confirmation("Go %1?", mbYesYesToAllNoNoToAll);
  ASSERT_EQ(MessageHistory().size(), 2u);
  const TIgnore& record = MessageHistory()[1];
  EXPECT_EQ(record.Text, "Go %1?");
  EXPECT_EQ(record.Result, 0);
  EXPECT_EQ(record.Level, mlConfirmation);
  EXPECT_EQ(record.Buttons, (std::vector<std::string>{"&Yes", "Yes to &All", "&No", "N&o to All"}));
  EXPECT_EQ(Presenter.Shown[1].RecordIndex, 1);
  EXPECT_EQ(Presenter.Shown[1].RecordCount, 2);
  ShowMessageHistory(); // shows the newest record again, adds none
  EXPECT_EQ(MessageHistory().size(), 2u);
  EXPECT_EQ(Presenter.Shown.back().Text, "Go %1?");
}

// A presenter that raises a message while its own dialog is open: the nested one is only recorded.
class TReentrantPresenter : public THeadlessMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& request) override {
    if (request.Text != "Nested") NestedResult = MessageDialog("Nested", {}, 15, {"OK"}, mlWarning, false);
    return THeadlessMessagePresenter::Present(request);
  }
  int NestedResult = 0;
};

TEST_F(MsgTest, MessageWhileTheDialogIsShowingIsOnlyRecorded) {
  TReentrantPresenter reentrant;
  SetMessagePresenter(&reentrant);
  Warning("Outer");
  EXPECT_EQ(reentrant.NestedResult, -1);
  EXPECT_EQ(reentrant.Shown.size(), 1u); // the outer one closed unanswered: nothing more is shown
  EXPECT_EQ(MessageHistory().size(), 2u);
  reentrant.Shown.clear();
  reentrant.Answer(0);
  Warning("Outer again");
  ASSERT_EQ(reentrant.Shown.size(), 2u); // answered: the dialog moves on to the message that came meanwhile
  EXPECT_EQ(reentrant.Shown[1].Text, "Nested");
  EXPECT_EQ(reentrant.Shown[1].RecordIndex, 3);
  SetMessagePresenter(&Presenter);
}

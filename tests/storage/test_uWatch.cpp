/*
 * Checks that files changed on disk lead to a reload question when the application is activated.
 * Tests register files with WatchFile, alter them with Touch, queue answers in the presenter and
 * call ApplicationActivated, which goes through the watch list. Accepted files reach the recording
 * callback, which fills Reloaded. The watch list outlives a test's own objects, so the fixture
 * empties it before and after a test.
 */
#include "StorageFixture.h"

#include <thread>

#include "storage/uWatch.h"

class WatchTest : public StorageTest {
public:
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
  }
  void TearDown() override {
    // Drops the callbacks, which hold a pointer to this fixture.
    ClearWatchList();
    StorageTest::TearDown();
  }
  // Changes a file's content and moves its time stamp on.
  void Touch(const std::string& name, int seconds = 1) {
    Put(Work() + name, "changed " + std::to_string(++Counter));
    // The growing counter moves the stamp further ahead with each call, so changes in quick
    // succession still differ: the third call stamps the file three seconds ahead of the clock.
    std::filesystem::last_write_time(Work() + name, std::filesystem::file_time_type::clock::now() +
                                                        std::chrono::seconds(seconds * Counter));
  }
  TWatchMethodCallback Recorder() {
    return [this](const std::string& name) { Reloaded.push_back(ExtractFileName(name)); };
  }
  int Counter = 0;
  std::vector<std::string> Reloaded;
};

TEST_F(WatchTest, MissingFileIsSeenOnceItExistsThenAsked) {
  WatchFile("late.tpl", Recorder());
  EXPECT_EQ(WatchList()[0].LastWriteTime, 0);
  Touch("late.tpl");
  ApplicationActivated(); // first sight: stored, no question
  EXPECT_TRUE(Presenter.Shown.empty());
  Touch("late.tpl");
  Presenter.AnswerCaption("&Yes");
  ApplicationActivated();
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Buttons, (std::vector<std::string>{"&Yes", "Yes to &All", "&No", "N&o to All"}));
  EXPECT_EQ(Presenter.Shown[0].Text.rfind("late.tpl\nhas been modified ", 0), 0u);
  EXPECT_NE(Presenter.Shown[0].Text.find(" outside of the application\nReload it?"), std::string::npos);
  EXPECT_EQ(Reloaded, std::vector<std::string>{"late.tpl"});
  ApplicationActivated(); // declined or accepted, the same change is not asked again
  EXPECT_EQ(Presenter.Shown.size(), 1u);
}

TEST_F(WatchTest, QuestionOrderAndAnswers) {
  for (const char* name : {"a.tpl", "b.tpl", "c.tpl"}) {
    // Touched before it is watched, so a time is already stored and the next Touch counts as a
    // change, not as a first sight.
    Touch(name);
    WatchFile(name, Recorder());
  }
  WatchFile("a.tpl", Recorder()); // twice: asked twice
  SetChangedInside("b.tpl", true);
  for (const char* name : {"a.tpl", "b.tpl", "c.tpl"}) Touch(name);
  Presenter.AnswerCaption("&No");
  // Answers are used up in list order: "&No" for the first a, then this one for b, which ends the
  // pass.
  Presenter.AnswerCaption("N&o to All");
  ApplicationActivated();
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_NE(Presenter.Shown[1].Text.find(" outside of the application and with the application\n"), std::string::npos);
  EXPECT_TRUE(Reloaded.empty());

  // Given for c, this also covers the second entry for a, which is reloaded without a question of
  // its own.
  Presenter.AnswerCaption("Yes to &All");
  ApplicationActivated(); // c and the second a were left for this activation
  EXPECT_EQ(Presenter.Shown.size(), 3u);
  EXPECT_EQ(Presenter.Shown[2].Text.rfind("c.tpl\n", 0), 0u);
  EXPECT_EQ(Reloaded, (std::vector<std::string>{"c.tpl", "a.tpl"}));

  // Removes only the first of the two entries for a; b, c and the later a remain.
  UnwatchFile("a.tpl");
  EXPECT_EQ(WatchList().size(), 3u);
  EXPECT_EQ(WatchList()[0].FileName, "b.tpl");
}

TEST_F(WatchTest, ActivationsDuringAQuestionBookOneMorePass) {
  Touch("q.tpl");
  WatchFile("q.tpl", Recorder());
  Touch("q.tpl");
  // While the question is open the application is activated three times and the file changes.
  class TActivatingPresenter : public THeadlessMessagePresenter {
  public:
    TMessageAnswer Present(const TMessageRequest& request) override {
      // Only the first question triggers this; otherwise each further pass would find another
      // change and ask again.
      if (Shown.empty()) {
        Test->Touch("q.tpl");
        for (int i = 0; i < 3; ++i) ApplicationActivated();
      }
      // Called to record the request in Shown; the answer it returns is dropped.
      THeadlessMessagePresenter::Present(request);
      return {2, 0}; // "&No"
    }
    WatchTest* Test = nullptr;
  } presenter;
  presenter.Test = this;
  SetMessagePresenter(&presenter);
  ApplicationActivated();
  EXPECT_EQ(presenter.Shown.size(), 2u); // exactly one more pass asked about the newer change
  // The local presenter is about to go out of scope, so the fixture's own one is put back first.
  SetMessagePresenter(&Presenter);
}

TEST_F(WatchTest, FailingReloadIsLoggedAndThePassGoesOn) {
  SetMainLog(std::make_unique<TLog>(Work() + "w.log"));
  Touch("x.tpl");
  Touch("y.tpl");
  WatchFile("x.tpl", TWatchMethodCallback([](const std::string&) { throw std::runtime_error("reload failed"); }));
  WatchFile("y.tpl", Recorder());
  Touch("x.tpl");
  Touch("y.tpl");
  // Given for x, whose reload throws. It still holds for y, which is reloaded without being asked
  // about.
  Presenter.AnswerCaption("Yes to &All");
  ApplicationActivated();
  EXPECT_EQ(Reloaded, std::vector<std::string>{"y.tpl"});
  SetMainLog(nullptr);
  EXPECT_NE(Slurp(Work() + "w.log").find("\tF\treload failed in class 'TOb'\r\n"), std::string::npos);
}

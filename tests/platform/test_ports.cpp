#include <gtest/gtest.h>

#include "platform/uClock.h"
#include "platform/uFileDialogs.h"
#include "platform/uMessagePresenter.h"
#include "platform/uTimers.h"
#include "storage/uMsg.h"

TEST(MessagePresenter, ScriptedAnswersAndReadBack) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  presenter.AnswerCaption("&No");
  EXPECT_EQ(Confirmation("Delete file %1?", mbYesNo), mbNo);
  EXPECT_EQ(Confirmation("Again?", mbYesNoCancel), mbCancel); // no answer left: closed
  Warning("Cannot open %1.", {"a.tin"});
  ASSERT_EQ(presenter.Shown.size(), 3u);
  EXPECT_EQ(presenter.Shown[0].Buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(presenter.Shown[2].Title, "Warning");
  EXPECT_EQ(presenter.Shown[2].Text, "Cannot open 'a.tin'.");
}

TEST(Clock, FakeClockAdvances) {
  TFakeClock fake;
  fake.NowValue = 45000.5;
  SetClock(&fake);
  Clock().TickCount();
  fake.Advance(43'200'000);
  EXPECT_EQ(Clock().TickCount(), 43'200'000u);
  EXPECT_DOUBLE_EQ(Clock().Now(), 45001.0);
  SetClock(nullptr);
  EXPECT_GT(Clock().Now(), 45000.0); // the real clock is after 2023
}

TEST(Timers, ManualServiceFiresPerIntervalUntilStopped) {
  TManualTimerService timers;
  int ticks = 0;
  auto handle = timers.StartTimer(60'000, [&] { ++ticks; });
  timers.Advance(59'999);
  EXPECT_EQ(ticks, 0);
  timers.Advance(120'001);
  EXPECT_EQ(ticks, 3);
  handle.reset();
  timers.Advance(60'000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST(FileDialogs, FilterEntriesAndScriptedAnswers) {
  using E = TFilterEntry;
  EXPECT_EQ(ParseDialogFilter("Tournament Info (*.tin)|*.tin|All Files (*.*)|*.*"),
            (std::vector<E>{{"Tournament Info", {"*.tin"}}, {"All Files", {"*"}}}));
  EXPECT_EQ(ParseDialogFilter("Any (tin, tpl)|*.tin;*.tpl|"), (std::vector<E>{{"Any", {"*.tin", "*.tpl"}}}));
  EXPECT_TRUE(ParseDialogFilter("").empty());

  TScriptedFileDialogs dialogs;
  dialogs.Accept({"/a/x.tin", "/a/y.tin"}, true);
  std::vector<std::string> names;
  bool readOnly = false;
  EXPECT_TRUE(dialogs.Open({"Open", "", true, true, false}, "/a/", "x.tin", names, readOnly));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(readOnly);
  std::string name;
  EXPECT_FALSE(dialogs.Save({}, "/a/", "x.tin", name)); // nothing scripted: cancelled
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  EXPECT_EQ(dialogs.Requests[1].Kind, "save");
  EXPECT_EQ(dialogs.Requests[1].Folder, "/a/");
}

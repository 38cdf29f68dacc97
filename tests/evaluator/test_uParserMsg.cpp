#include <gtest/gtest.h>

#include "evaluator/uParserMsg.h"
#include "platform/uMessagePresenter.h"

namespace {

TEST(TParserMessages, ReportFormCountsFromOneAndJoinsWithCrLf) {
  TParserMessages list;
  list.AddParserMessage(0, 0, mlError, "Undeclared identifier 'abc'", 3, 0);
  list.AddParserMessage(0, 2, mlFatalError, "Compilation terminated; too many errors", 0, 0);
  EXPECT_EQ(list.MessagesText(), "[Error] (1, 1..4): Undeclared identifier 'abc'\r\n"
                                 "[Fatal Error] (3, 1..1): Compilation terminated; too many errors");
  std::vector<std::string> lines{"old"};
  list.FillLines(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "[Fatal Error] (3, 1..1): Compilation terminated; too many errors");
}

TEST(TParserMessages, ShowAndClearShowsOneErrorThenEmpties) {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  TParserMessages list;
  list.ShowAndClear("");
  EXPECT_TRUE(presenter.Shown.empty());

  list.AddParserMessage(0, 0, mlError, "X", 1, 0);
  list.ShowAndClear("/srv/a.tro");
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Level, mlError);
  EXPECT_EQ(presenter.Shown[0].Text, "Parsing file '/srv/a.tro'\n[Error] (1, 1..2): X");
  EXPECT_EQ(list.Count(), 0);

  list.AddParserMessage(0, 0, mlError, "Y", 1, 0);
  list.ShowAndClear("");
  EXPECT_EQ(presenter.Shown.back().Text, "Parsing\n'[Error] (1, 1..2): Y'");
}

} // namespace

/*
 * Checks how a command line is split into arguments and how these reach the handlers registered
 * for them. The fixture registers four handlers: three append what they were given to Calls, and
 * the fourth throws. Tests feed arguments in through ParseCommandLine or ProcessParam and then
 * compare Calls and the messages in Presenter.Shown. Registrations outlive a single call, so they
 * are cleared before and after a test.
 */
#include "StorageFixture.h"

#include "storage/uParams.h"

class ParamsTest : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ClearParams();
    RegisterParam("--file", "Open this filename on startup", [this](const std::string& v, int) { Calls.push_back("file:" + v); });
    RegisterParam("No Open", "Do not open last files", [this](const std::string& v, int) { Calls.push_back("noopen:" + v); });
    RegisterParam("Exit", "Exits program", [this](const std::string& v, int i) {
      Calls.push_back("exit:" + v + ":" + std::to_string(i));
    });
    RegisterParam("Help", "Displays this help dialog", [](const std::string&, int) { throw std::runtime_error("bad"); });
  }
  void TearDown() override {
    // The handlers capture this, so they must be gone before the fixture object is.
    ClearParams();
    StorageTest::TearDown();
  }
  std::vector<std::string> Calls;
};

TEST_F(ParamsTest, SplittingSkipsTheProgramAndOneLetterTokens) {
  EXPECT_EQ(SplitCommandLine("\"/usr/my app/zendrik\" a.tin x \"/home/My Files/t.tin\"  -Log=Debug"),
            (std::vector<std::string>{"a.tin", "\"/home/My Files/t.tin\"", "-Log=Debug"}));
  EXPECT_TRUE(SplitCommandLine("").empty());
  EXPECT_TRUE(SplitCommandLine("zendrik").empty());
}

TEST_F(ParamsTest, OptionsMatchByUpperCasePrefix) {
  Put(Work() + "a.tin", "");
  std::filesystem::create_directories(Dir + "My Files");
  Put(Dir + "My Files/t.tin", "");
  // -ExitNow begins with the name Exit, so the rest, Now, becomes the value. For -exit="v" the
  // equals sign and the quotes are taken off. -NoOpen matches although the registered name
  // contains a blank.
  ParseCommandLine("zendrik -Exit -exit=\"v\" -ExitNow -NoOpen a.tin \"a.tin\" x \"" + Dir + "My Files/t.tin\" " + Work() +
                   "a.tin");
  EXPECT_EQ(Calls, (std::vector<std::string>{"exit::2", "exit:v:2", "exit:Now:2", "noopen:", "file:a.tin", "file:a.tin",
                                             "file:" + Dir + "My Files/t.tin", "file:" + Work() + "a.tin"}));
  EXPECT_TRUE(Presenter.Shown.empty());
  // A name starting with "/" is an absolute file name, never an option.
  ProcessParam("/Exit");
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Command line file '/Exit' not found.");
}

TEST_F(ParamsTest, UnknownArgumentsAndFailingHandlers) {
  ProcessParam("missing.tin");
  ProcessParam("-Bogus");
  // H is only the start of Help: an argument must begin with the whole registered name, not the
  // other way round.
  ProcessParam("-H");
  ProcessParam("-Help"); // the handler's exception is logged, not passed on
  // A lone dash and an empty pair of quotes are passed over without a message.
  ProcessParam("-");
  ProcessParam("\"\"");
  ASSERT_EQ(Presenter.Shown.size(), 3u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Command line file '" + Work() + "missing.tin' not found.");
  EXPECT_EQ(Presenter.Shown[1].Text, "Illegal 'Bogus' command line parameter.");
  EXPECT_EQ(Presenter.Shown[2].Text, "Illegal 'H' command line parameter.");
}

TEST_F(ParamsTest, BareNumbersGoToTheirHandler) {
  ClearParams();
  RegisterParam("--number", "", [this](const std::string& v, int) { Calls.push_back("n:" + v); });
  ProcessParam("42");
  // Not a number, and no --file handler is registered now, so this raises the one message counted
  // below.
  ProcessParam("x2");
  EXPECT_EQ(Calls, std::vector<std::string>{"n:42"});
  EXPECT_EQ(Presenter.Shown.size(), 1u);
  ShowParamsHelp();
  EXPECT_EQ(Presenter.Shown.back().Text, "Parameter\tDescription\n" + std::string(78, '-') + "\n--number\t\t\n.");
}

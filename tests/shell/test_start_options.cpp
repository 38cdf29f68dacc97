#include <gtest/gtest.h>

#include <ostream>

#include "shell/uStartOptions.h"

namespace {

struct StartCase {
  const char* Label;
  std::vector<std::string> Arguments;
  TStartRequestKind Kind;
  const char* InText; // a piece of the answer, or empty
};

void PrintTo(const StartCase& c, std::ostream* os) {
  for (const auto& argument : c.Arguments) *os << argument << ' ';
}

class StartRequestTest : public ::testing::TestWithParam<StartCase> {};

} // namespace

TEST_P(StartRequestTest, Answer) {
  const StartCase& c = GetParam();
  const TStartRequest request = ReadStartRequest(c.Arguments);
  EXPECT_EQ(request.Kind, c.Kind);
  EXPECT_EQ(request.ExitCode, c.Kind == srUsageError ? 2 : 0);
  EXPECT_NE(request.Text.find(c.InText), std::string::npos) << request.Text;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StartRequestTest,
    ::testing::Values(
        StartCase{"Nothing", {}, srRun, ""},
        StartCase{"FilesAndOwnOptions", {"a.tin", "-Minimized", "-exit", "-Log=Debug", "-NoOpen"}, srRun, ""},
        // The program's matching takes a name that begins the argument, as the running program does.
        StartCase{"OptionNameBeginsTheArgument", {"-LogDebug", "-HelpMe"}, srHelp, "Usage: zendrik"},
        StartCase{"LongHelp", {"a.tin", "--help"}, srHelp, "-Minimized"},
        StartCase{"ShortHelp", {"-h"}, srHelp, "--version"},
        StartCase{"OldHelp", {"-Help"}, srHelp, "Usage:"},
        StartCase{"HelpWinsOverAnUnknownOption", {"--bogus", "--help"}, srHelp, "Usage:"},
        StartCase{"Version", {"--version"}, srVersion, "zendrik 0."},
        StartCase{"Unknown", {"a.tin", "-Bogus"}, srUsageError, "unknown option '-Bogus'\nTry 'zendrik --help'"},
        StartCase{"UnknownLong", {"--minimized"}, srUsageError, "'--minimized'"},
        StartCase{"ShortVersionIsNoOption", {"-v"}, srUsageError, "'-v'"},
        // The toolkit's options, with their values, are the toolkit's.
        StartCase{"ToolkitOptions", {"-style", "fusion", "--platform=offscreen", "-reverse", "b.tin"}, srRun, ""},
        StartCase{"ToolkitValueIsNoOption", {"-session", "-1234"}, srRun, ""},
        // One letter is never read, absolute names are files.
        StartCase{"OneLetterAndAbsoluteNames", {"-", "x", "/tmp/a.tin"}, srRun, ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.Label); });

TEST(StartHelp, ListsEveryOptionOnceWithItsValue) {
  const std::string help = ProgramHelpText();
  for (const auto& option : StartOptions()) {
    const std::string name = std::string("  -") + option.Name + (*option.Value ? std::string("=") + option.Value : "");
    EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_EQ(help.find(name), help.rfind(name)) << name;
  }
  EXPECT_EQ(help.back(), '\n');
  EXPECT_EQ(ProgramVersionText().find("zendrik "), 0u);
}

#include <gtest/gtest.h>

#include <sstream>

#include "cli/uCli.h"

TEST(Cli, HelpVersionAndUnknownCommand) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCli({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("Usage: zendrik-cli"), std::string::npos);

  out.str("");
  EXPECT_EQ(RunCli({"--version"}, out, err), 0);
  EXPECT_EQ(out.str().rfind("zendrik-cli ", 0), 0u);

  EXPECT_EQ(RunCli({}, out, err), 2);
  err.str("");
  EXPECT_EQ(RunCli({"bogus"}, out, err), 2);
  EXPECT_NE(err.str().find("unknown command 'bogus'"), std::string::npos);
}

TEST(Cli, ProcessExitCodes) {
  EXPECT_EQ(std::system(ZENDRIK_CLI_PATH " --help >/dev/null"), 0);
  EXPECT_NE(std::system(ZENDRIK_CLI_PATH " >/dev/null 2>&1"), 0);
}

#include <gtest/gtest.h>

#include "shell/uUpdateCheck.h"

TEST(UpdateCheck, VersionsAreReadAndComparedPartByPart) {
  const std::vector<std::pair<std::string, TVersion>> reads = {{"2.1.47.70", {2, 1, 47, 70}},
                                                               {"2.1.47.70+beta\n", {2, 1, 47, 70}},
                                                               {"0.1.0", {0, 1, 0, 0}},
                                                               {"N/A", {0, 0, 0, 0}},
                                                               {"2.x.3.4", {2, 0, 0, 0}},
                                                               {"", {0, 0, 0, 0}},
                                                               {"99999999999.1", {4294967295u, 1, 0, 0}}};
  for (const auto& [text, version] : reads) EXPECT_EQ(ParseVersion(text), version) << text;
  EXPECT_EQ(CompareVersions(ParseVersion("2.1.47.70"), ParseVersion("2.1.47.69")), 1);
  EXPECT_EQ(CompareVersions(ParseVersion("N/A"), ParseVersion("0.0.0.1")), -1);
  EXPECT_EQ(CompareVersions(ParseVersion("1.10"), ParseVersion("1.9.9.9")), 1); // numbers, not text
  EXPECT_EQ(CompareVersions(ParseVersion("1.2"), ParseVersion("1.2.0.0")), 0);
}

TEST(UpdateCheck, TheAnswers) {
  const std::string web = "https://example.org/z/";
  auto answer = UpdateAnswer(true, "2.1.47.70\n", "2.1.47.69", web, "", false);
  EXPECT_EQ(answer.Outcome, uoNewerOnWeb);
  EXPECT_EQ(answer.Text,
            "New version 2.1.47.70 is available. Your version is 2.1.47.69. Do you want to download it?");
  EXPECT_EQ(answer.DownloadUrl, "https://example.org/z/zendrik.zip");
  answer = UpdateAnswer(true, "N/A", "0.1.0", web, "", false);
  EXPECT_EQ(answer.Outcome, uoNewerHere);
  EXPECT_EQ(answer.Text, "You are using newer version 0.1.0 that version N/A on the web!");
  EXPECT_TRUE(UpdateAnswer(true, "0.1.0", "0.1.0", web, "", false).Text.empty()); // quiet: nothing to say
  EXPECT_EQ(UpdateAnswer(true, "0.1.0", "0.1.0", web, "", true).Text,
            "You are using the latest version 0.1.0.");
  for (const bool received : {false, true}) {
    answer = UpdateAnswer(received, "?", "0.1.0", web, "Host not found", false);
    EXPECT_EQ(answer.Outcome, uoFailed);
    EXPECT_EQ(answer.Params,
              (std::vector<std::string>{"Host not found", "https://example.org/z/version.txt"}));
  }
}

#include <gtest/gtest.h>

#include "platform/uInputDialogs.h"

TEST(InputDialogs, TypedIntegersAreExpressionsWithinTheRange) {
  struct Case {
    const char* Typed;
    bool Ok;
    std::int32_t Value; // with the prompt started at 7, range 1..20
  };
  const Case cases[] = {
      {"12", true, 12},  {" 3+1 ", true, 4}, {"", true, 7},    {"MAX", true, 20},   {"min", true, 1},
      {"abc", false, 0}, {"0", false, 0},    {"21", false, 0}, {"12abc", false, 0}, {"4/0", false, 0},
  };
  for (const Case& c : cases) {
    const TIntegerInput input = ReadIntegerInput(c.Typed, 7, 1, 20);
    EXPECT_EQ(input.Ok, c.Ok) << c.Typed;
    EXPECT_EQ(input.Error.empty(), c.Ok) << c.Typed << ": " << input.Error;
    if (c.Ok) {
      EXPECT_EQ(input.Value, c.Value) << c.Typed;
    }
  }
  EXPECT_NE(ReadIntegerInput("21", 7, 1, 20).Error.find("out of range"), std::string::npos);
}

TEST(InputDialogs, HeadlessPromptsFollowTheScript) {
  THeadlessInputDialogs dialogs;
  TScopedInputDialogs scope(dialogs);
  dialogs.Type("Spring Open");
  dialogs.Type("abc"); // refused, typed again
  dialogs.Type("2*3");
  dialogs.Cancel();
  EXPECT_EQ(InputDialogs().InputText("Rename", "&Name:", "Open"), "Spring Open");
  EXPECT_EQ(InputDialogs().InputInteger("Select Round", "&Round:", 1, 1, 9), 6);
  EXPECT_EQ(InputDialogs().InputInteger("Select Round", "&Round:", 1, 1, 9), std::nullopt);
  EXPECT_EQ(InputDialogs().InputText("Rename", "&Name:", ""), std::nullopt); // script used up: cancelled
  ASSERT_EQ(dialogs.Shown.size(), 4u);
  EXPECT_EQ(dialogs.Shown[1].Caption, "Select Round");
  EXPECT_EQ(dialogs.Shown[1].Value, "1");
  EXPECT_EQ(dialogs.Refusals.size(), 1u);
}

#include <gtest/gtest.h>

#include "storage/uFormPlacement.h"

TEST(FormPlacement, CentredWithHalvesTowardsZero) {
  EXPECT_EQ(CenterOver({100, 50, 801, 601}, 400, 300), (TRect{300, 200, 400, 300}));
  EXPECT_EQ(CenterOver({0, 0, 300, 200}, 401, 301), (TRect{-50, -50, 401, 301})); // larger than the area
}

TEST(FormPlacement, WindowsStayReachableOnTheScreensThatExist) {
  const TRect left{0, 0, 1920, 1050}, right{1920, 0, 1280, 994};
  struct Case {
    const char* What;
    TRect Window;
    std::vector<TRect> Screens;
    TRect Expected;
  };
  const Case cases[] = {
      {"inside: unchanged", {100, 100, 800, 600}, {left}, {100, 100, 800, 600}},
      {"across two screens side by side: unchanged",
       {1500, 100, 800, 600},
       {left, right},
       {1500, 100, 800, 600}},
      {"on a monitor that is gone", {2500, 200, 800, 600}, {left}, {1120, 200, 800, 600}},
      {"partly below the work area", {100, 900, 800, 600}, {left}, {100, 450, 800, 600}},
      {"far above and left", {-5000, -5000, 800, 600}, {left, right}, {0, 0, 800, 600}},
      {"larger than the screen: shrunk", {-10, -10, 2500, 1400}, {left}, {0, 0, 1920, 1050}},
      {"mostly on the right screen", {2800, 600, 800, 600}, {left, right}, {2400, 394, 800, 600}},
      {"in the gap below the smaller screen", {2000, 1000, 400, 40}, {left, right}, {2000, 954, 400, 40}},
      {"no screens known", {-5000, 0, 10, 10}, {}, {-5000, 0, 10, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitOnScreens(c.Window, c.Screens), c.Expected) << c.What;
}

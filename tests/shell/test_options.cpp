#include "ShellFixture.h"

#include "platform/uProjectInfo.h"
#include "shell/uOptions.h"
#include "storage/uDIniFile.h"
#include "text/uInputFormat.h"

class OptionsTest : public ShellTest {
protected:
  std::unique_ptr<TDIniFile> Ini(const std::string& content) {
    Put(Dir + "o.ini", content);
    return std::make_unique<TDIniFile>(Dir + "o.ini");
  }
};

TEST_F(OptionsTest, ReadingClampsMigratesAndCounts) {
  auto ini = Ini(
      "[Statistics]\r\nVersion=0.0.1\r\nRunCount=4\r\nRunTime=1000\r\nReadCount=7\r\n"
      "[Global Options]\r\nStartMenuIcon=3\r\nCheckForUpdateDaysPeriod=400\r\nWindowBackgroundColor=255\r\n"
      "[Options]\r\nViewSplashScreen=0\r\nAutomaticallyCheckForUpdate=1\r\nLastUpdate=2020-01-02\r\n");
  TGlobalOptions options;
  options.Attach(*ini);
  EXPECT_EQ(options.Options[goShowSplashScreenWhenApplicationStarts].Name,
            "ShowSplashScreenWhenApplicationStarts");
  EXPECT_EQ(options.Value(goStartMenuIcon), 1);
  EXPECT_EQ(options.Value(goCheckForUpdateDaysPeriod), 365);
  EXPECT_EQ(options.Value(goWindowBackgroundColor), 255);
  // Missing: the default, off for everything that reaches beyond the program.
  EXPECT_EQ(options.Value(goDesktopIcon), 0);
  EXPECT_EQ(options.Value(goRunAfterStartUp), 0);
  EXPECT_TRUE(options.Flag(goWindowBackgroundTexture));
  EXPECT_FALSE(options.Flag(goShowSplashScreenWhenApplicationStarts)); // taken over from the old keys
  EXPECT_TRUE(options.Flag(goAutomaticallyCheckForUpdate));
  EXPECT_EQ(options.Statistics.RunCount, 5);
  EXPECT_EQ(options.Statistics.Version, "0.0.1");
  EXPECT_GT(options.LastUpdate, 43000.0);

  options.Detach();
  EXPECT_FALSE(ini->ValueExists("Options", "ViewSplashScreen"));
  EXPECT_FALSE(ini->ValueExists("Options", "AutomaticallyCheckForUpdate"));
  EXPECT_EQ(ini->ReadInteger("Global Options", "ShowSplashScreenWhenApplicationStarts", 1), 0);
  EXPECT_EQ(ini->ReadInteger("Statistics", "RunCount", 0), 5);
  EXPECT_GE(ini->ReadInt64("Statistics", "RunTime", 0), 1000);
  EXPECT_EQ(ini->ReadString("Statistics", "Version", ""), ProductVersion);
}

TEST_F(OptionsTest, ValueTextsAndOtherStyles) {
  std::array<TOption, 4> options{};
  options[0] = {"Mode", vsCombo, 1, 0, 5, "Fast\tSlow\tOff"};
  options[1] = {"Colour", vsColor, clBtnFace, INT32_MIN, INT32_MAX, ""};
  options[2] = {"Check", vsCheck, 0, 0, 1, ""};
  options[3] = {"Name", vsString, 0, 0, 0, "none"};
  std::array<TParam, 4> params;
  SetOptionDefaults(options, params);
  EXPECT_EQ(OptionValueText(options[0], params[0]), "Slow");
  EXPECT_EQ(OptionValueText(options[1], params[1]), "FF00000F");
  EXPECT_EQ(params[3].Str, "none");
  SetOptionValueText(options[1], params[1], "000000ff");
  EXPECT_EQ(params[1].Int, 255);
  SetOptionValueText(options[2], params[2], "true");
  EXPECT_EQ(params[2].Int, 1);
  EXPECT_THROW(SetOptionValueText(options[2], params[2], "yes"), EConvertError);

  // A stored caption that is no longer an item is read as a number within the range.
  auto ini = Ini("[S]\r\nMode=4\r\nName=x\r\n");
  RWOptionArray(*ini, "S", options, params, false);
  EXPECT_EQ(params[0].Int, 4);
  EXPECT_EQ(params[3].Str, "x");
  params[0].Int = 2;
  RWOptionArray(*ini, "S", options, params, true);
  EXPECT_EQ(ini->ReadString("S", "Mode", ""), "Off");

  options[0].Typ = vsUnknown;
  EXPECT_THROW(RWOptionArray(*ini, "S", options, params, false), std::invalid_argument);
  EXPECT_THROW(SetOptionDefaults(options, params), std::invalid_argument);
}

TEST(UpdateCheckDue, ExactlyThePeriodIsNotEnough) {
  const double last = 45000.25;
  EXPECT_FALSE(UpdateCheckDue(last + 14, last, 14));
  EXPECT_TRUE(UpdateCheckDue(last + 14 + 1.0 / 86400, last, 14));
  EXPECT_FALSE(UpdateCheckDue(last, last, 0));
  EXPECT_TRUE(UpdateCheckDue(46000, 0, 14)); // never checked
}

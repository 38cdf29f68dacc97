#pragma once
// Option descriptors and values with one persistence routine for both directions, the nine global
// options of the program, the usage statistics kept beside them and the rule of the automatic
// update check. The dialog that edits the options and the actions that follow a change live in the
// desktop program; everything here is plain data and rules.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/uRWFile.h"

class TDIniFile;

enum TVisualStyle : std::uint8_t {
  vsCheck,
  vsSpin,
  vsFloat,
  vsCombo,
  vsButton,
  vsString,
  vsFilename,
  vsDirectory,
  vsStrings,
  vsTime,
  vsColor,
  vsUnknown
};

struct TOption {
  std::string Name;
  TVisualStyle Typ = vsCheck;
  std::int32_t Default = 0, Minimum = 0, Maximum = 0;
  // The default of the string kinds; for vsCombo the item captions separated by tabs.
  std::string DefaultStr;
};

struct TParam {
  std::string Str;
  std::int32_t Int = 0;
  double Float = 0;
};

enum TGlobalOption : std::uint8_t {
  goStartMenuIcon,
  goDesktopIcon,
  goQuickLaunchIcon,
  goRunAfterStartUp,
  goShowSplashScreenWhenApplicationStarts,
  goWindowBackgroundTexture,
  goWindowBackgroundColor,
  goAutomaticallyCheckForUpdate,
  goCheckForUpdateDaysPeriod
};
inline constexpr int GlobalOptionCount = 9;
// The enumeration's value names ("goStartMenuIcon", ...); an option's Name drops the prefix.
extern const std::array<std::string_view, GlobalOptionCount> GlobalOptionNames;

// The colour of button faces of the desktop's palette: the default window background.
inline constexpr std::int32_t clBtnFace = static_cast<std::int32_t>(0xFF00000Fu);

// Sets every value to its descriptor's default; a style beyond vsColor raises "Invalid option type.".
void SetOptionDefaults(std::span<const TOption> options, std::span<TParam> params);
// Reads (with defaults) or writes the values in a section, one key per option Name; a style beyond
// vsColor raises "Invalid option visual style.".
void RWOptionArray(TDIniFile& ini, std::string_view section, std::span<const TOption> options,
                   std::span<TParam> params, bool save);
// The text form of a value: "true"/"false", numbers, the combo caption, the string, or eight
// upper-case hexadecimal digits of a colour.
std::string OptionValueText(const TOption& option, const TParam& param);
// Reads a value from its text form; raises EConvertError on an unreadable text.
void SetOptionValueText(const TOption& option, TParam& param, std::string_view text);
bool SameOptionValue(const TOption& option, const TParam& a, const TParam& b);

// Start counts, run time and file traffic, summed over every run.
struct TStatistics {
  std::string Version;
  std::int32_t RunCount = 0;
  std::int64_t RunTime = 0; // milliseconds
  std::int32_t ReadCount = 0;
  std::int64_t ReadBytes = 0;
  std::int32_t WriteCount = 0;
  std::int64_t WriteBytes = 0;
};

// True when more than `days` days passed since the last check (exactly `days` is not enough).
bool UpdateCheckDue(double now, double lastUpdate, std::int32_t days);

class TGlobalOptions {
public:
  TGlobalOptions();
  // Registers the reader/writer with the options file (which reads at once); Detach writes and
  // unregisters.
  void Attach(TDIniFile& ini);
  void Detach();
  void RWGlobalOptions(bool save);

  bool Flag(TGlobalOption option) const { return Params[option].Int != 0; }
  std::int32_t Value(TGlobalOption option) const { return Params[option].Int; }
  void SetValue(TGlobalOption option, std::int32_t value) { Params[option].Int = value; }
  // The statistics as they will be written: the stored sums plus this run's share.
  TStatistics CurrentStatistics() const;

  std::array<TOption, GlobalOptionCount> Options;
  std::array<TParam, GlobalOptionCount> Params;
  double LastUpdate = 0;
  TStatistics Statistics; // as read at start, RunCount including this run

private:
  TDIniFile* Ini = nullptr;
  std::uint64_t StartTick = 0;
};

// The program's global options; nullptr until the start-up creates them.
TGlobalOptions* GlobalOptions();
void SetGlobalOptions(TGlobalOptions* options);

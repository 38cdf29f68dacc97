#include "shell/uOptions.h"

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "platform/uClock.h"
#include "platform/uProjectInfo.h"
#include "storage/uDIniFile.h"
#include "storage/uFile.h"
#include "text/uDictionary.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

// The order must match TGlobalOption, because the constructor pairs names, descriptors and values
// by index. The names also become keys in the options file, so renaming one loses the value stored
// under it.
const std::array<std::string_view, GlobalOptionCount> GlobalOptionNames = {
    "goStartMenuIcon",
    "goDesktopIcon",
    "goQuickLaunchIcon",
    "goRunAfterStartUp",
    "goShowSplashScreenWhenApplicationStarts",
    "goWindowBackgroundTexture",
    "goWindowBackgroundColor",
    "goAutomaticallyCheckForUpdate",
    "goCheckForUpdateDaysPeriod"};

namespace {

// Borrowed, not owned: whoever installs the object keeps it alive and replaces the pointer before
// destroying it.
TGlobalOptions* installed = nullptr;

constexpr const char* StatisticsSection = "Statistics";
constexpr const char* GlobalSection = "Global Options";
constexpr const char* OptionsSection = "Options";

// Splits the captions at the tabs with a 1-based position, so "Low\tHigh" gives index 0 for "Low"
// and 1 for "High". An empty DefaultStr gives no items.
TArrayOfString ComboItems(const TOption& option) {
  TArrayOfString items;
  std::size_t pos = 1;
  while (pos <= option.DefaultStr.size()) items.push_back(ReadToChar(option.DefaultStr, pos, '\t'));
  return items;
}

// The caption of a combo item; an index beyond the items as a number.
std::string ComboCaption(const TOption& option, std::int32_t index) {
  const TArrayOfString items = ComboItems(option);
  return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                      : std::to_string(index);
}

// The value arrives in 64 bits and is narrowed only after both bounds are checked, so the cast
// can't lose anything. With a range of 0 to 365, 400 becomes 365 and -5 becomes 0.
std::int32_t Clamp(const TOption& option, std::int64_t value) {
  if (value < option.Minimum) return option.Minimum;
  if (value > option.Maximum) return option.Maximum;
  return static_cast<std::int32_t>(value);
}

// A combo value: the index of the caption, or else the text read as a number within the range.
std::int32_t ComboIndex(const TOption& option, std::string_view text, std::int32_t def) {
  const TArrayOfString items = ComboItems(option);
  // Captions are tried before numbers and must match exactly; the first of equal captions wins.
  // With the items "10" and "20", the text "10" therefore gives index 0, not 10.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<std::int32_t>(i);
  return TextToInt(text, false, option.Minimum, def, option.Maximum);
}

[[noreturn]] void InvalidStyle(const char* text) {
  throw std::invalid_argument(text);
}

// Which part of a TParam holds the value of a style.
enum TValueKind : std::uint8_t { vkInteger, vkFloat, vkString, vkNone };

// Groups the styles by the TParam field they use, so that defaults and comparison agree on it. A
// new style needs a case here and in each switch over Typ below, or it raises.
TValueKind ValueKind(TVisualStyle style) {
  switch (style) {
  case vsCheck:
  case vsSpin:
  case vsCombo:
  case vsTime:
  case vsColor:
    return vkInteger;
  case vsFloat:
    return vkFloat;
  case vsButton:
    return vkNone;
  case vsString:
  case vsFilename:
  case vsDirectory:
  case vsStrings:
    return vkString;
  default:
    InvalidStyle("Invalid option type.");
  }
}

} // namespace

// Stops at the shorter of the two spans and sets only the field that the style uses. A float's
// default comes from the integer Default, so it is always a whole number.
void SetOptionDefaults(std::span<const TOption> options, std::span<TParam> params) {
  for (std::size_t i = 0; i < options.size() && i < params.size(); ++i) {
    const TOption& option = options[i];
    switch (ValueKind(option.Typ)) {
    case vkInteger:
      params[i].Int = option.Default;
      break;
    case vkFloat:
      params[i].Float = option.Default;
      break;
    case vkString:
      params[i].Str = option.DefaultStr;
      break;
    case vkNone:
      break;
    }
  }
}

void RWOptionArray(TDIniFile& ini, std::string_view section, std::span<const TOption> options,
                   std::span<TParam> params, bool save) {
  for (std::size_t i = 0; i < options.size() && i < params.size(); ++i) {
    const TOption& option = options[i];
    TParam& param = params[i];
    const std::string& key = option.Name;
    switch (option.Typ) {
    case vsCheck:
    case vsSpin:
    case vsTime:
    case vsColor:
      if (save) {
        ini.WriteInteger(section, key, param.Int);
      } else {
        // A check box keeps the lowest bit of what was stored; numbers stay within their range.
        const std::int32_t value = ini.ReadInteger(section, key, option.Default);
        // A check box is masked, not clamped: a stored 3 gives 1 and a stored 2 gives 0, whereas
        // clamping to 0..1 would turn both into 1.
        param.Int = option.Typ == vsCheck ? value & 1 : Clamp(option, value);
      }
      break;
    case vsFloat:
      if (save)
        ini.WriteFloat(section, key, param.Float);
      else
        param.Float = static_cast<double>(ini.ReadFloat(section, key, option.Default));
      break;
    case vsCombo:
      if (save) {
        // Stored as the caption, so a saved choice still finds its item after the captions are
        // reordered. An index without a caption is stored as its number, which ComboIndex reads
        // back through its numeric path.
        ini.WriteString(section, key, ComboCaption(option, param.Int));
      } else if (ini.ValueExists(section, key)) {
        try {
          param.Int = ComboIndex(option, ini.ReadString(section, key, ""), option.Default);
        } catch (const EConvertError&) {
          // An unreadable entry costs only this option its stored value; the loop goes on with the
          // rest.
          param.Int = option.Default;
        }
      } else {
        param.Int = option.Default;
      }
      break;
    case vsButton:
      break;
    case vsString:
    case vsFilename:
    case vsDirectory:
      if (save)
        ini.WriteString(section, key, param.Str);
      else
        param.Str = ini.ReadString(section, key, option.DefaultStr);
      break;
    case vsStrings:
      // ReadString above is handed its default, but RWEscapedString has no parameter for one, so
      // the default is put into the string beforehand. When saving, this must not happen, or the
      // current value would be overwritten.
      if (!save) param.Str = option.DefaultStr;
      ini.RWEscapedString(section, key, save, param.Str);
      break;
    default:
      InvalidStyle("Invalid option visual style.");
    }
  }
}

std::string OptionValueText(const TOption& option, const TParam& param) {
  switch (option.Typ) {
  case vsCheck:
    return param.Int ? "true" : "false";
  case vsSpin:
  case vsTime:
    return std::to_string(param.Int);
  case vsFloat:
    return RealToText(param.Float, ofDisplay);
  case vsCombo:
    return ComboCaption(option, param.Int);
  case vsColor: {
    char buffer[16];
    // The cast to unsigned prints the bit pattern of negative colours: clBtnFace comes out as
    // "FF00000F". Eight digits and the terminator fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%08" PRIX32, static_cast<std::uint32_t>(param.Int));
    return buffer;
  }
  case vsButton:
    return {};
  case vsString:
  case vsFilename:
  case vsDirectory:
  case vsStrings:
    return param.Str;
  default:
    InvalidStyle("Invalid option type.");
  }
}

// The inverse of OptionValueText. Each value is assigned only after its text has been converted,
// so a text that raises leaves param as it was.
void SetOptionValueText(const TOption& option, TParam& param, std::string_view text) {
  switch (option.Typ) {
  case vsCheck:
    if (text == "true")
      param.Int = 1;
    else if (text == "false")
      param.Int = 0;
    else
      throw EConvertError(Translate("Invalid parameter value."));
    break;
  case vsSpin:
  case vsTime:
    param.Int = TextToInt(text, true, option.Minimum, option.Default, option.Maximum);
    break;
  case vsFloat:
    // The option's Minimum and Maximum are not applied to floats; the bounds passed here are
    // fixed.
    param.Float = static_cast<double>(TextToReal(text, true, nullptr, -1e300, option.Default, 1e300));
    break;
  case vsCombo:
    param.Int = ComboIndex(option, text, option.Default);
    break;
  case vsColor: {
    // Eight hexadecimal digits as written; anything else through the number input.
    std::uint32_t value = 0;
    // The length decides first: "12345678" is read as hexadecimal and gives 305419896, while
    // "1234567" goes through the number input. The value gathered in the loop is used only if all
    // eight characters are hexadecimal digits, so what other characters add to it doesn't matter.
    bool hex = text.size() == 8;
    for (const char c : text) {
      const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
      hex = hex && digit;
      value = value * 16 + DigitValue(c);
    }
    param.Int = hex ? static_cast<std::int32_t>(value)
                    : TextToInt(text, true, option.Minimum, option.Default, option.Maximum);
    break;
  }
  case vsButton:
    break;
  case vsString:
  case vsFilename:
  case vsDirectory:
  case vsStrings:
    param.Str = std::string(text);
    break;
  default:
    InvalidStyle("Invalid option type.");
  }
}

// Looks only at the field the style uses, so leftovers in the other fields don't count as a
// change. Floats are compared exactly, and buttons, having no value, are always equal.
bool SameOptionValue(const TOption& option, const TParam& a, const TParam& b) {
  switch (ValueKind(option.Typ)) {
  case vkInteger:
    return a.Int == b.Int;
  case vkFloat:
    return a.Float == b.Float;
  case vkString:
    return a.Str == b.Str;
  case vkNone:
    return true;
  }
  return true;
}

// Times are in days. With now 100 and lastUpdate 86 the elapsed time is 1,209,600,000 ms, exactly
// 14 days, so a period of 14 is not yet due; one millisecond later it is. A lastUpdate in the
// future gives a negative span, which is not due for a period of 0 or more.
bool UpdateCheckDue(double now, double lastUpdate, std::int32_t days) {
  // Compared in whole milliseconds, so "exactly 14 days ago" is not bent by rounding.
  const auto elapsed =
      static_cast<std::int64_t>((now - lastUpdate) * 86'400'000.0 + (now >= lastUpdate ? 0.5 : -0.5));
  // The multiplication needs 64 bits: 365 days are 31,536,000,000 ms, beyond the 32-bit range.
  return elapsed > static_cast<std::int64_t>(days) * 86'400'000;
}

TGlobalOptions::TGlobalOptions() : StartTick(Clock().TickCount()) {
  struct TDescriptor {
    TVisualStyle Style;
    std::int32_t Default, Minimum, Maximum;
  };
  // What reaches beyond the program (desktop files, the web address of the update check) is off
  // until the user turns it on; the first run asks in the global options.
  static constexpr std::array<TDescriptor, GlobalOptionCount> descriptors = {{
      {vsCheck, 0, 0, 1},
      {vsCheck, 0, 0, 1},
      {vsCheck, 0, 0, 1},
      {vsCheck, 0, 0, 1},
      {vsCheck, 1, 0, 1},
      {vsCheck, 1, 0, 1},
      {vsColor, clBtnFace, INT32_MIN, INT32_MAX},
      {vsCheck, 0, 0, 1},
      {vsSpin, 14, 0, 365},
  }};
  for (int i = 0; i < GlobalOptionCount; ++i) {
    TOption& option = Options[static_cast<std::size_t>(i)];
    option.Name = std::string(GlobalOptionNames[static_cast<std::size_t>(i)].substr(2));
    option.Typ = descriptors[static_cast<std::size_t>(i)].Style;
    option.Default = descriptors[static_cast<std::size_t>(i)].Default;
    option.Minimum = descriptors[static_cast<std::size_t>(i)].Minimum;
    option.Maximum = descriptors[static_cast<std::size_t>(i)].Maximum;
  }
  SetOptionDefaults(Options, Params);
}

void TGlobalOptions::Attach(TDIniFile& ini) {
  // Must come before RegisterRW, which reads at once: RWGlobalOptions returns early while Ini is
  // null, and the stored values would be missed.
  Ini = &ini;
  ini.RegisterRW(RWHandler<&TGlobalOptions::RWGlobalOptions>(*this));
}

void TGlobalOptions::Detach() {
  if (!Ini) return;
  // Ini is cleared only after this call, because unregistering triggers the final save, which
  // still needs it.
  Ini->UnregisterRW(RWHandler<&TGlobalOptions::RWGlobalOptions>(*this));
  Ini = nullptr;
}

// Adds this run's share to a copy and leaves Statistics as read, so repeated saves don't count the
// run twice. With 5000 ms stored, a save after 2000 ms writes 7000 and one after 3000 ms writes
// 8000.
TStatistics TGlobalOptions::CurrentStatistics() const {
  TStatistics current = Statistics;
  const TFileIOStatistics io = FileIOStatistics();
  current.Version = ProductVersion;
  current.RunTime += static_cast<std::int64_t>(Clock().TickCount() - StartTick);
  current.ReadCount = static_cast<std::int32_t>(current.ReadCount + io.ReadCount);
  current.ReadBytes += io.ReadBytes;
  current.WriteCount = static_cast<std::int32_t>(current.WriteCount + io.WriteCount);
  current.WriteBytes += io.WriteBytes;
  return current;
}

void TGlobalOptions::RWGlobalOptions(bool save) {
  if (!Ini) return;
  TDIniFile& ini = *Ini;
  if (save) {
    const TStatistics current = CurrentStatistics();
    ini.WriteString(StatisticsSection, "Version", current.Version);
    ini.WriteInteger(StatisticsSection, "RunCount", current.RunCount);
    ini.WriteInt64(StatisticsSection, "RunTime", current.RunTime);
    ini.WriteInteger(StatisticsSection, "ReadCount", current.ReadCount);
    ini.WriteInt64(StatisticsSection, "ReadBytes", current.ReadBytes);
    ini.WriteInteger(StatisticsSection, "WriteCount", current.WriteCount);
    ini.WriteInt64(StatisticsSection, "WriteBytes", current.WriteBytes);
    RWOptionArray(ini, GlobalSection, Options, Params, true);
    ini.WriteDateTime(OptionsSection, "LastUpdate", LastUpdate);
    // The two old keys have to go once the options are saved in their own section; otherwise the
    // next read would let them override the newer values.
    ini.DeleteKey(OptionsSection, "ViewSplashScreen");
    ini.DeleteKey(OptionsSection, "AutomaticallyCheckForUpdate");
    return;
  }
  Statistics.Version = ini.ReadString(StatisticsSection, "Version", "");
  // Reading counts the start, so a file without the key gives 1. CurrentStatistics therefore adds
  // nothing to RunCount.
  Statistics.RunCount = ini.ReadInteger(StatisticsSection, "RunCount", 0) + 1;
  Statistics.RunTime = ini.ReadInt64(StatisticsSection, "RunTime", 0);
  Statistics.ReadCount = ini.ReadInteger(StatisticsSection, "ReadCount", 0);
  Statistics.ReadBytes = ini.ReadInt64(StatisticsSection, "ReadBytes", 0);
  Statistics.WriteCount = ini.ReadInteger(StatisticsSection, "WriteCount", 0);
  Statistics.WriteBytes = ini.ReadInt64(StatisticsSection, "WriteBytes", 0);
  // Runs before the old keys are looked up, so that a value found there replaces the one loaded
  // here.
  RWOptionArray(ini, GlobalSection, Options, Params, false);
  // Older versions kept two of the options among the general ones.
  if (ini.ValueExists(OptionsSection, "ViewSplashScreen"))
    Params[goShowSplashScreenWhenApplicationStarts].Int =
        ini.ReadBool(OptionsSection, "ViewSplashScreen", true);
  if (ini.ValueExists(OptionsSection, "AutomaticallyCheckForUpdate"))
    Params[goAutomaticallyCheckForUpdate].Int =
        ini.ReadBool(OptionsSection, "AutomaticallyCheckForUpdate", true);
  LastUpdate = ini.ReadDateTime(OptionsSection, "LastUpdate", 0);
}

TGlobalOptions* GlobalOptions() {
  return installed;
}

void SetGlobalOptions(TGlobalOptions* options) {
  installed = options;
}

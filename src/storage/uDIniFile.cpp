/*
 * Keeps a settings file in memory as an ordered list of sections with text values, and converts
 * typed values to and from that text. Reads look a value up through Find and writes go through
 * Slot, which also marks the contents as unsaved. The RW methods serve both directions with one
 * save flag, so an object can describe its settings once in a handler. RWFile runs the registered
 * handlers: for a reload it first drops the memory so that they read afresh, for a save it lets
 * them write and then saves the file. Loaded, Saved and ReadFailed decide when the file is read
 * and whether it may be written.
 */
#include "storage/uDIniFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "storage/uEscape.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

// RWEnum uses the value as an index into these names, so their order must follow the values of
// TWindowState.
constexpr std::string_view WindowStateNames[] = {"wsNormal", "wsMinimized", "wsMaximized"};

// RWFormPos keeps the size and the window state for these border styles only.
bool Sizeable(const TFormPlacement& form) {
  return form.BorderStyle == bsSizeable || form.BorderStyle == bsSizeToolWin;
}

std::string AddressText(const TRWOptions& handler) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(handler.Code));
}

// Keeps text that is no number apart from a number that does not fit, so that the callers can
// report bvUnreadable or bvOutOfRange.
enum class TScan { Number, NotNumber, TooLarge };

// A whole number as a person or the file form writes it: blanks, a run of signs, digits with ","
// between them anywhere, blanks. Nothing else may follow the digits.
TScan ScanWholeNumber(std::string_view text, std::int64_t& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Each "-" flips the sign, so "--5" is read as 5 and "+-5" as -5.
  bool negative = false;
  for (; i < n && (text[i] == '+' || text[i] == '-'); ++i)
    if (text[i] == '-') negative = !negative;
  bool digits = false, tooLarge = false;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == ',') continue;
    if (c < '0' || c > '9') break;
    digits = true;
    // Up to this limit another digit, even a 9, still fits into 64 bits. Beyond it the loop goes
    // on without adding, so that a letter further on still makes the text NotNumber rather than
    // TooLarge.
    if (magnitude > (UINT64_MAX - 9) / 10)
      tooLarge = true;
    else
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
  // Signs or commas alone are no number, and neither is "12 3", where something follows the
  // closing blanks.
  if (!digits || i != n) return TScan::NotNumber;
  constexpr std::uint64_t largest = static_cast<std::uint64_t>(INT64_MAX);
  // The negative side reaches one further: 9223372036854775808 is too large, but with a "-" it is
  // the smallest 64-bit value.
  if (tooLarge || magnitude > largest + (negative ? 1 : 0)) return TScan::TooLarge;
  // The subtraction is done unsigned because the magnitude of the smallest value has no positive
  // signed counterpart.
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return TScan::Number;
}

// A time of day as the file form writes it ("14:07:09", a fraction of a second allowed): read
// from the right like the time input, seconds and minutes below 60 and hours below 24.
bool ValidTimeOfDay(std::string_view text) {
  // A date without a time of day is valid.
  if (text.empty()) return true;
  std::string_view whole = text;
  if (const std::size_t point = text.find_first_of(".,"); point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    // A point or comma must be followed by digits only: "14:07:09.25" passes, "14:07:09." does
    // not.
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) return false;
    whole = text.substr(0, point);
  }
  // In the order of reading, from the right: in "14:07:09" the 09 is checked against 60, the 07
  // against 60 and the 14 against 24.
  constexpr int limits[] = {60, 60, 24};
  std::size_t end = whole.size();
  for (int field = 0;; ++field) {
    if (field >= 3) return false;
    // The search starts left of the colon handled last. For ":30" the second round has end 0 and
    // finds that same colon again; "colon >= end" then makes the field empty, and the text is
    // rejected.
    const std::size_t colon = whole.rfind(':', end == 0 ? 0 : end - 1);
    const std::size_t start = colon == std::string_view::npos || colon >= end ? 0 : colon + 1;
    const std::string_view digits = whole.substr(start, end - start);
    if (digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    // One or two digits are certain here, so the conversion cannot throw.
    if (std::stoi(std::string(digits)) >= limits[field]) return false;
    if (start == 0) return true;
    end = start - 1;
  }
}

// Remembers that TextToDate reported something, whatever the message, so that ReadFileDateTime can
// reject the date.
class TDateComplaints : public TMessageReceiver {
public:
  void Report(TMessageLevel, const std::string&) override { Heard = true; }
  bool Heard = false;
};

// The file form of a date-time: the date, and after a blank the time of day. False for a text
// that is no such date-time (an impossible date or time included).
bool ReadFileDateTime(std::string_view text, double& value) {
  const std::size_t blank = text.find(' ');
  const std::string_view datePart = text.substr(0, blank);
  std::string_view timePart = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
  // Cuts off a carriage return left at the end, which the digit check would otherwise refuse.
  timePart = timePart.substr(0, timePart.find('\r'));
  if (!ValidTimeOfDay(timePart)) return false;
  TDateComplaints complaints;
  double date = 0;
  try {
    date = TextToDate(datePart, ifFile, &complaints);
  } catch (const EConvertError&) {
    return false;
  }
  // A date of 0 counts as no date, in line with WriteDateTime, which stores the value 0 as an
  // empty text.
  if (complaints.Heard || date == 0) return false;
  // Before 1899-12-30 the day counts towards zero and the time of day lies below it, as the date-time
  // text is written.
  const double time = TextToTime(timePart, ifFile);
  // With 06:00 being 0.25, day 2 gives 2.25, while day -2 gives -2.25 and not -1.75.
  value = date < 0 ? date - time : date + time;
  return true;
}

} // namespace

// RWEnum makes the key from the type name without its "T", so the state is stored as
// "WindowState".
const TEnumInfo WindowStateInfo{"TWindowState", WindowStateNames};

// RWMenuItem stores under this key; a different result would leave the values in existing files
// unread.
std::string MenuItemKey(std::string_view componentName) { return DelLastNumber(componentName); }

// The key for RWComboBox and RWCheckBox, with the same bond to existing files.
std::string ControlKey(std::string_view componentName) { return ComponentNameToOptionName(componentName); }

TDIniFile::TDIniFile(std::string fileName) : TDFile({}) {
  SetFileName(fileName);
  // SetFileName ends in Clear, which marks the contents as unsaved. Without this line the
  // destructor would write a file that nobody changed.
  Saved = true;
}

// The last save belongs here: when the base class destructor runs, this class's own part is
// already gone. The timer is stopped first so that no automatic save comes in between.
TDIniFile::~TDIniFile() {
  StopAutoSave();
  if (!Saved) Save();
}

// A new name drops what is in memory, unsaved changes included, and lets every registered handler
// read from the new file. The same name does nothing.
void TDIniFile::SetFileName(const std::string& name) {
  if (name == FileName) return;
  FileName = name;
  RWFile(false);
}

// Returns true for a missing file too, which simply means empty settings. False goes together with
// ReadFailed, which later keeps SaveToFile from writing over that file.
bool TDIniFile::LoadFromFile(const std::string& name) {
  if (!name.empty()) FileName = name;
  // A failed load is not tried again by every read that follows: one message is enough.
  Loaded = true;
  // What is in memory now counts as what the file holds, so reading alone causes no save.
  Saved = true;
  ReadFailed = false;
  const TWriteTarget where = ResolveWriteTarget(FileName);
  if (where.Kind == wkForeignLink || where.Kind == wkNotAFile) {
    if (where.Kind == wkForeignLink)
      Warning("The settings file %1 is a link to %2, which is not a file of the same kind; the defaults are "
              "used and nothing is saved to it.",
              {DisplayPath(FileName), DisplayPath(where.LinkTarget)});
    else
      Warning(
          "The settings file %1 is a folder or a device, not a file; the defaults are used and nothing is "
          "saved to it.",
          {DisplayPath(FileName)});
    ReadFailed = true;
    return false;
  }
  if (!FileExistsEx(FileName)) return true;
  std::string text;
  if (!ReadStringFromFile(FileName, text)) {
    ReadFailed = true;
    return false;
  }
  ParseText(text);
  return true;
}

// Adds to SectionList without emptying it; RWFile clears it before a reload. Line ends may be CR
// LF, CR or LF. Lines before the first section are dropped, blanks are kept as they stand, and
// repeated sections or keys all stay in the list.
void TDIniFile::ParseText(std::string_view text) {
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = n;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end < n && text[end] == '\r' && pos < n && text[pos] == '\n') ++pos;
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      // A missing "]" is tolerated: "[Options" opens the same section as "[Options]".
      if (!name.empty() && name.back() == ']') name.remove_suffix(1);
      SectionList.push_back({std::string(name), {}});
    } else if (!SectionList.empty()) {
      // Only the first "=" divides, so "Key=a=b" has the value "a=b". A line without one becomes a
      // key with an empty value.
      const auto eq = line.find('=');
      if (eq == std::string_view::npos)
        SectionList.back().Keys.push_back({std::string(line), {}});
      else
        SectionList.back().Keys.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    }
  }
}

// The counterpart of ParseText. Blank lines are made anew between the sections, and a key that was
// read without "=" is written with one.
std::string TDIniFile::Text() {
  EnsureLoaded();
  std::string text = "\r\n";
  for (std::size_t i = 0; i < SectionList.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += "[" + SectionList[i].Name + "]\r\n";
    for (const auto& key : SectionList[i].Keys) {
      text += key.Name;
      text += '=';
      text += key.Value;
      text += "\r\n";
    }
  }
  return text;
}

bool TDIniFile::SaveToFile(const std::string& name) {
  // ReadFailed is known only after EnsureLoaded has run. Saving under another name stays possible,
  // as that does not touch the unreadable file.
  EnsureLoaded();
  // A file that exists but could not be read must not be overwritten with what little is in memory.
  if (ReadFailed && (name.empty() || name == FileName)) return false;
  if (!name.empty()) FileName = name;
  // A failed write leaves Saved false, so the changes still count as unsaved.
  Saved = WriteStringToFile(FileName, Text(), false, 1);
  return Saved;
}

// Makes emptiness the current contents: Loaded keeps the next read from bringing the file back,
// and Saved false has the empty state written by a later save.
void TDIniFile::Clear() {
  SectionList.clear();
  SectionList.shrink_to_fit();
  Loaded = true;
  Saved = false;
}

void TDIniFile::RWFile(bool save) {
  if (!save) {
    Clear();
    // Takes back what Clear has set, so that the first read by a handler loads the file again.
    Loaded = false;
  }
  // By index: a handler may register or unregister others.
  for (std::size_t i = 0; i < Handlers.size(); ++i) Handlers[i](save);
  // Only now have the handlers put their current values into memory.
  if (save) Save();
}

// Compares in exact letter case and gives the first section of that name, or -1.
std::int32_t TDIniFile::SectionIndex(std::string_view section) {
  EnsureLoaded();
  for (std::size_t i = 0; i < SectionList.size(); ++i)
    if (SectionList[i].Name == section) return static_cast<std::int32_t>(i);
  return -1;
}

// Accepts the -1 of SectionIndex and passes it on, so callers can chain the two without a check of
// their own.
std::int32_t TDIniFile::KeyIndex(std::int32_t sectionIndex, std::string_view ident) {
  EnsureLoaded();
  if (sectionIndex < 0 || sectionIndex >= static_cast<std::int32_t>(SectionList.size())) return -1;
  const auto& keys = SectionList[static_cast<std::size_t>(sectionIndex)].Keys;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].Name == ident) return static_cast<std::int32_t>(i);
  return -1;
}

bool TDIniFile::ValueExists(std::string_view section, std::string_view ident) {
  return KeyIndex(SectionIndex(section), ident) >= 0;
}

void TDIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  // The index stays valid through the loop, since only keys are removed and no section moves.
  const auto s = SectionIndex(section);
  // A key the file holds twice would be found again by the next read: every copy goes.
  for (auto k = KeyIndex(s, ident); k >= 0; k = KeyIndex(s, ident)) {
    auto& keys = SectionList[static_cast<std::size_t>(s)].Keys;
    keys.erase(keys.begin() + k);
  }
}

void TDIniFile::EraseSection(std::string_view section) {
  const auto s = SectionIndex(section);
  // The heading stays in the list and keeps its place in the file; only its keys go.
  if (s >= 0) SectionList[static_cast<std::size_t>(s)].Keys.clear();
}

// Null means that the key is missing, while an empty value gives a pointer to an empty text. The
// pointer holds only until sections or keys are added or removed.
std::string* TDIniFile::Find(std::string_view section, std::string_view ident) {
  const auto s = SectionIndex(section);
  const auto k = KeyIndex(s, ident);
  return k < 0 ? nullptr : &SectionList[static_cast<std::size_t>(s)].Keys[static_cast<std::size_t>(k)].Value;
}

// Finds the place for a value and creates the section and the key when missing, each at the end.
// The caller must assign at once, because a later addition can move the text.
std::string& TDIniFile::Slot(std::string_view section, std::string_view ident) {
  EnsureLoaded();
  // Must come after EnsureLoaded: loading sets Saved to true and would hide the change that
  // follows.
  Saved = false;
  auto s = SectionIndex(section);
  if (s < 0) {
    SectionList.push_back({std::string(section), {}});
    s = static_cast<std::int32_t>(SectionList.size() - 1);
  }
  // Taken only after a new section has been added, which may move all the others.
  auto& keys = SectionList[static_cast<std::size_t>(s)].Keys;
  const auto k = KeyIndex(s, ident);
  if (k >= 0) return keys[static_cast<std::size_t>(k)].Value;
  keys.push_back({std::string(ident), {}});
  return keys.back().Value;
}

// The default is for a missing key only; a stored empty text is returned as it is. The number
// readers treat empty like missing.
std::string TDIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) {
  const std::string* value = Find(section, ident);
  return value ? *value : std::string(def);
}

void TDIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  Slot(section, ident) = std::string(value);
}

bool TDIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) {
  const std::string* value = Find(section, ident);
  if (!value || value->empty()) return def;
  // Commas are removed first, and any number other than 0 is true.
  return StringToInteger(DelChar(*value, ',')) != 0;
}

void TDIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

std::int32_t TDIniFile::ReadInteger(std::string_view section, std::string_view ident, std::int32_t def) {
  const std::string* value = Find(section, ident);
  if (!value || value->empty()) return def;
  return StringToInteger(DelChar(*value, ','));
}

void TDIniFile::WriteInteger(std::string_view section, std::string_view ident, std::int32_t value) {
  WriteString(section, ident, NumberToText(value, ofFile));
}

std::int64_t TDIniFile::ReadInt64(std::string_view section, std::string_view ident, std::int64_t def) {
  const std::string* value = Find(section, ident);
  if (!value || value->empty()) return def;
  return StringToInteger64(DelChar(*value, ','));
}

void TDIniFile::WriteInt64(std::string_view section, std::string_view ident, std::int64_t value) {
  WriteString(section, ident, NumberToText(value, ofFile));
}

// Callers must be ready for EConvertError; the RW methods go through CheckedFloat instead.
long double TDIniFile::ReadFloat(std::string_view section, std::string_view ident, long double def) {
  const std::string* value = Find(section, ident);
  if (!value || value->empty()) return def;
  // The file form, read as an expression; a text that cannot be evaluated raises the conversion error.
  return TextToReal(*value, false, nullptr, -1.1e4932L, def, 1.1e4932L);
}

void TDIniFile::WriteFloat(std::string_view section, std::string_view ident, long double value) {
  WriteString(section, ident, RealToText(value, ofFile));
}

double TDIniFile::ReadDateTime(std::string_view section, std::string_view ident, double def) {
  const std::string text = ReadString(section, ident, "~");
  if (text == "~") return 0;
  if (text.empty()) return def;
  double value = 0;
  if (ReadFileDateTime(text, value)) return value;
  ReportBadValue(section, ident, text, bvUnreadable);
  return def;
}

void TDIniFile::WriteDateTime(std::string_view section, std::string_view ident, double value) {
  WriteString(section, ident, value == 0 ? std::string() : DateTimeText(value, -3, ofFile));
}

// When reading, the present content of the variable is the default, so a missing key leaves it
// unchanged. Callers set their default before the call; the RWNum methods work the same way.
void TDIniFile::RWBool(std::string_view section, std::string_view ident, bool save, bool& value) {
  if (save)
    WriteBool(section, ident, value);
  else
    value = ReadBool(section, ident, value);
}

// True is stored as 1 but read back as 255, so the result must be tested against 0 and not
// compared with 1.
void TDIniFile::RWByteBool(std::string_view section, std::string_view ident, bool save, std::uint8_t& value) {
  if (save)
    WriteBool(section, ident, value != 0);
  else
    value = ReadBool(section, ident, value != 0) ? 255 : 0;
}

void TDIniFile::RWNum(std::string_view section, std::string_view ident, bool save, std::int32_t& value) {
  if (save)
    WriteInteger(section, ident, value);
  else
    value = ReadInteger(section, ident, value);
}

// Goes through 64 bits because the upper half of the range does not fit a signed 32-bit number.
// The mask keeps the low 32 bits: a stored -1 is read as 4294967295.
void TDIniFile::RWNum(std::string_view section, std::string_view ident, bool save, std::uint32_t& value) {
  if (save)
    WriteInt64(section, ident, static_cast<std::int64_t>(value));
  else
    value = static_cast<std::uint32_t>(ReadInt64(section, ident, static_cast<std::int64_t>(value)) & 0xFFFFFFFF);
}

void TDIniFile::RWNum(std::string_view section, std::string_view ident, bool save, std::int64_t& value) {
  if (save)
    WriteInt64(section, ident, value);
  else
    value = ReadInt64(section, ident, value);
}

void TDIniFile::RWNum(std::string_view section, std::string_view ident, bool save, double& value) {
  long double wide = value;
  RWNum(section, ident, save, wide);
  value = static_cast<double>(wide);
}

void TDIniFile::RWNum(std::string_view section, std::string_view ident, bool save, long double& value) {
  if (save)
    WriteFloat(section, ident, value);
  else
    value = CheckedFloat(section, ident, value);
}

void TDIniFile::RWDateTime(std::string_view section, std::string_view ident, bool save, double& value) {
  if (save)
    WriteDateTime(section, ident, value);
  else
    value = ReadDateTime(section, ident, value);
}

// Treats an empty value like a missing one, so that ReadRange passes over it without a message.
const std::string* TDIniFile::Stored(std::string_view section, std::string_view ident) {
  const std::string* value = Find(section, ident);
  return value && !value->empty() ? value : nullptr;
}

long double TDIniFile::CheckedFloat(std::string_view section, std::string_view ident, long double def) {
  // The objects that keep their options read them while windows are made: a value that cannot be
  // read there is the default, said once, not a conversion error that nobody catches.
  try {
    return ReadFloat(section, ident, def);
  } catch (const EConvertError&) {
    // Find cannot give null here: ReadFloat raises the error only for a value that is present and
    // not empty.
    ReportBadValue(section, ident, *Find(section, ident), bvUnreadable);
    return def;
  }
}

// Only counts and warns. Choosing the default is left to the caller, and the stored text is not
// altered.
void TDIniFile::ReportBadValue(std::string_view section, std::string_view ident, std::string_view value,
                               TBadValue kind) {
  ++BadValues;
  const std::string key = "[" + std::string(section) + "] " + std::string(ident);
  Warning(kind == bvOutOfRange ? "Value %1 of %2 in file %3 is out of range; the default is used."
                               : "Value %1 of %2 in file %3 cannot be read; the default is used.",
          {std::string(value), key, FileName});
}

// Sets value only when it returns true. A missing or empty entry gives false silently, a bad one
// with a message. The comparison is made in 64 bits, so 4294967297 is out of range for a 32-bit
// setting instead of wrapping round to 1.
bool TDIniFile::ReadRange(std::string_view section, std::string_view ident, std::int64_t min,
                          std::int64_t max, std::int64_t& value) {
  const std::string* text = Stored(section, ident);
  if (!text) return false;
  std::int64_t read = 0;
  const TScan scan = ScanWholeNumber(*text, read);
  if (scan == TScan::NotNumber) {
    ReportBadValue(section, ident, *text, bvUnreadable);
    return false;
  }
  if (scan == TScan::TooLarge || read < min || read > max) {
    ReportBadValue(section, ident, *text, bvOutOfRange);
    return false;
  }
  value = read;
  return true;
}

// The limits apply to reading only; saving writes the value as it is. A refused value leaves the
// variable at its default.
void TDIniFile::RWRange(std::string_view section, std::string_view ident, bool save, std::int32_t& value,
                        std::int32_t min, std::int32_t max) {
  if (save) {
    WriteInteger(section, ident, value);
    return;
  }
  std::int64_t read = 0;
  if (ReadRange(section, ident, min, max, read)) value = static_cast<std::int32_t>(read);
}

// Unlike the unsigned RWNum, which masks, this refuses a stored -1 as out of range.
void TDIniFile::RWRange(std::string_view section, std::string_view ident, bool save, std::uint32_t& value,
                        std::uint32_t min, std::uint32_t max) {
  if (save) {
    WriteInt64(section, ident, static_cast<std::int64_t>(value));
    return;
  }
  std::int64_t read = 0;
  if (ReadRange(section, ident, min, max, read)) value = static_cast<std::uint32_t>(read);
}

void TDIniFile::RWString(std::string_view section, std::string_view ident, bool save, std::string& value) {
  if (save)
    WriteString(section, ident, value);
  else
    value = ReadString(section, ident, value);
}

void TDIniFile::RWEscapedString(std::string_view section, std::string_view ident, bool save, std::string& value) {
  if (save) {
    // Without a stored value nothing is assigned: the default is plain text and must not go
    // through UnescapeString.
    WriteString(section, ident, EscapeString(value));
  } else if (const std::string* stored = Find(section, ident)) {
    value = UnescapeString(*stored);
  }
}

// Stores the name of the value under a key made from the type name. Reading takes a name in any
// letter case or a number below the count of names; with three names "1" is the second, "7" is out
// of range and "-1" is unreadable.
void TDIniFile::RWEnum(std::string_view section, const TEnumInfo& info, bool save, std::uint8_t& value) {
  std::string_view key = info.TypeName;
  if (!key.empty() && key.front() == 'T') key.remove_prefix(1);
  // A value beyond the names is written as its number instead of reading past the end of the list.
  const std::string current =
      value < info.Names.size() ? std::string(info.Names[value]) : std::to_string(static_cast<unsigned>(value));
  if (save) {
    WriteString(section, key, current);
    return;
  }
  // For a missing key this is the name of the present value, which the loop below finds again, so
  // nothing changes.
  const std::string text = ReadString(section, key, current);
  if (text.empty()) return;
  for (std::size_t i = 0; i < info.Names.size(); ++i)
    if (SameText(text, info.Names[i])) {
      value = static_cast<std::uint8_t>(i);
      return;
    }
  // A number must name a value: anything else would be used as an index into the value names.
  std::int64_t number = 0;
  const TScan scan =
      text.front() >= '0' && text.front() <= '9' ? ScanWholeNumber(text, number) : TScan::NotNumber;
  if (scan == TScan::Number && number >= 0 && static_cast<std::uint64_t>(number) < info.Names.size())
    value = static_cast<std::uint8_t>(number);
  else
    ReportBadValue(section, key, text, scan == TScan::NotNumber ? bvUnreadable : bvOutOfRange);
}

// The variants ending in F return the result: reading uses only def and saving only value, which
// comes back unchanged.
bool TDIniFile::RWBoolF(std::string_view section, std::string_view ident, bool save, bool def, bool value) {
  if (!save) return ReadBool(section, ident, def);
  WriteBool(section, ident, value);
  return value;
}

std::int32_t TDIniFile::RWNumF(std::string_view section, std::string_view ident, bool save, std::int32_t def,
                               std::int32_t value) {
  if (!save) return ReadInteger(section, ident, def);
  WriteInteger(section, ident, value);
  return value;
}

std::int64_t TDIniFile::RWNumF(std::string_view section, std::string_view ident, bool save, std::int64_t def,
                               std::int64_t value) {
  if (!save) return ReadInt64(section, ident, def);
  WriteInt64(section, ident, value);
  return value;
}

long double TDIniFile::RWNumF(std::string_view section, std::string_view ident, bool save, long double def,
                              long double value) {
  if (!save) return CheckedFloat(section, ident, def);
  WriteFloat(section, ident, value);
  return value;
}

void TDIniFile::RWStringF(std::string_view section, std::string_view ident, std::string& result, bool save,
                          std::string_view def, std::string_view value) {
  if (save) {
    // The parameter value must not be a view of result: this assignment may replace the text that
    // WriteString reads next. RWComboBox passes a copy for that reason.
    result = std::string(value);
    WriteString(section, ident, value);
  } else {
    result = ReadString(section, ident, def);
  }
}

// Stores the placement under the form's own name as the section. Reading first sets Position to
// poDesigned, so the tests of Position below make a difference only when saving.
void TDIniFile::RWFormPos(TFormPlacement& form, bool save) {
  if (!save) {
    form.DefaultMonitor = dmDesktop;
    form.Position = poDesigned;
  }
  // Works on a copy, so that saving a minimized window as normal does not change the window
  // itself.
  TWindowState state = form.WindowState;
  if (Sizeable(form)) {
    if (save && state == wsMinimized) state = wsNormal;
    RWEnum(form.Name, WindowStateInfo, save, state);
    if (save && form.WindowState == wsMaximized) return; // the last normal bounds stay in the file
  }
  if (form.Position != poDefault && form.Position != poDefaultSizeOnly && Sizeable(form)) {
    RWNum(form.Name, "Width", save, form.Width);
    RWNum(form.Name, "Height", save, form.Height);
  }
  if (form.Position == poDesigned || form.Position == poDefaultSizeOnly) {
    if (!save) {
      // A file without a position puts the form at its default place, whereas a missing size
      // leaves the present one.
      form.Left = form.DefaultLeft;
      form.Top = form.DefaultTop;
    }
    RWNum(form.Name, "Left", save, form.Left);
    RWNum(form.Name, "Top", save, form.Top);
  }
  // Handed to the form only after its bounds have been read.
  if (!save && Sizeable(form)) form.WindowState = state;
}

void TDIniFile::RWMenuItem(std::string_view section, std::string_view componentName, bool save, bool& checked) {
  RWBool(section, MenuItemKey(componentName), save, checked);
}

void TDIniFile::RWComboBox(std::string_view section, TComboBoxState& comboBox, bool save) {
  const std::string key = ControlKey(comboBox.Name);
  // A pure drop-down list is stored by the index of its item, one with an editable text by that
  // text.
  if (comboBox.DropDownList)
    comboBox.ItemIndex = RWNumF(section, key, save, comboBox.ItemIndex, comboBox.ItemIndex);
  else
    RWStringF(section, key, comboBox.Text, save, comboBox.Text, std::string(comboBox.Text));
}

void TDIniFile::RWCheckBox(std::string_view section, std::string_view componentName, bool save, bool& checked) {
  checked = RWBoolF(section, ControlKey(componentName), save, checked, checked);
}

// Calls the handler at once so that its object starts with the stored values. It is entered in the
// list before that, so it can already be found there during the call. Registering twice makes two
// entries.
void TDIniFile::RegisterRW(TRWOptions handler) {
  if (!handler) return;
  MainLogAdd("RegisterRW " + AddressText(handler), mlDebug);
  Handlers.push_back(handler);
  handler(false);
}

void TDIniFile::UnregisterRW(TRWOptions handler) {
  if (!handler) return;
  MainLogAdd("UnregisterRW " + AddressText(handler), mlDebug);
  // The object's last values go into memory here, and into the file only with a later save. The
  // object must therefore still be intact when it unregisters.
  handler(true);
  // The object is compared too: two objects of one class must not unregister each other.
  for (auto it = Handlers.begin(); it != Handlers.end(); ++it)
    if (*it == handler) {
      // Erasing makes the iterator invalid, so the search ends here; of two equal entries one
      // remains.
      Handlers.erase(it);
      return;
    }
}

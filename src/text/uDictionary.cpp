#include "text/uDictionary.h"

#include <algorithm>
#include <cstdlib>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "text/uCSVFile.h"
#include "text/uCharTable.h"
#include "text/uSorts.h"
#include "text/uStrings.h"

namespace {

// Not owned: the destructor of the installed dictionary resets it, so Translate does not reach a
// destroyed object.
TDictionary* installed = nullptr;

// Length in bytes of the UTF-8 sequence that starts text (1 for a stray byte).
std::size_t FirstCharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text counts only the bytes that are there.
  return std::min(length, text.size());
}

std::string_view LeadingChar(std::string_view text) {
  return text.substr(0, FirstCharLength(text));
}

// A phrase is replaced only as a whole word: no letter, "_" or byte of a non-ASCII character may
// touch it, and a "/" before it marks a path or an abbreviation that stays.
bool BoundaryBefore(std::string_view text, std::size_t hit) {
  if (hit == 0) return true;
  const char c = text[hit - 1];
  // A digit is a boundary, so a phrase right after "3" is replaced, while the "h" of "km/h" stays.
  return CharClass(c) != ccLetter && c != '/' && static_cast<unsigned char>(c) < 128;
}

bool BoundaryAfter(std::string_view text, std::size_t end) {
  if (end >= text.size()) return true;
  const char c = text[end];
  return CharClass(c) != ccLetter && static_cast<unsigned char>(c) < 128;
}

// The accelerator key of a caption ("&File" gives 'F'), 0 for none.
char AcceleratorOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&') {
      if (text[i + 1] != '&') return text[i + 1];
      ++i;
    }
  return 0;
}

bool AsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A translated caption gets an accelerator again: on the letter of the English one where the
// translation has it (at the start of a word first), else on its first letter or digit. A "&" of
// the translation itself is doubled, so it stays a character.
std::string WithAccelerator(std::string_view translated, char key) {
  std::size_t at = std::string_view::npos;
  for (int pass = 0; pass < 3 && at == std::string_view::npos; ++pass)
    for (std::size_t i = 0; i < translated.size(); ++i) {
      const char c = translated[i];
      if (!AsciiAlnum(c)) continue;
      const bool wordStart = i == 0 || !AsciiAlnum(translated[i - 1]);
      const bool match = pass == 2 || (AsciiLower(c) == AsciiLower(key) && (pass == 1 || wordStart));
      if (match) {
        at = i;
        break;
      }
    }
  std::string out;
  out.reserve(translated.size() + 2);
  for (std::size_t i = 0; i < translated.size(); ++i) {
    if (i == at) out += '&';
    out += translated[i];
    if (translated[i] == '&') out += '&';
  }
  return out;
}

} // namespace

TDictionary::TDictionary(std::string languagesDir)
    : LanguagesDir(languagesDir.empty() ? WorkDir() + "Languages/" : std::move(languagesDir)),
      DefaultLanguageName(SystemLanguageName()) {
  if (!LanguagesDir.empty() && LanguagesDir.back() != '/') LanguagesDir.push_back('/');
  LoadLanguageList();
}

TDictionary::~TDictionary() {
  if (installed == this) installed = nullptr;
}

void TDictionary::Attach(TDIniFile& ini) {
  Ini = &ini;
  ini.RegisterRW(RWHandler<&TDictionary::RWLanguage>(*this));
}

void TDictionary::Detach() {
  if (!Ini) return;
  Ini->UnregisterRW(RWHandler<&TDictionary::RWLanguage>(*this));
  Ini = nullptr;
}

void TDictionary::LoadLanguageList() {
  LanguageNames.clear();
  if (::access(LanguagesDir.c_str(), R_OK | X_OK) == 0) {
    TArrayOfString files;
    ReadDir(files, LanguagesDir, false, false, true, {"csv"});
    for (const auto& file : files) LanguageNames.push_back(DelFileExt(ExtractFileName(file)));
  }
  LanguageCount = static_cast<std::int32_t>(LanguageNames.size());
}

void TDictionary::RWLanguage(bool save) {
  if (!Ini) return;
  if (save) {
    // The name is stored, not the index, which can shift when language files are added or removed.
    Ini->WriteString("Options", "Language", LanguageName(LanguageIndex));
    return;
  }
  // -2 matches no menu index, so no item is marked as the default when the desktop's language has
  // no file.
  DefaultLanguageIndex = -2;
  if (DefaultLanguageName == "English") DefaultLanguageIndex = -1;
  for (std::int32_t i = 0; i < LanguageCount && DefaultLanguageIndex == -2; ++i)
    if (SameText(LanguageNames[static_cast<std::size_t>(i)], DefaultLanguageName)) DefaultLanguageIndex = i;
  const std::string value = Ini->ReadString("Options", "Language", DefaultLanguageName);
  // A stored name without a file ends as -1, English, and a save after that writes "English"
  // unless another language is selected.
  std::int32_t index = -1;
  for (std::int32_t i = 0; i < LanguageCount && index < 0; ++i)
    if (SameText(LanguageNames[static_cast<std::size_t>(i)], value)) index = i;
  SelectLanguage(index);
}

std::string TDictionary::LanguageName(std::int32_t index) const {
  if (index < 0) return "English";
  if (index >= LanguageCount) return "Unknown";
  return LanguageNames[static_cast<std::size_t>(index)];
}

void TDictionary::SelectLanguage(std::int32_t index) {
  // Choosing English keeps the loaded entries, so going from language 2 to -1 and back to 2 reads
  // no file. A failed load is likewise not retried by selecting the same language again.
  LanguageIndex = index;
  // Another language than the one read is read afresh at its first use, so the choice takes effect
  // at once.
  if (Active() && LoadState != 0 && index != LoadedIndex) {
    LoadState = 0;
    DictEntries.clear();
    SearchOrder.clear();
    EntryCount = 0;
  }
}

std::vector<TLanguageMenuItem> TDictionary::LanguageMenuItems() {
  std::vector<TLanguageMenuItem> items;
  if (LanguageCount <= 0) return items;
  for (std::int32_t i = -1; i < LanguageCount; ++i) {
    TLanguageMenuItem item;
    item.Index = i;
    item.Caption = NativeLanguageName(LanguageName(i));
    if (i == DefaultLanguageIndex) item.Caption += " (" + TranslateText("Default") + ")";
    item.Checked = i == LanguageIndex || (i == -1 && !Active());
    items.push_back(std::move(item));
  }
  return items;
}

void TDictionary::LoadDictionary(const std::string& fileName) {
  // Set before the early returns, so a file that cannot be read is tried once and not again for
  // every text.
  LoadState = 1;
  LoadedIndex = LanguageIndex;
  DictEntries.clear();
  EntryCount = 0;
  // A missing or unreadable file leaves the texts in English without a question to the user.
  if (::access(fileName.c_str(), R_OK) != 0) return;
  TCSVFile csv(2);
  if (!csv.Open(fileName)) return;
  TArrayOfString fields;
  while (!csv.Eof()) {
    csv.ReadRecord(fields);
    // ReadRecord gives empty fields when only blank lines are left before the end, and those must
    // not become an entry.
    if (fields.size() < 2 || fields[0].empty()) continue;
    DictEntries.push_back({std::move(fields[0]), std::move(fields[1])});
  }
  csv.Close();
  EntryCount = static_cast<std::int32_t>(DictEntries.size());
  // The longest English phrase is tried first, so "Round Robin" wins over "Round" inside it.
  SearchOrder.resize(DictEntries.size());
  std::vector<std::uint32_t> keys(DictEntries.size());
  for (std::size_t i = 0; i < DictEntries.size(); ++i) {
    SearchOrder[i] = static_cast<std::int32_t>(i);
    // Subtracting the length turns longest first into ascending order: the 11 bytes of "Round
    // Robin" give a smaller key than the 5 of "Round".
    keys[i] = UINT32_MAX - static_cast<std::uint32_t>(DictEntries[i].Source.size());
  }
  SortUnsigned(true, false, SearchOrder, keys);
  LoadState = 2;
}

std::string TDictionary::TranslateText(std::string_view text) {
  if (!Active()) return std::string(text);
  if (LoadState == 0) LoadDictionary(LanguagesDir + LanguageName(LanguageIndex) + ".csv");
  if (LoadState != 2) return std::string(text);
  const char key = AcceleratorOf(text);
  if (key == 0) return ReplacePhrases(text, false);
  // A caption with an access key keeps one: the language file's own choice for the whole caption
  // ("&File;&Datei"), else one placed on the translation.
  for (const TDictEntry& entry : DictEntries)
    if (entry.Source == text && AcceleratorOf(entry.Target) != 0) return entry.Target;
  return WithAccelerator(ReplacePhrases(text, false), key);
}

std::string TDictionary::UntranslatedRest(std::string_view text) {
  if (Active() && LoadState == 0) LoadDictionary(LanguagesDir + LanguageName(LanguageIndex) + ".csv");
  // Without loaded entries SearchOrder is empty, and only the accelerator marks are removed.
  return ReplacePhrases(text, true);
}

std::string TDictionary::ReplacePhrases(std::string_view text, bool blank) const {
  std::string d = RemoveAccelerators(text);
  std::string upper = AsciiUpperCase(d);
  // The translated parts are the language's own words: a shorter English phrase must not be found
  // in them again ("Reorder Lots" gives "Lose neu ordnen", whose "Lose" is no English "lose").
  std::vector<char> done(d.size(), 0);
  for (const std::int32_t index : SearchOrder) {
    const TDictEntry& entry = DictEntries[static_cast<std::size_t>(index)];
    const std::string key = AsciiUpperCase(entry.Source);
    if (key.empty()) continue;
    std::size_t pos = 0;
    while (pos + 1 < d.size()) {
      const std::size_t hit = upper.find(key, pos);
      if (hit == std::string::npos) break;
      const std::size_t end = hit + key.size();
      if (!BoundaryBefore(d, hit) || !BoundaryAfter(d, end) ||
          std::find(done.begin() + static_cast<std::ptrdiff_t>(hit), done.begin() + static_cast<std::ptrdiff_t>(end),
                    1) != done.begin() + static_cast<std::ptrdiff_t>(end)) {
        pos = end;
        continue;
      }
      // A blank stands for a translated phrase: it is no letter, so the words around it keep their
      // boundaries.
      std::string replacement = blank ? std::string(" ") : entry.Target;
      if (hit == 0 && !replacement.empty() && !blank) {
        const std::string_view first = LeadingChar(d);
        const std::string_view newFirst = LeadingChar(replacement);
        if (newFirst != first && UpperCaseCP(first) == first)
          replacement = UpperCaseCP(newFirst) + replacement.substr(newFirst.size());
      }
      d.replace(hit, key.size(), replacement);
      upper.replace(hit, key.size(), AsciiUpperCase(replacement));
      done.erase(done.begin() + static_cast<std::ptrdiff_t>(hit), done.begin() + static_cast<std::ptrdiff_t>(end));
      done.insert(done.begin() + static_cast<std::ptrdiff_t>(hit), replacement.size(), 1);
      pos = hit + replacement.size();
    }
  }
  return d;
}

void TDictionary::TranslateTexts(std::span<std::string> texts, std::int32_t lastIndex) {
  // lastIndex is inclusive; a negative one changes nothing, and one past the span is cut to its
  // end.
  for (std::int32_t i = 0; i <= lastIndex && static_cast<std::size_t>(i) < texts.size(); ++i)
    texts[static_cast<std::size_t>(i)] = TranslateText(texts[static_cast<std::size_t>(i)]);
}

std::string SystemLanguageName() {
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  // "cs_CZ.UTF-8" becomes "cs_CZ", and "C.UTF-8" becomes "C", which counts as English.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "English";
  const icu::Locale locale(name.c_str());
  icu::UnicodeString display;
  locale.getDisplayLanguage(icu::Locale::getEnglish(), display);
  std::string result;
  display.toUTF8String(result);
  return result.empty() ? "English" : result;
}

std::string NativeLanguageName(const std::string& englishName) {
  static std::vector<std::pair<std::string, std::string>> known;
  for (const auto& [english, native] : known)
    if (english == englishName) return native;
  std::string result = englishName;
  std::int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (std::int32_t i = 0; i < count; ++i) {
    const icu::Locale language(locales[i].getLanguage());
    icu::UnicodeString english;
    language.getDisplayLanguage(icu::Locale::getEnglish(), english);
    std::string name;
    english.toUTF8String(name);
    if (name != englishName) continue;
    icu::UnicodeString native;
    language.getDisplayLanguage(language, native);
    if (native.isEmpty()) break;
    // Some languages write their own name in lower case; as a menu item it starts a sentence.
    native.replace(0, 1, icu::UnicodeString(native, 0, 1).toUpper(language));
    result.clear();
    native.toUTF8String(result);
    break;
  }
  known.emplace_back(englishName, result);
  return result;
}

TDictionary* Dictionary() {
  return installed;
}

void SetDictionary(TDictionary* dictionary) {
  installed = dictionary;
}

std::string Translate(std::string_view text) {
  return installed ? installed->TranslateText(text) : std::string(text);
}

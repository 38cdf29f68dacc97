#pragma once
// The translation of user-interface texts. Every text is written in English in the code; a language
// is a two-column file "Languages/<Name>.csv" below the program's folder, and a text is translated
// by replacing the English phrases it contains (longest phrase first, whole words only), so texts
// assembled from pieces and captions with accelerator marks are translated too. Until a dictionary
// is installed, or while English is selected, every text is its own translation, so any unit may
// call Translate from the start.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/uTypes.h"

class TDIniFile;

struct TDictEntry {
  std::string Source;
  std::string Target;
};

// One item of the "Language" menu.
struct TLanguageMenuItem {
  std::int32_t Index = -1; // -1 English, else an index of LanguageNames
  std::string Caption;
  bool Checked = false;
};

class TDictionary {
public:
  // Lists the language files; the setting is read when the dictionary is attached to the options.
  explicit TDictionary(std::string languagesDir = {});
  ~TDictionary();
  TDictionary(const TDictionary&) = delete;
  TDictionary& operator=(const TDictionary&) = delete;

  // Registers the "Language" setting with the options file (which reads it at once); Detach writes
  // it back and unregisters.
  void Attach(TDIniFile& ini);
  void Detach();
  void RWLanguage(bool save);

  void LoadLanguageList();
  std::string TranslateText(std::string_view text);
  // The text with every phrase the dictionary translates blanked out: a letter left in it is English
  // that no entry covers (the check of the language files).
  std::string UntranslatedRest(std::string_view text);
  // Translates texts[0..lastIndex] in place.
  void TranslateTexts(std::span<std::string> texts, std::int32_t lastIndex);
  // "English" for a negative index, "Unknown" beyond the list, else the language's name.
  std::string LanguageName(std::int32_t index) const;
  // Selects a language at run time; its file is read on the next translation.
  void SelectLanguage(std::int32_t index);
  // The items of the "Language" menu: English, then every language file, each named in its own
  // language; none without files.
  std::vector<TLanguageMenuItem> LanguageMenuItems();
  // Whether translation is on (a language file is selected).
  bool Active() const { return LanguageIndex >= 0 && LanguageIndex < LanguageCount; }

  std::string LanguagesDir;
  std::int32_t LanguageIndex = 0;
  TArrayOfString LanguageNames;
  std::int32_t LanguageCount = 0;
  std::int32_t DefaultLanguageIndex = -2;
  // The desktop's language ("Czech", "German", "English"), the default of the setting.
  std::string DefaultLanguageName;
  std::vector<TDictEntry> DictEntries;
  std::int32_t EntryCount = 0;
  std::uint8_t LoadState = 0; // 0 nothing loaded, 1 loading started or failed, 2 loaded
  std::vector<std::int32_t> SearchOrder;

private:
  void LoadDictionary(const std::string& fileName);
  // Replaces the phrases of the loaded entries; blanks them instead when blank is set.
  std::string ReplacePhrases(std::string_view text, bool blank) const;
  TDIniFile* Ini = nullptr;
  std::int32_t LoadedIndex = -1;
};

// The English name of the user's language from LC_ALL, LC_MESSAGES or LANG ("Czech" for cs_CZ.UTF-8);
// "English" when none is set or it is the C locale.
std::string SystemLanguageName();

// A language's name in that language ("German" is "Deutsch", "Czech" "Čeština"), capitalised; the
// name itself when the locale data does not know it.
std::string NativeLanguageName(const std::string& englishName);

// The program's dictionary; nullptr removes it (Translate then returns every text unchanged).
TDictionary* Dictionary();
void SetDictionary(TDictionary* dictionary);

std::string Translate(std::string_view text);

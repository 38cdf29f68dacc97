#include "storage/StorageFixture.h"

#include <filesystem>

#include "engine/uTexts.h"
#include "storage/uDIniFile.h"
#include "text/uDictionary.h"

class DictionaryTest : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    std::filesystem::create_directories(Work() + "Languages");
    Put(Work() + "Languages/Czech.csv", "\xEF\xBB\xBF# Czech\n"
                                        "Round;Kolo\n"
                                        "Round Robin;Každý s každým\n"
                                        "File;Soubor\n"
                                        "pairing;párování\n"
                                        "Yes;Ano;extra\n"
                                        "Default;Výchozí\n"
                                        "Rank;Pořadí\n"
                                        "čaj;Tee\n"
                                        "&Window;&Okno\n");
    Put(Work() + "Languages/German.csv", "Round;Runde\nFile;Datei\nReorder Lots;Lose neu ordnen\nLose;Niederlage\n");
  }
  void TearDown() override {
    SetDictionary(nullptr);
    StorageTest::TearDown();
  }
  // A dictionary attached to an options file holding the given language setting.
  std::unique_ptr<TDictionary> Make(const std::string& setting, const std::string& system = "English") {
    Ini = std::make_unique<TDIniFile>(Dir + "options.ini");
    if (!setting.empty()) Ini->WriteString("Options", "Language", setting);
    auto dictionary = std::make_unique<TDictionary>();
    dictionary->DefaultLanguageName = system;
    dictionary->Attach(*Ini);
    return dictionary;
  }
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(DictionaryTest, PhrasesWordsCaseAndAccelerators) {
  auto d = Make("czech");
  ASSERT_EQ(d->LanguageNames, (TArrayOfString{"Czech", "German"}));
  EXPECT_EQ(d->LanguageIndex, 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Round Robin", "Každý s každým"}, // the longer phrase is tried first
      {"Round 3", "Kolo 3"},
      {"Surround", "Surround"}, // inside a word: untouched
      {"a/Round", "a/Round"},   // after "/": untouched
      {"Rounds", "Rounds"},     // a letter after the phrase
      {"Round_x", "Round_x"},   // "_" counts as a letter
      {"&File", "&Soubor"},     // the access key moves onto the translation
      {"&Exit", "&Exit"},       // nothing matches: as it was
      {"Ro&und 3", "&Kolo 3"},  // no "u" in the translation: on its first letter
      {"&Window", "&Okno"},     // the language file's own choice for the whole caption
      {"Tom && &Round", "&Tom && Kolo"}, // "&" in the text stays a character
      {"a && b", "a & b"},      // without an access key "&&" is one "&", as always
      {"Pairing failed", "Párování failed"}, // capitalised at the start of a capitalised text
      {"no pairing", "no párování"},
      {"ROUND", "Kolo"}, // the translation as written
      {"round and Round", "Kolo and Kolo"},
      {"X", "X"},               // a one-character text is never searched
      {"čajRound", "čajRound"}, // a non-ASCII byte before the phrase
      {"čaj", "Tee"},
      {"Yes", "Ano"},
  };
  for (const auto& [english, expected] : cases) EXPECT_EQ(d->TranslateText(english), expected) << english;
  SetDictionary(d.get());
  EXPECT_EQ(Translate("&File"), "&Soubor");
  TranslateCaptions();
  EXPECT_EQ(Caption(ciRank), "Pořadí");
  EXPECT_EQ(Caption(ciLot), "Lot");
  d->SelectLanguage(-1);
  TranslateCaptions();
  EXPECT_EQ(Caption(ciRank), "Rank");
}

TEST_F(DictionaryTest, SettingDefaultAndRunTimeSwitch) {
  auto d = Make("", "German"); // a new user: the desktop's language
  EXPECT_EQ(d->LanguageIndex, 1);
  EXPECT_EQ(d->DefaultLanguageIndex, 1);
  EXPECT_EQ(d->TranslateText("&File"), "&Datei");
  // A translation is not translated again: its "Lose" is German, no English "lose".
  EXPECT_EQ(d->TranslateText("Reorder Lots"), "Lose neu ordnen");
  EXPECT_EQ(d->TranslateText("Lose a Round"), "Niederlage a Runde");
  d->SelectLanguage(0); // read at the next translation
  EXPECT_EQ(d->TranslateText("&File"), "&Soubor");
  const auto items = d->LanguageMenuItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Caption, "English");
  EXPECT_EQ(items[1].Caption, "Čeština"); // each language in its own name
  EXPECT_EQ(items[2].Caption, "Deutsch (Výchozí)");
  EXPECT_TRUE(items[1].Checked);
  d->SelectLanguage(-1);
  EXPECT_EQ(d->TranslateText("&File"), "&File");
  d->Detach();
  EXPECT_EQ(Ini->ReadString("Options", "Language", ""), "English");

  EXPECT_EQ(Make("Klingon", "German")->LanguageIndex, -1); // an unknown setting selects English
  EXPECT_EQ(Make("", "English")->DefaultLanguageIndex, -1);
  EXPECT_EQ(Make("", "French")->DefaultLanguageIndex, -2);
}

TEST_F(DictionaryTest, MissingFilesMeanEnglishWithoutMessages) {
  std::filesystem::remove(Work() + "Languages/Czech.csv");
  TDictionary list;
  list.LanguageNames = {"Czech"}; // the file went away after the listing
  list.LanguageCount = 1;
  list.LanguageIndex = 0;
  EXPECT_EQ(list.TranslateText("&File"), "&File");
  EXPECT_EQ(list.LoadState, 1);
  std::filesystem::remove_all(Work() + "Languages");
  TDictionary none;
  EXPECT_EQ(none.LanguageCount, 0);
  EXPECT_TRUE(none.LanguageMenuItems().empty());
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST(SystemLanguage, NamesFromTheLocale) {
  const char* saved = std::getenv("LANG");
  const std::string keep = saved ? saved : "";
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  const std::vector<std::pair<std::string, std::string>> cases = {{"cs_CZ.UTF-8", "Czech"},
                                                                  {"de_AT", "German"},
                                                                  {"C", "English"},
                                                                  {"", "English"},
                                                                  {"en_GB.UTF-8", "English"}};
  for (const auto& [lang, name] : cases) {
    ::setenv("LANG", lang.c_str(), 1);
    EXPECT_EQ(SystemLanguageName(), name) << lang;
  }
  if (saved)
    ::setenv("LANG", keep.c_str(), 1);
  else
    ::unsetenv("LANG");
}

#include <gtest/gtest.h>

#include <set>

#include "text/uDictionary.h"
#include "uTextScan.h"

TEST(TextScan, FindsTheTextsOfCallsAndMarkedDeclarations) {
  const std::string source = R"(
    // Not a "comment text".
    Warning(Translate("Missing player name."), {name});
    Warning("Cannot open %1.", {std::string("not-a-text")});
    item = menu->addAction(Tr("E&xit"));
    AddItem(help, "WebHomepage1", "Web Homepage", [] { OpenFile("index.html"); });
    Confirmation("Delete " + std::to_string(k) + " round" + PluralSuffix(k) + "?", mbYesNo);
    x = Format("%1 of %2", a); // no text call
    Information("two " "parts");
    // The titles are shown translated.
    const char* Titles[] = {"Confirm", "%1", "Fatal Error"};
    const char* Other[] = {"untouched"};
  )";
  TArrayOfString texts;
  for (const auto& found : ScanSourceText(source, "x.cpp")) texts.push_back(found.Text);
  EXPECT_EQ(texts, (TArrayOfString{"Missing player name.", "Cannot open %1.", "Exit", "Web Homepage",
                                   "Delete", "round", "two parts", "Confirm", "Fatal Error"}));
}

// Every text the program shows (found in its sources) is translated by every shipped language file.
// A failure names the missing texts; tools/zendrik-texts prints them ready to translate.
TEST(LanguageFiles, TranslateEveryTextOfTheProgram) {
  const auto texts = ScanSourceTree(ZENDRIK_SOURCE_DIR "/src");
  ASSERT_GT(texts.size(), 100u);
  for (const char* language : {"Czech", "German"}) {
    TDictionary dictionary(ZENDRIK_SOURCE_DIR "/data/Languages/");
    dictionary.LanguageIndex = -1;
    for (std::int32_t i = 0; i < dictionary.LanguageCount; ++i)
      if (dictionary.LanguageNames[static_cast<std::size_t>(i)] == language) dictionary.SelectLanguage(i);
    ASSERT_GE(dictionary.LanguageIndex, 0) << language;
    std::set<std::string> missing;
    for (const auto& found : texts)
      if (TranslatableText(dictionary.UntranslatedRest(found.Text)))
        missing.insert(found.Where + " \"" + found.Text + "\"");
    EXPECT_GT(dictionary.EntryCount, 100);
    EXPECT_TRUE(missing.empty()) << language << " misses " << missing.size()
                                 << " texts, first: " << *missing.begin();
    for (const auto& text : missing) ADD_FAILURE() << language << ": " << text;
  }
}

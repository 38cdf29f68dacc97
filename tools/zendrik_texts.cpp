// Lists the texts of the program that a language file does not translate yet, ready to be
// translated and appended to the file:
//
//   zendrik-texts SRC_FOLDER Languages/Czech.csv [Languages/German.csv ...]
//
// Each missing text is printed as a record whose translation is still the English text, behind a
// "#" so an untranslated line changes nothing; translate it and remove the "#". Texts of windows
// that code builds without a literal caption are found by the GUI test, which names them the same way.
// The exit code is 1 when a text is missing.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "storage/uFiles.h"
#include "text/uDictionary.h"
#include "uTextScan.h"

namespace {
std::string CsvField(const std::string& text) {
  if (text.find_first_of("\t,;\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}
} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zendrik-texts SRC_FOLDER LANGUAGE.csv...\n");
    return 2;
  }
  const auto texts = ScanSourceTree(argv[1]);
  int missing = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string file = argv[i];
    TDictionary dictionary(ExtractFilePath(std::filesystem::absolute(file).string()));
    dictionary.LanguageNames = {DelFileExt(ExtractFileName(file))};
    dictionary.LanguageCount = 1;
    dictionary.LanguageIndex = 0;
    std::set<std::string> seen, printed;
    std::printf("# %s\n", file.c_str());
    for (const auto& found : texts) {
      if (!TranslatableText(dictionary.UntranslatedRest(found.Text)) || !seen.insert(found.Text).second)
        continue;
      // A line break cannot be part of a record: its lines are translated one by one.
      std::size_t pos = 0;
      while (pos <= found.Text.size()) {
        const std::size_t end = std::min(found.Text.find('\n', pos), found.Text.size());
        const std::string line = found.Text.substr(pos, end - pos);
        if (TranslatableText(dictionary.UntranslatedRest(line)) && printed.insert(line).second)
          std::printf("#%s;%s\n", CsvField(line).c_str(), CsvField(line).c_str());
        pos = end + 1;
      }
      ++missing;
    }
  }
  return missing > 0 ? 1 : 0;
}

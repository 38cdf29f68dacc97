#include "documents/uOpenedFileItem.h"

#include "documents/uMenuModel.h"

#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

std::string LastNamePart(const std::string& fileName) {
  if (fileName.size() < 2) return fileName;
  const auto slash = fileName.rfind('/', fileName.size() - 2);
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string WindowEntryCaption(const TOpenedFileItem& item, std::int32_t index, std::uint32_t nowTick) {
  std::string caption = "&" + NumberToText(index + 1, ofDisplay);
  if (item.Modified) caption += " *";
  caption += " " + MenuText(LastNamePart(item.FileName));
  if (item.Modified)
    caption += " (" +
               DurationText(static_cast<std::uint32_t>(nowTick - item.ModificationTick), ddMinutes, 0, false,
                            ofDisplay) +
               ")";
  if (item.IsNew()) caption += " (" + Translate("New") + ")";
  if (item.ReadOnly) caption += " (" + Translate("Read Only") + ")";
  if (item.Damaged()) caption += " (" + Translate("Damaged") + ")";
  return caption;
}

std::string RepairedSaveQuestion(const TOpenedFileItem& item) {
  constexpr std::size_t shownLines = 12;
  constexpr std::size_t lineLength = 200;
  std::string list;
  std::size_t lines = 0, left = 0;
  for (const std::string& problem : item.LoadProblems) {
    std::size_t start = 0;
    while (start <= problem.size()) {
      const std::size_t end = std::min(problem.find('\n', start), problem.size());
      std::string line = problem.substr(start, end - start);
      start = end + 1;
      if (line.empty()) continue;
      if (lines >= shownLines) {
        ++left;
        continue;
      }
      if (line.size() > lineLength) line = line.substr(0, lineLength) + "...";
      list += "\n" + line;
      ++lines;
    }
  }
  if (left > 0) {
    std::string more = Translate("(%1 more lines)");
    ReplaceAll(more, "%1", NumberToText(static_cast<std::int64_t>(left), ofDisplay));
    list += "\n" + more;
  }
  return Translate("Loading %1 repaired damaged files:") + list + "\n\n" +
         Translate("Save the repaired tournament over these files? \"Save As...\" keeps them as they are.");
}

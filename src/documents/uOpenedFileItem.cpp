#include "documents/uOpenedFileItem.h"

#include "documents/uMenuModel.h"

#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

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
  return caption;
}

#include "documents/uReopen.h"

#include <algorithm>
#include <optional>

#include "platform/uInputDialogs.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uMounts.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

std::string CaptionFromName(std::string_view componentName) {
  while (!componentName.empty() && componentName.back() >= '0' && componentName.back() <= '9')
    componentName.remove_suffix(1);
  std::string caption;
  for (char c : componentName) {
    if (c >= 'A' && c <= 'Z' && !caption.empty()) caption += ' ';
    caption += c;
  }
  return caption;
}

void TReopen::RWOptions(TDIniFile& ini, std::string_view section, bool save) {
  if (!save) Clear();
  std::int32_t count = Count();
  ini.RWNum(section, "Count", save, count);
  count = std::clamp(count, 0, MaxCount);
  if (!save) Limit = 10;
  ini.RWNum(section, "Limit", save, Limit);
  Limit = std::clamp(Limit, 0, MaxCount);
  if (!save) Items.assign(static_cast<std::size_t>(count), TReopenItem{});
  for (std::int32_t i = 0; i < count; ++i)
    ini.RWString(section, std::to_string(i), save, Items[static_cast<std::size_t>(i)].FileName);
}

std::int32_t TReopen::IndexOf(const std::string& fileName) const {
  const std::string canonical = CanonicalFileName(fileName);
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].FileName == fileName || CanonicalFileName(Items[i].FileName) == canonical)
      return static_cast<std::int32_t>(i);
  return -1;
}

void TReopen::AddFile(const std::string& fileName) {
  const std::int32_t found = IndexOf(fileName);
  const std::uint16_t opened =
      found >= 0 ? static_cast<std::uint16_t>(Items[static_cast<std::size_t>(found)].OpenedCount + 1) : 1;
  std::int32_t from = found;
  if (found < 0) {
    from = Count();
    if (Count() < MaxCount) {
      Items.emplace_back();
      // Only while the list is shorter than the limit: the entry that makes it reach the limit
      // gets its menu entry when the menu is rebuilt.
      if (Count() < Limit) MenuCount = std::min(MenuCount + 1, Count());
    }
  }
  const std::int32_t last = std::min(from, Count() - 1);
  std::rotate(Items.begin(), Items.begin() + last, Items.begin() + last + 1);
  Items.front() = TReopenItem{fileName, opened, 1};
}

void TReopen::FileClosed(const std::string& fileName) {
  const std::int32_t found = IndexOf(fileName);
  if (found >= 0 && Items[static_cast<std::size_t>(found)].OpenedCount > 0)
    --Items[static_cast<std::size_t>(found)].OpenedCount;
}

std::uint8_t TReopen::FileState(const std::string& fileName, std::string_view mountTable) {
  const std::string full = FullPath(fileName);
  if (full.size() <= 2) return 0;
  if (DriveKindFromMounts(full, mountTable) != dkFixed) return 1;
  return FileOrDirExists(full) ? 2 : 0;
}

void TReopen::BuildMenu() {
  MenuCount = std::min(Limit, Count());
}

void TReopen::Clear() {
  Items.clear();
  MenuCount = 0;
}

void TReopen::UpdateMenu() {
  if (!Items.empty() && Items.front().OpenedCount == 0)
    for (std::size_t i = 0; i < Items.size(); ++i)
      if (Items[i].OpenedCount > 0)
        std::rotate(Items.begin(), Items.begin() + static_cast<std::ptrdiff_t>(i),
                    Items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  const std::string mounts = MountTableSource ? MountTableSource() : MountTable();
  std::int32_t missing = 0, closed = 0;
  MenuEntries.clear();
  for (std::int32_t i = 0; i < Count(); ++i) {
    TReopenItem& item = Items[static_cast<std::size_t>(i)];
    item.State = FileState(item.FileName, mounts);
    if (item.State == 0) ++missing;
    if (i >= Limit || i >= MenuCount) continue;
    if (item.OpenedCount == 0) ++closed;
    TMenuEntry entry;
    entry.Name = "ReopenItem" + std::to_string(i);
    entry.Caption = (i <= 9 ? "&" : "") + std::to_string(i) + " " + MenuText(DisplayPath(item.FileName));
    if (item.OpenedCount > 1)
      entry.Caption += " (" + NumberToText(std::int32_t{item.OpenedCount}, ofDisplay) + ")";
    entry.Tag = i;
    entry.Picture = item.State;
    entry.Checked = item.OpenedCount > 0;
    MenuEntries.push_back(std::move(entry));
  }
  MenuEntries.push_back(MenuSeparator());
  auto command = [&](const char* name, std::int32_t number, bool enabled, const char* tail) {
    TMenuEntry entry;
    entry.Name = name;
    entry.Caption = Translate(CaptionFromName(name)) + " (" + NumberToText(number, ofDisplay) + ")" + tail;
    entry.Enabled = enabled;
    MenuEntries.push_back(std::move(entry));
    return &MenuEntries.back();
  };
  command("OpenAll1", closed, closed > 0, "")->Visible = ShowOpenAll;
  command("ClearIfNotExists1", missing, missing > 0, "");
  command("ReopenLimit1", Limit, true, "...");
}

bool TReopen::Click(std::string_view name) {
  if (const std::int32_t entry = MenuItemNumber(name, "ReopenItem"); entry >= 0) {
    OpenEntry(entry);
  } else if (name == "OpenAll1") {
    OpenAll();
  } else if (name == "ClearIfNotExists1") {
    ClearIfNotExists();
  } else if (name == "ReopenLimit1") {
    AskLimit();
  } else {
    return false;
  }
  return true;
}

void TReopen::OpenEntry(std::int32_t index) {
  if (index < 0 || index >= Count() || !OnOpen) return;
  // A copy: opening reorders the list.
  const std::string fileName = Items[static_cast<std::size_t>(index)].FileName;
  if (OnOpen(fileName, false) && OnChange) OnChange();
}

void TReopen::OpenAll() {
  std::vector<std::string> closed;
  for (std::int32_t i = 0; i < std::min(Count(), Limit); ++i)
    if (Items[static_cast<std::size_t>(i)].OpenedCount == 0)
      closed.push_back(Items[static_cast<std::size_t>(i)].FileName);
  bool any = false;
  if (OnOpen)
    for (const std::string& name : closed) any = OnOpen(name, false) || any;
  if (any && OnChange) OnChange();
}

void TReopen::ClearIfNotExists() {
  std::erase_if(Items, [](const TReopenItem& item) { return item.State == 0; });
  BuildMenu();
  UpdateMenu();
}

void TReopen::AskLimit() {
  const std::string caption = Translate("Reopen Limit");
  const std::optional<std::int32_t> value = InputDialogs().InputInteger(caption, caption, Limit, 0, MaxCount);
  if (!value) return;
  Limit = std::clamp(*value, 0, MaxCount);
  BuildMenu();
  UpdateMenu();
}

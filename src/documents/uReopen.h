#pragma once
// The list of recently used document files behind the "Reopen" sub-menu: most recent first, at most
// 50, of which the first Limit are shown. It counts how often each listed file is open right now
// (open files move to the top and carry a check mark), marks files that are gone, and is kept in
// the options file. Opening is left to a callback: the list knows nothing about documents.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/uMenuModel.h"

class TDIniFile;

struct TReopenItem {
  std::string FileName;
  std::uint16_t OpenedCount = 0; // open documents using this file now
  std::uint8_t State = 1;        // 0 missing, 1 not tested, 2 exists
};

class TReopen {
public:
  static constexpr std::int32_t MaxCount = 50;

  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  // Reads (after clearing) or writes the list: "Count", "Limit", then "0" .. "Count - 1".
  void RWOptions(TDIniFile& ini, std::string_view section, bool save);
  // A document with this file was opened, or saved under it.
  void AddFile(const std::string& fileName);
  // A document with this file was closed, or saved or moved under another name.
  void FileClosed(const std::string& fileName);
  // Open files to the top, states tested again, the sub-menu's entries and commands refreshed.
  void UpdateMenu();
  // Menu entries for the first min(Limit, Count) files.
  void BuildMenu();
  void Clear();

  // The file's state for the menu: missing (0), not tested because it lies on a network or
  // removable medium (1), or present (2). mountTable as MountTable() returns it.
  static std::uint8_t FileState(const std::string& fileName, std::string_view mountTable);

  // The sub-menu as UpdateMenu left it: the file entries ("ReopenItem0" ...), a separator,
  // "OpenAll1", "ClearIfNotExists1" and "ReopenLimit1".
  const std::vector<TMenuEntry>& Menu() const { return MenuEntries; }
  // Runs the command of that entry name; false when the name is none of the sub-menu's.
  bool Click(std::string_view name);
  void OpenEntry(std::int32_t index);
  void OpenAll();
  void ClearIfNotExists();
  void AskLimit();

  std::vector<TReopenItem> Items;
  std::int32_t Limit = 10;    // files shown in the menu, at most 50
  std::int32_t MenuCount = 0; // files 0 .. MenuCount - 1 have a menu entry
  bool ShowOpenAll = true;
  std::function<bool(const std::string& fileName, bool readOnly)> OnOpen;
  std::function<void()> OnChange;
  // Where the mount table comes from (tests give their own).
  std::function<std::string()> MountTableSource;

private:
  std::int32_t IndexOf(const std::string& fileName) const;
  std::vector<TMenuEntry> MenuEntries;
};

// "OpenAll1" gives "Open All": the name without its trailing digits, split before each capital.
std::string CaptionFromName(std::string_view componentName);

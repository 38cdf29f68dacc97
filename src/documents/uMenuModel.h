#pragma once
// A menu as plain data: what a window turns into its menu items. Entries carry their component
// name (the item's object name and the key by which a click comes back), the caption with its "&"
// accelerator, the short cut in portable text ("Ctrl+S", "Shift+Ctrl+Tab", "F12"), their state and,
// for a sub-menu, its entries.

#include <cstdint>
#include <string>
#include <vector>

enum TMenuEntryKind : std::uint8_t { mkCommand, mkSeparator, mkSubMenu };

struct TMenuEntry {
  std::string Name;
  std::string Caption;
  std::string ShortCut;
  TMenuEntryKind Kind = mkCommand;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  // Entries of one menu with the same non-zero group are radio items: one of them is checked.
  std::int32_t RadioGroup = 0;
  std::int32_t Tag = 0;
  // A small state picture: -1 none; the recent-files list uses 0 missing, 1 not tested, 2 exists.
  std::int32_t Picture = -1;
  std::vector<TMenuEntry> Items;

  bool operator==(const TMenuEntry&) const = default;
};

inline TMenuEntry MenuSeparator() {
  TMenuEntry entry;
  entry.Caption = "-";
  entry.Kind = mkSeparator;
  return entry;
}

#pragma once
// A menu as plain data: what a window turns into its menu items. Entries carry their component
// name (the item's object name and the key by which a click comes back), the caption with its "&"
// accelerator, the short cut in portable text ("Ctrl+S", "Shift+Ctrl+Tab", "F12"), their state and,
// for a sub-menu, its entries.

#include <cstdint>
#include <string>
#include <string_view>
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

// A text shown as it is in a caption: "&" (which would mark an accelerator) doubled.
std::string MenuText(std::string_view text);

// Gives every command of one menu level that has no accelerator the first letter or digit of its
// caption that no other entry of the level (nor the reserved keys of items beside them) uses yet,
// so each is reachable by its key.
void AutoHotkeys(std::vector<TMenuEntry>& entries, std::string_view reserved = {});
// The accelerator key of a caption, lower case: the character after a single "&"; -1 for none.
int MenuAccelerator(std::string_view caption);
// The captions of one menu or dialog, each with an access key of its own: a key already taken by
// an earlier caption moves to the next free letter or digit of its caption, and a caption without
// one gets one the same way. Captions marked fixed (data such as file names) keep theirs and are
// only taken into account. A caption with no free letter is left without a key.
void UniqueHotkeys(std::vector<std::string>& captions, const std::vector<bool>& fixed = {});

// The number of an entry named prefix + number ("WindowItem3" gives 3); -1 for any other name.
std::int32_t MenuItemNumber(std::string_view name, std::string_view prefix);

inline TMenuEntry MenuSeparator() {
  TMenuEntry entry;
  entry.Caption = "-";
  entry.Kind = mkSeparator;
  return entry;
}

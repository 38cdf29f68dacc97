#pragma once
// Several files that only make sense together, replaced as a group: every new content is written
// and flushed beside its target first, and the targets are replaced only when all of them were
// written. When a replacement fails, the targets replaced before it get their old content back,
// so a failed save leaves every file as it was. A file whose content is unchanged is not touched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TFileGroupWriter {
public:
  TFileGroupWriter() = default;
  ~TFileGroupWriter(); // whatever was not committed is discarded
  TFileGroupWriter(const TFileGroupWriter&) = delete;
  TFileGroupWriter& operator=(const TFileGroupWriter&) = delete;

  // Writes the text beside fileName (charset 0: the bytes; 1: with the UTF-8 mark). False, after
  // the file layer's message, when that failed; the group can then no longer be committed.
  bool Add(std::string_view fileName, std::string_view text, std::uint8_t charset = 1);
  // Replaces the targets in the order they were added. False when anything failed; every target
  // then holds its old content (or is missing again if it was missing).
  bool Commit();

private:
  struct TItem {
    std::string Target; // the full path replaced (a link resolved)
    std::string Temp;   // the new content
    std::string Backup; // the old content, while the group is replaced
    bool Existed = false;
    bool Replaced = false;
  };
  void RollBack();
  void Discard();

  std::vector<TItem> Items;
  bool Failed = false;
};

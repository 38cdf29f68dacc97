#pragma once
// What the document manager keeps for each open document: its file name, its state flags, the
// parked copy of the application's document data while another document is active, and the
// statistics the document switcher shows. Also the caption of the document's "Window" entry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "documents/uDocumentSlot.h"

// NewNumber of a document that is still being opened or created.
inline constexpr std::uint16_t PlaceholderNumber = 65535;

struct TOpenedFileItem {
  std::int64_t LastWriteTime =
      0;                     // the file's last-write time (nanoseconds since 1970) after open/save/revert
  std::string FileName;      // as given, or the generated "NoName" path of an unnamed document
  bool HasMenuEntry = false; // listed in the "Window" menu
  std::unique_ptr<TDocumentBlock> Data; // the parked document data; empty while the document is active
  std::int32_t SaveCount = 0;
  double SaveTime = 0;                         // local date-time of the last save, 0 = never saved
  std::int64_t EditTime = 0;                   // milliseconds from first change to save, summed over saves
  std::uint32_t ModificationTick = 0;          // tick of the first change since the document was clean
  std::uint32_t BackupTick = 0;                // tick of the open, of the first change or of the last backup
  std::uint16_t NewNumber = PlaceholderNumber; // 0 = has a file; otherwise the number of an unnamed document
  bool Modified = false;
  bool ReadOnly = false;
  // The document's files were deleted: closing it stores no position beside them.
  bool Deleted = false;
  // The warnings and errors its load reported (the files were damaged and the document holds what
  // the load made of them); empty once it was saved over its files or under another name.
  std::vector<std::string> LoadProblems;

  bool IsNew() const { return NewNumber != 0; }
  bool IsPlaceholder() const { return NewNumber == PlaceholderNumber; }
  bool Damaged() const { return !LoadProblems.empty(); }
};

// The question before a damaged document is saved over its own files: what its load repaired (the
// first lines of its problems) and that "Save As..." keeps the files as they are.
std::string RepairedSaveQuestion(const TOpenedFileItem& item);

// The last part of a name: the text after the last "/" that is not its final character, so a file
// gives its name and a folder "T/" its own name with the slash.
std::string LastNamePart(const std::string& fileName);

// "&2 * a.tin (3:05) (Read Only)": the entry's number (index + 1), the modified mark, the name, the
// time since the first change, and the new, read-only and damaged marks. nowTick is the wrapping 32-bit tick.
std::string WindowEntryCaption(const TOpenedFileItem& item, std::int32_t index, std::uint32_t nowTick);

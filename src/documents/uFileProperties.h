#pragma once
// What "Properties..." shows of a document's files: for each file its name, folder, size, the
// times of the last change, access and status change, its permissions in the "rw-r--r--" form and
// its owner. The texts are in the user's display form.

#include <string>
#include <vector>

struct TFilePropertyRow {
  std::string Name;
  std::string Folder;
  std::string Size;
  std::string Modified;
  std::string Accessed;
  std::string StatusChanged;
  std::string Permissions;
  std::string Owner;
};

inline constexpr int FilePropertyColumnCount = 8;
// "Name", "Folder", "Size", "Modified", "Accessed", "Status Changed", "Permissions", "Owner".
extern const char* const FilePropertyCaptions[FilePropertyColumnCount];

// One row per file; a file that cannot be read shows its name and folder only.
std::vector<TFilePropertyRow> FilePropertyRows(const std::vector<std::string>& fileNames);
// "-rw-r--r--" style text of a mode, with the file type's letter first.
std::string PermissionText(unsigned mode);
std::string FilePropertyCell(const TFilePropertyRow& row, int column);

#pragma once
// Moving files to the desktop's trash, as the freedesktop.org trash specification lays it out, so a
// file deleted by mistake can be restored from the file manager. A file goes to the user's home
// trash ($XDG_DATA_HOME/Trash) when it lives on the same file system, otherwise to the trash at the
// top of its own file system (".Trash/<uid>" when the administrator prepared one, else
// ".Trash-<uid>"). Where no trash can take it, the caller decides whether to delete it for good.

#include <cstdint>
#include <string>
#include <string_view>

enum TTrashResult : std::uint8_t {
  trTrashed, // the file is in a trash, with its restore information
  trNoTrash, // no trash can take this file (nothing was changed)
  trFailed   // a trash was there but the move failed; the error was shown
};

// Moves FullPath(fileName) to a trash. trashedName, when given, receives the file's new path.
TTrashResult MoveToTrash(std::string_view fileName, std::string* trashedName = nullptr);

// Test seam: the top folder of the file system holding a path, where a ".Trash-<uid>" folder is
// made for files outside the home trash's file system; an empty answer means no such trash.
using TTrashTopFinder = std::string (*)(const std::string& path);
TTrashTopFinder& TrashTopFinder();
void ResetTrashTopFinder();

// The home trash folder ($XDG_DATA_HOME, or ~/.local/share, + "/Trash/").
std::string HomeTrashDir();
// "file:" paths of the restore information are written with these characters escaped.
std::string TrashPathEscape(std::string_view path);

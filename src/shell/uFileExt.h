#pragma once
// The file types the program handles and their registration with the desktop for the current user:
// a shared-MIME-info package per type (description, icon, glob), an icon in the user's icon theme,
// a hidden desktop entry that opens the type with the program, and the program as the type's
// default application. Unregistering removes only these pieces of the program's own; the desktop's
// caches are brought up to date with its tools where they are installed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/uTypes.h"

struct TFileType {
  std::string Extension; // without the dot; "Folder" and "Directory" stand for folders
  std::string Description;
  std::string Icon; // an icon file, optionally followed by "," and an index (ignored here)
  bool Registered = false;
  TArrayOfString ActionNames;
  TArrayOfString ActionCommands; // "%1" stands for the file
};

enum TFileTypeAction : std::uint8_t { faRegister, faUnregister, faTest };

std::vector<TFileType>& FileTypes();
void AddFileType(std::string_view extension, std::string_view description, std::string_view icon,
                 const TArrayOfString& actionNames, const TArrayOfString& actionCommands);
void FreeFileTypes();
// The four tournament file types with the program's icons and its open action, once.
void AddTournamentFileTypes();

// Performs the action on one entry and returns the test's result (the entry's Registered is set).
// Register and unregister end by refreshing the desktop's caches (see FileTypeToolReport).
bool FileTypeAction(TFileTypeAction action, TFileType& entry);
// Tests every entry; the number of registered ones.
std::int32_t TestFileTypes();
// What the last refresh of the desktop's caches reported; empty when every tool ran.
const std::string& FileTypeToolReport();
// "File Extensions 2 / 4": the translated title with the registered and all entries.
std::string FileTypesCaption();

// The pieces of one type on this desktop.
std::string FileTypeMimeName(std::string_view extension);    // "application/x-zendrik-tin"
std::string FileTypeMimePackage(std::string_view extension); // .../mime/packages/zendrik-tin.xml
std::string FileTypeDesktopFile(std::string_view extension); // .../applications/zendrik-open-tin.desktop
std::string FileTypeIconFile(std::string_view extension);    // .../icons/hicolor/scalable/mimetypes/...
// The MIME package text of one type.
std::string FileTypeMimeText(const TFileType& entry);

#include "documents/uFilePosCache.h"

#include <unistd.h>

#include "storage/uFiles.h"
#include "storage/uLog.h"

std::string MetadataFileName(std::string_view fileName) {
  return std::string(fileName) + ".metadata";
}

std::string LoadFilePos(std::string_view fileName) {
  const std::string name = MetadataFileName(fileName);
  std::string text;
  if (!FileExistsEx(name) || !ReadStringFromFile(name, text)) return {};
  return text;
}

bool SaveFilePos(std::string_view fileName, std::string_view text) {
  const std::string name = MetadataFileName(fileName);
  const bool exists = FileExistsEx(name);
  if (text.empty() && !exists) return true;
  const std::string full = FullPath(name);
  const std::string folder = ExtractFilePath(full);
  if (::access(folder.empty() ? "/" : folder.c_str(), W_OK | X_OK) != 0 ||
      (exists && ::access(full.c_str(), W_OK) != 0)) {
    MainLogAdd("Position not stored, no write access: " + full, mlDebug);
    return false;
  }
  return WriteStringToFile(name, text, false, 1);
}

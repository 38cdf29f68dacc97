#include "documents/uFileProperties.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include "storage/uFiles.h"
#include "text/uOutputFormat.h"

const char* const FilePropertyCaptions[FilePropertyColumnCount] = {
    "Name", "Folder", "Size", "Modified", "Accessed", "Status Changed", "Permissions", "Owner"};

namespace {

std::string TimeText(const struct timespec& time) {
  const std::int64_t nanoseconds = static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  return DateTimeText(FileTimeToDateTime(nanoseconds), 0, ofDisplay);
}

std::string UserName(uid_t uid) {
  if (const struct passwd* user = ::getpwuid(uid)) return user->pw_name;
  return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  if (const struct group* group = ::getgrgid(gid)) return group->gr_name;
  return std::to_string(gid);
}

} // namespace

std::string PermissionText(unsigned mode) {
  std::string text = S_ISDIR(mode) ? "d" : S_ISLNK(mode) ? "l" : "-";
  const char letters[] = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i) text += (mode & (0400u >> i)) ? letters[i] : '-';
  return text;
}

std::vector<TFilePropertyRow> FilePropertyRows(const std::vector<std::string>& fileNames) {
  std::vector<TFilePropertyRow> rows;
  for (const std::string& name : fileNames) {
    TFilePropertyRow row;
    const std::string full = FullPath(name);
    row.Name = ExtractFileName(full);
    row.Folder = ExtractFilePath(full);
    struct stat info {};
    if (::stat(full.c_str(), &info) == 0) {
      row.Size = ByteSizeText(info.st_size, ofDisplay);
      row.Modified = TimeText(info.st_mtim);
      row.Accessed = TimeText(info.st_atim);
      row.StatusChanged = TimeText(info.st_ctim);
      row.Permissions = PermissionText(info.st_mode);
      row.Owner = UserName(info.st_uid) + ":" + GroupName(info.st_gid);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string FilePropertyCell(const TFilePropertyRow& row, int column) {
  switch (column) {
  case 0:
    return row.Name;
  case 1:
    return row.Folder;
  case 2:
    return row.Size;
  case 3:
    return row.Modified;
  case 4:
    return row.Accessed;
  case 5:
    return row.StatusChanged;
  case 6:
    return row.Permissions;
  case 7:
    return row.Owner;
  default:
    return {};
  }
}

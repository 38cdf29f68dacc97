#include "storage/uMounts.h"

#include <array>
#include <fstream>
#include <iterator>

namespace {

// "\040" and the other octal escapes of the mount table back to their characters.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string_view::npos) {
        out.push_back(static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

bool IsRemoteType(std::string_view type) {
  static constexpr std::array<std::string_view, 16> remote = {
      "nfs",       "nfs4",   "cifs",  "smb3",   "smbfs",      "ncpfs",          "afs",        "9p", "ceph",
      "glusterfs", "lustre", "davfs", "autofs", "fuse.sshfs", "fuse.glusterfs", "fuse.davfs2"};
  for (std::string_view r : remote)
    if (type == r) return true;
  return type.starts_with("fuse.gvfs") || type.starts_with("fuse.rclone");
}

bool Below(std::string_view path, std::string_view folder) {
  if (folder == "/") return true;
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

TDriveKind DriveKindFromMounts(std::string_view path, std::string_view mountTable) {
  std::size_t bestLength = 0;
  TDriveKind kind = dkFixed;
  while (!mountTable.empty()) {
    const auto eol = mountTable.find('\n');
    std::string_view line = mountTable.substr(0, eol);
    mountTable = eol == std::string_view::npos ? std::string_view() : mountTable.substr(eol + 1);
    std::array<std::string_view, 3> fields{};
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const auto start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const auto end = line.find(' ');
      fields[f] = line.substr(0, end);
      line = end == std::string_view::npos ? std::string_view() : line.substr(end);
    }
    if (fields[2].empty()) continue;
    std::string point = Unescape(fields[1]);
    if (point.size() > 1 && point.back() == '/') point.pop_back();
    if (!Below(path, point) || point.size() < bestLength) continue;
    bestLength = point.size();
    const std::string_view type = fields[2];
    if (IsRemoteType(type))
      kind = dkRemote;
    else if (type == "iso9660" || type == "udf" || Below(point, "/media") || Below(point, "/run/media"))
      kind = dkRemovable;
    else
      kind = dkFixed;
  }
  return kind;
}

std::string MountTable() {
  std::ifstream in("/proc/self/mounts");
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TDriveKind DriveKind(std::string_view path) {
  return DriveKindFromMounts(path, MountTable());
}

#pragma once
// What kind of storage a path lives on, told from the mount table alone: looking at a file on a
// network share or a removed disc can hang or spin up a drive, so lists of recent files only test
// files on local fixed disks for existence.

#include <cstdint>
#include <string>
#include <string_view>

enum TDriveKind : std::uint8_t {
  dkFixed,    // a local disk (or memory): existence may be tested
  dkRemote,   // a network file system, or one mounted on demand
  dkRemovable // an optical disc or a medium mounted below /media or /run/media
};

// The kind of the mount that holds an absolute path, from a table in the form of /proc/self/mounts
// (device, mount point with octal escapes, type, ...). Paths outside every listed mount are fixed.
TDriveKind DriveKindFromMounts(std::string_view path, std::string_view mountTable);
// The running system's mount table (empty when it cannot be read: every path then counts as fixed).
std::string MountTable();
// The same from the running system's mount table.
TDriveKind DriveKind(std::string_view path);

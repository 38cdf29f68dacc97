/*
 * Replaces several files as a group. Add writes each changed text to a flushed temporary file
 * beside its target; Commit then keeps a backup of each old file and renames the new one over it.
 * If a step fails, RollBack puts the replaced targets back and Discard removes what is left over.
 * Failed blocks further additions and commits, and Discard sets it, so a discarded group cannot be
 * used again.
 */
#include "storage/uFileGroup.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/uFile.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"

namespace {

// A second name for the target's old content, beside it, so that it can be put back: a hard link
// where the file system has them, a copy where it has not.
std::string KeepOldContent(const std::string& target, int& code) {
  static constexpr std::string_view Letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random(std::random_device{}());
  const std::string pattern = TempFileTemplate(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = pattern;
    // The last six characters of the template are the variable part. link refuses a name that
    // exists, so another file is never overwritten and the next attempt draws a new name.
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = Letters[random() % Letters.size()];
    if (::link(target.c_str(), name.c_str()) == 0) return name;
    if (errno == EEXIST) continue;
    // These errors say that no hard link can be made here, which a copy gets round; other errors
    // end the attempt.
    if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EMLINK || errno == ENOSYS)
      return CopyToTempFile(target, target, code);
    code = errno;
    return {};
  }
  code = EEXIST;
  return {};
}

void SyncFolder(const std::string& file) {
  const std::string folder = ExtractFilePath(file);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

} // namespace

TFileGroupWriter::~TFileGroupWriter() {
  Discard();
}

bool TFileGroupWriter::Add(std::string_view fileName, std::string_view text, std::uint8_t charset) {
  if (Failed) return false;
  if (charset != csAnsi && charset != csUtf8) {
    Warning("Unsupported charset.");
    Failed = true;
    return false;
  }
  // An unchanged file needs no replacement and gets no item, so Commit does not touch it.
  if (SameFileContent(fileName, text)) return true;
  TFile file;
  file.Charset = charset;
  file.DeferCommit = true;
  if (!file.Open(fileName, fmRewrite)) {
    Failed = true;
    return false;
  }
  const bool written = file.Write(text);
  // A text that was not fully written is discarded, so no temporary file stays behind.
  const bool closed = file.Close(true, !written);
  if (!written || !closed) {
    Failed = true;
    return false;
  }
  TItem item;
  item.Target = file.TargetName();
  item.Temp = file.TempFileName;
  Items.push_back(std::move(item));
  return true;
}

bool TFileGroupWriter::Commit() {
  if (Failed) {
    Discard();
    return false;
  }
  for (TItem& item : Items) {
    struct stat info {};
    item.Existed = ::lstat(item.Target.c_str(), &info) == 0;
    if (item.Existed && S_ISREG(info.st_mode)) {
      int code = 0;
      item.Backup = KeepOldContent(item.Target, code);
      if (item.Backup.empty()) {
        IOErrorMessage(item.Target, code);
        RollBack();
        return false;
      }
    }
    while (FileSystemCalls().Rename(item.Temp.c_str(), item.Target.c_str()) != 0) {
      const int code = errno;
      if (!IOError(item.Target, code)) {
        RollBack();
        return false;
      }
    }
    // Set only after the rename, so RollBack touches just the targets that really changed.
    item.Replaced = true;
  }
  // Each folder is flushed once, and before the backups are deleted: the old contents stay
  // available until the renames have been flushed.
  std::set<std::string> folders;
  for (const TItem& item : Items)
    if (folders.insert(ExtractFilePath(item.Target)).second) SyncFolder(item.Target);
  for (const TItem& item : Items)
    if (!item.Backup.empty()) ::unlink(item.Backup.c_str());
  Items.clear();
  return true;
}

void TFileGroupWriter::RollBack() {
  // Goes backwards, so that a target added twice ends with its oldest content.
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    TItem& item = *it;
    if (!item.Replaced) continue;
    if (!item.Backup.empty()) {
      // Put back under the target's name; if even that fails the old content stays under the
      // backup's name and is not deleted below.
      if (FileSystemCalls().Rename(item.Backup.c_str(), item.Target.c_str()) != 0)
        IOErrorMessage(item.Target, errno);
      // Cleared so that Discard does not delete a backup whose rename back failed.
      item.Backup.clear();
    } else if (!item.Existed) {
      ::unlink(item.Target.c_str());
    }
    item.Replaced = false;
  }
  Discard();
}

void TFileGroupWriter::Discard() {
  std::set<std::string> folders;
  for (const TItem& item : Items) {
    // After a successful rename the temporary name no longer exists, so it is skipped.
    if (!item.Replaced) ::unlink(item.Temp.c_str());
    if (!item.Backup.empty()) ::unlink(item.Backup.c_str());
    if (folders.insert(ExtractFilePath(item.Target)).second) SyncFolder(item.Target);
  }
  Items.clear();
  Failed = true;
}

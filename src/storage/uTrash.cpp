#include "storage/uTrash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool DeviceOf(const std::string& name, dev_t& device) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) return false;
  device = info.st_dev;
  return true;
}

// The nearest existing folder of a path (itself when it is one).
std::string ExistingAncestor(std::string path) {
  struct stat info {};
  while (!path.empty() && !(::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    if (path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }
  return path.empty() ? "/" : path;
}

// The top folder of the file system holding path: the last folder upwards on the same device.
std::string MountTop(const std::string& path) {
  dev_t device{};
  if (!DeviceOf(path, device)) return {};
  std::string top = ExtractFilePath(path);
  while (top.size() > 1) {
    std::string parent = top.substr(0, top.size() - 1);
    parent = parent.substr(0, parent.rfind('/') + 1);
    dev_t parentDevice{};
    if (parent.empty() || !DeviceOf(parent, parentDevice) || parentDevice != device) break;
    top = parent;
  }
  return top;
}

bool MakeDir(const std::string& folder, mode_t mode) {
  if (::mkdir(folder.c_str(), mode) == 0) return true;
  struct stat info {};
  return errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the missing folders of a path quietly: a trash that cannot be made is simply not used.
bool MakeDirs(const std::string& folder) {
  for (std::size_t pos = folder.find('/', 1); pos != std::string::npos; pos = folder.find('/', pos + 1))
    if (!MakeDir(folder.substr(0, pos), 0700)) return false;
  return true;
}

// A trash folder with its "files" and "info" sub-folders, created when missing; never a link.
bool PrepareTrash(const std::string& trash, bool create) {
  if (create && !MakeDir(trash.substr(0, trash.size() - 1), 0700)) return false;
  struct stat info {};
  if (::lstat(trash.substr(0, trash.size() - 1).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (info.st_uid != ::geteuid()) return false;
  return MakeDir(trash + "files", 0700) && MakeDir(trash + "info", 0700);
}

// The shared ".Trash" of a file system may only be used when it is a real, sticky folder.
std::string TopTrash(const std::string& top) {
  const std::string uid = std::to_string(::geteuid());
  struct stat info {};
  const std::string shared = top + ".Trash";
  if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) {
    const std::string own = shared + "/" + uid + "/";
    if (PrepareTrash(own, true)) return own;
  }
  const std::string own = top + ".Trash-" + uid + "/";
  return PrepareTrash(own, true) ? own : std::string();
}

std::string DeletionDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

} // namespace

TTrashTopFinder& TrashTopFinder() {
  static TTrashTopFinder finder = &MountTop;
  return finder;
}

void ResetTrashTopFinder() {
  TrashTopFinder() = &MountTop;
}

std::string HomeTrashDir() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty() || data[0] != '/') {
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    data = home + "/.local/share";
  }
  if (data.back() == '/') data.pop_back();
  return data + "/Trash/";
}

std::string TrashPathEscape(std::string_view path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("/-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

TTrashResult MoveToTrash(std::string_view fileName, std::string* trashedName) {
  const std::string path = FullPath(fileName);
  dev_t device{};
  if (!DeviceOf(path, device)) return trNoTrash;

  // The home trash takes files of its own file system; it is created on first use, as desktops do.
  std::string trash;
  std::string restorePath = path;
  const std::string home = HomeTrashDir();
  dev_t homeDevice{};
  if (!home.empty() && DeviceOf(ExistingAncestor(home), homeDevice) && homeDevice == device) {
    std::string parent = home.substr(0, home.size() - 1);
    parent = parent.substr(0, parent.rfind('/') + 1);
    if (MakeDirs(parent) && PrepareTrash(home, true)) trash = home;
  }
  if (trash.empty()) {
    std::string top = TrashTopFinder()(path);
    if (!top.empty() && top.back() != '/') top += '/';
    if (top.empty() || !path.starts_with(top)) return trNoTrash;
    trash = TopTrash(top);
    if (trash.empty()) return trNoTrash;
    restorePath = path.substr(top.size());
  }

  // The restore information is made first, with a name no other trashing can take at the same time.
  const std::string base = ExtractFileName(path.back() == '/' ? path.substr(0, path.size() - 1) : path);
  std::string name, info;
  int fd = -1;
  for (int n = 1; n < 10000 && fd < 0; ++n) {
    name = n == 1 ? base : base + "." + std::to_string(n);
    info = trash + "info/" + name + ".trashinfo";
    fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    IOErrorMessage(info, errno);
    return trFailed;
  }
  const std::string content =
      "[Trash Info]\nPath=" + TrashPathEscape(restorePath) + "\nDeletionDate=" + DeletionDate() + "\n";
  const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ::close(fd);
  const std::string target = trash + "files/" + name;
  if (!written || ::rename(path.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(info.c_str());
    IOErrorMessage(path, code);
    return trFailed;
  }
  MainLogAdd("Moved to trash " + path, mlDebug);
  if (trashedName) *trashedName = target;
  return trTrashed;
}

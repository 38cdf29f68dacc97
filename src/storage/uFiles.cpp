#include "storage/uFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unistd.h>

#include "platform/uProjectInfo.h"
#include "storage/uFile.h"
#include "storage/uFileDates.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"
#include "text/uStrings.h"

extern char** environ;

namespace {

constexpr const char* FolderProduct = "Zendrik"; // folder names of the per-user data and temporary folders

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsDir(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool MakeDirs(const std::string& folder, mode_t mode) {
  std::string path;
  std::size_t pos = 0;
  while (pos < folder.size()) {
    const std::size_t next = folder.find('/', pos + 1);
    path = folder.substr(0, next == std::string::npos ? folder.size() : next);
    pos = next == std::string::npos ? folder.size() : next;
    if (path.empty() || path == "/" || IsDir(path)) continue;
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return IsDir(folder);
}

// The per-user temporary folder is only used when it is ours: a real folder (not a link) owned by
// us and closed to others. A planted folder or link is never used; a private random one replaces it.
std::string PrivateTempDir(const std::string& tempDir) {
  const uid_t uid = ::geteuid();
  const std::string name = tempDir + "_" + FolderProduct + "-" + std::to_string(uid);
  ::mkdir(name.c_str(), 0700);
  struct stat info {};
  if (::lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid) {
    if ((info.st_mode & 077) == 0 || ::chmod(name.c_str(), 0700) == 0) return WithSlash(name);
  }
  std::string pattern = name + "-XXXXXX";
  if (::mkdtemp(pattern.data())) return WithSlash(pattern);
  return {};
}

struct TFolders {
  std::string StartDir, ExeFileName, WorkDir, GraphDir, SoundsDir, DataDir, TempDir, AppTempDir, LocalDataDir,
      MainIniFileName, LogFileName, PersonalDir;
  bool NotFirstRun = false;
  std::vector<TStringPair> Environment;

  void Compute(const std::string& workDir) {
    char buffer[4096];
    StartDir = ::getcwd(buffer, sizeof buffer) ? WithSlash(buffer) : "/";
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    ExeFileName = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    if (!workDir.empty())
      WorkDir = WithSlash(workDir);
    else if (const auto slash = ExeFileName.rfind('/'); slash != std::string::npos)
      WorkDir = ExeFileName.substr(0, slash + 1);
    else
      WorkDir = StartDir;
    GraphDir = WorkDir + "Graphics/";
    SoundsDir = WorkDir + "Sounds/";
    DataDir = WorkDir + "Data/";
    std::string tmp = Env("TMPDIR");
    TempDir = WithSlash(!tmp.empty() && tmp[0] == '/' ? tmp : "/tmp");
    AppTempDir = PrivateTempDir(TempDir);
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
      const std::string home = Env("HOME");
      config = (home.empty() ? std::string("/tmp") : home) + "/.config";
    }
    LocalDataDir = WithSlash(config) + FolderProduct + "/";
    NotFirstRun = IsDir(LocalDataDir);
    if (!NotFirstRun) MakeDirs(LocalDataDir, 0700);
    const std::string portable = WorkDir + InternalName + ".ini";
    const bool isPortable = IsFile(portable);
    MainIniFileName = isPortable ? portable : LocalDataDir + InternalName + ".ini";
    LogFileName = (isPortable ? WorkDir : LocalDataDir) + "Log/" + InternalName + ".log";
    const std::string home = Env("HOME");
    PersonalDir = home.empty() ? StartDir : WithSlash(home);
    if (!home.empty()) {
      std::string documents = Env("XDG_DOCUMENTS_DIR");
      if (documents.empty()) documents = home + "/Documents";
      if (IsDir(documents)) PersonalDir = WithSlash(documents);
    }
    Environment.clear();
    for (char** entry = environ; entry && *entry; ++entry) {
      const std::string text = *entry;
      const auto eq = text.find('=');
      Environment.push_back({text.substr(0, eq), eq == std::string::npos ? std::string() : text.substr(eq + 1)});
    }
  }
};

std::unique_ptr<TFolders>& FoldersSlot() {
  static std::unique_ptr<TFolders> folders;
  return folders;
}

TFolders& Folders() {
  auto& slot = FoldersSlot();
  if (!slot) {
    slot = std::make_unique<TFolders>();
    slot->Compute({});
  }
  return *slot;
}

// Gives up after a few questions nobody answered, so an unattended run cannot loop for ever.
bool AskRetry(const std::string& text, int& unanswered) {
  const int answer = ErrorRetryAnswer(text);
  if (answer == mbIgnore) return false;
  if (answer < 0 && ++unanswered >= 3) return false;
  return true;
}

// The source's bytes into a new temporary file beside target, flushed to disk; the temporary
// file's name, or empty (nothing left behind) with the error code.
std::string CopyIntoTemp(const std::string& source, const std::string& target, int& code) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    code = errno;
    return {};
  }
  struct stat info {};
  ::fstat(in, &info);
  std::string temp = TempFileTemplate(target);
  const int out = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    code = errno;
    ::close(in);
    return {};
  }
  ::fchmod(out, info.st_mode & 07777);
  std::vector<char> chunk(131072);
  bool ok = true;
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      code = errno;
      ok = false;
      break;
    }
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = FileSystemCalls().Write(out, chunk.data() + done, static_cast<std::size_t>(n - done), offset);
      if (w <= 0) {
        if (w < 0 && errno == EINTR) continue;
        code = w == 0 ? ENOSPC : errno;
        ok = false;
        break;
      }
      done += w;
      offset += w;
    }
    if (!ok) break;
  }
  ::close(in);
  if (ok && FileSystemCalls().Fsync(out) != 0) {
    code = errno;
    ok = false;
  }
  if (::close(out) != 0 && ok) {
    code = errno;
    ok = false;
  }
  if (ok) return temp;
  ::unlink(temp.c_str());
  return {};
}

// Copies through a temporary file renamed over the target, so a failed copy leaves the old
// target whole.
bool CopyContent(const std::string& source, const std::string& target, int& code) {
  const std::string temp = CopyIntoTemp(source, target, code);
  if (temp.empty()) return false;
  if (FileSystemCalls().Rename(temp.c_str(), target.c_str()) == 0) return true;
  code = errno;
  ::unlink(temp.c_str());
  return false;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

const std::string& StartDir() { return Folders().StartDir; }
const std::string& ExeFileName() { return Folders().ExeFileName; }
const std::string& WorkDir() { return Folders().WorkDir; }
const std::string& GraphDir() { return Folders().GraphDir; }
const std::string& SoundsDir() { return Folders().SoundsDir; }
const std::string& DataDir() { return Folders().DataDir; }
const std::string& TempDir() { return Folders().TempDir; }
const std::string& AppTempDir() { return Folders().AppTempDir; }
const std::string& LocalDataDir() { return Folders().LocalDataDir; }
bool NotFirstRun() { return Folders().NotFirstRun; }
const std::string& MainIniFileName() { return Folders().MainIniFileName; }
const std::string& LogFileName() { return Folders().LogFileName; }
const std::string& PersonalDir() { return Folders().PersonalDir; }
const std::vector<TStringPair>& Environment() { return Folders().Environment; }

void ResetFolders(const std::string& workDir) {
  auto folders = std::make_unique<TFolders>();
  folders->Compute(workDir);
  FoldersSlot() = std::move(folders);
}

std::string ExpandEnvVars(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%') {
      const std::size_t end = text.find('%', i + 1);
      if (end != std::string_view::npos && end > i + 1) {
        const std::string name(text.substr(i + 1, end - i - 1));
        if (const char* value = std::getenv(name.c_str())) {
          result += value;
          i = end + 1;
          continue;
        }
      }
    }
    result.push_back(text[i++]);
  }
  return result;
}

std::string FullPath(std::string_view name) {
  if (name.empty()) return WorkDir();
  std::string path = ExpandEnvVars(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (!path.empty() && path[0] == '/') return path;
  return WorkDir() + path;
}

std::string ShortenPath(std::string_view name) {
  std::string path(name);
  const std::string& work = WorkDir();
  // Linux names are case-sensitive, so the program's folder is only removed when it matches exactly.
  if (path.size() > work.size() && path.compare(0, work.size(), work) == 0) path.erase(0, work.size());
  for (const auto& [variable, value] : Environment()) {
    if (value.size() < 2 || value[0] != '/' || variable.empty()) continue;
    // The current folder of the shell that started the program is no fixed place: a path stored
    // through it would point elsewhere at the next start.
    if (variable == "PWD" || variable == "OLDPWD") continue;
    const std::string folder = value.back() == '/' ? value.substr(0, value.size() - 1) : value;
    for (std::size_t hit = path.find(folder); hit != std::string::npos; hit = path.find(folder, hit + 1)) {
      const std::size_t after = hit + folder.size();
      if ((hit == 0 || path[hit - 1] == '/') && (after == path.size() || path[after] == '/')) {
        path.replace(hit, folder.size(), "%" + variable + "%");
        break;
      }
    }
  }
  return path;
}

std::string DisplayPath(std::string_view name) {
  if (name.empty()) return {};
  std::string path = FullPath(name);
  // A variable's value ending with "/" leaves a doubled one behind.
  path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }), path.end());
  const char* homeValue = std::getenv("HOME");
  std::string home = homeValue && *homeValue == '/' ? homeValue : "";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home.size() > 1 && path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
      path[home.size()] == '/')
    path.replace(0, home.size(), "~");
  return path;
}

std::string ExtractFilePath(std::string_view fileName) {
  const auto slash = fileName.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view fileName) {
  const auto slash = fileName.rfind('/');
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  const std::string name = ExtractFileName(fileName);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string DelFileExt(std::string_view fileName) {
  return std::string(fileName.substr(0, fileName.size() - ExtractFileExt(fileName).size()));
}

std::string CanonicalFileName(std::string_view name) {
  if (name.size() <= 1) return std::string(name);
  const std::string full = FullPath(name);
  char* real = ::realpath(full.c_str(), nullptr);
  if (!real) return std::string(name);
  std::string result = real;
  std::free(real);
  if (IsDir(result) && !name.empty() && name.back() == '/') result = WithSlash(result);
  return result;
}

bool SameFileName(std::string_view a, std::string_view b) { return CanonicalFileName(a) == CanonicalFileName(b); }

std::string ExistingDir(std::string_view name) {
  std::string dir = CanonicalFileName(ExtractFilePath(FullPath(name)));
  while (!dir.empty() && !IsDir(dir)) {
    if (dir.back() == '/') dir.pop_back();
    dir = ExtractFilePath(dir);
  }
  return dir.empty() ? "/" : WithSlash(dir);
}

bool FileExistsEx(std::string_view name) { return IsFile(FullPath(name)); }
bool DirectoryExistsEx(std::string_view name) { return IsDir(FullPath(name)); }
bool FileOrDirExists(std::string_view name) {
  if (name.empty()) return false;
  return name.back() == '/' ? DirectoryExistsEx(name) : FileExistsEx(name);
}

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Most text is ASCII: test eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t chunk;
      std::memcpy(&chunk, s + i, 8);
      if (chunk & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + length > n) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

std::string Windows1250ToUtf8(std::string_view text) {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t(256);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("windows-1250", &status);
    for (int b = 0; b < 256; ++b) {
      const char in = static_cast<char>(b);
      if (b < 0x80 || U_FAILURE(status)) {
        t[static_cast<std::size_t>(b)] = std::string(1, in);
        continue;
      }
      char out[8];
      UErrorCode s = U_ZERO_ERROR;
      const int32_t n = ucnv_toAlgorithmic(UCNV_UTF8, conv, out, sizeof out, &in, 1, &s);
      t[static_cast<std::size_t>(b)] = U_SUCCESS(s) && n > 0 ? std::string(out, static_cast<std::size_t>(n)) : "\xEF\xBF\xBD";
    }
    if (conv) ucnv_close(conv);
    return t;
  }();
  std::string result;
  result.reserve(text.size() + text.size() / 2);
  for (const char c : text) result += table[static_cast<unsigned char>(c)];
  return result;
}

bool Utf16ToUtf8(std::string_view bytes, bool littleEndian, std::string& text) {
  text.clear();
  if (bytes.size() % 2 != 0) return false;
  text.reserve(bytes.size() / 2);
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return littleEndian ? static_cast<std::uint32_t>(a | b << 8) : static_cast<std::uint32_t>(a << 8 | b);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t cp = unit(i);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return false;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (cp < 0x80) {
      text.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      text.push_back(static_cast<char>(0xC0 | cp >> 6));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | cp >> 12));
      text.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | cp >> 18));
      text.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

std::string TempFileTemplate(std::string_view target) {
  return ExtractFilePath(target) + ".~" + ExtractFileName(target) + ".XXXXXX";
}

void RemoveStaleTempFiles(std::string_view target) {
  std::string full = FullPath(target);
  // Writes go beside the file a link points to, so that is where their leftovers are.
  struct stat link {};
  if (::lstat(full.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    if (char* real = ::realpath(full.c_str(), nullptr)) {
      full = real;
      std::free(real);
    }
  const std::string folder = ExtractFilePath(full);
  const std::string prefix = ".~" + ExtractFileName(full) + ".";
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view suffix = name.substr(prefix.size());
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      continue;
    struct stat info {};
    const std::string path = folder + std::string(name);
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) stale.push_back(path);
  }
  ::closedir(dir);
  for (const std::string& path : stale) {
    if (MainLogAccepts(mlDebug)) MainLogAdd("Delete file " + Quoted(path), mlDebug);
    ::unlink(path.c_str());
  }
}

std::string CopyToTempFile(std::string_view source, std::string_view target, int& code) {
  return CopyIntoTemp(FullPath(source), FullPath(target), code);
}

bool ReadStringFromFile(std::string_view fileName, std::string& text) {
  text.clear();
  TFile file;
  if (!file.Open(fileName, fmReadOnly)) return false;
  bool read = true;
  if (file.FileSize > 0) {
    text.resize(static_cast<std::size_t>(file.FileSize));
    read = file.BlockRead(text.data(), file.FileSize);
  }
  file.Close();
  if (!read) {
    // The rest of the file could not be read: a part is no content to go on with.
    text.clear();
    return false;
  }
  std::string decoded;
  switch (file.Charset) {
  case csAnsi:
    if (!IsValidUtf8(text)) text = Windows1250ToUtf8(text);
    break;
  case csUtf8:
    break;
  case csUtf16LE:
  case csUtf16BE:
    if (!Utf16ToUtf8(text, file.Charset == csUtf16LE, decoded)) {
      text.clear();
      Warning("File %1 cannot be read as text.", {std::string(fileName)});
      return false;
    }
    text = std::move(decoded);
    break;
  default:
    text.clear();
    Warning("Unsupported charset in file %1", {std::string(fileName)});
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    text.clear();
    Warning("File %1 cannot be read as text.", {std::string(fileName)});
    return false;
  }
  return true;
}

bool ReadLinesFromFile(std::string_view fileName, TArrayOfString& lines) {
  TFile file;
  if (!file.Open(fileName, fmReadOnly)) return false;
  std::string line;
  while (file.ReadLn(line)) lines.push_back(line);
  file.Close();
  return !file.Unreadable;
}

bool ReadBlockFromFile(std::string_view fileName, std::vector<char>& buffer) {
  buffer.clear();
  TFile file;
  if (!file.Open(fileName, fmReadOnly)) return false;
  buffer.resize(static_cast<std::size_t>(std::max<std::int64_t>(file.FileSize, 0)));
  bool ok = buffer.empty() || file.BlockRead(buffer.data(), file.FileSize);
  if (!ok) buffer.resize(static_cast<std::size_t>(file.FilePos));
  return file.Close() && ok;
}

bool WriteBlockToFile(std::string_view fileName, const void* buffer, std::size_t size) {
  TFile file;
  file.Charset = csAnsi;
  if (!file.Open(fileName, fmRewrite)) return false;
  bool ok = size == 0 || file.BlockWrite(buffer, static_cast<std::int64_t>(size));
  ok = ok && file.Truncate();
  return file.Close(true, !ok) && ok;
}

bool SameFileContent(std::string_view fileName, std::string_view text) {
  if (!FileExistsEx(fileName)) return false;
  const std::string full = FullPath(fileName);
  const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  ::fstat(fd, &info);
  // Compared after a byte-order mark, as the file is read.
  char head[4] = {' ', ' ', ' ', ' '};
  const ssize_t got = ::pread(fd, head, 4, 0);
  std::int64_t header = 0;
  for (std::uint8_t i = 1; i < CharsetCount; ++i) {
    const std::string_view mark = ByteOrderMark(i);
    if (std::string_view(head, 4).substr(0, mark.size()) == mark && got >= 0) {
      header = static_cast<std::int64_t>(mark.size());
      break;
    }
  }
  bool same = info.st_size - header == static_cast<std::int64_t>(text.size());
  std::vector<char> chunk(131072);
  std::size_t pos = 0;
  while (same && pos < text.size()) {
    const std::size_t want = std::min(chunk.size(), text.size() - pos);
    const ssize_t n = ::pread(fd, chunk.data(), want, static_cast<off_t>(header + static_cast<std::int64_t>(pos)));
    if (n <= 0) {
      same = false;
      break;
    }
    same = std::memcmp(chunk.data(), text.data() + pos, static_cast<std::size_t>(n)) == 0;
    pos += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same;
}

bool WriteStringToFile(std::string_view fileName, std::string_view text, bool append, std::uint8_t charset) {
  std::string_view converted = text;
  if (charset != csAnsi && charset != csUtf8) {
    Warning("Unsupported charset.");
    converted = {};
  }
  if (!append && SameFileContent(fileName, converted)) return true;
  TFile file;
  file.Charset = charset;
  if (!file.Open(fileName, append ? fmAppend : fmRewrite)) return false;
  const bool written = file.Write(converted);
  return file.Close(true, !written) && written;
}

bool CopyFile(std::string_view source, std::string_view target, bool failIfExists) {
  const std::string from = FullPath(source), to = FullPath(target);
  if (MainLogAccepts(mlDebug)) MainLogAdd("Copy file " + Quoted(from) + " to " + Quoted(to), mlDebug);
  int unanswered = 0;
  for (;;) {
    int code = 0;
    if (failIfExists && FileOrDirExists(to))
      code = EEXIST;
    else if (CopyContent(from, to, code))
      return true;
    if (!AskRetry(ErrorCodeText(code) + "\n" + "During copying file " + "\n" + from + "\n" + "to" + "\n" + to,
                  unanswered))
      return false;
  }
}

bool MoveFile(std::string_view source, std::string_view target) {
  const std::string from = FullPath(source), to = FullPath(target);
  int unanswered = 0;
  for (;;) {
    int code = 0;
    if (FileSystemCalls().Rename(from.c_str(), to.c_str()) == 0) return true;
    code = errno;
    // Across file systems a move is a copy followed by a delete.
    if (code == EXDEV && CopyContent(from, to, code) && ::unlink(from.c_str()) == 0) return true;
    if (!AskRetry(ErrorCodeText(code) + "\n" + from + "\n" + to, unanswered)) return false;
  }
}

bool DeleteFileEx(std::string_view fileName) {
  const std::string name = FullPath(fileName);
  if (MainLogAccepts(mlDebug)) MainLogAdd("Delete file " + Quoted(name), mlDebug);
  if (::unlink(name.c_str()) == 0) return true;
  IOErrorMessage(name, errno);
  return false;
}

bool CreateDir(std::string_view folder) {
  if (folder.empty()) return false;
  const std::string name = FullPath(folder);
  if (IsDir(name)) return true;
  if (::mkdir(name.c_str(), 0777) == 0 || IsDir(name)) return true;
  IOErrorMessage(name, errno);
  return false;
}

bool CreateDirEx(std::string_view folder) {
  if (folder.empty()) return false;
  const std::string name = FullPath(folder);
  std::size_t pos = 0;
  while (pos < name.size()) {
    const std::size_t next = name.find('/', pos + 1);
    pos = next == std::string::npos ? name.size() : next;
    const std::string part = name.substr(0, pos);
    if (part.empty() || part == "/") continue;
    if (!CreateDir(part)) return false;
  }
  return true;
}

bool GetFileWriteTime(std::string_view fileName, std::int64_t& nanoseconds, bool report) {
  nanoseconds = 0;
  const std::string name = FullPath(fileName);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    if (report) IOErrorMessage(name, errno);
    return false;
  }
  nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return true;
}

double FileTimeToDateTime(std::int64_t nanoseconds) {
  return UnixToDateTime(static_cast<std::time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000));
}

bool GetFileTimes(std::string_view fileName, double& creation, double& lastAccess, double& lastWrite) {
  creation = lastAccess = lastWrite = 0;
  const std::string name = FullPath(fileName);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    IOErrorMessage(name, errno);
    return false;
  }
  creation = UnixToDateTime(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
  lastAccess = UnixToDateTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
  lastWrite = UnixToDateTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  return true;
}

bool GetFileModified(std::string_view fileName, double& lastWrite) {
  double creation, access;
  return GetFileTimes(fileName, creation, access, lastWrite);
}

namespace {

int LocaleCompare(const std::string& a, const std::string& b) {
  static UCollator* collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("", &status);
    return U_SUCCESS(status) ? c : nullptr;
  }();
  if (!collator) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const int r = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                 static_cast<int32_t>(b.size()), &status);
  return U_SUCCESS(status) ? r : a.compare(b);
}

void ListFolder(TArrayOfString& names, const std::string& root, const std::string& below, bool withPath, bool folders,
                bool files, const std::vector<std::string>& extensions, bool sorted) {
  const std::string folder = root + below;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    IOErrorMessage(folder, errno);
    return;
  }
  std::vector<std::string> subFolders, entries;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const bool isDir = IsDir(folder + name);
    if (isDir) {
      subFolders.push_back(name);
      if (folders) entries.push_back(name + "/");
    } else if (files) {
      bool match = extensions.empty();
      const std::string ext = ExtractFileExt(name);
      for (const auto& wanted : extensions)
        if (!ext.empty() && SameText(ext.substr(1), wanted)) match = true;
      if (match) entries.push_back(name);
    }
    errno = 0;
  }
  if (errno != 0) IOErrorMessage(folder, errno);
  ::closedir(dir);
  if (sorted) {
    const auto less = [](const std::string& a, const std::string& b) { return LocaleCompare(a, b) < 0; };
    std::sort(entries.begin(), entries.end(), less);
    std::sort(subFolders.begin(), subFolders.end(), less);
  }
  for (const auto& entry : entries) names.push_back(withPath ? below + entry : entry);
  if (withPath)
    for (const auto& sub : subFolders)
      ListFolder(names, root, below + sub + "/", withPath, folders, files, extensions, sorted);
}

} // namespace

void ReadDir(TArrayOfString& names, std::string_view folder, bool withPath, bool folders, bool files,
             const std::vector<std::string>& extensions, bool sorted) {
  const std::string root = WithSlash(FullPath(folder));
  const std::size_t before = names.size();
  ListFolder(names, root, "", withPath, folders, files, extensions, sorted);
  if (MainLogAccepts(mlDebug))
    MainLogAdd(std::to_string(names.size() - before) + " files found in folder " + std::string(folder) + ".", mlDebug);
}

TFileDialogStart FileDialogStart(std::string_view fileName) {
  return {ExistingDir(FullPath(fileName)), ExtractFileName(FullPath(fileName))};
}

std::string FileDialogResult(std::string_view chosenFileName) { return ShortenPath(chosenFileName); }

std::string FilterItem(std::string_view description, const std::vector<std::string>& extensions) {
  std::string list;
  for (const auto& ext : extensions) {
    if (!list.empty()) list += ";";
    list += ext.find('.') != std::string::npos ? ext : "*." + ext;
  }
  return std::string(description) + " (" + list + ")|" + list;
}

std::string AllFilesFilter() { return FilterItem("All Files", {"*"}); }
std::string TextFileFilter() { return FilterItem("Text file", {"txt"}) + "|" + AllFilesFilter(); }
std::string WaveFilter() { return FilterItem("Sound Wave", {"wav"}); }

std::string DialogFilter(const std::vector<std::string>& extensions, const std::vector<std::string>& descriptions) {
  std::string filter;
  if (extensions.size() >= 2) {
    std::string names, patterns;
    for (const auto& ext : extensions) {
      names += (names.empty() ? "" : ", ") + ext;
      patterns += (patterns.empty() ? "" : ";") + ("*." + ext);
    }
    filter += "Any (" + names + ")|" + patterns + "|";
  }
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    const std::string description = i < descriptions.size() ? descriptions[i] : extensions[i];
    filter += description + " (*." + extensions[i] + ")|*." + extensions[i] + "|";
  }
  return filter + AllFilesFilter();
}

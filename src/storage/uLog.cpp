#include "storage/uLog.h"

#include "platform/uProjectInfo.h"
#include "storage/uEscape.h"
#include "storage/uFileDates.h"
#include "storage/uFiles.h"
#include "storage/uParams.h"
#include "text/uOutputFormat.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

std::unique_ptr<TLog>& MainLogSlot() {
  static std::unique_ptr<TLog> log;
  return log;
}

// Set while an entry is written, so the file layer's own debug entries do not recurse into the log.
thread_local bool writingEntry = false;

} // namespace

TLog::TLog(std::string fileName, TMessageLevel loggingLevel) : LoggingLevel(loggingLevel), Name(std::move(fileName)) {
  File.Protection = false;
  const bool wasWriting = writingEntry;
  writingEntry = true;
  if (OpenFile()) {
    std::int64_t modified = 0;
    if (File.FileSize + File.HeaderSize > LogArchiveSize) {
      File.Close();
      GetFileWriteTime(Name, modified, false);
      const std::string archive =
          DelFileExt(Name) + "_" + DateText(FileTimeToDateTime(modified), ofFile) + ExtractFileExt(Name);
      if (!FileExistsEx(archive)) MoveFile(Name, archive);
      File.Charset = csUtf8;
      if (!File.Open(Name, fmAppend)) File.Close(false, true);
    }
    if (File.Opened() && File.FileSize <= static_cast<std::int64_t>(ByteOrderMark(csUtf8).size()) &&
        File.HeaderSize == 0) {
      File.Write(std::string_view(LogHeader));
      File.Flush();
    }
  }
  writingEntry = wasWriting;
  Add(std::string("Started Version ") + ProductVersion, mlInformation);
}

bool TLog::OpenFile() {
  // A log in use by another program, or one we may not write, must not stop the program: the next
  // numbered name is tried, and after nine failures entries are dropped silently.
  const std::string base = DelFileExt(Name), ext = ExtractFileExt(Name);
  std::string stem = base;
  for (int attempt = 0; attempt < 9; ++attempt) {
    if (attempt > 0) {
      stem += std::to_string(attempt);
      Name = stem + ext;
    }
    const std::string full = FullPath(Name);
    // Opening must not ask the user; test first whether the file can be opened for appending.
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) continue;
    ::close(fd);
    File.Charset = csUtf8;
    if (File.Open(Name, fmAppend)) return true;
  }
  return false;
}

TLog::~TLog() {
  Add("Finished", mlInformation);
  if (File.Opened()) {
    writingEntry = true;
    File.Close();
    writingEntry = false;
  }
}

std::string LogEntryText(std::string_view line, TMessageLevel level, double time) {
  return DateTimeText(time, 3, ofFile) + "\t" + LevelName(level).substr(0, 1) + "\t" + EscapeString(line);
}

void TLog::Add(std::string_view line, TMessageLevel level, double time) {
  if (level < LoggingLevel || !File.Opened() || writingEntry) return;
  writingEntry = true;
  const std::string entry = LogEntryText(line, level, time) + "\r\n";
  File.SeekEnd();
  File.BlockWrite(entry.data(), static_cast<std::int64_t>(entry.size()));
  writingEntry = false;
}

TMessageLevel ParseLevel(std::string_view text) {
  if (text.empty()) return mlInformation;
  if (text.front() == '0') return mlNone;
  std::string name(text);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char& c = name[i];
    if (i == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (i > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (int level = mlConfirmation; level <= mlNone; ++level)
    if (LevelName(static_cast<TMessageLevel>(level)) == name) return static_cast<TMessageLevel>(level);
  return mlInformation;
}

TLog* MainLog() { return MainLogSlot().get(); }

std::unique_ptr<TLog> SetMainLog(std::unique_ptr<TLog> log) {
  auto previous = std::move(MainLogSlot());
  MainLogSlot() = std::move(log);
  return previous;
}

void MainLogAdd(std::string_view line, TMessageLevel level) {
  if (TLog* log = MainLog()) log->Add(line, level);
}

bool MainLogAccepts(TMessageLevel level) {
  const TLog* log = MainLog();
  return log && !writingEntry && level >= log->LoggingLevel;
}

bool ConvertOldLog(const std::string& oldFileName, const std::string& logFileName) {
  std::string text;
  if (!FileExistsEx(oldFileName) || !ReadStringFromFile(oldFileName, text)) return false;
  if (text.empty() || text.front() == ';') return MoveFile(oldFileName, logFileName);
  std::string converted = LogHeader;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    std::string event = line.substr(0, tab);
    const std::string time = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    if (event == "S") event = "Started";
    if (event == "F") event = "Finished";
    converted += time + "\tI\t" + event + "\r\n";
  }
  if (!WriteStringToFile(logFileName, converted, false, csUtf8)) return false;
  if (!SameFileName(oldFileName, logFileName)) DeleteFileEx(oldFileName);
  return true;
}

void StartMainLog() {
  const std::string& logFileName = LogFileName();
  CreateDirEx(ExtractFilePath(logFileName));
  ConvertOldLog(WorkDir() + InternalName + ".log", logFileName);
  SetMainLog(std::make_unique<TLog>(logFileName, mlInformation));
  std::string levels;
  for (int level = mlConfirmation; level <= mlNone; ++level)
    levels += (levels.empty() ? "" : "|") + LevelName(static_cast<TMessageLevel>(level));
  RegisterParam("Log", "Logging level: Log[" + levels + "]", [](const std::string& value, int) {
    if (TLog* log = MainLog()) log->LoggingLevel = ParseLevel(value);
  });
}

/*
 * Keeps one list of watched files and compares their write times on disk with the remembered ones
 * when the application is activated. Registration takes the baseline time; a pass then walks the
 * list, asks about changed files and runs the callbacks of those to be reloaded. All functions
 * share the static list and pass counter without a lock, so they belong on one thread.
 */
#include "storage/uWatch.h"

#include <exception>

#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uOutputFormat.h"

namespace {

struct TWatch {
  std::vector<TWatchedFile> List;
  int Passes = 0;
};

TWatch& Watch() {
  static TWatch watch;
  return watch;
}

std::int64_t CurrentTime(const std::string& fileName) {
  if (!FileExistsEx(fileName)) return 0;
  std::int64_t time = 0;
  GetFileWriteTime(fileName, time, true);
  return time;
}

void Append(TWatchedFile entry) {
  entry.LastWriteTime = CurrentTime(entry.FileName);
  Watch().List.push_back(std::move(entry));
}

void Reload(const TWatchedFile& entry) {
  // Copies: the callbacks may change the list.
  const std::string name = entry.FileName;
  const TWatchCallback callback = entry.Callback;
  const TWatchMethodCallback method = entry.MethodCallback;
  // A throwing callback is only logged, so the pass goes on to the next file and
  // ApplicationActivated still counts its pass down.
  try {
    if (callback) callback(name);
    if (method) method(name);
  } catch (const std::exception& e) {
    LogException(e, "TOb");
  } catch (...) {
    LogException("Unknown exception", "TOb");
  }
}

void RunPass() {
  bool reloadAll = false;
  auto& list = Watch().List;
  // Indexes, with the size read afresh each round: a callback may add or remove entries, which
  // would invalidate iterators.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = list[i].FileName;
    if (!FileExistsEx(name)) continue;
    std::int64_t time = 0;
    if (!GetFileWriteTime(name, time, true)) continue;
    // There was no write time at registration, so the first one seen becomes the baseline without
    // a question.
    if (list[i].LastWriteTime == 0) {
      list[i].LastWriteTime = time;
      continue;
    }
    if (time == list[i].LastWriteTime) continue;
    // Stored before the question, so a declined change is not asked about again until the time
    // differs once more.
    list[i].LastWriteTime = time;
    if (!reloadAll) {
      std::string text = name + "\n" + "has been modified " + DateTimeText(FileTimeToDateTime(time), 0, ofDisplay) +
                         " outside of the application";
      if (list[i].ChangedInside) text += " and with the application";
      text += "\nReload it?";
      switch (Confirmation(text, mbYesYesToAllNoNoToAll)) {
      case mbYes: break;
      case mbYesToAll: reloadAll = true; break;
      // Entries after this one keep their old times and are asked about at the next pass.
      case mbNoToAll: return;
      default: continue;
      }
    }
    Reload(list[i]);
  }
}

} // namespace

void WatchFile(std::string_view fileName, TWatchCallback callback) {
  TWatchedFile entry;
  entry.FileName = std::string(fileName);
  entry.Callback = callback;
  Append(std::move(entry));
}

void WatchFile(std::string_view fileName, TWatchMethodCallback methodCallback, const void* owner) {
  TWatchedFile entry;
  entry.FileName = std::string(fileName);
  entry.MethodCallback = std::move(methodCallback);
  entry.Owner = owner;
  Append(std::move(entry));
}

void UnwatchFile(std::string_view fileName, const void* owner) {
  auto& list = Watch().List;
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((!owner || it->Owner == owner) && (it->FileName == fileName || SameFileName(it->FileName, fileName))) {
      list.erase(it);
      return;
    }
}

void SetChangedInside(std::string_view fileName, bool value) {
  for (auto& entry : Watch().List)
    if (entry.FileName == fileName || SameFileName(entry.FileName, fileName)) entry.ChangedInside = value;
}

void ApplicationActivated() {
  // A question of the running pass may let the activation arrive again: one more pass is booked,
  // never more.
  TWatch& watch = Watch();
  watch.Passes = std::min(watch.Passes + 1, 2);
  if (watch.Passes != 1) return;
  // If an activation arrived during the first pass, Passes is 2: it drops to 1 and a second pass
  // runs, then to 0 and the loop ends.
  for (;;) {
    RunPass();
    const int before = watch.Passes--;
    if (before != 2) break;
  }
}

const std::vector<TWatchedFile>& WatchList() { return Watch().List; }

void ClearWatchList() {
  Watch().List.clear();
  Watch().Passes = 0;
}

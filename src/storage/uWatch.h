#pragma once
// Notices that a file the program holds in memory was changed by another program: each time the
// application becomes active again, the last-write time of every watched file is compared with the
// one remembered, and the user is asked whether to reload it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TWatchCallback = void (*)(const std::string& fileName);
using TWatchMethodCallback = std::function<void(const std::string& fileName)>;

struct TWatchedFile {
  std::int64_t LastWriteTime = 0; // nanoseconds since 1970; 0 = not yet seen
  std::string FileName;
  bool ChangedInside = false;
  TWatchCallback Callback = nullptr;
  TWatchMethodCallback MethodCallback;
  const void* Owner = nullptr; // who registered it, so owners unwatch only their own entries
};

void WatchFile(std::string_view fileName, TWatchCallback callback);
void WatchFile(std::string_view fileName, TWatchMethodCallback methodCallback, const void* owner = nullptr);
// Removes the first entry of that file (of that owner, when one is given).
void UnwatchFile(std::string_view fileName, const void* owner = nullptr);
void SetChangedInside(std::string_view fileName, bool value);

// The GUI calls this when the program becomes the active application.
void ApplicationActivated();

const std::vector<TWatchedFile>& WatchList();
// Tests only: empties the list and the pass counter.
void ClearWatchList();

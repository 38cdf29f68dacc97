#pragma once
// A scratch folder holding copies of the fixture file sets, with the watch list, the active
// tournament and the registered documents reset around every test.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "storage/StorageFixture.h"
#include "storage/uWatch.h"
#include "text/uInputFormat.h"
#include "tournament/uActiveTour.h"

// Days since 1899-12-30 of a calendar date (0 when there is no such date).
inline double Date(int y, int m, int d) {
  double value = 0;
  TryEncodeDate(y, m, d, value);
  return value;
}

class TournamentTest : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
    SetActiveTour(nullptr);
    SetTournamentDocuments(nullptr);
  }
  void TearDown() override {
    SetTournamentDocuments(nullptr);
    SetActiveTour(nullptr);
    ClearWatchList();
    StorageTest::TearDown();
  }

  static std::string FixtureDir() { return std::string(ZENDRIK_TEST_DATA_DIR) + "/tournament/"; }
  // Copies the fixture set of that name into the scratch folder; the path of its settings file.
  std::string CopySet(const std::string& name) {
    const std::string target = Work() + name + "/";
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir() + name))
      std::filesystem::copy_file(entry.path(), target + entry.path().filename().string());
    return target + name + ".tin";
  }
  static ino_t Inode(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Every file of a folder with its bytes and modification time.
  static std::map<std::string, std::pair<std::string, std::int64_t>> Snapshot(const std::string& folder) {
    std::map<std::string, std::pair<std::string, std::int64_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::int64_t time = 0;
      GetFileWriteTime(entry.path().string(), time, false);
      files[entry.path().filename().string()] = {
          entry.is_directory() ? "<folder>" : Slurp(entry.path().string()), time};
    }
    return files;
  }
  // The texts of the messages shown so far.
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& request : Presenter.Shown) texts.push_back(request.Text);
    return texts;
  }
};

#pragma once
// A scratch home for the shell: the storage scratch folders plus HOME and the desktop's data and
// runtime folders, so desktop files are written nowhere else.

#include "storage/StorageFixture.h"

#include <filesystem>

class ShellTest : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    std::filesystem::create_directories(Dir + "home");
    Saved = {Get("HOME"), Get("XDG_DATA_HOME"), Get("XDG_RUNTIME_DIR"), Get("PATH")};
    ::setenv("HOME", (Dir + "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Dir + "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Dir + "run").c_str(), 1);
  }
  void TearDown() override {
    Restore("HOME", Saved[0]);
    Restore("XDG_DATA_HOME", Saved[1]);
    Restore("XDG_RUNTIME_DIR", Saved[2]);
    Restore("PATH", Saved[3]);
    StorageTest::TearDown();
  }
  static std::pair<bool, std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return {value != nullptr, value ? value : ""};
  }
  static void Restore(const char* name, const std::pair<bool, std::string>& value) {
    if (value.first)
      ::setenv(name, value.second.c_str(), 1);
    else
      ::unsetenv(name);
  }
  static bool Exists(const std::string& name) {
    return std::filesystem::exists(std::filesystem::symlink_status(name));
  }
  std::string Home() const { return Dir + "home/"; }
  std::string Data() const { return Dir + "data/"; }
  std::string Config() const { return Dir + "config/"; }

  std::array<std::pair<bool, std::string>, 4> Saved;
};

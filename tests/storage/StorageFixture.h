#pragma once
// A scratch folder that stands in for the program's folder, the temporary folder and the per-user
// data folder, with a scripted message presenter and a fresh message history.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/uMessagePresenter.h"
#include "storage/uFile.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "storage/uMsg.h"

class StorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/zendrik-storage-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = std::string(pattern) + "/";
    std::filesystem::create_directories(Dir + "work");
    std::filesystem::create_directories(Dir + "tmp");
    ::setenv("TMPDIR", (Dir + "tmp").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Dir + "config").c_str(), 1);
    ResetFolders(Dir + "work");
    ResetMessageHistory();
    ResetFileSystemCalls();
    SetMessagePresenter(&Presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetMainLog(nullptr);
    ResetFileSystemCalls();
    ResetMessageHistory();
    std::filesystem::remove_all(Dir);
    ::unsetenv("TMPDIR");
    ::unsetenv("XDG_CONFIG_HOME");
  }

  static std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(const std::string& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << content;
  }
  // Names of the entries of a folder, for checks that no temporary file stayed behind.
  static std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Work() const { return Dir + "work/"; }

  std::string Dir;
  THeadlessMessagePresenter Presenter;
};
